#pragma once
#include "game/ragdoll/StandaloneRagdoll.h"

namespace knockabout {

// The standalone ragdoll driven straight by desktop input axes and keys: a stiff root drive keeps
// it upright, a procedural step cycle walks it, it turns with the camera or tank-style, reaches with
// the mouse, punches on two keys, jumps, goes limp when it loses the ground and gets up again.
// Landing is told by the feet finding ground under them while in the air.
class RagdollCore : public StandaloneRagdoll {
public:
    bool isJumping = false;  // the jump's push is on
    bool inAir = false;      // from the end of the push until the feet find ground

    void Awake() override { PlayerSetup(); }
    void Update() override;
    void FixedUpdate() override;

    void PlayerLanded();

private:
    void Movement();
    void CameraMovement(float horizontal, float vertical);
    void TankMovement(float vertical);
    void Punching();
    void Punch(bool right);
    void Reaching();
    void Reach(bool right, float mouseY);
    void Walking();
    void Step(bool right, float dt);
    void Rotation();
    void PoseReset();
    void GetUpAndJump();
    bool FeetOnGround() const;
    engine::Routine ArmsBackAfterPunch(bool right);
};

}  // namespace knockabout
