/*
 * Keeps a jointed body either standing on stiff joint drives or lying limp on weak ones, and
 * decides from the centre of mass and the feet when and with which foot it walks. PlayerSetup has
 * to run first, because the drive presets, the rest pose, the part array and the ground mask that
 * the other methods use are filled there. CenterOfMass then feeds StepPrediction, whose walk flags
 * SelectStep turns into a step for one leg. GroundCheck changes the wish to stand, balanced, and
 * calls the switch that brings isRagdoll and the drives into line with it.
 */
#include "game/ragdoll/StandaloneRagdoll.h"

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"

namespace knockabout {
namespace {

JointDrive Preset(float spring) { return {spring, 0, Mathf::Infinity}; }
// A part without a joint reads as identity, so a body with parts left unset still gets through
// set-up and RelaxLeg.
Quat TargetOf(const JointEntity& e) { return e.Joint ? e.Joint->targetRotation() : Quat::Identity(); }

constexpr float kStillSpeed = 1;  // m/s: a limp body slower than this may get up

}  // namespace

void StandaloneRagdoll::PlayerSetup() {
    cam = engine::Camera::main();
    // The strengths are read once here; changing balanceStrength or limbStrength later has no
    // effect on the presets until set-up runs again.
    BalanceOn = Preset(balanceStrength);
    PoseOn = Preset(limbStrength);
    CoreStiffness = Preset(coreStrength);
    ReachStiffness = Preset(armReachStiffness);
    // Limp is weak rather than free: a spring of 25 is a twentieth of the default limb strength of
    // 500, so the joints still pull slightly towards their targets.
    DriveOff = Preset(25);
    // These are copies in the order of the VekPart constants. DriveLimbs picks the legs by index,
    // so the order must not change, and a part assigned to its named field after set-up does not
    // reach the array.
    Vek_Parts = {Root,          Body,         Head,          UpperRightArm, LowerRightArm, UpperLeftArm, LowerLeftArm,
                 UpperRightLeg, LowerRightLeg, UpperLeftLeg, LowerLeftLeg,  RightFoot,     LeftFoot};
    // The rest pose is whatever the joints aim at now, so set-up must come before anything moves
    // the targets.
    HeadTarget = TargetOf(Head);
    BodyTarget = TargetOf(Body);
    UpperRightArmTarget = TargetOf(UpperRightArm);
    LowerRightArmTarget = TargetOf(LowerRightArm);
    UpperLeftArmTarget = TargetOf(UpperLeftArm);
    LowerLeftArmTarget = TargetOf(LowerLeftArm);
    UpperRightLegTarget = TargetOf(UpperRightLeg);
    LowerRightLegTarget = TargetOf(LowerRightLeg);
    UpperLeftLegTarget = TargetOf(UpperLeftLeg);
    LowerLeftLegTarget = TargetOf(LowerLeftLeg);
    groundMask_ = engine::PhysicsLayers::GetMask({"Ground"});

    int layer = engine::PhysicsLayers::NameToLayer(thisPlayerLayer);
    if (layer < 0) {
        // An unknown layer name skips just the layer change below; presets, targets and mask are
        // already in place by then.
        Log::Warning(gameObject()->Path(), ": no physics layer \"", thisPlayerLayer, "\"; the parts keep theirs");
        return;
    }
    for (const JointEntity& part : Vek_Parts)
        if (part.trans) part.trans->gameObject()->layer = layer;
    // The hands are separate bodies outside Vek_Parts, so they need their own pass.
    for (const Ref<Rigidbody>& hand : {RightHand, LeftHand})
        if (hand) hand->gameObject()->layer = layer;
}

// Both flags change together with the drives. If balanced stayed true, the next GroundCheck would
// see a limp body that wants to stand and raise it again.
void StandaloneRagdoll::ActivateRagdoll() {
    isRagdoll = true;
    balanced = false;
    Drive(Root, DriveOff);
    DriveLimbs(DriveOff);
}

// Clearing knockedOut matters for the next fall: left set, it would make an ordinary loss of
// balance wait out knockOutTime too. The joint targets are not moved here; ResetPose merely asks
// for it.
void StandaloneRagdoll::DeactivateRagdoll() {
    isRagdoll = false;
    balanced = true;
    knockedOut = false;
    Drive(Root, BalanceOn);
    DriveLimbs(PoseOn);
    ResetPose = true;
}

void StandaloneRagdoll::DriveLimbs(const JointDrive& d) {
    Drive(Head, d);
    // A reaching arm keeps its present drive, so going limp or standing up does not disturb the
    // reach.
    if (!reachRightAxisUsed) {
        Drive(UpperRightArm, d);
        Drive(LowerRightArm, d);
    }
    if (!reachLeftAxisUsed) {
        Drive(UpperLeftArm, d);
        Drive(LowerLeftArm, d);
    }
    for (int i = VekPart::UpperRightLeg; i <= VekPart::LeftFoot; ++i) Drive(Vek_Parts[i], d);
}

void StandaloneRagdoll::KnockOut() {
    knockedOut = true;
    // Time spent still before the hit must not count. A second knock-out on a body already limp
    // also restarts the wait.
    lainStill_ = 0;
    if (!isRagdoll) ActivateRagdoll();
}

void StandaloneRagdoll::ResetWalkCycle() {
    if (WalkForward || WalkBackward) return;
    Step_R_timer = Step_L_timer = 0;
    StepRight = StepLeft = false;
    Alert_Leg_Right = Alert_Leg_Left = false;
}

// Averages the part positions weighted by mass: 10 kg at height 1 and 30 kg at height 2 give (10 +
// 60) / 40 = 1.75. Parts without a rigid body are left out, and with no mass at all the last point
// stays, which avoids a division by zero.
void StandaloneRagdoll::CenterOfMass() {
    Vec3 weighted;
    float total = 0;
    for (const JointEntity& part : Vek_Parts) {
        if (!part.Rigid) continue;
        weighted += part.Rigid->position() * part.Rigid->mass();
        total += part.Rigid->mass();
    }
    if (total <= 0) return;
    CenterOfMassPoint = weighted / total;
    if (COMP) COMP->SetPosition(CenterOfMassPoint);
}

// Projects the point on the root's facing with the height removed. The result is measured from the
// world origin, so it means something only when compared with another result for the same facing.
// A root pointing straight up or down has no flat facing, and world forward stands in for it.
float StandaloneRagdoll::Ahead(const Vec3& p) const {
    Vec3 facing = Root.trans ? Root.trans->forward() : Vec3::Forward();
    facing.y = 0;
    if (facing.SqrMagnitude() < 1e-6f) facing = Vec3::Forward();
    return Vec3::Dot(p, facing.Normalized());
}

void StandaloneRagdoll::StepPrediction() {
    // The flags seen here are those left by the previous call, so timers and step flags are
    // cleared one call after a predicted walk ends.
    if (!WalkForward && !WalkBackward) ResetWalkCycle();
    if (!RightFoot.trans || !LeftFoot.trans) return;
    float centre = Ahead(CenterOfMassPoint);
    float right = Ahead(RightFoot.trans->position()), left = Ahead(LeftFoot.trans->position());
    // A centre outside both feet means the body is tipping that way and has to step after it:
    // centre 1.0 with feet at 0.7 and 0.8 walks forward. Once the centre is back between the feet
    // the walk ends, unless isKeyDown shows that input is holding it.
    if (centre < right && centre < left)
        WalkBackward = true;
    else if (!isKeyDown)
        WalkBackward = false;
    if (centre > right && centre > left)
        WalkForward = true;
    else if (!isKeyDown)
        WalkForward = false;
}

float StandaloneRagdoll::RootSpeed() const { return Root.Rigid ? Root.Rigid->velocity().Magnitude() : 0; }

void StandaloneRagdoll::GroundCheck(bool inAir, bool isJumping) {
    if (!Root.trans) return;
    // Straight down rather than along the root's down: a body lying on its side must still find
    // the ground under it to get up again.
    bool hit = engine::Physics::Raycast(Root.trans->position(), Vec3::Down(), balanceHeight, groundMask_);
    bool still = RootSpeed() < kStillSpeed;
    // Stillness is counted whether or not there is ground below, and one call at kStillSpeed or
    // faster sets it back to zero. It adds the frame time, so this method should run once per
    // frame.
    lainStill_ = still ? lainStill_ + Time::DeltaTime() : 0;
    // With ground below but a jump, flight or reach going on, neither branch applies and balanced
    // keeps its value: a standing body stays up and a limp one stays down.
    if (hit && !inAir && !isJumping && !reachRightAxisUsed && !reachLeftAxisUsed) {
        // The wait applies to a knocked-out body alone; one that merely lost its balance may rise
        // as soon as it is slow enough.
        bool rested = !knockedOut || lainStill_ >= knockOutTime;
        if (!balanced && still && autoGetUpWhenPossible && rested) balanced = true;
    } else if (!hit) {
        balanced = false;
    }
    // Switching only on a mismatch means the drives are set on a change of state, not on each
    // call.
    if (balanced && isRagdoll)
        DeactivateRagdoll();
    else if (!balanced && !isRagdoll)
        ActivateRagdoll();
}

void StandaloneRagdoll::SelectStep() {
    if (!RightFoot.trans || !LeftFoot.trans) return;
    float right = Ahead(RightFoot.trans->position()), left = Ahead(LeftFoot.trans->position());
    bool rightBehind = right < left;
    // Walking backward, the foot further ahead must move. When both flags are up, forward wins.
    // Feet exactly level count as right not behind, so a forward walk then starts with the left.
    if (WalkBackward && !WalkForward) rightBehind = !rightBehind;
    if (!WalkForward && !WalkBackward) return;
    if (rightBehind && !StepLeft && !Alert_Leg_Right) {
        StepRight = true;
        // Raising both alerts stops either foot from starting another step until its alert is
        // cleared.
        Alert_Leg_Right = Alert_Leg_Left = true;
    } else if (!rightBehind && !StepRight && !Alert_Leg_Left) {
        StepLeft = true;
        Alert_Leg_Right = Alert_Leg_Left = true;
    }
}

// Each call covers a fraction of the way left, dt times the rate: a rate of 8 at 0.02 s closes 16
// percent. The push goes to both feet whichever leg is named, so relaxing both legs in one step
// pushes twice.
void StandaloneRagdoll::RelaxLeg(bool right, float upperRate, float lowerRate, float dt) {
    const JointEntity& upper = right ? UpperRightLeg : UpperLeftLeg;
    const JointEntity& lower = right ? LowerRightLeg : LowerLeftLeg;
    upper.SetTargetRotation(Quat::Lerp(TargetOf(upper), right ? UpperRightLegTarget : UpperLeftLegTarget, dt * upperRate));
    lower.SetTargetRotation(Quat::Lerp(TargetOf(lower), right ? LowerRightLegTarget : LowerLeftLegTarget, dt * lowerRate));
    PushDown(RightFoot.Rigid.Get(), LeftFoot.Rigid.Get(), dt);
}

void StandaloneRagdoll::PushDown(Rigidbody* a, Rigidbody* b, float dt) const {
    // Multiplying by dt makes the impulse equal to a steady force: 25 N over 0.02 s is 0.5 N s,
    // independent of the step length.
    for (Rigidbody* body : {a, b})
        if (body) body->AddForce(Vec3::Down() * FeetMountForce * dt, ForceMode::Impulse);
}

// Sets the targets in one go, unlike the gradual RelaxLeg, and leaves head and legs alone.
void StandaloneRagdoll::RestPose(bool arms) {
    Body.SetTargetRotation(BodyTarget);
    if (!arms) return;
    UpperRightArm.SetTargetRotation(UpperRightArmTarget);
    LowerRightArm.SetTargetRotation(LowerRightArmTarget);
    UpperLeftArm.SetTargetRotation(UpperLeftArmTarget);
    LowerLeftArm.SetTargetRotation(LowerLeftArmTarget);
}

void StandaloneRagdoll::AddTargetX(const JointEntity& part, float dx) {
    if (!part.Joint) return;
    Quat q = part.Joint->targetRotation();
    // dx is added to the raw quaternion component, not to an angle, and the sum is no longer of
    // unit length.
    q.x += dx;
    part.SetTargetRotation(q);
}

// Presets, rest targets and Vek_Parts are left out because PlayerSetup derives them; the step
// timers and alert flags are likewise not registered.
KNOCKABOUT_COMPONENT(StandaloneRagdoll) {
    using T = StandaloneRagdoll;
    r.Field("Root", &T::Root).Field("Body", &T::Body).Field("Head", &T::Head);
    r.Field("UpperRightArm", &T::UpperRightArm).Field("LowerRightArm", &T::LowerRightArm);
    r.Field("UpperLeftArm", &T::UpperLeftArm).Field("LowerLeftArm", &T::LowerLeftArm);
    r.Field("UpperRightLeg", &T::UpperRightLeg).Field("LowerRightLeg", &T::LowerRightLeg);
    r.Field("UpperLeftLeg", &T::UpperLeftLeg).Field("LowerLeftLeg", &T::LowerLeftLeg);
    r.Field("RightFoot", &T::RightFoot).Field("LeftFoot", &T::LeftFoot);
    r.Field("RightHand", &T::RightHand).Field("LeftHand", &T::LeftHand).Field("COMP", &T::COMP);
    r.Field("useControls", &T::useControls).Field("forwardBackward", &T::forwardBackward);
    r.Field("leftRight", &T::leftRight).Field("jump", &T::jump).Field("reachLeft", &T::reachLeft);
    r.Field("reachRight", &T::reachRight).Field("punchLeft", &T::punchLeft).Field("punchRight", &T::punchRight);
    r.Field("thisPlayerLayer", &T::thisPlayerLayer).Field("forwardIsCameraDirection", &T::forwardIsCameraDirection);
    r.Field("moveSpeed", &T::moveSpeed).Field("turnSpeed", &T::turnSpeed).Field("jumpForce", &T::jumpForce);
    r.Field("autoGetUpWhenPossible", &T::autoGetUpWhenPossible).Field("useStepPrediction", &T::useStepPrediction);
    r.Field("balanceHeight", &T::balanceHeight).Field("balanceStrength", &T::balanceStrength);
    r.Field("coreStrength", &T::coreStrength).Field("limbStrength", &T::limbStrength);
    r.Field("StepDuration", &T::StepDuration).Field("StepHeight", &T::StepHeight);
    r.Field("FeetMountForce", &T::FeetMountForce).Field("reachSensitivity", &T::reachSensitivity);
    r.Field("armReachStiffness", &T::armReachStiffness).Field("canPunch", &T::canPunch);
    r.Field("punchForce", &T::punchForce).Field("canBeKnockoutByImpact", &T::canBeKnockoutByImpact);
    r.Field("requiredForceToBeKO", &T::requiredForceToBeKO).Field("ImpactForce", &T::ImpactForce);
    r.Field("knockOutTime", &T::knockOutTime).Field("Impacts", &T::Impacts).Field("Hits", &T::Hits);
    r.Field("SoundSource", &T::SoundSource).Field("GrabRight", &T::GrabRight).Field("GrabLeft", &T::GrabLeft);
    r.Field("editorDebugMode", &T::editorDebugMode);
    r.Field("balanced", &T::balanced).Field("isRagdoll", &T::isRagdoll).Field("knockedOut", &T::knockedOut);
    r.Field("WalkForward", &T::WalkForward).Field("WalkBackward", &T::WalkBackward);
    r.Field("StepRight", &T::StepRight).Field("StepLeft", &T::StepLeft);
    r.Field("punchingRight", &T::punchingRight).Field("punchingLeft", &T::punchingLeft);
    r.Field("jumping", &T::jumping).Field("CenterOfMassPoint", &T::CenterOfMassPoint);
    r.Method("ActivateRagdoll", &T::ActivateRagdoll).Method("DeactivateRagdoll", &T::DeactivateRagdoll);
    r.Method("KnockOut", &T::KnockOut);
}

}  // namespace knockabout
