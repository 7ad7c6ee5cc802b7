#include "game/layers/State_Climb.h"

#include <algorithm>

#include "engine/bt/BehaviourTreeComponent.h"
#include "engine/physics/Rigidbody.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/layers/AnimatorStateComponent.h"
#include "game/layers/StrikePose.h"
#include "game/layers/Transitions.h"
#include "game/match/GameModeManager.h"

namespace knockabout {

namespace {

constexpr float kLiftSpeed = 26;  // m/s upwards, plus the height above the surface
// m/s: the lift writes the root's speed only while the whole body rises slower than this. The
// root is 7 of the body's 41 kg, and every step the joints share its momentum with the other
// parts, so ten writes of the lift speed leave the whole body rising at 14 m/s (the per-axis
// clamp holds the root at 20) and throw it 8 m over the ledge. Rising at 5 m/s when the lift lets
// go, the body clears a ledge 1.4 m above the water and lands on it.
constexpr float kBodyRiseCeiling = 5;

}  // namespace

void State_Climb::Init() {
    UpperStateMachine& m = _animator.Upper();
    AddTransition<Transition_Climb2SwimIdle>(*m.SwimIdle);
    AddTransition<Transition_Climb2UpperIdle>(*m.SwimIdle);
}

void State_Climb::GripPose() {
    _joints.Head.SetTargetRotation({0.44f, 0, 0, 1});
    _joints.UpperArm_R.SetTargetRotation({0.48f, -0.41f, -0.25f, 1});
    _joints.UpperArm_L.SetTargetRotation({-0.48f, -0.41f, 0.25f, 1});
    _joints.LowerArm_R.SetTargetRotation({0.37f, -0.56f, 0.27f, 1});
    _joints.LowerArm_L.SetTargetRotation({-0.37f, -0.56f, -0.27f, 1});
}

void State_Climb::PullUpPose() {
    _joints.UpperArm_L.SetTargetRotation({-0.37f, -0.87f, -0.2f, 1});
    _joints.LowerArm_L.SetTargetRotation({0, -0.5f, -1, 1});
    _joints.UpperArm_R.SetTargetRotation({0.37f, -0.87f, 0.2f, 1});
    _joints.LowerArm_R.SetTargetRotation({0, -0.5f, 1, 1});
}

void State_Climb::Start() {
    _end = false;
    _joints.DeactivateRagdoll_Climb();
    GripPose();
    _animator.Climbing(true);
}

void State_Climb::PlayClimb() {
    if (!_climb) _ctrl.StartRoutine(ClimbCycle());
}

Routine State_Climb::ClimbCycle() {
    _climb = true;
    if (!_end) {
        GripPose();
        _animator.Climbing(true);
    }
    co_await WaitForSeconds{0.1f};
    if (!_end) PullUpPose();
    co_await WaitForSeconds{0.4f};
    if (!_end) {
        moveUp = true;
        _animator.Climbing(false);
    }
    co_await WaitForSeconds{0.2f};
    moveUp = false;
    _climb = false;
    if (!_end) {
        GripPose();
        _animator.Climbing(true);
    }
}

void State_Climb::LetGo() {
    _animator.Climbing(false);
    _joints.Body.SetTargetRotation(_joints.BodyTarget);
    StrikePose::LeftArmToRest(_joints);
    StrikePose::RightArmToRest(_joints);
}

void State_Climb::FixUpdate() {
    // A fighter its tree plays (every AI fighter, and the player's in autoplay) climbs on by itself.
    if (!_ctrl.IsRole || (_ctrl.BehaviorTree && _ctrl.BehaviorTree->enabled())) PlayClimb();
    Rigidbody& root = *_joints.Root.Rigid;
    if (moveUp) {
        const float scaleY = _ctrl.gameObject()->transform()->localScale().y;
        _climbOffsetY = root.position().y + 0.5f * scaleY - GameModeManager::SurfaceY();
        if (BodyRiseSpeed() < kBodyRiseCeiling) root.SetVelocity({0, std::max(_climbOffsetY, 0.0f) + kLiftSpeed, 0});
    }
    root.SetVelocity(root.velocity() + _joints.Root.trans->forward() * (std::max(_climbOffsetY, 0.0f) + 1));
}

float State_Climb::BodyRiseSpeed() const {
    float mass = 0, momentum = 0;
    for (const JointEntity& part : _joints._jointList) {
        mass += part.Rigid->mass();
        momentum += part.Rigid->mass() * part.Rigid->velocity().y;
    }
    return mass > 0 ? momentum / mass : 0;
}

void State_Climb::End() {
    _end = true;
    _animator.Climbing(false);
}

}  // namespace knockabout
