#pragma once
#include <array>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/JointTypes.h"

namespace engine {

// The joint of every ragdoll: up to three linear rows (a ball socket when all are locked), angular
// locks and limits, and an implicit quaternion drive. The drive pulls body A so that its rotation
// relative to B equals R0 * J * inverse(T) * inverse(J): R0 is that relative rotation at creation,
// J the joint frame, T the target. Its three rows work on the joint axes with the axis-angle of the
// remaining rotation as error (the short way round), so a 180-degree turn never flips.
//
// The drive is soft through ERP = h*k/(h*k+c) and a compliance 1/(h*(h*k+c)). Bullet iterates a row
// with "- cfm * lambda" against the row's effective mass without the CFM, so the compliance is
// passed divided by the row's inverse effective mass A, and it diverges once that ratio reaches 1:
// soft rows at or above kFixedImpulseRatio get one spring-damper impulse computed implicitly up
// front instead (lower = upper = that impulse).
class DriveConstraint : public btTypedConstraint {
public:
    // Marks these constraints for DriveSolver, which applies their mass scales.
    static constexpr int kUserType = 0x4B4A;
    // Compliance ratio cfm from which a drive row turns into a fixed impulse.
    static constexpr float kFixedImpulseRatio = 0.5f;

    // `frameA` is the joint frame (x twist, y and z swing) in A's body space; `anchorA` is in A's
    // body space and `anchorB` in B's (a world point when `b` is null: the joint then holds A
    // against the world). With `worldSpaceTargets` the target turns A in B's frame (the world's
    // when there is no B) instead of in A's own.
    DriveConstraint(btRigidBody& a, btRigidBody* b, const btVector3& anchorA, const btVector3& anchorB,
                    const btQuaternion& frameA, bool worldSpaceTargets = false);

    // R0, A's rotation relative to B that the targets start from: captured at construction, set
    // again when a rebuilt joint should keep its original rest pose.
    const btQuaternion& Rest() const { return m_rest; }
    void SetRest(const btQuaternion& rest);
    void SetAnchors(const btVector3& anchorA, const btVector3& anchorB) {
        m_anchorA = anchorA;
        m_anchorB = anchorB;
    }
    // Raw quaternions are normalised.
    void SetTargetRotation(const btQuaternion& target);
    const btQuaternion& TargetRotation() const { return m_target; }
    void SetTwistDrive(const JointDrive& drive) { m_drives[0] = drive; }
    void SetSwingDrive(const JointDrive& drive) { m_drives[1] = m_drives[2] = drive; }
    const JointDrive& TwistDrive() const { return m_drives[0]; }
    const JointDrive& SwingDrive() const { return m_drives[1]; }
    // Axes 0, 1, 2 are the joint frame's x, y, z.
    void SetLinearMotion(int axis, JointMotion motion) { m_linearMotion[axis] = motion; }
    // In metres from the anchor, for every limited linear axis.
    void SetLinearLimit(float limit) { m_linearLimit = limit; }
    void SetAngularMotion(int axis, JointMotion motion) { m_angularMotion[axis] = motion; }
    void SetAngularLimit(int axis, AngularLimit limit) { m_angularLimits[axis] = limit; }
    // Bodies count as this many times heavier to the joint's angular rows (1 = as they are).
    void SetMassScales(float scaleA, float scaleB);
    float MassScaleA() const { return m_massScaleA; }
    float MassScaleB() const { return m_massScaleB; }
    // Error reduction of every hard row: the linear rows, the locked and limited angular rows and a
    // drive with an infinite spring. 0.8 keeps stacked limbs together at 20 iterations.
    void SetHardRowErp(float erp) { m_hardRowErp = erp; }
    // Rows before this index are linear; DriveSolver leaves them as they are.
    int LinearRowCount() const { return m_linearRows; }
    // Where the anchors are now, in world space.
    btVector3 WorldAnchorA() const;
    btVector3 WorldAnchorB() const;

    // The same joint, settings and rest pose included, between two other bodies (benchmarks step
    // copies of a scene's joints without the engine).
    std::unique_ptr<DriveConstraint> CopyFor(btRigidBody& a, btRigidBody* b) const;

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    enum class RowKind { Linear, Locked, LimitLow, LimitHigh, Drive };
    struct Row {
        RowKind kind;
        int axis;
    };

    void UpdateRelativeTarget();
    void AddRow(RowKind kind, int axis) { m_rows[m_rowCount++] = {kind, axis}; }
    void WriteLinearRow(btConstraintInfo2* info, int row, int axis) const;
    void WriteAngularRow(btConstraintInfo2* info, int row, const Row& r) const;
    btScalar InverseEffectiveMass(const btVector3& axis) const;

    btVector3 m_anchorA, m_anchorB;
    btQuaternion m_frameA;     // J in A's body space
    btQuaternion m_frameB;     // J in B's body space at creation
    btQuaternion m_rest;       // R0: A's rotation relative to B at creation
    btQuaternion m_target = btQuaternion::getIdentity();
    btQuaternion m_relativeTarget;
    bool m_worldSpaceTargets;
    std::array<JointDrive, 3> m_drives{};
    std::array<JointMotion, 3> m_linearMotion{JointMotion::Locked, JointMotion::Locked, JointMotion::Locked};
    std::array<JointMotion, 3> m_angularMotion{JointMotion::Free, JointMotion::Free, JointMotion::Free};
    std::array<AngularLimit, 3> m_angularLimits{};
    float m_linearLimit = 0;
    float m_massScaleA = 1, m_massScaleB = 1;
    float m_hardRowErp = 0.8f;

    // Filled by getInfo1 for the getInfo2 of the same step.
    std::array<Row, 9> m_rows{};
    int m_rowCount = 0;
    int m_linearRows = 0;
    btVector3 m_axes[3];        // joint frame in world space
    btVector3 m_armA, m_armB;   // from each centre of mass to its anchor, in world space
    btVector3 m_angles;         // rotation away from the rest pose, as axis-angle in the joint frame
    btVector3 m_driveError;     // rotation still to go to the target, as axis-angle in world space
};

}  // namespace engine
