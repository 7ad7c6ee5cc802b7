#pragma once
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Common.h"

namespace knockabout {

// One body part of a fighter; the four references come from the fighter's template.
struct JointEntity {
    Ref<Transform> trans;      // the part's transform
    Ref<ConfigurableJoint> Joint;  // links the part to its parent part; the root's holds the body upright
    Ref<Rigidbody> Rigid;
    Ref<Collider> Col;

    void SetTargetRotation(const Quat& q) const {
        if (Joint) Joint->SetTargetRotation(q);
    }
    // The joint's targets are relative to the part's rotation when the joint was built; for the
    // root that is the spawn point's facing. A facing target times this one faces the world.
    Quat RestRotation() const {
        return Joint ? Joint->restRotation().value_or(Quat::Identity()) : Quat::Identity();
    }
    void SetAngularXYZDrive(const JointDrive& twist, const JointDrive& swing) const {
        if (!Joint) return;
        Joint->SetAngularXDrive(twist);
        Joint->SetAngularYZDrive(swing);
    }
    void SetMass(float scale) const {
        if (Joint) Joint->SetMassScale(scale);
    }
    void SetConnectMass(float scale) const {
        if (Joint) Joint->SetConnectedMassScale(scale);
    }
    void Init() const {}
    bool operator==(const JointEntity& o) const { return trans == o.trans.Get(); }
};

}  // namespace knockabout
