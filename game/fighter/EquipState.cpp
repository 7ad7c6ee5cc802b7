#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "game/fighter/BalanceState.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/layers/AnimatorStateComponent.h"

namespace knockabout {

// The head is heavier while a weapon is swung, so the swing does not whip it around.
constexpr float kEquippedHeadMass = 3;

void EquipState::Start() {
    _ctrl.BalanceComp.ResumeTime = 0;
    _ctrl.AnimatorComp->NoAction();
    _nextUseTime = 0;
    _ctrl.JointComp.Head.Rigid->SetMass(kEquippedHeadMass);
}

void EquipState::Update() {
    if (!KeepOnLand()) return;
    // The standing set holds the pose until the weapons bring their own drive sets.
    StandOrGoLimp();
    _ctrl.AnimatorComp->Struggle(false);
}

void EquipState::End() {
    _ctrl.AnimatorComp->WponCheckingDmg(false);
    _ctrl.CanRotate = true;
    _ctrl.JointComp.Head.Rigid->SetMass(1);
    if (_ctrl.IsRole) Log::Info("DROPPPPP");
}

}  // namespace knockabout
