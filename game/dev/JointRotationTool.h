#pragma once
#include "engine/physics/ConfigurableJoint.h"
#include "game/core/Common.h"

namespace knockabout {

// Pose tuning: drives the joint on its object towards a wanted local rotation, edited live as Euler
// angles (`useVector3`) or as a quaternion.
class JointRotationTool : public Component {
public:
    bool useVector3 = false;
    Vec3 nowRotation;   // degrees
    Quat nowRotationQ;

    void Awake() override;
    void Update() override;

private:
    Quat initialRotation_;
    Ref<ConfigurableJoint> joint_;
};

}  // namespace knockabout
