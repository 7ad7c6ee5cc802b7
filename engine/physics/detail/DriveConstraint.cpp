/*
 * Turns the settings of a joint into solver rows, afresh in each step. The setters fold rest pose,
 * joint frame and target into one wanted relative rotation ahead of time. getInfo1 then stores
 * axes, arms and errors from the current poses and decides which rows exist; getInfo2 fills those
 * rows. The two must run in this order with the bodies unmoved between them, or the stored errors
 * no longer fit the poses.
 */
#include "engine/physics/detail/DriveConstraint.h"

#include <cmath>

namespace engine {

namespace {

// Axis times angle (radians) of a rotation, taking the short way round.
btVector3 AxisAngle(btQuaternion q) {
    // q and -q are the same rotation, and w >= 0 picks the one of at most 180 degrees: 270 degrees
    // about x has w = -0.71 and becomes 90 degrees about -x.
    if (q.w() < 0) q = -q;
    btVector3 v(q.x(), q.y(), q.z());
    btScalar s = v.length();
    // For tiny angles sin(angle / 2) is about angle / 2, so doubling the vector part avoids
    // dividing by s.
    if (s < btScalar(1e-9)) return v * 2;
    return v * (2 * std::atan2(s, q.w()) / s);
}

btRigidBody& BodyOrWorld(btRigidBody* b) { return b ? *b : btTypedConstraint::getFixedBody(); }

}  // namespace

DriveConstraint::DriveConstraint(btRigidBody& a, btRigidBody* b, const btVector3& anchorA, const btVector3& anchorB,
                                 const btQuaternion& frameA, bool worldSpaceTargets)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, BodyOrWorld(b)),
      m_anchorA(anchorA),
      m_anchorB(anchorB),
      m_frameA(frameA.normalized()),
      m_worldSpaceTargets(worldSpaceTargets) {
    setUserConstraintType(kUserType);
    SetRest(m_rbB.getOrientation().inverse() * a.getOrientation());
}

void DriveConstraint::SetRest(const btQuaternion& rest) {
    m_rest = rest.normalized();
    m_frameB = m_rest * m_frameA;
    UpdateRelativeTarget();
}

void DriveConstraint::SetTargetRotation(const btQuaternion& target) {
    btScalar len = target.length();
    m_target = len > btScalar(1e-6) ? target / len : btQuaternion::getIdentity();
    UpdateRelativeTarget();
}

void DriveConstraint::SetMassScales(float scaleA, float scaleB) {
    // Both scales are divided by later, so zero and negative values fall back to 1.
    m_massScaleA = scaleA > 0 ? scaleA : 1;
    m_massScaleB = scaleB > 0 ? scaleB : 1;
}

void DriveConstraint::UpdateRelativeTarget() {
    // The target enters inverted: with identity rest and frame, a target of 30 degrees about x
    // wants A at -30 degrees. An identity target leaves just the rest rotation in both branches.
    btQuaternion inverseTarget = m_target.inverse();
    if (m_worldSpaceTargets)
        m_relativeTarget = m_frameB * inverseTarget * m_frameB.inverse() * m_rest;
    else
        m_relativeTarget = m_rest * m_frameA * inverseTarget * m_frameA.inverse();
}

std::unique_ptr<DriveConstraint> DriveConstraint::CopyFor(btRigidBody& a, btRigidBody* b) const {
    auto copy = std::make_unique<DriveConstraint>(a, b, m_anchorA, m_anchorB, m_frameA, m_worldSpaceTargets);
    // The constructor took the new bodies' present rotation as rest; this puts the original back.
    copy->SetRest(m_rest);
    copy->SetTargetRotation(m_target);
    copy->m_drives = m_drives;
    copy->m_linearMotion = m_linearMotion;
    copy->m_angularMotion = m_angularMotion;
    copy->m_angularLimits = m_angularLimits;
    copy->m_linearLimit = m_linearLimit;
    copy->SetMassScales(m_massScaleA, m_massScaleB);
    copy->m_hardRowErp = m_hardRowErp;
    copy->setBreakingImpulseThreshold(getBreakingImpulseThreshold());
    return copy;
}

btVector3 DriveConstraint::WorldAnchorA() const { return m_rbA.getCenterOfMassTransform() * m_anchorA; }

btVector3 DriveConstraint::WorldAnchorB() const { return m_rbB.getCenterOfMassTransform() * m_anchorB; }

void DriveConstraint::getInfo1(btConstraintInfo1* info) {
    auto driven = [this](int axis) {
        const JointDrive& d = m_drives[axis];
        // For settings that are not negative, this also keeps the drive's denominator in
        // WriteAngularRow above zero.
        return (d.positionSpring > 0 || d.positionDamper > 0) && d.maximumForce > 0;
    };
    bool limitsLinear = false, limitsAngles = false, drives = false;
    for (int i = 0; i < 3; ++i) {
        limitsLinear |= m_linearMotion[i] == JointMotion::Limited;
        limitsAngles |= m_angularMotion[i] != JointMotion::Free;
        drives |= driven(i);
    }
    // What no row of this joint needs is left out.
    btQuaternion qA = m_rbA.getOrientation(), qB = m_rbB.getOrientation();
    btMatrix3x3 basis(m_worldSpaceTargets ? qB * m_frameB : qA * m_frameA);
    for (int i = 0; i < 3; ++i) m_axes[i] = basis.getColumn(i);
    if (limitsAngles) {
        btQuaternion relative = qB.inverse() * qA;
        // Zero at the rest pose. Turning the deviation into the joint frame lets component i be
        // read as the angle about m_axes[i].
        m_angles = AxisAngle(m_worldSpaceTargets ? m_frameB.inverse() * relative * m_rest.inverse() * m_frameB
                                                 : m_frameA.inverse() * m_rest.inverse() * relative * m_frameA);
    }
    if (drives) m_driveError = AxisAngle(qB * m_relativeTarget * qA.inverse());

    m_armA = quatRotate(qA, m_anchorA);
    m_armB = quatRotate(qB, m_anchorB);

    m_rowCount = 0;
    btVector3 offset = limitsLinear ? WorldAnchorA() - WorldAnchorB() : btVector3(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        // A limited axis costs a row only while its limit is exceeded: with 0.1, an offset of
        // -0.12 gives one and 0.08 none.
        bool outside = m_linearMotion[i] == JointMotion::Limited && std::fabs(offset.dot(m_axes[i])) > m_linearLimit;
        if (m_linearMotion[i] == JointMotion::Locked || outside) AddRow(RowKind::Linear, i);
    }
    m_linearRows = m_rowCount;
    for (int i = 0; i < 3; ++i) {
        // A locked axis takes no drive. Otherwise, with low not above high, an axis adds at most
        // one limit and one drive row, so 3 linear and 6 angular rows just fit m_rows.
        if (m_angularMotion[i] == JointMotion::Locked) {
            AddRow(RowKind::Locked, i);
            continue;
        }
        if (m_angularMotion[i] == JointMotion::Limited) {
            float deg = m_angles[i] * SIMD_DEGS_PER_RAD;
            if (deg < m_angularLimits[i].low) AddRow(RowKind::LimitLow, i);
            if (deg > m_angularLimits[i].high) AddRow(RowKind::LimitHigh, i);
        }
        if (driven(i)) AddRow(RowKind::Drive, i);
    }
    info->m_numConstraintRows = m_rowCount;
    info->nub = 6 - m_rowCount;
}

void DriveConstraint::getInfo2(btConstraintInfo2* info) {
    for (int i = 0; i < m_rowCount; ++i) {
        if (m_rows[i].kind == RowKind::Linear)
            WriteLinearRow(info, i, m_rows[i].axis);
        else
            WriteAngularRow(info, i, m_rows[i]);
    }
}

void DriveConstraint::WriteLinearRow(btConstraintInfo2* info, int row, int axis) const {
    const btVector3& n = m_axes[axis];
    const btVector3& rA = m_armA;
    const btVector3& rB = m_armB;
    int s = row * info->rowskip;
    btVector3 angularA = rA.cross(n), angularB = -rB.cross(n);
    for (int k = 0; k < 3; ++k) {
        info->m_J1linearAxis[s + k] = n[k];
        info->m_J1angularAxis[s + k] = angularA[k];
        info->m_J2linearAxis[s + k] = -n[k];
        info->m_J2angularAxis[s + k] = angularB[k];
    }
    btScalar offset = (m_rbA.getCenterOfMassPosition() + rA - m_rbB.getCenterOfMassPosition() - rB).dot(n);
    // Speed that removes the share m_hardRowErp of the error in one step: 0.01 m at 60 steps a
    // second and 0.8 asks for 0.48 m/s, or 8 mm.
    btScalar k = info->fps * m_hardRowErp;
    if (m_linearMotion[axis] == JointMotion::Locked) {
        info->m_constraintError[s] = -k * offset;
    } else if (offset > m_linearLimit) {
        info->m_constraintError[s] = k * (m_linearLimit - offset);
        info->m_lowerLimit[s] = -SIMD_INFINITY;
        info->m_upperLimit[s] = 0;
    } else {
        // getInfo1 adds a limited row only outside the limit, so the offset is below
        // -m_linearLimit here.
        info->m_constraintError[s] = k * (-m_linearLimit - offset);
        info->m_lowerLimit[s] = 0;
        info->m_upperLimit[s] = SIMD_INFINITY;
    }
}

// Uses the same scales DriveSolver puts into the finished rows; if the two differed, the
// compliance ratio and the fixed impulse would be figured for the wrong mass.
btScalar DriveConstraint::InverseEffectiveMass(const btVector3& axis) const {
    return axis.dot(m_rbA.getInvInertiaTensorWorld() * axis) / m_massScaleA +
           axis.dot(m_rbB.getInvInertiaTensorWorld() * axis) / m_massScaleB;
}

void DriveConstraint::WriteAngularRow(btConstraintInfo2* info, int row, const Row& r) const {
    const btVector3& n = m_axes[r.axis];
    int s = row * info->rowskip;
    for (int k = 0; k < 3; ++k) {
        info->m_J1angularAxis[s + k] = n[k];
        info->m_J2angularAxis[s + k] = -n[k];
    }
    btScalar erp = info->fps * m_hardRowErp;
    btScalar angle = m_angles[r.axis];
    const AngularLimit& limit = m_angularLimits[r.axis];
    switch (r.kind) {
        case RowKind::Locked:
            info->m_constraintError[s] = -erp * angle;
            return;
        case RowKind::LimitLow:
            info->m_constraintError[s] = erp * (limit.low * SIMD_RADS_PER_DEG - angle);
            info->m_lowerLimit[s] = 0;
            info->m_upperLimit[s] = SIMD_INFINITY;
            return;
        case RowKind::LimitHigh:
            info->m_constraintError[s] = erp * (limit.high * SIMD_RADS_PER_DEG - angle);
            info->m_lowerLimit[s] = -SIMD_INFINITY;
            info->m_upperLimit[s] = 0;
            return;
        default:
            break;
    }
    const JointDrive& d = m_drives[r.axis];
    btScalar h = 1 / info->fps;
    btScalar error = m_driveError.dot(n);
    btScalar maxImpulse = d.maximumForce * h;
    info->m_lowerLimit[s] = -maxImpulse;
    info->m_upperLimit[s] = maxImpulse;
    // An infinite spring would make the soft formulas inf / inf, so it becomes a hard row that
    // keeps its force cap.
    if (std::isinf(d.positionSpring)) {
        info->m_constraintError[s] = erp * error;
        return;
    }
    // With h = 1/60, spring 600 and damper 10 the denominator is 20, the compliance 3, and an
    // error of 0.1 rad asks for 3 rad/s. If inverseMass is 2, the ratio is 1.5 and, from rest, the
    // fixed impulse is 3 / (2 + 3) = 0.6.
    btScalar denominator = h * d.positionSpring + d.positionDamper;
    btScalar compliance = 1 / (h * denominator);
    btScalar targetVelocity = error * d.positionSpring / denominator;
    btScalar inverseMass = InverseEffectiveMass(n);
    if (inverseMass <= 0) return;
    btScalar ratio = compliance / inverseMass;
    if (ratio < kFixedImpulseRatio) {
        info->m_constraintError[s] = targetVelocity;
        info->cfm[s] = ratio;
        return;
    }
    btScalar velocity = n.dot(m_rbA.getAngularVelocity() - m_rbB.getAngularVelocity());
    btScalar impulse = btClamped((targetVelocity - velocity) / (inverseMass + compliance), -maxImpulse, maxImpulse);
    // Equal limits pin the accumulated impulse to this value, whatever the iterations would make
    // of the row.
    info->m_lowerLimit[s] = info->m_upperLimit[s] = impulse;
}

}  // namespace engine
