#include "game/body/PlayerMoveComponent.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "game/body/FighterBase.h"
#include "game/input/CameraHeading.h"
#include "game/input/InputManager.h"

namespace knockabout {

float PlayerMoveComponent::SlopeLift(const Vec3& groundNormal) {
    // cos 45 degrees: steeper normals come from the sides and edges of boxes, and lifting a
    // fighter by them threw sprinters up walls and climbers over ledges.
    constexpr float kSteepestGroundNormalY = 0.7071f;
    float y = groundNormal.y;
    return y >= kSteepestGroundNormalY && y <= 1 ? 1 - y : 0;
}

void PlayerMoveComponent::Init(FighterBase& ctrl) {
    _ctrl = &ctrl;
    InputManager& input = *InputManager::Instance();
    input.onMove.Add(Callback<Vec2>(this, &PlayerMoveComponent::OnJoystickMove));
    input.onStop.Add(Callback<>(this, &PlayerMoveComponent::OnTouchEnd));
}

void PlayerMoveComponent::OnJoystickMove(Vec2 dir) {
    if (!_ctrl->CanMove() || _ctrl->UsingSkill) return;
    _ctrl->SetMoving(true);
    // The stick's tilt sets the speed, from a walk to the full run.
    float tilt = std::fmin(dir.Magnitude(), 1.0f);
    dir = dir.Normalized();
    Quat yaw = CameraYaw();
    Direction = yaw * Vec3(dir.x, SlopeLift(_ctrl->SlopeDir), dir.y);
    engine::Rigidbody& root = *_ctrl->JointComp.Root.Rigid;
    float speed = _ctrl->CurSpeed * (1 + _ctrl->AddSpeedPercent) * tilt;
    root.SetVelocity(_ctrl->WindVel() + Direction * speed + Vec3(0, root.velocity().y, 0));
    if (!_ctrl->CanRotate) return;
    Quat q = yaw * Quat::LookRotation(Vec3(dir.x, 0, dir.y));
    JointEntity& rootJoint = _ctrl->JointComp.Root;
    float x = rootJoint.Joint->targetRotation().x;
    // Turned back by the spawn facing, the fighter faces the stick in the world.
    rootJoint.SetTargetRotation(Quat(-x, -q.y, -q.z, q.w) * rootJoint.RestRotation());
}

void PlayerMoveComponent::OnTouchEnd() {
    _ctrl->SetMoving(false);
    if (_ctrl->State == PlayerState::BalanceButBeCatching)
        _ctrl->BalanceComp.AddStruggleForce();
    else if (_ctrl->State == PlayerState::LieDown)
        _ctrl->BalanceComp.Hurry(0.3f);
}

}  // namespace knockabout
