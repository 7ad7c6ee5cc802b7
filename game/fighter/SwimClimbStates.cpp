/*
 * Takes a fighter through water and up a wall, re-testing its surroundings each frame with
 * PlayerStateCheck. Swimming turns to climbing as soon as a grabbable wall is near, and to balance
 * once there is ground rather than water below. Climbing lasts while the wall is in reach, then
 * falls back to swimming or balance. A requested state runs at once, inside SetBalanceState, so
 * nothing that belongs to the old state may follow such a call.
 */
#include "game/fighter/SwimClimbStates.h"

#include "engine/bt/BehaviourTreeComponent.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "game/audio/MgrMusic.h"
#include "game/body/JointConfig.h"
#include "game/core/LayerManager.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/fighter/PlayerStateCheck.h"
#include "game/fighter/TreeVariables.h"
#include "game/input/CameraHeading.h"
#include "game/input/InputManager.h"
#include "game/layers/AnimatorStateComponent.h"

namespace knockabout {

void SwimState::Start() {
    // Each entry into the water starts the drowning drain afresh.
    _drowning.Restart();
    _ctrl.BalanceComp.ResumeTime = 0;
    if (_ctrl.IsRole) MgrMusic::Instance()->SoundPlayShot("Clip_Swimming", MgrMusic::PlayType::Normal, 1);
}

void SwimState::Update() {
    AnimatorStateComponent& animator = *_ctrl.AnimatorComp;
    animator.Punch(false);
    animator.Catch(false);
    animator.Catching(false);
    animator.Climb(false);
    animator.Climbing(false);
    animator.Throw(false);
    animator.Struggle(false);
    // Comes after the flags are cleared: a switch to Climb runs ClimbState::Start inside this
    // call, and its Climb(true) would be lost if the clearing followed.
    CheckGround();
}

void SwimState::CheckGround() {
    // Tested before the water, so a wall in reach wins even while the fighter is still submerged.
    if (PlayerStateCheck::CanClimb(_ctrl)) {
        _ctrl.SetBalanceState(PlayerState::Climb);
        return;
    }
    if (!PlayerStateCheck::IsInWater(_ctrl)) {
        engine::RaycastHit hit;
        bool waterJustBelow = engine::Physics::SphereCast(
            _ctrl.JointComp.COMP->position(), 0.5f, Vec3::Down(), hit, 0.6f, LayerManager::Mask(LayerManager::Water),
            engine::QueryTriggerInteraction::Collide);
        // Water within reach of this short cast still counts as swimming, so bobbing above the
        // surface does not end the state. Higher up, over water, the fighter stays in this state
        // with slack arms; over ground it goes to Balance. Both skip the drowning below.
        if (!waterJustBelow) {
            if (PlayerStateCheck::IsOnWater(_ctrl))
                SetArmsRagdoll();
            else
                _ctrl.SetBalanceState(PlayerState::Balance);
            return;
        }
    }
    _ctrl.AnimatorComp->Climb(false);
    _ctrl.AnimatorComp->Swim(true);
    _ctrl.JointComp.DeactivateRagdoll_Swim();
    _drowning.Run(_ctrl);
}

void SwimState::SetArmsRagdoll() {
    JointsComponent& j = _ctrl.JointComp;
    for (JointEntity* arm : {&j.UpperArm_R, &j.LowerArm_R, &j.UpperArm_L, &j.LowerArm_L})
        arm->SetAngularXYZDrive(j.DriveOff, j.DriveOff);
}

void SwimState::End() {
    _ctrl.AnimatorComp->Swim(false);
    if (_ctrl.IsRole) MgrMusic::Instance()->PauseClip("Clip_Swimming");
}

void ClimbState::Start() {
    _ctrl.AnimatorComp->Climb(true);
    _ctrl.AnimatorComp->Swim(false);
    // End removes this same callback under the same IsRole test; without that the stick would go
    // on driving the climb after the state is left.
    if (_ctrl.IsRole) InputManager::Instance()->onMove.Add(Callback<Vec2>(this, &ClimbState::Climb));
    if (engine::BehaviourTree* tree = _ctrl.BehaviorTree ? _ctrl.BehaviorTree->tree() : nullptr)
        tree->variables().Set(TreeVariables::JustClimb, true);
}

// An AI fighter is not moved by path following while it climbs.
bool ClimbState::CanMove() const { return _ctrl.IsRole; }

void ClimbState::Update() {
    _ctrl.AnimatorComp->NoAction();
    if (PlayerStateCheck::CanClimb(_ctrl)) {
        DecreasePower();
        return;
    }
    _ctrl.SetBalanceState(PlayerStateCheck::IsInWater(_ctrl) ? PlayerState::SwimBalance : PlayerState::Balance);
}

void ClimbState::DecreasePower() {
    // The timer is not reset on entry, so time left from one climb carries into the next. With an
    // interval of 1 and frames of 0.3 it runs 0.7, 0.4, 0.1, -0.2, and the fourth frame pays; the
    // overshoot is dropped.
    _decreasePowerTime -= engine::Time::DeltaTime();
    if (_decreasePowerTime >= 0) return;
    const JointConfig& cfg = JointCfg();
    _decreasePowerTime = cfg.DecreasePowerInterval_Climb;
    // No attacker and no damage, so the tick is aimed at power alone. The setting is a plain
    // factor: 0.05 of a total of 200 asks for 10.
    _ctrl.OnDamage(nullptr, cfg.DecreasePowerPerTime_ClimbPercent * _ctrl.BalanceComp.TotalPower, 0);
}

void ClimbState::Climb(Vec2 direction) {
    Direction = CameraYaw() * Vec3(direction.x, 0, direction.y);
    UpperStateMachine& upper = _ctrl.AnimatorComp->Upper();
    // Start only raises the animator flag, so stick input is ignored until the upper layer is in
    // its own climb state.
    if (upper.CurState() != upper.Climb.get()) return;
    // The stick must point at a wall to climb; pointing where none is in reach lets go.
    if (PlayerStateCheck::CanClimb(_ctrl, Direction))
        upper.Climb->PlayClimb();
    else
        upper.Climb->LetGo();
}

void ClimbState::End() {
    _ctrl.AnimatorComp->Climb(false);
    _ctrl.AnimatorComp->Climbing(false);
    _ctrl.AnimatorComp->Swim(false);
    if (_ctrl.IsRole) InputManager::Instance()->onMove.Remove(Callback<Vec2>(this, &ClimbState::Climb));
}

}  // namespace knockabout
