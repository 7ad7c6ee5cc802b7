/*
 * Drives a fighter's body as a set of jointed parts. Init records the owner, builds the drive
 * presets and captures the joint targets and part poses; the other operations rely on that. The
 * ragdoll switches then choose which preset each part's joint gets, and curDrive_ remembers the
 * main one. OnUpdate moves COMP to the centre of mass, which the water test reads, while
 * OnFixedUpdate tidies the hands and limits speeds.
 */
#include "game/body/JointsComponent.h"

#include "engine/scene/GameObject.h"
#include "game/body/BodyOwner.h"
#include "game/body/FightRules.h"

namespace knockabout {
namespace {

constexpr float kMaxAxisSpeed = 20;         // m/s per axis
// As a distance this is about 316 m.
constexpr float kNearestBound = 99999;      // squared distance a part must stay under to be picked

JointDrive Preset(float spring, float damper) { return {spring, damper, Mathf::Infinity}; }

}  // namespace

// Reads COMP where the last OnUpdate put it, so physics steps since then are not yet counted.
bool JointsComponent::InWater() const { return InWaterAt(COMP->position()); }

bool JointsComponent::InWaterAt(const Vec3& com) { return com.y <= FightRules::SurfaceY(); }

void JointsComponent::Init(BodyOwner* ctrl) {
    _ctrl = ctrl;
    PlayerSetup();
}

// Must run while the body is still in its built pose, since the current joint targets and part
// positions become the rest pose. A strength field changed later has no effect on the presets
// until this runs again.
void JointsComponent::PlayerSetup() {
    BalanceOn = Preset(balanceStrength, 0);
    PoseOn = Preset(limbStrength, 0);
    CoreStiffness = Preset(coreStrength, 0);
    ReachStiffness = Preset(armReachStiffness, 0);
    DiveStiffness = Preset(limbStrength, 0);
    ClimbStiffness = Preset(100, 10);
    DriveOff = Preset(25, 0);
    LieDownOff = Preset(50, 1);
    Die = Preset(25, 2);
    Wpon = Preset(balanceStrength, 40);

    auto target = [](const JointEntity& e) { return e.Joint ? e.Joint->targetRotation() : Quat::Identity(); };
    BodyTarget = target(Body);
    HeadTarget = target(Head);
    UpperRightArmTarget = target(UpperArm_R);
    LowerRightArmTarget = target(LowerArm_R);
    UpperLeftArmTarget = target(UpperArm_L);
    LowerLeftArmTarget = target(LowerArm_L);
    UpperRightLegTarget = target(UpperLeg_R);
    LowerRightLegTarget = target(LowerLeg_R);
    UpperLeftLegTarget = target(UpperLeg_L);
    LowerLeftLegTarget = target(LowerLeg_L);

    // The entries are copies, so assigning a different part to Root or another member afterwards
    // does not reach the list. The order matters: Nearest skips 11 to 14, and CenterOfMass reads
    // only the first 13.
    _jointList = {Root,       Body,       Head,       UpperArm_R, LowerArm_R, UpperArm_L, LowerArm_L, UpperLeg_R,
                  LowerLeg_R, UpperLeg_L, LowerLeg_L, Foot_R,     Foot_L,     Hand_R,     Hand_L};
    // Poses are stored relative to the root part's parent, so StandAt can rebuild the body
    // wherever that object is moved.
    const Transform* owner = Root.trans ? Root.trans->parent() : nullptr;
    for (std::size_t i = 0; i < _jointList.size(); ++i) {
        const Transform* t = _jointList[i].trans.Get();
        if (!t || !owner) continue;
        builtPose_[i] = {owner->InverseTransformPoint(t->position()), Quat::Inverse(owner->rotation()) * t->rotation()};
    }
}

void JointsComponent::OnUpdate() { CenterOfMass(); }

void JointsComponent::OnFixedUpdate() {
    if (!_ctrl) return;
    for (const Ref<PlayerHand>& hand : {Hand_R_Contact, Hand_L_Contact}) {
        if (!hand) continue;
        // A hold joint can vanish by breaking, so the flag is brought back in line on each step.
        if (!hand->FixedJoint) hand->hasJoint = false;
        hand->StrikeResting();
    }
    for (const JointEntity& part : _jointList) SetMaxVel(part.Rigid.Get());
}

// The torso takes the new drive only for Die and otherwise keeps the one it had. The comparison is
// by value: Die and DriveOff share a spring of 25 and differ in damper, 2 against 0. The hands'
// joints are not touched.
void JointsComponent::ActivateRagdoll(const JointDrive& drive) {
    curDrive_ = drive;
    Apply(Root, drive);
    if (drive == Die) Apply(Body, drive);
    for (const JointEntity* p : {&Head, &UpperArm_R, &LowerArm_R, &UpperArm_L, &LowerArm_L}) Apply(*p, drive);
    for (const JointEntity* p : {&UpperLeg_R, &LowerLeg_R, &UpperLeg_L, &LowerLeg_L, &Foot_R, &Foot_L}) Apply(*p, drive);
}

// curDrive_ records the root's BalanceOn, although the torso and limbs get the softer PoseOn.
void JointsComponent::DeactivateRagdoll() {
    curDrive_ = BalanceOn;
    Apply(Root, BalanceOn);
    Apply(Body, PoseOn);
    for (const JointEntity* p : {&Head, &UpperArm_R, &LowerArm_R, &UpperArm_L, &LowerArm_L}) Apply(*p, PoseOn);
    for (const JointEntity* p : {&UpperLeg_R, &LowerLeg_R, &UpperLeg_L, &LowerLeg_L, &Foot_R, &Foot_L}) Apply(*p, PoseOn);
}

// Root and arms stay as firm as when standing, while the legs drop to ClimbStiffness. The torso
// keeps its previous drive.
void JointsComponent::DeactivateRagdoll_Climb() {
    curDrive_ = ClimbStiffness;
    Apply(Root, BalanceOn);
    for (const JointEntity* p : {&Head, &UpperArm_R, &LowerArm_R, &UpperArm_L, &LowerArm_L}) Apply(*p, PoseOn);
    for (const JointEntity* p : {&UpperLeg_R, &LowerLeg_R, &UpperLeg_L, &LowerLeg_L, &Foot_R, &Foot_L})
        Apply(*p, ClimbStiffness);
}

// The legs go slack on LieDownOff, spring 50, while head and arms keep the limb strength. The
// torso is left as it was.
void JointsComponent::DeactivateRagdoll_Swim() {
    curDrive_ = DiveStiffness;
    Apply(Root, BalanceOn);
    for (const JointEntity* p : {&Head, &UpperArm_R, &LowerArm_R, &UpperArm_L, &LowerArm_L}) Apply(*p, DiveStiffness);
    for (const JointEntity* p : {&UpperLeg_R, &LowerLeg_R, &UpperLeg_L, &LowerLeg_L, &Foot_R, &Foot_L})
        Apply(*p, LieDownOff);
}

// Ends any climb first, then lets go with both hands. A held fighter is found through the root
// object of the joined body; scenery has no BodyOwner and gets no call. A fighter held by both
// hands is told once per hand.
void JointsComponent::ClearHand() {
    if (_ctrl) _ctrl->EndClimbing();
    for (const Ref<PlayerHand>& hand : {Hand_R_Contact, Hand_L_Contact}) {
        if (!hand || !hand->FixedJoint) continue;
        engine::FixedJoint* joint = hand->FixedJoint.Get();
        BodyOwner* held = nullptr;
        if (Rigidbody* other = joint->connectedBody()) held = other->transform()->root()->gameObject()->GetComponent<BodyOwner>();
        // Zero break force leaves the breaking to the physics, so the joint may still exist when
        // this returns.
        joint->SetBreakForce(0);
        if (held) held->ReleasedFromHand();
    }
}

void JointsComponent::ClearRootJoint() {
    if (!Root.trans) return;
    if (auto* joint = Root.trans->gameObject()->GetComponent<engine::FixedJoint>()) joint->SetBreakForce(0);
}

// Restores the torso and arms only; head and leg targets stay as they are.
void JointsComponent::ResetPlayerPose() {
    Body.SetTargetRotation(BodyTarget);
    UpperArm_R.SetTargetRotation(UpperRightArmTarget);
    LowerArm_R.SetTargetRotation(LowerRightArmTarget);
    UpperArm_L.SetTargetRotation(UpperLeftArmTarget);
    LowerArm_L.SetTargetRotation(LowerLeftArmTarget);
}

template <class F>
JointEntity& JointsComponent::Nearest(F&& distanceSquared, const JointEntity* skipA, const JointEntity* skipB) {
    int found = -1;
    for (int i = 0; i < static_cast<int>(_jointList.size()); ++i) {
        if (i >= 11 && i <= 14) continue;
        const JointEntity& part = _jointList[i];
        if ((skipA && part == *skipA) || (skipB && part == *skipB) || !part.trans) continue;
        if (distanceSquared(part.trans->position()) < kNearestBound) found = i;
    }
    // Falls back to Root even if Root was one of the parts to skip. The reference points into
    // _jointList, not at the named member.
    return _jointList[found < 0 ? 0 : found];
}

// The entity itself is skipped along with the ignored part. Without a transform, distances are
// measured from the world origin.
JointEntity& JointsComponent::GetNearestJoint(const JointEntity& entity, const JointEntity& ignore) {
    Vec3 from = entity.trans ? entity.trans->position() : Vec3{};
    return Nearest([&](const Vec3& p) { return (p - from).SqrMagnitude(); }, &entity, &ignore);
}

JointEntity& JointsComponent::GetNearestJoint(const Vec3& position) {
    return Nearest([&](const Vec3& p) { return (p - position).SqrMagnitude(); }, nullptr, nullptr);
}

void JointsComponent::SetVelocity(const Vec3& v) {
    for (const JointEntity& part : _jointList)
        if (part.Rigid) part.Rigid->SetVelocity(v);
}

void JointsComponent::StandAt(const Vec3& origin) {
    Transform* owner = Root.trans ? Root.trans->parent() : nullptr;
    if (!owner) return;
    // The owner moves first because TransformPoint below must use the new origin. With no rotation
    // or scaling, a part built at (0, 1, 0) and an origin of (5, 0, 3) give (5, 1, 3).
    owner->SetPosition(origin);
    const Quat facing = owner->rotation();
    for (std::size_t i = 0; i < _jointList.size(); ++i) {
        Rigidbody* body = _jointList[i].Rigid.Get();
        if (!body) continue;
        body->SetPosition(owner->TransformPoint(builtPose_[i].position));
        body->SetRotation(facing * builtPose_[i].rotation);
        // Clearing both velocities keeps an earlier fall or spin from carrying over into the new
        // pose.
        body->SetVelocity(Vec3::Zero());
        body->SetAngularVelocity(Vec3::Zero());
    }
}

void JointsComponent::AddForceGroup(const Vec3& force, ForceMode mode) {
    for (const JointEntity& part : _jointList)
        if (part.Rigid) part.Rigid->AddForce(force, mode);
}

float JointsComponent::TotalMass() const {
    float mass = 0;
    for (const JointEntity& part : _jointList)
        if (part.Rigid) mass += part.Rigid->mass();
    return mass;
}

// The spin limit is lifted first, or it would cap what the torque can do; it is not restored here.
// Head, forearms, feet and hands get no torque and are dragged along by their joints.
void JointsComponent::AddTorqueGroup(const Vec3& torque, ForceMode mode) {
    for (const JointEntity* p : {&Root, &Body, &UpperArm_R, &UpperArm_L, &UpperLeg_L, &UpperLeg_R, &LowerLeg_R, &LowerLeg_L}) {
        if (!p->Rigid) continue;
        p->Rigid->SetMaxAngularVelocity(Mathf::Infinity);
        p->Rigid->AddTorque(torque, mode);
    }
}

void JointsComponent::SetDrag(float drag) {
    for (const JointEntity& part : _jointList)
        if (part.Rigid) part.Rigid->SetDrag(drag);
}

// Scales both sides of the torso and arm joints; the legs and head are left out.
void JointsComponent::SetMassScale(float scale) {
    for (const JointEntity* p : {&UpperArm_L, &UpperArm_R, &LowerArm_L, &LowerArm_R, &Body}) {
        p->SetMass(scale);
        p->SetConnectMass(scale);
    }
}

// Each axis is clamped alone, so (30, -5, -25) becomes (20, -5, -20): the direction can change,
// and a diagonal may still reach about 34.6 m/s.
void JointsComponent::SetMaxVel(Rigidbody* body) {
    if (!body) return;
    Vec3 v = body->velocity();
    Vec3 clamped{Mathf::Clamp(v.x, -kMaxAxisSpeed, kMaxAxisSpeed), Mathf::Clamp(v.y, -kMaxAxisSpeed, kMaxAxisSpeed),
                 Mathf::Clamp(v.z, -kMaxAxisSpeed, kMaxAxisSpeed)};
    if (clamped != v) body->SetVelocity(clamped);
}

// A mass-weighted mean of the part positions, leaving out the hands. For example, 10 kg at height
// 1 and 5 kg at height 0.4 give 12 / 15 = 0.8. With no mass found, COMP stays where it was.
void JointsComponent::CenterOfMass() {
    if (!COMP) return;
    Vec3 weighted;
    float total = 0;
    for (int i = 0; i < 13; ++i) {
        Rigidbody* body = _jointList[i].Rigid.Get();
        if (!body) continue;
        weighted += body->position() * body->mass();
        total += body->mass();
    }
    if (total > 0) COMP->SetPosition(weighted / total);
}

}  // namespace knockabout
