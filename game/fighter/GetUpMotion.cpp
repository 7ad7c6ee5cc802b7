/*
 * Drives the joints of a lying fighter through a timed rise to his feet. The first Update after a
 * Reset stores the root's lying rotation, an upright goal and the seconds left; later calls turn
 * the remaining time into progress from 0 to 1. Overlapping smoothed shares of that progress set
 * the root's rotation and the bend of hips and knees.
 */
#include "game/fighter/GetUpMotion.h"

#include <algorithm>

#include "engine/scene/Transform.h"
#include "game/body/JointsComponent.h"

namespace knockabout {
namespace {

// Clamping makes each phase hold at 0 before its share and at 1 after it; the slope is zero at
// both ends, so no phase starts with a jerk.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Upright with the least turn from `lying`: a fighter on his face stands facing where his head
// lay, one on his back facing his feet.
Quat UprightFrom(const Quat& lying) {
    // Tips the body's up axis onto world up, then keeps only the heading.
    Quat turned = Quat::FromToRotation(lying * Vec3::Up(), Vec3::Up()) * lying;
    Vec3 forward = turned * Vec3::Forward();
    forward.y = 0;
    return forward.SqrMagnitude() > 1e-6f ? Quat::LookRotation(forward) : Quat::Identity();
}

}  // namespace

void GetUpMotion::Update(JointsComponent& joints, float left) {
    if (!_running) {
        _running = true;
        // The floor keeps the division below finite when no time is left.
        _length = std::max(left, 1e-3f);
        _lying = joints.Root.trans->rotation();
        _standing = UprightFrom(_lying);
    }
    const float p = 1 - std::max(left, 0.0f) / _length;
    const float knees = Smooth(p / kKneesUntil);
    const float torso = Smooth((p - kTorsoFrom) / (kTorsoUntil - kTorsoFrom));
    // At p = 0.825 the knees share is 1 and the legs are half straightened, so bend is 0.5 and the
    // hips aim at 45 degrees.
    const float bend = knees * (1 - Smooth((p - kLegsFrom) / (1 - kLegsFrom)));

    const JointDrive rootDrive{joints.balanceStrength, kRootDamper, Mathf::Infinity};
    joints.Root.SetAngularXYZDrive(rootDrive, rootDrive);
    const Quat world = Quat::Slerp(_lying, _standing, torso);
    joints.Root.SetTargetRotation(Quat::Inverse(world) * joints.Root.RestRotation());

    joints.Body.SetAngularXYZDrive(joints.PoseOn, joints.PoseOn);
    joints.Body.SetTargetRotation(joints.BodyTarget);
    const Quat hip = Quat::AngleAxis(kHipBend, Vec3::Right());
    const Quat knee = Quat::AngleAxis(-kKneeBend, Vec3::Right());
    struct Leg {
        const JointEntity& part;
        const Quat& rest;
        const Quat& bent;
    };
    for (const Leg& leg : {Leg{joints.UpperLeg_R, joints.UpperRightLegTarget, hip},
                           Leg{joints.UpperLeg_L, joints.UpperLeftLegTarget, hip},
                           Leg{joints.LowerLeg_R, joints.LowerRightLegTarget, knee},
                           Leg{joints.LowerLeg_L, joints.LowerLeftLegTarget, knee}}) {
        leg.part.SetAngularXYZDrive(joints.CoreStiffness, joints.CoreStiffness);
        leg.part.SetTargetRotation(Quat::Slerp(leg.rest, leg.rest * leg.bent, bend));
    }
    for (const JointEntity* foot : {&joints.Foot_R, &joints.Foot_L})
        foot->SetAngularXYZDrive(joints.PoseOn, joints.PoseOn);
}

}  // namespace knockabout
