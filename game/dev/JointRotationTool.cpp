/*
 * Drives a joint towards a rotation that can be edited as Euler angles or as a quaternion,
 * applying it again every frame.
 */
#include "game/dev/JointRotationTool.h"

#include "engine/scene/Registry.h"
#include "game/body/ConfigurableJointExtensions.h"

namespace knockabout {

void JointRotationTool::Awake() {
    Log::Info(gameObject()->name);
    // Taken in Awake as the fixed reference for every later target; both editable forms start from
    // it, so the first target equals the starting pose.
    initialRotation_ = transform()->localRotation();
    nowRotation = initialRotation_.EulerAngles();
    nowRotationQ = initialRotation_;
    joint_ = GetComponent<ConfigurableJoint>();
}

void JointRotationTool::Update() {
    // The two forms are not kept in step: editing the one that useVector3 does not select has no
    // effect.
    Quat wanted = useVector3 ? Quat::Euler(nowRotation) : nowRotationQ;
    ConfigurableJointExtensions::SetTargetRotationLocal(joint_.Get(), wanted, initialRotation_);
}

KNOCKABOUT_COMPONENT(JointRotationTool) {
    r.Field("useVector3", &JointRotationTool::useVector3)
        .Field("nowRotation", &JointRotationTool::nowRotation)
        .Field("nowRotationQ", &JointRotationTool::nowRotationQ);
}

}  // namespace knockabout
