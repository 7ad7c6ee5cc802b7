#pragma once
#include "engine/scene/Transform.h"
#include "game/body/JointsComponent.h"

namespace knockabout {

// Pose helpers the strike states share.
namespace StrikePose {

inline void LeftArmToRest(const JointsComponent& j) {
    j.UpperArm_L.SetTargetRotation(j.UpperLeftArmTarget);
    j.LowerArm_L.SetTargetRotation(j.LowerLeftArmTarget);
}

inline void RightArmToRest(const JointsComponent& j) {
    j.UpperArm_R.SetTargetRotation(j.UpperRightArmTarget);
    j.LowerArm_R.SetTargetRotation(j.LowerRightArmTarget);
}

// The root's facing with its height dropped (not renormalised, as the impulses expect).
inline Vec3 FlatForward(const JointsComponent& j) {
    Vec3 f = j.Root.trans->forward();
    f.y = 0;
    return f;
}

// Turns the root to the world heading of `q`, keeping the x of its current raw target.
inline void FaceHeading(const JointsComponent& j, const Quat& q) {
    Quat current = j.Root.Joint->targetRotation();
    j.Root.SetTargetRotation(Quat::Inverse(Quat(current.x, q.y, q.z, q.w)) * j.Root.RestRotation());
}

}  // namespace StrikePose
}  // namespace knockabout
