/*
 * Holds the parameters that steer the two layer machines and the setters through which they are
 * changed. Several setters do more than store a flag: they also change the fighter's speed or
 * balance state, or broadcast an attack request. Init builds both machines, and until it has run
 * the two update calls do nothing.
 */
#include "game/layers/AnimatorStateComponent.h"

#include "engine/scene/Registry.h"
#include "game/body/FighterBase.h"

namespace knockabout {

// The order matters: states read the fighter while being built, and their Init reaches sibling
// states through Upper() or Lower(), so each machine is stored before its own Init runs.
void AnimatorStateComponent::Init(FighterBase& ctrl) {
    _ctrl = &ctrl;
    Params = AnimatorParam{};
    upper_ = std::make_unique<UpperStateMachine>();
    upper_->Init(*this);
    lower_ = std::make_unique<LowerStateMachine>();
    lower_->Init(*this);
}

void AnimatorStateComponent::OnUpdate() {
    if (!_ctrl) return;
    // A switch made by the updates below shows in these names one frame later.
    CurState = upper_->CurState()->Name;
    LowerState = lower_->CurState()->Name;
    upper_->OnUpdate();
    lower_->OnUpdate();
}

void AnimatorStateComponent::OnFixedUpdate() {
    if (!_ctrl) return;
    upper_->OnFixedUpdate();
    lower_->OnFixedUpdate();
}

// The running leg state listens for this and starts its sprint build-up over.
void AnimatorStateComponent::RaiseAttackRequested() { _ctrl->Notify().broadcast(FighterEvent::AttackRequested); }

void AnimatorStateComponent::FastMove(bool b) {
    Params.FastMove = b;
    _ctrl->CurSpeed = b ? 2 * _ctrl->BalanceSpeed() : _ctrl->BalanceSpeed();
}

void AnimatorStateComponent::Punch(bool b) {
    Params.Punch = b;
    if (b) RaiseAttackRequested();
}

void AnimatorStateComponent::HeavyPunch(bool b) {
    Params.HeavyPunch = b;
    if (b) RaiseAttackRequested();
}

void AnimatorStateComponent::Catch(bool b) {
    Params.Catch = b;
    if (b) RaiseAttackRequested();
}

// Ending a carry restores the speed but leaves the balance state as it is.
void AnimatorStateComponent::Catching(bool b) {
    Params.Catching = b;
    if (b) {
        _ctrl->CurSpeed = _ctrl->CatchSpeed();
        _ctrl->SetBalanceState(PlayerState::Catching);
    } else {
        _ctrl->CurSpeed = _ctrl->BalanceSpeed();
    }
}

void AnimatorStateComponent::Throw(bool b) {
    Params.Throw = b;
    // Only a fighter still in the throw goes back to Balance; clearing the flag in another state,
    // as NoAction may do, must not override that state.
    if (!b && _ctrl->State == PlayerState::ThrowEnemy) _ctrl->SetBalanceState(PlayerState::Balance);
}

void AnimatorStateComponent::Swim(bool b) {
    Params.Swim = b;
    _ctrl->CurSpeed = b ? _ctrl->SwimSpeed() : _ctrl->BalanceSpeed();
}

void AnimatorStateComponent::Climbing(bool b) {
    Params.Climbing = b;
    if (b) return;
    for (PlayerHand* hand : {_ctrl->JointComp.Hand_L_Contact.Get(), _ctrl->JointComp.Hand_R_Contact.Get()})
        if (hand && hand->hasJoint && hand->FixedJoint) hand->FixedJoint->SetBreakForce(0);
}

// Catching(false) also puts the speed back to BalanceSpeed, even while FastMove or Swim is set.
// HeavyPunch, KickAtk and the weapon flags are not touched.
void AnimatorStateComponent::NoAction() {
    Params.Move = false;
    Punch(false);
    Catch(false);
    Catching(false);
    Throw(false);
    Params.Struggle = false;
    Params.HeadAtk = false;
}

KNOCKABOUT_COMPONENT(AnimatorStateComponent) {
    r.Field("Params", &AnimatorStateComponent::Params);
    r.Field("CurState", &AnimatorStateComponent::CurState);
    r.Field("LowerState", &AnimatorStateComponent::LowerState);
    r.Method("NoAction", &AnimatorStateComponent::NoAction);
}

}  // namespace knockabout
