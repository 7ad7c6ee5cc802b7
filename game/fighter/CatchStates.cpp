/*
 * Both sides of a grab are handled here: the carrier's states and those of the fighter being held
 * or thrown. The hands' fixed joints decide whether a hold exists, and the carrier checks them and
 * the victim's state each frame. Letting go means setting a joint's break force to 0 and then
 * moving the fighters on to their next states. A thrown fighter flies until ground is found below,
 * then lies down after a delay.
 */
#include "game/fighter/CatchStates.h"

#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "game/audio/MgrMusic.h"
#include "game/body/FightRules.h"
#include "game/body/PlayerHand.h"
#include "game/core/EventCenter.h"
#include "game/fighter/Delay.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/fighter/PlayerStateCheck.h"
#include "game/fighter/StateTimes.h"
#include "game/input/InputManager.h"
#include "game/layers/AnimatorStateComponent.h"

namespace knockabout {
namespace {

void SetReleasedState(FighterBase& held) {
    // A victim already back on the feet goes on standing; one still limp falls as if thrown.
    held.SetBalanceState(held.State == PlayerState::BalanceButBeCatching ? PlayerState::Balance : PlayerState::ThrowInAir);
}

}  // namespace

void CatchingState::Start() {
    if (_ctrl.IsRole) {
        // ThrowState replaces both Start and End, so this listener and the carrying broadcasts
        // belong to the carry alone.
        InputManager::Instance()->onCatch.Add(Callback<>(this, &CatchingState::Throw));
        EventCenter::Broadcast(CustomEventType::OnPlayerCarrying, true);
    }
    GetBeCatcher();
}

void CatchingState::End() {
    if (!_ctrl.IsRole) return;
    InputManager::Instance()->onCatch.Remove(Callback<>(this, &CatchingState::Throw));
    EventCenter::Broadcast(CustomEventType::OnPlayerCarrying, false);
}

void CatchingState::Update() {
    if (!LandCheck()) {
        // LandCheck has already seen to the carrier's own change of state, so only the victim and
        // the animator parameters are left to settle.
        PutDown();
        CatchingFailed();
        return;
    }
    ResumePower();
    _onGround = CheckOnGround();
    CheckBeCatcherState();
}

void CatchingState::GetBeCatcher() {
    if (FighterBase* held = HeldFighter(_ctrl.JointComp.Hand_R_Contact.Get()))
        _beCatcher = held;
    else if (FighterBase* heldLeft = HeldFighter(_ctrl.JointComp.Hand_L_Contact.Get()))
        _beCatcher = heldLeft;
}

void CatchingState::Throw() { _ctrl.SetBalanceState(PlayerState::ThrowEnemy); }

void CatchingState::PutDown() {
    for (PlayerHand* hand : {_ctrl.JointComp.Hand_R_Contact.Get(), _ctrl.JointComp.Hand_L_Contact.Get()}) {
        engine::FixedJoint* joint = HeldJoint(hand);
        if (!joint) continue;
        // At a break force of 0 the joint gives way under any load, which leaves the actual
        // parting to the physics.
        joint->SetBreakForce(0);
        if (FighterBase* victim = _beCatcher.Get()) SetReleasedState(*victim);
    }
}

void CatchingState::CatchingFailed() {
    // Clears the parameters only; the change of state is up to the caller.
    AnimatorStateComponent& animator = *_ctrl.AnimatorComp;
    animator.Catch(false);
    animator.Catching(false);
    animator.Throw(false);
}

void CatchingState::ReleaseToStruggler(PlayerHand* hand, FighterBase& victim) {
    // The hand must be holding a joint, as nothing is tested here; CheckBeCatcherState does that
    // before the call.
    HeldJoint(hand)->SetBreakForce(0);
    Vec3 toCarrier = (_ctrl.Trans->position() - victim.Trans->position()).Normalized();
    victim.SetBalanceState(PlayerState::Balance);
    // The direction has length 1, so with both at the same height the push is 100 towards the
    // carrier and 100 up, a hop at 45 degrees.
    victim.JointComp.Root.Rigid->AddForce(toCarrier * 100 + Vec3::Up() * 100, ForceMode::Impulse);
    _ctrl.SetBalanceState(PlayerState::Balance);
    CatchingFailed();
}

void CatchingState::CheckBeCatcherState() {
    FighterBase* victim = _beCatcher.Get();
    if (!victim) return;
    PlayerHand* right = _ctrl.JointComp.Hand_R_Contact.Get();
    PlayerHand* left = _ctrl.JointComp.Hand_L_Contact.Get();
    switch (victim->State) {
        case PlayerState::BalanceButBeCatching:
            if (HeldJoint(right) && victim->BalanceComp.CanStruggle()) ReleaseToStruggler(right, *victim);
            if (HeldJoint(left) && victim->BalanceComp.CanStruggle()) ReleaseToStruggler(left, *victim);
            break;
        case PlayerState::SwimBalance:
            for (PlayerHand* hand : {left, right}) {
                if (!HeldJoint(hand)) continue;
                // The victim is already swimming, so only the joint and the carrier change here.
                HeldJoint(hand)->SetBreakForce(0);
                _ctrl.SetBalanceState(PlayerState::Balance);
                CatchingFailed();
            }
            break;
        default:
            // One remaining joint is enough to go on carrying; the carry ends when neither hand
            // holds.
            if (!HeldJoint(right) && !HeldJoint(left)) {
                _ctrl.SetBalanceState(PlayerState::Balance);
                CatchingFailed();
            }
            break;
    }
}

void ThrowState::Start() {
    // This is a separate object from the carrying state with its own `_beCatcher`, so the victim
    // has to be looked up again. The inherited Update goes on checking him during the throw.
    GetBeCatcher();
    _ctrl.AnimatorComp->Throw(true);
    if (_ctrl.IsRole) MgrMusic::Instance()->SoundPlayShot("Clip_Throw", MgrMusic::PlayType::Normal, 1);
}

void BalanceButBeCatching::Start() {
    _ctrl.JointComp.DeactivateRagdoll();
    // Struggling starts from nothing each time the state is entered.
    _ctrl.BalanceComp.StruggleForce = 0;
}

void BalanceButBeCatching::Update() {
    if (!LandCheck()) return;
    _ctrl.AnimatorComp->Struggle(true);
    _ctrl.AnimatorComp->Move(true);
}

void BalanceButBeCatching::End() { _ctrl.AnimatorComp->Struggle(false); }

void BeCatchingState::Start() {
    // The player keeps the standing drives while carried; other fighters hang limp.
    if (_ctrl.IsRole)
        _ctrl.JointComp.DeactivateRagdoll();
    else
        _ctrl.JointComp.ActivateRagdoll(_ctrl.JointComp.DriveOff);
}

void BeCatchingState::Update() {
    if (!LandCheck()) return;
    // Of the fighters carried, the player is never counted out.
    if (!_ctrl.IsRole && FightRules::CountsOutDowned()) _countOut.Run(_ctrl);
    _ctrl.BalanceComp.FastResume(engine::Time::DeltaTime());
    if (_ctrl.IsRole) {
        _ctrl.AnimatorComp->Struggle(true);
        _ctrl.AnimatorComp->Move(true);
    } else {
        _ctrl.AnimatorComp->NoAction();
    }
}

void ThrowInAirState::Start() {
    // Cleared on entry because it is left true by the last landing, and a second throw would then
    // never start its timer.
    _delayChange = false;
    JointsComponent& j = _ctrl.JointComp;
    // Trunk and head go limp while the limbs hold their pose drives.
    for (JointEntity* part : {&j.Root, &j.Body, &j.Head}) part->SetAngularXYZDrive(j.DriveOff, j.DriveOff);
    for (JointEntity* part : {&j.UpperArm_R, &j.LowerArm_R, &j.UpperArm_L, &j.LowerArm_L, &j.UpperLeg_R, &j.LowerLeg_R,
                              &j.UpperLeg_L, &j.LowerLeg_L, &j.Foot_R, &j.Foot_L})
        part->SetAngularXYZDrive(j.PoseOn, j.PoseOn);
}

void ThrowInAirState::Update() {
    if (PlayerStateCheck::IsInWater(_ctrl)) {
        // Water leads to lying down here, not to swimming.
        _ctrl.SetBalanceState(PlayerState::LieDown);
        return;
    }
    _ctrl.BalanceComp.FastResume(engine::Time::DeltaTime());
    _ctrl.AnimatorComp->NoAction();
    // Ground within 1.2 m below the centre of mass counts as landing. The flag lets the timer
    // start once; otherwise each frame near the ground would start another.
    if (_delayChange || !PlayerStateCheck::GroundBelow(_ctrl.JointComp.COMP->position(), 1.2f)) return;
    _delayChange = true;
    PlayerCtrl* ctrl = &_ctrl;
    _ctrl.StartRoutine(AfterSeconds(StateTime::kThrownLandedToLieDown, [ctrl] {
        // The state may have changed during the wait, so only a fighter still in flight is laid
        // down.
        if (ctrl->State == PlayerState::ThrowInAir) ctrl->SetBalanceState(PlayerState::LieDown);
    }));
}

}  // namespace knockabout
