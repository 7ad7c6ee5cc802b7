#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// A joint with per-axis motion locks and limits and a quaternion angular drive: the body turns
// relative to the connected body (or the world) towards R0 * J * inverse(target) * inverse(J),
// with R0 the relative rotation when the joint was built and J the frame of `axis` and
// `secondaryAxis`.
class ConfigurableJoint : public Joint {
public:
    // Primary (twist) axis and secondary axis, in the object's local space unless
    // `configuredInWorldSpace`.
    Vec3 axis() const { return axis_; }
    void SetAxis(const Vec3& a);
    Vec3 secondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(const Vec3& a);
    bool configuredInWorldSpace() const { return worldSpace_; }
    void SetConfiguredInWorldSpace(bool world);

    JointMotion xMotion() const { return linear_[0]; }
    JointMotion yMotion() const { return linear_[1]; }
    JointMotion zMotion() const { return linear_[2]; }
    void SetXMotion(JointMotion m) { SetLinearMotion(0, m); }
    void SetYMotion(JointMotion m) { SetLinearMotion(1, m); }
    void SetZMotion(JointMotion m) { SetLinearMotion(2, m); }
    JointMotion angularXMotion() const { return angular_[0]; }
    JointMotion angularYMotion() const { return angular_[1]; }
    JointMotion angularZMotion() const { return angular_[2]; }
    void SetAngularXMotion(JointMotion m) { SetAngularMotion(0, m); }
    void SetAngularYMotion(JointMotion m) { SetAngularMotion(1, m); }
    void SetAngularZMotion(JointMotion m) { SetAngularMotion(2, m); }
    // Metres from the anchor, for every limited linear axis.
    float linearLimit() const { return linearLimit_; }
    void SetLinearLimit(float metres);
    // Degrees: the twist range, and the symmetric swing ranges about y and z.
    float lowAngularXLimit() const { return lowTwist_; }
    void SetLowAngularXLimit(float deg);
    float highAngularXLimit() const { return highTwist_; }
    void SetHighAngularXLimit(float deg);
    float angularYLimit() const { return swingY_; }
    void SetAngularYLimit(float deg);
    float angularZLimit() const { return swingZ_; }
    void SetAngularZLimit(float deg);

    JointDrive angularXDrive() const { return twistDrive_; }
    void SetAngularXDrive(const JointDrive& d);
    JointDrive angularYZDrive() const { return swingDrive_; }
    void SetAngularYZDrive(const JointDrive& d);
    // As written by the game (raw quaternions allowed); normalised where it is used.
    Quat targetRotation() const { return target_; }
    void SetTargetRotation(const Quat& q);
    // How many times heavier this body and the connected one seem to the joint's angular rows.
    float massScale() const { return massScale_; }
    void SetMassScale(float s);
    float connectedMassScale() const { return connectedMassScale_; }
    void SetConnectedMassScale(float s);

protected:
    Quat JointFrame() const override;
    bool WorldSpaceFrame() const override { return worldSpace_; }
    void Configure(DriveConstraint& c) const override;

private:
    void SetLinearMotion(int axis, JointMotion m);
    void SetAngularMotion(int axis, JointMotion m);

    Vec3 axis_{1, 0, 0};
    Vec3 secondaryAxis_{0, 1, 0};
    bool worldSpace_ = false;
    JointMotion linear_[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
    JointMotion angular_[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
    float linearLimit_ = 0;
    float lowTwist_ = 0, highTwist_ = 0, swingY_ = 0, swingZ_ = 0;
    JointDrive twistDrive_;
    JointDrive swingDrive_;
    Quat target_;
    float massScale_ = 1, connectedMassScale_ = 1;
};

}  // namespace engine
