/*
 * Stores the joint's settings and carries them to the Bullet constraint by three routes. Changes
 * to the axes or their space go through Rebuild, while motions and limits go through Reconfigure.
 * Drives, target rotation and mass scales are handed straight to the constraint if there is one.
 * Configure writes the whole set, so values stored while no constraint exists are applied once one
 * is configured.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/DriveConstraint.h"
#include "engine/physics/PhysicsJson.h"
#include "engine/scene/Registry.h"

namespace engine {

void ConfigurableJoint::SetAxis(const Vec3& a) {
    axis_ = a;
    // The axes shape the result of JointFrame, which Configure does not pass on, so Reconfigure
    // would not be enough here.
    Rebuild();
}

void ConfigurableJoint::SetSecondaryAxis(const Vec3& a) {
    secondaryAxis_ = a;
    Rebuild();
}

void ConfigurableJoint::SetConfiguredInWorldSpace(bool world) {
    worldSpace_ = world;
    Rebuild();
}

void ConfigurableJoint::SetLinearMotion(int axis, JointMotion m) {
    // The index is not checked and must be 0, 1 or 2 for x, y or z; the public per-axis setters
    // pass these as constants.
    linear_[axis] = m;
    Reconfigure();
}

void ConfigurableJoint::SetAngularMotion(int axis, JointMotion m) {
    angular_[axis] = m;
    Reconfigure();
}

void ConfigurableJoint::SetLinearLimit(float metres) {
    linearLimit_ = metres;
    Reconfigure();
}

void ConfigurableJoint::SetLowAngularXLimit(float deg) {
    lowTwist_ = deg;
    Reconfigure();
}

void ConfigurableJoint::SetHighAngularXLimit(float deg) {
    highTwist_ = deg;
    Reconfigure();
}

void ConfigurableJoint::SetAngularYLimit(float deg) {
    swingY_ = deg;
    Reconfigure();
}

void ConfigurableJoint::SetAngularZLimit(float deg) {
    swingZ_ = deg;
    Reconfigure();
}

void ConfigurableJoint::SetAngularXDrive(const JointDrive& d) {
    twistDrive_ = d;
    // Touches only this drive, leaving motions, limits and target in the constraint as they are.
    if (Constraint()) Constraint()->SetTwistDrive(d);
}

void ConfigurableJoint::SetAngularYZDrive(const JointDrive& d) {
    swingDrive_ = d;
    if (Constraint()) Constraint()->SetSwingDrive(d);
}

void ConfigurableJoint::SetTargetRotation(const Quat& q) {
    target_ = q;
    if (Constraint()) Constraint()->SetTargetRotation(ToBt(q));
}

void ConfigurableJoint::SetMassScale(float s) {
    massScale_ = s;
    // The constraint takes both scales in one call, so the unchanged one is passed again from its
    // field.
    if (Constraint()) Constraint()->SetMassScales(massScale_, connectedMassScale_);
}

void ConfigurableJoint::SetConnectedMassScale(float s) {
    connectedMassScale_ = s;
    if (Constraint()) Constraint()->SetMassScales(massScale_, connectedMassScale_);
}

// Builds three perpendicular unit axes from two that may be skewed, parallel or zero. The twist
// axis keeps its direction and the secondary axis only settles the roll around it.
Quat ConfigurableJoint::JointFrame() const {
    Vec3 right = axis_.Normalized();
    // A zero axis has no direction to keep, so x is used instead.
    if (right.SqrMagnitude() == 0) right = Vec3::Right();
    // With the default axes, x cross y gives z as forward.
    Vec3 forward = Vec3::Cross(right, secondaryAxis_).Normalized();
    // The cross product is zero when the secondary axis is zero or parallel to the first. A helper
    // axis is then chosen that cannot be parallel as well: up in general, but forward when the
    // twist axis is within 0.9 of vertical, as for (0, 1, 0).
    if (forward.SqrMagnitude() == 0) forward = Vec3::Cross(right, std::fabs(right.y) < 0.9f ? Vec3::Up() : Vec3::Forward()).Normalized();
    // Derived again rather than taken from secondaryAxis_, which need not be perpendicular: axis
    // (1, 0, 0) with secondary (1, 1, 0) gives forward (0, 0, 1) and up (0, 1, 0).
    Vec3 up = Vec3::Cross(forward, right).Normalized();
    return Quat::LookRotation(forward, up);
}

// Must cover every setting the constraint needs, because the direct setters above skip their call
// when there is no constraint. A new setting has to be added here too.
void ConfigurableJoint::Configure(DriveConstraint& c) const {
    for (int i = 0; i < 3; ++i) {
        c.SetLinearMotion(i, linear_[i]);
        c.SetAngularMotion(i, angular_[i]);
    }
    c.SetLinearLimit(linearLimit_);
    // Index 0 is the twist, with separate low and high ends in degrees. The swings at 1 and 2 are
    // mirrored around zero: 30 allows -30 to 30.
    c.SetAngularLimit(0, {lowTwist_, highTwist_});
    c.SetAngularLimit(1, {-swingY_, swingY_});
    c.SetAngularLimit(2, {-swingZ_, swingZ_});
    c.SetTwistDrive(twistDrive_);
    c.SetSwingDrive(swingDrive_);
    c.SetTargetRotation(ToBt(target_));
    c.SetMassScales(massScale_, connectedMassScale_);
}

// Each property is written through its setter, so a change made by name takes the same rebuild,
// reconfigure or direct route as one made in code.
KNOCKABOUT_COMPONENT(ConfigurableJoint) {
    r.Base<Joint>()
        .Property("axis", &ConfigurableJoint::axis, &ConfigurableJoint::SetAxis)
        .Property("secondaryAxis", &ConfigurableJoint::secondaryAxis, &ConfigurableJoint::SetSecondaryAxis)
        .Property("configuredInWorldSpace", &ConfigurableJoint::configuredInWorldSpace,
                  &ConfigurableJoint::SetConfiguredInWorldSpace)
        .Property("xMotion", &ConfigurableJoint::xMotion, &ConfigurableJoint::SetXMotion)
        .Property("yMotion", &ConfigurableJoint::yMotion, &ConfigurableJoint::SetYMotion)
        .Property("zMotion", &ConfigurableJoint::zMotion, &ConfigurableJoint::SetZMotion)
        .Property("angularXMotion", &ConfigurableJoint::angularXMotion, &ConfigurableJoint::SetAngularXMotion)
        .Property("angularYMotion", &ConfigurableJoint::angularYMotion, &ConfigurableJoint::SetAngularYMotion)
        .Property("angularZMotion", &ConfigurableJoint::angularZMotion, &ConfigurableJoint::SetAngularZMotion)
        .Property("linearLimit", &ConfigurableJoint::linearLimit, &ConfigurableJoint::SetLinearLimit)
        .Property("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit, &ConfigurableJoint::SetLowAngularXLimit)
        .Property("highAngularXLimit", &ConfigurableJoint::highAngularXLimit, &ConfigurableJoint::SetHighAngularXLimit)
        .Property("angularYLimit", &ConfigurableJoint::angularYLimit, &ConfigurableJoint::SetAngularYLimit)
        .Property("angularZLimit", &ConfigurableJoint::angularZLimit, &ConfigurableJoint::SetAngularZLimit)
        .Property("angularXDrive", &ConfigurableJoint::angularXDrive, &ConfigurableJoint::SetAngularXDrive)
        .Property("angularYZDrive", &ConfigurableJoint::angularYZDrive, &ConfigurableJoint::SetAngularYZDrive)
        .Property("targetRotation", &ConfigurableJoint::targetRotation, &ConfigurableJoint::SetTargetRotation)
        .Property("massScale", &ConfigurableJoint::massScale, &ConfigurableJoint::SetMassScale)
        .Property("connectedMassScale", &ConfigurableJoint::connectedMassScale, &ConfigurableJoint::SetConnectedMassScale);
}

}  // namespace engine
