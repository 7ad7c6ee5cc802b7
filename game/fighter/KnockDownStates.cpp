/*
 * Plays the states of a fighter who has lost his footing: going limp, lying, flying, standing up
 * and being knocked out. Each Start sets the body up once and each Update repeats what must hold
 * every frame. Weak and lying fighters leave through BalanceComp's countdown, while flying and
 * standing up leave through timed routines that check the state is still theirs.
 */
#include "game/fighter/KnockDownStates.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "game/body/FightRules.h"
#include "game/body/JointConfig.h"
#include "game/core/EventCenter.h"
#include "game/fighter/Delay.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/fighter/PlayerStateCheck.h"
#include "game/fighter/StateTimes.h"
#include "game/layers/AnimatorStateComponent.h"

namespace knockabout {
namespace {

// Lying down and getting up both start with the head pressed down.
void PushHeadDown(PlayerCtrl& ctrl) { ctrl.JointComp.Head.Rigid->AddForce(Vec3::Down() * 40, ForceMode::Impulse); }

// Returns to `next` after `seconds` unless the fighter has left `state` meanwhile.
void ReturnLater(PlayerCtrl& ctrl, float seconds, PlayerState state, PlayerState next) {
    // Captured by value, because the routine runs after this function has returned.
    PlayerCtrl* self = &ctrl;
    ctrl.StartRoutine(AfterSeconds(seconds, [self, state, next] {
        if (self->State == state) self->SetBalanceState(next);
    }));
}

}  // namespace

void WeakState::Start() {
    _ctrl.JointComp.ActivateRagdoll(_ctrl.JointComp.DriveOff);
    _ctrl.JointComp.ClearHand();
}

void WeakState::Update() {
    _ctrl.AnimatorComp->NoAction();
    // How long he stays limp is BalanceComp's affair; this state only hands over once LieDownTime
    // is positive.
    if (_ctrl.BalanceComp.LieDownTime > 0) _ctrl.BalanceComp.Weak2UnBalance();
}

void LieDownState::Start() {
    PushHeadDown(_ctrl);
    _ctrl.BalanceComp.Resume();
    // Makes the next get-up start from the pose of this fall. The drain is not restarted, so its
    // timer and fraction carry over.
    _getUp.Reset();
}

void LieDownState::Update() {
    const bool inWater = PlayerStateCheck::IsInWater(_ctrl);
    if (inWater) {
        _ctrl.AnimatorComp->Climb(false);
        _ctrl.AnimatorComp->Swim(true);
    }
    // A tutorial opponent never gets up: once down he is counted out as a drowning one is.
    if (inWater || (!_ctrl.IsRole && FightRules::CountsOutDowned())) _drowning.Run(_ctrl);
    BalanceComponent& balance = _ctrl.BalanceComp;
    balance.FastResume(engine::Time::DeltaTime());
    // Without this check the lying drives would overwrite those of the state just entered.
    if (_ctrl.State == PlayerState::LieDown) {  // else the countdown has just stood him up
        _ctrl.JointComp.ActivateRagdoll(_ctrl.JointComp.LieDownOff);
        // Runs after ActivateRagdoll so that the get-up's drives are the last ones set.
        if (!inWater && balance.InGetUp()) _getUp.Update(_ctrl.JointComp, balance.ResumeTime);
    }
    _ctrl.AnimatorComp->NoAction();
}

void LieDownState::End() { _ctrl.AnimatorComp->Swim(false); }

void HitFlyState::Start() {
    _delayChange = false;
    _ctrl.StopPathFollowing();
    _ctrl.JointComp.ActivateRagdoll(_ctrl.JointComp.DriveOff);
    _ctrl.JointComp.ClearHand();
    _ctrl.AnimatorComp->NoAction();
}

void HitFlyState::Update() {
    // A false result means LandCheck has already switched him to SwimBalance, so nothing more may
    // be done here.
    if (!LandCheck()) return;
    _ctrl.AnimatorComp->NoAction();
    // The flag lets one landing start one timer, although the ground is found again on later
    // frames.
    if (_delayChange || !PlayerStateCheck::GroundBelow(_ctrl.JointComp.COMP->position() + Vec3::Up() * 0.5f, 1.7f)) return;
    _delayChange = true;
    ReturnLater(_ctrl, StateTime::kLandedToStandUp, PlayerState::HitFly, PlayerState::StandUp);
}

void StandUpState::Start() {
    PushHeadDown(_ctrl);
    ReturnLater(_ctrl, StateTime::kStandUp, PlayerState::StandUp, PlayerState::Balance);
}

void StandUpState::Update() {
    if (LandCheck()) _ctrl.AnimatorComp->NoAction();
}

void DieState::Start() {
    _calculate = true;
    PushHeadDown(_ctrl);
    _ctrl.JointComp.ActivateRagdoll(_ctrl.JointComp.Die);
    _ctrl.JointComp.ClearHand();
    _ctrl.JointComp.ClearRootJoint();
    _ctrl.StartRoutine(Removal());
}

engine::Routine DieState::Removal() {
    // The player's own fighter in Score mode ends here, with no removal events.
    if (_ctrl.IsRole && FightRules::CurrentMode() == GameModeType::Score) co_return;
    if (FightRules::IsGuide())
        co_await engine::WaitForEndOfFrame{};
    else
        co_await engine::WaitForSeconds{StateTime::kOutToRemoval};
    // Sent before the deactivation below, so listeners still find an opponent active.
    EventCenter::Broadcast(CustomEventType::OnFighterOut, static_cast<FighterBase*>(&_ctrl));
    if (_ctrl.IsRole)
        EventCenter::Broadcast(CustomEventType::OnPlayerOut);
    else
        _ctrl.gameObject()->SetActive(false);
}

void DieState::Update() {
    if (_calculate) {
        float scaleY = _ctrl.gameObject()->transform()->localScale().y;
        // Upward speed is three times the distance left, so he slows as he nears a point half his
        // height under the surface. With the surface at 0, him at -3 and scale 1, lift is 2.5 and
        // speed 7.5; above that point the speed turns downward.
        float lift = FightRules::SurfaceY() - _ctrl.Trans->position().y - 0.5f * scaleY;
        _ctrl.JointComp.Root.Rigid->SetVelocity(Vec3::Up() * (3 * lift));
    }
    _ctrl.AnimatorComp->NoAction();
    _ctrl.AnimatorComp->Swim(false);
    _ctrl.JointComp.ActivateRagdoll(_ctrl.JointComp.Die);
}

}  // namespace knockabout
