/*
 * Converts joint and material settings to and from JSON through the to_json and from_json
 * overloads that nlohmann finds by argument type. Drive values pass through the two float helpers,
 * which carry infinities as strings; material values are written as plain numbers.
 */
#pragma once
// JSON forms of the physics value types, as templates write them:
// drives {"positionSpring": 5000, "positionDamper": 0, "maximumForce": "Infinity"} (a missing
// maximum force is infinite), motions "Locked" / "Limited" / "Free", materials
// {"dynamicFriction": 0.6, "staticFriction": 0.6, "bounciness": 0}.
#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/physics/JointTypes.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

// A string that matches no entry reads as the first one, Locked, instead of throwing, so the order
// of the entries matters.
NLOHMANN_JSON_SERIALIZE_ENUM(JointMotion, {{JointMotion::Locked, "Locked"},
                                           {JointMotion::Limited, "Limited"},
                                           {JointMotion::Free, "Free"}})

// Numbers, or "Infinity" / "-Infinity" (JSON has no infinite numbers).
inline float FloatFromJson(const nlohmann::json& j) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
        throw std::runtime_error("not a number: \"" + s + "\"");
    }
    // Throws nlohmann's type error for null, arrays and objects.
    return j.get<float>();
}

inline nlohmann::json FloatToJson(float v) {
    // NaN is not caught here; nlohmann prints it as null, which FloatFromJson then refuses.
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return v;
}

inline void to_json(nlohmann::json& j, const JointDrive& d) {
    j = {{"positionSpring", FloatToJson(d.positionSpring)},
         {"positionDamper", FloatToJson(d.positionDamper)},
         {"maximumForce", FloatToJson(d.maximumForce)}};
}

inline void from_json(const nlohmann::json& j, JointDrive& d) {
    // Starting from the defaults means a missing key yields its default, not whatever the target
    // held before.
    d = {};
    if (j.contains("positionSpring")) d.positionSpring = FloatFromJson(j["positionSpring"]);
    if (j.contains("positionDamper")) d.positionDamper = FloatFromJson(j["positionDamper"]);
    if (j.contains("maximumForce")) d.maximumForce = FloatFromJson(j["maximumForce"]);
}

inline void to_json(nlohmann::json& j, const PhysicMaterial& m) {
    j = {{"dynamicFriction", m.dynamicFriction}, {"staticFriction", m.staticFriction}, {"bounciness", m.bounciness}};
}

inline void from_json(const nlohmann::json& j, PhysicMaterial& m) {
    // As for drives, old values are dropped first; each default then serves as the fallback for
    // its key.
    m = {};
    m.dynamicFriction = j.value("dynamicFriction", m.dynamicFriction);
    m.staticFriction = j.value("staticFriction", m.staticFriction);
    m.bounciness = j.value("bounciness", m.bounciness);
}

}  // namespace engine
