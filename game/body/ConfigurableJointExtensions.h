#pragma once
#include "engine/physics/ConfigurableJoint.h"
#include "game/core/Common.h"

namespace knockabout {

// Turns a wanted rotation of a joint's body into the joint's target rotation.
struct ConfigurableJointExtensions {
    // For joints configured in local space: the wanted local rotation, from the local rotation the
    // body had when the joint was made.
    static void SetTargetRotationLocal(ConfigurableJoint* joint, const Quat& targetLocalRotation,
                                       const Quat& startLocalRotation);
    // For joints configured in world space: the wanted world rotation, from the start rotation.
    static void SetTargetRotation(ConfigurableJoint* joint, const Quat& targetWorldRotation, const Quat& startWorldRotation);

private:
    static void SetTargetRotationInternal(ConfigurableJoint* joint, const Quat& target, const Quat& start, bool worldSpace);
};

}  // namespace knockabout
