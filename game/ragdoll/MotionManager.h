#pragma once
#include <memory>
#include <vector>

#include "game/ragdoll/MotionState.h"
#include "game/ragdoll/OneMotion.h"

namespace knockabout {

class VekController;

// Runs a controller's motions every rendered frame, in the order they were registered, and holds
// the air state they share.
class MotionManager {
public:
    // Gives every impact contact among the controller's descendants this manager.
    explicit MotionManager(VekController* controller);
    virtual ~MotionManager() = default;
    MotionManager(const MotionManager&) = delete;
    MotionManager& operator=(const MotionManager&) = delete;

    virtual void RegistMotion(std::unique_ptr<OneMotion> motion);
    virtual void DoMotionsUpdate();
    virtual void DoUpdate() { DoMotionsUpdate(); }

    void ActivateRagdoll();
    void DeactivateRagdoll();
    // The feet found ground after a jump's push: the body walks again and takes its pose back.
    void PlayerLanded();

    VekController* _controller;
    MotionState _motionState = MotionState::none;
    std::vector<std::unique_ptr<OneMotion>> _motions;
};

// The controller's own motion list: punch, head, move, rotation, keep-balance, kick.
class MotionManagerImpl : public MotionManager {
public:
    explicit MotionManagerImpl(VekController* controller);
};

}  // namespace knockabout
