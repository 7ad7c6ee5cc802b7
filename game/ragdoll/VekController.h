#pragma once
#include <memory>

#include "engine/physics/PhysicsTypes.h"
#include "game/ragdoll/MotionManager.h"
#include "game/ragdoll/StandaloneRagdoll.h"

namespace knockabout {

// The standalone ragdoll driven by the game's input manager (touch stick and buttons, or a game
// controller) through a list of small motions: punch combo, torso bend, camera-relative move, turn
// with a lean, keep-balance and kick.
class VekController : public StandaloneRagdoll {
public:
    float tiltAngel = 15;        // degrees of lean into a turn
    float StepDistance = 0.25f;  // x of the stepping leg's targets
    float HandShakeHeight = 3;   // amplitude of the arm swing
    engine::PhysicMaterial rootPhysicMat{0.2f, 0.2f, 0};  // the hips slide over what they brush
    engine::PhysicMaterial feetPhysicMat{1.0f, 1.0f, 0};  // the feet grip the ground
    std::unique_ptr<MotionManager> _motionManager;

    // Set-up, then the motion manager.
    void Awake() override;
    void Update() override;

    void PlayerSetup();
    const std::array<JointEntity, 13>& GetNodeList() const { return Vek_Parts; }
    void ImportData() {}
    MotionState motionState() const { return _motionManager ? _motionManager->_motionState : MotionState::none; }
};

}  // namespace knockabout
