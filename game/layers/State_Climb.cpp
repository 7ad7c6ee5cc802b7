#include "game/layers/State_Climb.h"

#include <algorithm>
#include <cmath>

#include "engine/bt/BehaviourTreeComponent.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/body/FightRules.h"
#include "game/body/FighterBase.h"
#include "game/layers/AnimatorStateComponent.h"
#include "game/layers/StrikePose.h"
#include "game/layers/Transitions.h"

namespace knockabout {

namespace {

constexpr float kLiftSpeed = 26;  // m/s upwards, plus the height above the surface
// m above the water: the top of the arc the lift throws the body's middle into. The root is 7 of
// the body's 41 kg, and every step the joints share its momentum with the other parts, so full
// writes of the lift speed threw the body up at 5 to 14 m/s, 1 to 8 m over the ledge, by how the
// writes fell. So the lift gives the root only the share that sends the whole body just high
// enough to reach this height: ledges stand 1.4 m over the water, and the body comes down on them.
constexpr float kArcTopAboveWater = 2.8f;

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
        _climbOffsetY = root.position().y + 0.5f * scaleY - FightRules::SurfaceY();
        const float rise = BodyRiseSpeed();
        const float climb = FightRules::SurfaceY() + kArcTopAboveWater - _joints.COMP->position().y;
        const float wanted = std::sqrt(2 * -engine::Physics::gravity().y * std::max(climb, 0.0f));
        if (rise < wanted) {
            // Once the joints have spread the root's momentum, the whole body rises at the wanted speed.
            const float topUp = root.velocity().y + (wanted - rise) * BodyMass() / root.mass();
            root.SetVelocity({0, std::min(std::max(_climbOffsetY, 0.0f) + kLiftSpeed, topUp), 0});
        }
    }
    root.SetVelocity(root.velocity() + _joints.Root.trans->forward() * (std::max(_climbOffsetY, 0.0f) + 1));
}

float State_Climb::BodyMass() const {
    float mass = 0;
    for (const JointEntity& part : _joints._jointList) mass += part.Rigid->mass();
    return mass;
}

float State_Climb::BodyRiseSpeed() const {
    float momentum = 0;
    for (const JointEntity& part : _joints._jointList) momentum += part.Rigid->mass() * part.Rigid->velocity().y;
    const float mass = BodyMass();
    return mass > 0 ? momentum / mass : 0;
}

void State_Climb::End() {
    _end = true;
    _animator.Climbing(false);
}

}  // namespace knockabout
