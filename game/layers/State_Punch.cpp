/*
 * Punches with both arms in turn for as long as the state lasts, and builds the struggle of
 * State_Struggle on the same cycle. Each physics step PunchCycle starts whichever arm is free;
 * Punch winds up and strikes, then hands over to Recover, which closes the damage window and frees
 * the arm. The busy flags and `_nextPunchTime` are the shared state that spaces the arms.
 * State_Struggle leaves the torso out of the punches and jerks it, with the head, at random
 * instead.
 */
#include "game/layers/State_Punch.h"

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "game/body/FighterBase.h"
#include "game/body/JointConfig.h"
#include "game/layers/AnimatorStateComponent.h"
#include "game/layers/StrikePose.h"
#include "game/layers/Transitions.h"

namespace knockabout {
namespace {

struct ArmPose {
    Quat body, upperArm, lowerArm;
};

// Index 0 is the left arm, 1 the right.
constexpr ArmPose kWindUp[2] = {
    {{-0.15f, 0.15f, 0, 1}, {0.77f, -0.61f, -0.11f, 1}, {-0.9f, -0.69f, -0.29f, 1.05f}},
    {{-0.15f, -0.15f, 0, 1}, {-0.77f, -0.61f, -0.11f, 1}, {0.43f, -0.09f, 0.53f, 1}},
};
// The torso's y changes sign from wind-up to strike, 0.15 to -0.15 for the left arm, so the body
// swings through with the punch.
constexpr ArmPose kStrike[2] = {
    {{-0.15f, -0.15f, 0, 1}, {-0.74f, 0, 0, 1}, {-0.2f, -0.54f, 0, 0.44f}},
    {{-0.15f, 0.15f, 0, 1}, {0.74f, 0, 0, 1}, {0.2f, -0.54f, 0, 0.44f}},
};

float Now() { return static_cast<float>(Time::TimeSinceStart()); }

}  // namespace

void State_Punch::Init() { AddTransition<Transition_Punch2UpperIdle>(*_animator.Upper().UpperIdle); }

void State_Punch::FixUpdate() { PunchCycle(); }

// Punch moves `_nextPunchTime` on before its first wait, which keeps the second line from starting
// the right arm in the same step. An arm is busy for `_waitPunch` + 0.4 s: with a wait of 0.1 s
// the left starts at 0, the right at 0.2, the left again at 0.5 and the right at 0.7. When both
// are free the left goes first.
void State_Punch::PunchCycle() {
    if (!_punchingLeft && Now() >= _nextPunchTime) _leftYield = _ctrl.StartRoutine(Punch(true));
    if (!_punchingRight && Now() >= _nextPunchTime) _rightYield = _ctrl.StartRoutine(Punch(false));
}

Routine State_Punch::Punch(bool left) {
    bool& punching = left ? _punchingLeft : _punchingRight;
    if (punching) co_return;
    punching = true;
    _nextPunchTime = Now() + 0.2f;
    const JointEntity& upper = left ? _joints.UpperArm_L : _joints.UpperArm_R;
    const JointEntity& lower = left ? _joints.LowerArm_L : _joints.LowerArm_R;
    const ArmPose& windUp = kWindUp[left ? 0 : 1];
    if (controlBody) _joints.Body.SetTargetRotation(windUp.body);
    upper.SetTargetRotation(windUp.upperArm);
    lower.SetTargetRotation(windUp.lowerArm);
    co_await WaitForSeconds{_waitPunch};

    // End clears the flag through the same member, so a punch whose state was left during the
    // wind-up does not strike.
    if (!punching) co_return;
    const ArmPose& strike = kStrike[left ? 0 : 1];
    if (controlBody) _joints.Body.SetTargetRotation(strike.body);
    upper.SetTargetRotation(strike.upperArm);
    lower.SetTargetRotation(strike.lowerArm);
    // In BalanceButBeCatching the arm still strikes and its damage window still opens; only the
    // impulses are left out.
    if (_ctrl.State != PlayerState::BalanceButBeCatching) {
        float force = JointCfg().PunchForce;
        const JointEntity& hand = left ? _joints.Hand_L : _joints.Hand_R;
        hand.Rigid->AddForce(StrikePose::FlatForward(_joints) * force, ForceMode::Impulse);
        _joints.Body.Rigid->AddForce(_joints.Root.trans->forward() * force, ForceMode::Impulse);
    }
    (left ? _animator.Params.LeftHandCheckingDmg : _animator.Params.RightHandCheckingDmg) = true;
    (left ? _delayLeftYield : _delayRightYield) = _ctrl.StartRoutine(Recover(left));
}

Routine State_Punch::Recover(bool left) {
    co_await WaitForSeconds{0.3f};
    (left ? _animator.Params.LeftHandCheckingDmg : _animator.Params.RightHandCheckingDmg) = false;
    // The arm holds the strike pose for 0.1 s after the window has closed. Its busy flag falls
    // last, so PunchCycle cannot restart it before it is sent to rest.
    co_await WaitForSeconds{0.1f};
    if (left) {
        StrikePose::LeftArmToRest(_joints);
        _punchingLeft = false;
    } else {
        StrikePose::RightArmToRest(_joints);
        _punchingRight = false;
    }
}

void State_Punch::End() {
    _punchingLeft = _punchingRight = false;
    // Recover, stopped on the next line, can no longer close an open damage window, so it is done
    // here.
    _animator.Params.LeftHandCheckingDmg = _animator.Params.RightHandCheckingDmg = false;
    for (RoutineId id : {_leftYield, _rightYield, _delayLeftYield, _delayRightYield}) _ctrl.StopRoutine(id);
    StrikePose::LeftArmToRest(_joints);
    StrikePose::RightArmToRest(_joints);
}

State_Struggle::State_Struggle(std::string name, AnimatorStateComponent& animator) : State_Punch(std::move(name), animator) {
    // Otherwise each punch would overwrite the torso target that Twitch sets.
    controlBody = false;
}

void State_Struggle::Init() { AddTransition<Transition_Struggle2UpperIdle>(*_animator.Upper().UpperIdle); }

void State_Struggle::Update() {
    // `_struggle` keeps twitches from overlapping; once one has ended, the next Update starts
    // another.
    if (!_struggle) _ctrl.StartRoutine(Twitch());
    State_Punch::Update();
}

Routine State_Struggle::Twitch() {
    _struggle = true;
    auto jolt = [] { return engine::Random::Value() < 0.5f ? 0.3f : -0.3f; };
    // Each axis gets 0.3 or -0.3 on its own, giving eight possible jerks. Scaled to unit length
    // all of them turn by about 55 degrees; only the axis differs.
    Quat twitch(jolt(), jolt(), jolt(), 1);
    _joints.Head.SetTargetRotation(twitch);
    _joints.Body.SetTargetRotation(twitch);
    co_await WaitForSeconds{_waitStruggle};
    if (!_struggle) co_return;
    _struggle = false;
    _joints.Head.SetTargetRotation(Quat::Identity());
    _joints.Body.SetTargetRotation(Quat::Identity());
}

void State_Struggle::End() { _joints.Head.SetTargetRotation(Quat::Identity()); }

}  // namespace knockabout
