/*
 * A standing fighter's upkeep, targeting and attack requests run here. Update first checks for
 * water, recovers power and tests the ground, then sets the joint drives, and only then aims, by
 * AimPlayer for the player and AimAI for the others. Punch and kick requests come in through input
 * callbacks, or from the sprint for the kick, and leave by a change of state. EquipState shares
 * KeepOnLand but has its own Start and End, so these two listeners are not active while a weapon
 * is held.
 */
#include "game/fighter/BalanceState.h"

#include <charconv>

#include "engine/core/Random.h"
#include "game/audio/AudioNames.h"
#include "game/audio/SoundManager.h"
#include "game/body/FightRules.h"
#include "game/body/FighterRoster.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/fighter/PlayerStateCheck.h"
#include "game/input/InputManager.h"
#include "game/layers/AnimatorStateComponent.h"

namespace knockabout {
namespace {

// The shortest text that reads back as the same float.
std::string NumberText(float v) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    // `to_chars` writes no terminating zero, so the string is built from the end pointer it
    // returns.
    return std::string(buffer, result.ptr);
}

// The nearest other fighter within `range`, by horizontal distance, without a facing test.
PlayerCtrl* NearestFighter(PlayerCtrl& ctrl, float range) {
    FighterRoster* manager = FighterRoster::Current();
    if (!manager) return nullptr;
    return manager->GetNearPlayer(ctrl.JointComp.COMP.Get(), ctrl.Trans, range, false, 0);
}

// Some part of `other` lies within reach of the arms (horizontally from the centre of mass): the
// grab used to reach for any lying fighter within 2.5 m, and the arms, reaching about 1 m, held
// out for ever at one 2 m away.
bool WithinArmsReach(const PlayerCtrl& ctrl, const PlayerCtrl& other) {
    constexpr float kArmsReach = 1.6f;  // m
    Vec3 from = ctrl.JointComp.COMP->position();
    for (const JointEntity& part : other.JointComp._jointList) {
        Vec3 d = part.trans->position() - from;
        // Squares are compared and height is ignored: a part 1.2 m and 1 m away along the two axes
        // gives 2.44, within 2.56, and counts as reachable.
        if (d.x * d.x + d.z * d.z <= kArmsReach * kArmsReach) return true;
    }
    return false;
}

}  // namespace

void BalanceState::Start() {
    _ctrl.BalanceComp.ResumeTime = 0;
    if (!_ctrl.IsRole) return;
    InputManager& input = *InputManager::Instance();
    input.onPunch.Add(Callback<>(this, &BalanceState::HeavyPunchRequest));
    input.onKick.Add(Callback<>(this, &BalanceState::JumpKickRequest));
}

void BalanceState::End() {
    if (!_ctrl.IsRole) return;
    InputManager& input = *InputManager::Instance();
    input.onPunch.Remove(Callback<>(this, &BalanceState::HeavyPunchRequest));
    input.onKick.Remove(Callback<>(this, &BalanceState::JumpKickRequest));
}

bool BalanceState::KeepOnLand() {
    // A false result has to end the caller's update too, because the fighter is already leaving
    // this state.
    if (!LandCheck()) return false;
    ResumePower();
    OnGround = CheckOnGround();
    return true;
}

void BalanceState::StandOrGoLimp() {
    if (OnGround)
        _ctrl.JointComp.DeactivateRagdoll();
    else
        _ctrl.JointComp.ActivateRagdoll(_ctrl.JointComp.DriveOff);
}

void BalanceState::Update() {
    if (!KeepOnLand()) return;
    StandOrGoLimp();
    // In the guide, fighters other than the player get no target and throw no punch from here.
    if (_ctrl.IsRole)
        AimPlayer();
    else if (!FightRules::IsGuide())
        AimAI();
    AnimatorParam& params = _ctrl.AnimatorComp->Params;
    params.Struggle = false;
    params.KickAtk = false;
}

void BalanceState::AimPlayer() {
    AnimatorStateComponent& animator = *_ctrl.AnimatorComp;
    PlayerCtrl* near = NearestFighter(_ctrl, 2.5f);
    if (!near) {
        // With nobody near, both parameters are cleared, or a grab begun earlier would keep the
        // arms out.
        animator.Punch(false);
        animator.Catch(false);
        return;
    }
    _ctrl.SetTarget(near);
    if (animator.CurState.empty() || animator.CurState == "HeadAtk") return;
    animator.Punch(false);
    // Set anew each frame, so the grab is given up once the target is out of reach. A fighter
    // found within 2.5 m whose nearest part is 2 m away is targeted but not grabbed for.
    animator.Catch(near->CanBeCatch() && WithinArmsReach(_ctrl, *near));
}

void BalanceState::AimAI() {
    // The chance in percent is twice the level: level 10 succeeds on rolls 1 to 20, and from level
    // 50 on it is certain. The roll is repeated each frame.
    const bool singleOutPlayer = engine::Random::RangeInclusive(1, 100) <= 2 * _ctrl.AILevel;
    _ctrl.SetTarget(_ctrl.Targeting().Choose(_ctrl, singleOutPlayer));
    PlayerCtrl* target = _ctrl.Target();
    if (!target) {
        // Nobody to fight: a punch left going would land on whoever stands in front.
        _ctrl.AnimatorComp->Punch(false);
        return;
    }
    _ctrl.TargetDisSqrt = (target->Trans->position() - _ctrl.Trans->position()).SqrMagnitude();
    // The field holds the squared distance, so 9 stands for 3 m.
    if (_ctrl.TargetDisSqrt <= 9 && PlayerStateCheck::CanBePunch(_ctrl)) {
        _ctrl.AnimatorComp->Punch(true);
        _ctrl.AnimatorComp->Catch(false);
    }
}

void BalanceState::HeavyPunchRequest() {
    AnimatorStateComponent& animator = *_ctrl.AnimatorComp;
    const AnimatorParam& p = animator.Params;
    if (p.Catch || p.HeadAtk || p.KickAtk) return;
    animator.Punch(false);
    _ctrl.SetBalanceState(PlayerState::HeavyPunch);
}

void BalanceState::JumpKickRequest() {
    if (_ctrl.IsRole) SoundManager::Instance()->PlayClip(AudioNames::jump_kick, 1, 1);
    AnimatorStateComponent& animator = *_ctrl.AnimatorComp;
    const AnimatorParam& p = animator.Params;
    // The layer's state is tested as well as the parameter, since Update clears `KickAtk` each
    // frame, possibly while the kick is still playing.
    if (!OnGround || p.Catch || p.HeadAtk || p.KickAtk || animator.CurState == "KickAtk") return;
    Vec3 forward = _ctrl.Trans->forward();
    forward.y = 0;
    // Facing straight along z gives "0|0|1", the form that JumpKickState::Init parses.
    _ctrl.SetBalanceState(PlayerState::JumpKick,
                          NumberText(forward.x) + "|" + NumberText(forward.y) + "|" + NumberText(forward.z));
}

}  // namespace knockabout
