/*
 * Converts a fighter's body record, and each of its parts, to and from JSON. Get and Set walk the
 * same name lists for the parts and the numbers, while the contacts and the two extra transforms
 * are listed by hand in both, so a new one has to be added twice. Reading is partial: an absent
 * key leaves its field as it was. An error throws midway, and the fields set before it keep their
 * new values.
 */
#include "game/body/JointsComponentCodec.h"

#include <stdexcept>
#include <typeinfo>

#include "engine/physics/PhysicsJson.h"

namespace engine {
namespace {

using knockabout::JointEntity;
using knockabout::JointsComponent;

// Like a plain reference field, but a path that names nothing suitable is a template error.
template <class T>
void SetRef(Ref<T>& r, const json& j, const FieldContext& ctx) {
    FieldCodec<Ref<T>>::Set(r, j, ctx);
    // Null is let through, so a reference can be left empty on purpose. A value that is neither
    // null nor a string and gave no reference makes get<std::string> throw its own type error
    // instead.
    if (!r && !j.is_null()) throw std::runtime_error("\"" + j.get<std::string>() + "\" has no " + typeid(T).name());
}

// Every part field with its name, so that reading and writing list them once.
template <class C, class F>
void ForEachPart(C& c, F&& f) {
    f("Root", c.Root);
    f("Body", c.Body);
    f("Head", c.Head);
    f("UpperArm_R", c.UpperArm_R);
    f("LowerArm_R", c.LowerArm_R);
    f("UpperArm_L", c.UpperArm_L);
    f("LowerArm_L", c.LowerArm_L);
    f("UpperLeg_R", c.UpperLeg_R);
    f("LowerLeg_R", c.LowerLeg_R);
    f("UpperLeg_L", c.UpperLeg_L);
    f("LowerLeg_L", c.LowerLeg_L);
    f("Foot_R", c.Foot_R);
    f("Foot_L", c.Foot_L);
    f("Hand_R", c.Hand_R);
    f("Hand_L", c.Hand_L);
}

// C is const when called from Get and not from Set, so the same list hands out values to write or
// references to fill.
template <class C, class F>
void ForEachNumber(C& c, F&& f) {
    f("balanceStrength", c.balanceStrength);
    f("coreStrength", c.coreStrength);
    f("limbStrength", c.limbStrength);
    f("armReachStiffness", c.armReachStiffness);
    f("RaiseUpY", c.RaiseUpY);
    f("ThrowForcePowerXZ", c.ThrowForcePowerXZ);
    f("ThrowForcePowerY", c.ThrowForcePowerY);
}

}  // namespace

json FieldCodec<JointEntity>::Get(const JointEntity& e) {
    return {{"trans", FieldCodec<Ref<Transform>>::Get(e.trans)},
            {"Joint", FieldCodec<Ref<ConfigurableJoint>>::Get(e.Joint)},
            {"Rigid", FieldCodec<Ref<Rigidbody>>::Get(e.Rigid)},
            {"Col", FieldCodec<Ref<Collider>>::Get(e.Col)}};
}

void FieldCodec<JointEntity>::Set(JointEntity& e, const json& j, const FieldContext& ctx) {
    if (j.is_string()) {
        // A bare path is read as four one-key objects, each passed to Set again: "Arm" becomes
        // {"trans": "Arm"}, then {"Joint": "Arm"} and so on. All four must be found at that path,
        // or SetRef throws.
        for (const char* key : {"trans", "Joint", "Rigid", "Col"}) Set(e, json{{key, j}}, ctx);
        return;
    }
    if (!j.is_object()) throw std::runtime_error("a body part is an object path or {trans, Joint, Rigid, Col}");
    // Indexing a const json needs the key to exist, so contains has to come first.
    if (j.contains("trans")) SetRef(e.trans, j["trans"], ctx);
    if (j.contains("Joint")) SetRef(e.Joint, j["Joint"], ctx);
    if (j.contains("Rigid")) SetRef(e.Rigid, j["Rigid"], ctx);
    if (j.contains("Col")) SetRef(e.Col, j["Col"], ctx);
}

json FieldCodec<JointsComponent>::Get(const JointsComponent& c) {
    json out = json::object();
    ForEachPart(c, [&](const char* name, const JointEntity& e) { out[name] = FieldCodec<JointEntity>::Get(e); });
    ForEachNumber(c, [&](const char* name, float v) { out[name] = v; });
    out["Hand_R_Contact"] = FieldCodec<Ref<knockabout::PlayerHand>>::Get(c.Hand_R_Contact);
    out["Hand_L_Contact"] = FieldCodec<Ref<knockabout::PlayerHand>>::Get(c.Hand_L_Contact);
    out["FeetContact"] = FieldCodec<Ref<knockabout::PlayerFeet>>::Get(c.FeetContact);
    out["COMP"] = FieldCodec<Ref<Transform>>::Get(c.COMP);
    out["MouthTrans"] = FieldCodec<Ref<Transform>>::Get(c.MouthTrans);
    // Output only: Set does not look for this key, so a record written here can be read back with
    // it in place.
    out["CurDrive"] = c.CurDrive();
    return out;
}

void FieldCodec<JointsComponent>::Set(JointsComponent& c, const json& j, const FieldContext& ctx) {
    if (!j.is_object()) throw std::runtime_error("JointComp is a JSON object");
    ForEachPart(c, [&](const char* name, JointEntity& e) {
        if (j.contains(name)) FieldCodec<JointEntity>::Set(e, j[name], ctx);
    });
    ForEachNumber(c, [&](const char* name, float& v) {
        if (j.contains(name)) v = j[name].get<float>();
    });
    if (j.contains("Hand_R_Contact")) SetRef(c.Hand_R_Contact, j["Hand_R_Contact"], ctx);
    if (j.contains("Hand_L_Contact")) SetRef(c.Hand_L_Contact, j["Hand_L_Contact"], ctx);
    if (j.contains("FeetContact")) SetRef(c.FeetContact, j["FeetContact"], ctx);
    if (j.contains("COMP")) SetRef(c.COMP, j["COMP"], ctx);
    if (j.contains("MouthTrans")) SetRef(c.MouthTrans, j["MouthTrans"], ctx);
}

}  // namespace engine
