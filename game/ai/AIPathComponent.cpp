#include "game/ai/AIPathComponent.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/fighter/PlayerStateCheck.h"
#include "game/layers/AnimatorStateComponent.h"

namespace knockabout {
namespace {

constexpr float kMinHeading = 1e-3f;  // horizontal length below which a direction gives no heading

}  // namespace

void AIPathComponent::Init(PlayerCtrl& ctrl) {
    _ctrl = &ctrl;
    maxSpeed = MoveSpeed();
    isStopped = true;
}

float AIPathComponent::MoveSpeed() const { return _ctrl->CurSpeed * (1 + _ctrl->AddSpeedPercent); }

void AIPathComponent::SetDestination(bool needPathSearch, Vec3 position, float stopDis, std::function<void()> callBack) {
    endReachedDistance = stopDis;
    _reachEvent = std::move(callBack);
    destination = position;
    if (!needPathSearch) {
        SetDesination_UnSearch(position);
        return;
    }
    SimpleMove = false;
    isStopped = false;
    SearchPath();
}

void AIPathComponent::SetDesination_UnSearch(Vec3) {
    if (!_ctrl->CanMove()) {
        _ctrl->AnimatorComp->Move(false);
        return;
    }
    isStopped = true;
    SimpleMove = true;
}

void AIPathComponent::GoToNextPoint(Vec3 p) {
    _ctrl->AnimatorComp->Move(true);
    JointEntity& root = _ctrl->JointComp.Root;
    Direction = (p - _ctrl->Trans->position()).Normalized();
    Direction.y = PlayerStateCheck::SlopeLift(*_ctrl);
    // Turned by the heading alone: at the point itself only the slope term (or rounding in the
    // ground normal) is left, and looking along that would face the fighter anywhere.
    const Vec3 heading(Direction.x, 0, Direction.z);
    if (heading.SqrMagnitude() > kMinHeading * kMinHeading) Turn(heading.Normalized());
    engine::Rigidbody& body = *root.Rigid;
    const Vec3 velocity = body.velocity();
    body.SetVelocity(Vec3::Lerp(velocity, Direction * MoveSpeed() + Vec3(0, velocity.y, 0), 0.8f));
}

void AIPathComponent::Turn(Vec3 direction) {
    JointEntity& root = _ctrl->JointComp.Root;
    // Turned back by the spawn facing, the fighter faces the world direction.
    const Quat facing = Quat::Inverse(Quat::LookRotation(direction)) * root.RestRotation();
    root.SetTargetRotation(Quat::Lerp(root.Joint->targetRotation(), facing, engine::Time::DeltaTime() * 20));
}

void AIPathComponent::FaceTowards(Vec3 p) {
    Vec3 direction = p - _ctrl->Trans->position();
    direction.y = 0;
    if (direction.SqrMagnitude() > kMinHeading * kMinHeading) Turn(direction.Normalized());
}

void AIPathComponent::Reached() {
    if (!_reachEvent) return;
    // Cleared first: the callback may set the next destination with a callback of its own.
    std::function<void()> event = std::move(_reachEvent);
    _reachEvent = nullptr;
    event();
}

void AIPathComponent::Update() {
    if (!_ctrl) return;
    NavAgent::Update();
    maxSpeed = MoveSpeed();
    if (!_ctrl->CanMove()) {
        _ctrl->AnimatorComp->Move(false);
        return;
    }
    if (!SimpleMove) return;
    GoToNextPoint(destination);
    const Vec3 offset = destination - _ctrl->Trans->position();
    if (_reachEvent && offset.x * offset.x + offset.z * offset.z <= endReachedDistance * endReachedDistance) Reached();
}

void AIPathComponent::FixedUpdate() {
    if (_ctrl && !SimpleMove) NavAgent::FixedUpdate();
}

void AIPathComponent::FinalizeMovement(const Vec3& nextPosition) {
    if (_ctrl->CanMove())
        GoToNextPoint(nextPosition);
    else
        _ctrl->AnimatorComp->Move(false);
}

void AIPathComponent::OnTargetReached() {
    NavAgent::OnTargetReached();
    Reached();
}

KNOCKABOUT_COMPONENT(AIPathComponent) {
    r.Base<engine::NavAgent>();
    r.Field("Direction", &AIPathComponent::Direction);
    r.Field("SimpleMove", &AIPathComponent::SimpleMove);
}

}  // namespace knockabout
