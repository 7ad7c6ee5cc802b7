/*
 * Calls DoUpdate on each motion in list order, and owns both the motions and the air flags they
 * reach through their manager pointer. The controller is held by raw pointer and must outlive the
 * manager.
 */
#include "game/ragdoll/MotionManager.h"

#include "engine/scene/GameObject.h"
#include "game/ragdoll/OneMotionKeepBalance.h"
#include "game/ragdoll/RagdollContacts.h"
#include "game/ragdoll/SteeringMotions.h"
#include "game/ragdoll/StrikeMotions.h"
#include "game/ragdoll/VekController.h"

namespace knockabout {

MotionManager::MotionManager(VekController* controller) : _controller(controller) {
    // Contacts hold this manager by raw pointer; one added later keeps null, and HandImpact then
    // ignores its collisions.
    for (ObjectImpact* impact : controller->gameObject()->GetComponentsInChildren<ObjectImpact>(true)) impact->_manager = this;
}

void MotionManager::RegistMotion(std::unique_ptr<OneMotion> motion) { _motions.push_back(std::move(motion)); }

void MotionManager::DoMotionsUpdate() {
    for (const auto& motion : _motions) motion->DoUpdate();
}

void MotionManager::ActivateRagdoll() { _controller->ActivateRagdoll(); }

void MotionManager::DeactivateRagdoll() { _controller->DeactivateRagdoll(); }

void MotionManager::PlayerLanded() {
    // Lands only a body that is in the air with its push over, so a foot still on the ground at
    // take-off cannot end the jump.
    if (!Extensions::Have(_motionState, MotionState::inAir) || Extensions::Have(_motionState, MotionState::isJumping) ||
        _controller->jumping)
        return;
    Extensions::Delete(_motionState, MotionState::inAir);
    // OneMotionKeepBalance::PoseReset acts on this flag and clears it.
    _controller->ResetPose = true;
}

MotionManagerImpl::MotionManagerImpl(VekController* controller) : MotionManager(controller) {
    // Registration order is execution order, so a later motion has the last word on a joint target
    // that both set.
    RegistMotion(std::make_unique<OneMotionPunch>(this));
    RegistMotion(std::make_unique<OneMotionMoveHead>(this));
    RegistMotion(std::make_unique<OneMotionMove>(this));
    RegistMotion(std::make_unique<OneMotionRotation>(this));
    RegistMotion(std::make_unique<OneMotionKeepBalance>(this));
    RegistMotion(std::make_unique<OneMotionKick>(this));
}

}  // namespace knockabout
