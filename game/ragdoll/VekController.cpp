/*
 * Sets up a ragdoll's contact materials and collision exclusions, then hands each frame to a
 * motion manager. Awake runs the set-up before it creates the manager, and Update does nothing
 * until one exists. The registration at the end publishes the tunable fields and two flags read
 * from the motion state.
 */
#include "game/ragdoll/VekController.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsJson.h"
#include "engine/scene/Registry.h"

namespace knockabout {

void VekController::Awake() {
    PlayerSetup();
    // Until this line has run, motionState() reports none.
    _motionManager = std::make_unique<MotionManagerImpl>(this);
}

void VekController::Update() {
    if (_motionManager) _motionManager->DoUpdate();
}

void VekController::PlayerSetup() {
    StandaloneRagdoll::PlayerSetup();
    if (Root.Col) Root.Col->material = rootPhysicMat;
    for (const JointEntity* foot : {&RightFoot, &LeftFoot})
        if (foot->Col) foot->Col->material = feetPhysicMat;
    if (!Root.Col) return;
    // The root collider would otherwise push against the legs and feet as they swing past it.
    for (const JointEntity* part : {&RightFoot, &LeftFoot, &UpperRightLeg, &LowerRightLeg, &UpperLeftLeg, &LowerLeftLeg})
        if (part->Col) engine::Physics::IgnoreCollision(Root.Col.Get(), part->Col.Get());
}

KNOCKABOUT_COMPONENT(VekController) {
    r.Base<StandaloneRagdoll>();
    r.Field("tiltAngel", &VekController::tiltAngel)
        .Field("StepDistance", &VekController::StepDistance)
        .Field("HandShakeHeight", &VekController::HandShakeHeight)
        .Field("rootPhysicMat", &VekController::rootPhysicMat)
        .Field("feetPhysicMat", &VekController::feetPhysicMat)
        .ReadOnly("inAir", [](VekController& c) { return Extensions::Have(c.motionState(), MotionState::inAir); })
        .ReadOnly("isJumping", [](VekController& c) { return Extensions::Have(c.motionState(), MotionState::isJumping); });
}

}  // namespace knockabout
