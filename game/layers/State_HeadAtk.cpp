/*
 * Plays the headbutt as one timed routine: 0.25 s of posing the torso, then a 0.2 s lunge in which
 * FixUpdate pushes the root while the head's damage flag is up. `_sprint` carries the lunge from
 * the routine to the physics step. The routine drops the HeadAtk parameter after 0.45 s, but
 * invincibility and the torso's core drive are restored only in End.
 */
#include "game/layers/State_HeadAtk.h"

#include "engine/physics/Rigidbody.h"
#include "game/body/FighterBase.h"
#include "game/layers/AnimatorStateComponent.h"
#include "game/layers/StrikePose.h"
#include "game/layers/Transitions.h"
#include "game/services/Analytics.h"

namespace knockabout {

void State_HeadAtk::Init() { AddTransition<Transition_HeadAtk2UpperIdle>(*_animator.Upper().UpperIdle); }

void State_HeadAtk::Start() {
    if (!_headHit) _curYield = _ctrl.StartRoutine(Headbutt());
    Analytics::Fight("HeadHammer");
}

Routine State_HeadAtk::Headbutt() {
    _headHit = true;
    _ctrl.SetInvinsible(true);
    _joints.Body.SetTargetRotation({1, 0, 0, 1});
    co_await WaitForSeconds{0.1f};

    _joints.Body.SetAngularXYZDrive(_joints.BalanceOn, _joints.BalanceOn);
    _joints.Body.SetTargetRotation({-1.5f, 0, 0, 1});
    _joints.UpperArm_L.SetTargetRotation({0.5f, -0.18f, -0.12f, 1});
    _joints.UpperArm_R.SetTargetRotation({-0.5f, -0.18f, 0.12f, 1});
    co_await WaitForSeconds{0.15f};

    _sprint = true;
    _animator.Params.HeadCheckingDmg = true;
    co_await WaitForSeconds{0.2f};

    _sprint = false;
    _animator.Params.HeadCheckingDmg = false;
    _headHit = false;
    _animator.HeadAtk(false);
    if (_ctrl.State == PlayerState::FastRun) _ctrl.SetBalanceState(PlayerState::Balance);
}

void State_HeadAtk::FixUpdate() {
    // Added once per physics step, so the total push depends on how many steps fall into the 0.2
    // s.
    if (_sprint) _joints.Root.Rigid->AddForce(StrikePose::FlatForward(_joints) * 50, ForceMode::Impulse);
}

void State_HeadAtk::End() {
    _ctrl.SetInvinsible(false);
    _joints.Body.SetAngularXYZDrive(_joints.CoreStiffness, _joints.CoreStiffness);
    _headHit = false;
    _sprint = false;
    _animator.HeadAtk(false);
    _joints.Body.SetTargetRotation(Quat::Identity());
    _animator.Params.HeadCheckingDmg = false;
    // A headbutt cut short would otherwise wake from its wait and raise the lunge and the damage
    // flag again.
    _ctrl.StopRoutine(_curYield);
}

}  // namespace knockabout
