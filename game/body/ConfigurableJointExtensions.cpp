/*
 * Converts a wanted body rotation into the target a ConfigurableJoint expects, measured from the
 * start rotation and in the joint's own axes. Both public methods skip a null joint, log an error
 * on the wrong space setting but still go on, and share one calculation.
 */
#include "game/body/ConfigurableJointExtensions.h"

namespace knockabout {

void ConfigurableJointExtensions::SetTargetRotationLocal(ConfigurableJoint* joint, const Quat& targetLocalRotation,
                                                         const Quat& startLocalRotation) {
    if (!joint) return;
    if (joint->configuredInWorldSpace())
        Log::Error("SetTargetRotationLocal should not be used with joints that are configured in world space. For world "
                   "space joints, use SetTargetRotation.");
    SetTargetRotationInternal(joint, targetLocalRotation, startLocalRotation, false);
}

void ConfigurableJointExtensions::SetTargetRotation(ConfigurableJoint* joint, const Quat& targetWorldRotation,
                                                    const Quat& startWorldRotation) {
    if (!joint) return;
    if (!joint->configuredInWorldSpace())
        Log::Error("SetTargetRotation must be used with joints that are configured in world space. For local space "
                   "joints, use SetTargetRotationLocal.");
    SetTargetRotationInternal(joint, targetWorldRotation, startWorldRotation, true);
}

void ConfigurableJointExtensions::SetTargetRotationInternal(ConfigurableJoint* joint, const Quat& target,
                                                            const Quat& start, bool worldSpace) {
    // Builds a right-angled frame, as the secondary axis need not be square to the axis; the two
    // must not be parallel, or their cross product is zero.
    Vec3 right = joint->axis();
    Vec3 forward = Vec3::Cross(joint->axis(), joint->secondaryAxis()).Normalized();
    Vec3 up = Vec3::Cross(forward, right).Normalized();
    Quat frame = Quat::LookRotation(forward, up);
    Quat result = Quat::Inverse(frame);
    // The turn runs from target back to start: equal rotations give identity, and 90 degrees about
    // the axis from an identity start gives -90 about the joint's x.
    result = worldSpace ? result * (start * Quat::Inverse(target)) : result * (Quat::Inverse(target) * start);
    joint->SetTargetRotation(result * frame);
}

}  // namespace knockabout
