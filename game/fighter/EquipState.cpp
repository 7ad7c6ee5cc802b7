/*
 * Holding a weapon is a state of its own, from the idle pose on entry to the drop in End. The
 * player's strikes come from the punch button, while other fighters strike from the AIUse routine
 * or on a WeaponStrike event, and both ways meet in PlayAnim, which enforces the cooldown. Update
 * keeps the target and its squared distance fresh for the AI's range tests. Spent uses lead to
 * DropWpon, which only requests Balance; End is where the weapon is let go and the changes to the
 * body are undone.
 */
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/body/FightRules.h"
#include "game/body/FighterRoster.h"
#include "game/core/Weapon_DataMgr.h"
#include "game/fighter/BalanceState.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/input/InputManager.h"
#include "game/layers/AnimatorStateComponent.h"
#include "game/layers/StrikePose.h"

namespace knockabout {
namespace {

// The head is heavier while a weapon is swung, so the swing does not whip it around.
constexpr float kEquippedHeadMass = 3;
constexpr float kFaceRange = 12;     // m: the player's strike turns to a fighter this near
constexpr float kUseSlack = 0.1f;    // s added to the cooldown before the next AI use or the drop

float Now() { return static_cast<float>(Time::TimeSinceStart()); }

}  // namespace

void EquipState::Start() {
    _ctrl.BalanceComp.ResumeTime = 0;
    _ctrl.AnimatorComp->NoAction();
    HeldWpon* weapon = _ctrl.CurWpon.Get();
    // Stored on entry so that End can switch off the same parameters even when the weapon is
    // already gone.
    _style = weapon ? weapon->EquipAnimType : EquipAnim::SingleHand_Pan;
    if (weapon) SetIdle(true);
    _nextUseTime = 0;
    _ctrl.JointComp.Head.Rigid->SetMass(kEquippedHeadMass);
    const Weapon_DataBean* row = weapon ? Weapon_DataMgr::instance().GetDataById(weapon->weaponID) : nullptr;
    // Without a weapon or a data row there are 0 uses: the AI's loop ends at once, and a player's
    // first strike counts as the last.
    usagetimes = row ? row->UsageTimes : 0;
    if (_ctrl.IsRole) {
        InputManager::Instance()->onPunch.Add(Callback<>(this, &EquipState::PlayAnim));
    } else {
        _aiUse = _ctrl.StartRoutine(AIUse());
        _ctrl.Notify().add(FighterEvent::WeaponStrike, Callback<>(this, &EquipState::TryAIStrike));
    }
}

bool EquipState::CanMove() const {
    HeldWpon* weapon = _ctrl.CurWpon.Get();
    // With no weapon, the ground test alone decides.
    return OnGround && (!weapon || weapon->CanMove);
}

void EquipState::Update() {
    if (!KeepOnLand()) return;
    if (!_ctrl.CurWpon) {
        // The weapon went without the state ending (removed from the scene): stand unarmed.
        _ctrl.SetBalanceState(PlayerState::Balance);
        return;
    }
    if (OnGround)
        ApplyWeaponDrives();
    else
        _ctrl.JointComp.ActivateRagdoll(_ctrl.JointComp.DriveOff);
    if (!_ctrl.IsRole && (FightRules::ModeRunning() || World::Current().ActiveSceneName() == "Test")) {
        // False means that the player is not singled out here, unlike the roll in
        // BalanceState::AimAI.
        PlayerCtrl* target = _ctrl.Targeting().Choose(_ctrl, false);
        _ctrl.SetTarget(target);
        // Without a target the old distance stays, so the range tests have to check the target
        // first.
        if (target) _ctrl.TargetDisSqrt = (target->Trans->position() - _ctrl.Trans->position()).SqrMagnitude();
    }
    _ctrl.AnimatorComp->Struggle(false);
}

void EquipState::ApplyWeaponDrives() {
    JointsComponent& j = _ctrl.JointComp;
    const bool twoHands = _style == EquipAnim::TwoHands, ranged = _style == EquipAnim::Ranged;
    // Two-handed weapons get the core drive on the arms, ranged ones the weapon drive, and both
    // single-handed styles the standing drive.
    const JointDrive& arms = twoHands ? j.CoreStiffness : ranged ? j.Wpon : j.BalanceOn;
    auto set = [](const JointEntity& part, const JointDrive& d) { part.SetAngularXYZDrive(d, d); };
    for (const JointEntity* part : {&j.Root, &j.Head, &j.Body}) set(*part, j.Wpon);
    for (const JointEntity* part : {&j.UpperArm_L, &j.UpperArm_R, &j.LowerArm_L, &j.LowerArm_R}) set(*part, arms);
    // The right hand is driven for the finger and ranged styles only; with the others it keeps the
    // drive it had.
    if (_style == EquipAnim::SingleHand_Finger) set(j.Hand_R, j.BalanceOn);
    if (ranged) set(j.Hand_R, j.Wpon);
    for (const JointEntity* part : {&j.UpperLeg_L, &j.UpperLeg_R, &j.LowerLeg_L, &j.LowerLeg_R, &j.Foot_L, &j.Foot_R})
        set(*part, j.CoreStiffness);
}

void EquipState::PlayAnim() {
    HeldWpon* weapon = _ctrl.CurWpon.Get();
    const std::string& upper = _ctrl.AnimatorComp->CurState;
    // Refused with no weapon, during a swing the layer still reports, or before the cooldown is
    // over. An empty layer state blocks the strike only while no mode is running.
    if (!weapon || (!FightRules::ModeRunning() && upper.empty()) || upper == "SHWponAtk" || upper == "THWponAtk" ||
        Now() < _nextUseTime)
        return;
    if (_ctrl.IsRole) {
        FighterRoster* manager = FighterRoster::Current();
        if (PlayerCtrl* near = manager ? manager->GetNearPlayer(_ctrl.JointComp.COMP.Get(), _ctrl.Trans, kFaceRange, false, 0) : nullptr) {
            Vec3 d = near->Trans->position() - _ctrl.Trans->position();
            // The height difference is left out, so the fighter turns towards the target without
            // tilting.
            StrikePose::FaceHeading(_ctrl.JointComp, Quat::LookRotation({d.x, 0, d.z}));
        }
    }
    // A strike at 10 s with a cooldown of 1.5 s blocks the next until 11.5 s.
    _nextUseTime = Now() + weapon->UseCd;
    SetAttack(true);
    // AIUse counts the other fighters' uses in its own loop. Counting down here as well would end
    // that loop early: 4 uses would stop after 2.
    if (!_ctrl.IsRole) return;
    weapon->PlayAttackClip();
    // Read before the count goes down: with 3 uses the strikes see 3, 2 and 1, and the third
    // starts the drop timer. The delay lets that swing finish first.
    bool last = usagetimes <= 1;
    --usagetimes;
    if (last) _dropTimer = _ctrl.StartRoutine(DropAfter(weapon->UseCd + kUseSlack));
}

void EquipState::TryAIStrike() {
    HeldWpon* weapon = _ctrl.CurWpon.Get();
    if (!weapon || !_ctrl.Target() || _ctrl.TargetDisSqrt > weapon->AttackRange * weapon->AttackRange) return;
    PlayAnim();
}

bool EquipState::ReadyToStrikeOrDone() const {
    HeldWpon* weapon = _ctrl.CurWpon.Get();
    // Also true once the state is over or the weapon is gone, so that AIUse stops waiting; the
    // caller has to tell the cases apart.
    return _ctrl.State != PlayerState::Equip || !weapon ||
           (_ctrl.Target() && _ctrl.TargetDisSqrt <= weapon->AttackRange * weapon->AttackRange && Now() >= _nextUseTime);
}

engine::Routine EquipState::AIUse() {
    for (int used = 0; used < usagetimes; ++used) {
        while (!ReadyToStrikeOrDone()) co_await WaitForEndOfFrame{};
        // State and weapon are tested after each wait, as either may have changed while the
        // routine slept.
        if (_ctrl.State != PlayerState::Equip || !_ctrl.CurWpon) co_return;
        float cooldown = _ctrl.CurWpon->UseCd;
        TryAIStrike();
        // The slack makes the routine wake just after `_nextUseTime`, not right on it.
        co_await WaitForSeconds{cooldown + kUseSlack};
        if (_ctrl.State != PlayerState::Equip) co_return;
    }
    DropWpon();
}

engine::Routine EquipState::DropAfter(float seconds) {
    co_await WaitForSeconds{seconds};
    DropWpon();
}

void EquipState::DropWpon() {
    // The state test covers a timer or routine that gets here after the fighter has already moved
    // on.
    if (_ctrl.State == PlayerState::Equip && _ctrl.BalanceComp.Power > 0) _ctrl.SetBalanceState(PlayerState::Balance);
}

void EquipState::SetIdle(bool on) {
    AnimatorStateComponent& a = *_ctrl.AnimatorComp;
    switch (_style) {
        case EquipAnim::SingleHand_Pan: a.SingleHandWponIdle(on); break;
        case EquipAnim::SingleHand_Finger: a.SingleHandWponIdle_Finger(on); break;
        case EquipAnim::TwoHands: a.TwoHandWponIdle(on); break;
        case EquipAnim::Ranged: a.RangedWponIdle(on); break;
    }
}

void EquipState::SetAttack(bool on) {
    AnimatorStateComponent& a = *_ctrl.AnimatorComp;
    switch (_style) {
        case EquipAnim::SingleHand_Pan: a.SingleHandWponAtk(on); break;
        case EquipAnim::SingleHand_Finger: a.SingleHandWponAtk_Finger(on); break;
        case EquipAnim::TwoHands: a.TwoHandWponAtk(on); break;
        case EquipAnim::Ranged: a.RangedWponAtk(on); break;
    }
}

void EquipState::End() {
    // Either routine may have led here through DropWpon, which is why that call is the last step
    // in both.
    _ctrl.StopRoutine(_aiUse);
    _ctrl.StopRoutine(_dropTimer);
    SetIdle(false);
    SetAttack(false);
    _ctrl.AnimatorComp->WponCheckingDmg(false);
    // Dropped before the reference is cleared, since the weapon could not be reached afterwards.
    if (HeldWpon* weapon = _ctrl.CurWpon.Get()) weapon->Drop();
    _ctrl.CurWpon.Reset();
    _ctrl.CanRotate = true;
    // Undoes the heavier head set in Start, from 3 back to 1.
    _ctrl.JointComp.Head.Rigid->SetMass(1);
    if (_ctrl.IsRole) {
        Log::Info("DROPPPPP");
        InputManager::Instance()->onPunch.Remove(Callback<>(this, &EquipState::PlayAnim));
    } else {
        _ctrl.Notify().release(FighterEvent::WeaponStrike, Callback<>(this, &EquipState::TryAIStrike));
    }
}

}  // namespace knockabout
