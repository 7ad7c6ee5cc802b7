/*
 * Poses the arms for each weapon style and runs its attack as a timed routine. A holding state
 * rewrites its pose every frame, while an attack state starts Attack on entry and lets it step
 * through wind-up, strike and recovery. When the routine clears the attack parameter, the edge
 * back to the holding state opens. End then undoes what the attack changed, whether it finished or
 * was cut short, with each style adding its own part in Exit.
 */
#include "game/layers/WponStates.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "game/body/FighterBase.h"
#include "game/body/HeldWpon.h"
#include "game/layers/AnimatorStateComponent.h"
#include "game/layers/StrikePose.h"
#include "game/layers/Transitions.h"

namespace knockabout {
namespace {

constexpr float kStillDrag = 200;  // linear drag that holds a wind-up or an aim still

// Gives null for an empty hand as well as for a weapon of another style, so the gun states need
// only one check.
HeldWpon* RangedWeapon(const FighterBase& ctrl) {
    HeldWpon* w = ctrl.CurWpon.Get();
    return w && w->EquipAnimType == EquipAnim::Ranged ? w : nullptr;
}

}  // namespace

// Looked up afresh on each call, because the weapon can change while an attack is waiting; callers
// must handle null.
HeldWpon* WponAtkState::Weapon() const { return _ctrl.CurWpon.Get(); }

void WponAtkState::Start() {
    _ctrl.Notify().add(FighterEvent::WeaponStruck, Callback<>(this, &WponAtkState::CalculateWponCount));
    // _play is set by Attack and cleared only in End, so a second Start without an End between
    // them begins no second swing.
    if (_play) return;
    _needCal = true;
    _curYield = _ctrl.StartRoutine(Attack());
}

// One attack is charged at most once: the first WeaponStruck clears _needCal, and further hits of
// the same swing return early.
void WponAtkState::CalculateWponCount() {
    if (!_needCal) return;
    _needCal = false;
    if (HeldWpon* w = Weapon()) w->CalRemainCount();
}

void WponAtkState::Stop() { _ctrl.StopRoutine(_curYield); }

// Shared last step of the melee attacks. Clearing the parameter opens the way back to the holding
// state; a weapon with no hits left also sends the fighter to Balance.
void WponAtkState::FinishAttack() {
    SetAttackParam(false);
    HeldWpon* w = Weapon();
    if (w && w->RemainHitCount() <= 0) _ctrl.SetBalanceState(PlayerState::Balance);
}

void WponAtkState::SetArmsDrag(float drag) const {
    // Parts without a rigid body are skipped. The hands are not in the list and keep their drag.
    for (const JointEntity* part : {&_joints.LowerArm_R, &_joints.UpperArm_R, &_joints.UpperArm_L, &_joints.LowerArm_L, &_joints.Body})
        if (part->Rigid) part->Rigid->SetDrag(drag);
}

// Must work at any point of the attack. A pan swing left at 0.15 s, for example, has damage
// checking on, and its own line to switch that off will not run once the routine is stopped.
void WponAtkState::End() {
    _ctrl.Notify().release(FighterEvent::WeaponStruck, Callback<>(this, &WponAtkState::CalculateWponCount));
    _play = false;
    SetAttackParam(false);
    _animator.WponCheckingDmg(false);
    if (_joints.Body.Joint) {
        // Takes the swing's twist out of the torso by zeroing y while keeping its lean: {-0.05, 1,
        // 0, 1} becomes {-0.05, 0, 0, 1}.
        Quat body = _joints.Body.Joint->targetRotation();
        _joints.Body.SetTargetRotation({body.x, 0, body.z, body.w});
    }
    Stop();
    Exit();
}

void WponIdleState::Update() {
    Hold();
    UpperLayerState::Update();
}

// Single-handed, pan style.

void State_SHWponIdle::Init() {
    UpperStateMachine& m = _animator.Upper();
    AddTransition<Transition_SHWponIdle2UpperIdle>(*m.UpperIdle);
    AddTransition<Transition_SHWponIdle2SHWponAtk>(*m.SHWponAtk);
}

void State_SHWponIdle::Hold() {
    _joints.UpperArm_R.SetTargetRotation({0.1f, -0.81f, 0.37f, 1});
    _joints.LowerArm_R.SetTargetRotation({0.15f, -0.18f, 0.27f, 1});
    _joints.Hand_R.SetTargetRotation({-0.1f, -0.24f, -0.4f, 1});
    if (HeldWpon* w = _ctrl.CurWpon.Get()) w->SetTargetRotation({0, -0.2f, -1, 1});
}

void State_SHWponIdle::End() {
    _joints.UpperArm_L.SetAngularXYZDrive(_joints.PoseOn, _joints.PoseOn);
    // The upper idle poses only the arms and torso, so the hand has to be straightened here.
    _joints.Hand_R.SetTargetRotation(Quat::Identity());
}

void State_SHWponAtk::Init() { AddTransition<Transition_SHWponAtk2SHWponIdle>(*_animator.Upper().SHWponIdle); }

void State_SHWponAtk::SetAttackParam(bool on) { _animator.SingleHandWponAtk(on); }

// Makes forearm and hand rigid, so that the swing comes from the upper arm and torso.
void State_SHWponAtk::LockSwingJoints() {
    const JointEntity* parts[2] = {&_joints.LowerArm_R, &_joints.Hand_R};
    for (int i = 0; i < 2; ++i) {
        ConfigurableJoint* j = parts[i]->Joint.Get();
        if (!j) continue;
        // The motions are saved only on the first call. Saving again while locked would record
        // Locked as the original and leave the joints stiff for good.
        if (!_locked) _saved[i][0] = j->angularXMotion(), _saved[i][1] = j->angularYMotion(), _saved[i][2] = j->angularZMotion();
        j->SetAngularXMotion(JointMotion::Locked);
        j->SetAngularYMotion(JointMotion::Locked);
        j->SetAngularZMotion(JointMotion::Locked);
    }
    _locked = true;
}

// Does nothing unless a lock is in place, so Exit may call it even if the swing never got that
// far.
void State_SHWponAtk::FreeSwingJoints() {
    if (!_locked) return;
    const JointEntity* parts[2] = {&_joints.LowerArm_R, &_joints.Hand_R};
    for (int i = 0; i < 2; ++i) {
        ConfigurableJoint* j = parts[i]->Joint.Get();
        if (!j) continue;
        j->SetAngularXMotion(_saved[i][0]);
        j->SetAngularYMotion(_saved[i][1]);
        j->SetAngularZMotion(_saved[i][2]);
    }
    _locked = false;
}

// Timeline: wind-up until 0.1 s, damage checking from 0.1 to 0.5 s, and the finish at 0.6 s.
Routine State_SHWponAtk::Attack() {
    _play = true;
    _joints.UpperArm_R.SetAngularXYZDrive(_joints.CoreStiffness, _joints.CoreStiffness);
    _joints.LowerArm_R.SetAngularXYZDrive(_joints.CoreStiffness, _joints.CoreStiffness);
    LockSwingJoints();
    _joints.UpperArm_R.SetTargetRotation({-0.8f, -0.5f, 0, 1});
    _joints.LowerArm_R.SetTargetRotation({0.5f, 0, 0.2f, 1});
    _joints.Hand_R.SetTargetRotation({-0.8f, 0.6f, -0.8f, 1});
    co_await WaitForSeconds{0.1f};
    _joints.Hand_R.SetTargetRotation({-0.4f, -0.67f, -1, 1});
    _animator.WponCheckingDmg(true);
    co_await WaitForSeconds{0.1f};
    _joints.UpperArm_R.SetTargetRotation({1, 0.04f, 0.37f, 1});
    _joints.Body.SetTargetRotation({-0.05f, 1, 0, 1});
    co_await WaitForSeconds{0.3f};
    _animator.WponCheckingDmg(false);
    _joints.Body.SetTargetRotation({-0.05f, 0.3f, 0, 1});
    co_await WaitForSeconds{0.1f};
    FinishAttack();
}

void State_SHWponAtk::Exit() {
    _ctrl.CanRotate = true;
    FreeSwingJoints();
}

// Single-handed, thrusting style.

void State_SHWponIdle_Finger::Init() {
    UpperStateMachine& m = _animator.Upper();
    AddTransition<Transition_SHWponIdle_Finger2UpperIdle>(*m.UpperIdle);
    AddTransition<Transition_SHWponIdle_Finger2SHWponAtk_Finger>(*m.SHWponAtk_Finger);
}

void State_SHWponIdle_Finger::Hold() {
    _joints.Body.SetTargetRotation({-0.05f, 0, 0, 1});
    _joints.UpperArm_R.SetTargetRotation({-0.3f, 0, 0.5f, 1});
    _joints.LowerArm_R.SetTargetRotation({1, -0.3f, 0, 1});
    _joints.Hand_R.SetTargetRotation({0, -0.3f, 0, 1});
    if (HeldWpon* w = _ctrl.CurWpon.Get()) w->SetTargetRotation(Quat::Identity());
}

void State_SHWponIdle_Finger::End() { _joints.UpperArm_L.SetAngularXYZDrive(_joints.PoseOn, _joints.PoseOn); }

void State_SHWponAtk_Finger::Init() {
    AddTransition<Transition_SHWponAtk_Finger2SHWponIdle_Finger>(*_animator.Upper().SHWponIdle_Finger);
}

void State_SHWponAtk_Finger::SetAttackParam(bool on) { _animator.SingleHandWponAtk_Finger(on); }

// Timeline: 0.3 s of wind-up with the torso turned away, a push of about 0.1 s, then 0.2 s held
// out before the arm comes back. Damage checking is on from the push until that return.
Routine State_SHWponAtk_Finger::Attack() {
    _play = true;
    _ctrl.CanRotate = false;
    _animator.WponCheckingDmg(false);
    _joints.Body.SetTargetRotation({-0.05f, -1, 0, 1});
    _joints.UpperArm_R.SetTargetRotation({0.35f, 0, 0.25f, 1});
    _joints.LowerArm_R.SetTargetRotation({1, 0, 0, 1});
    _joints.Hand_R.SetTargetRotation({0.4f, 0.2f, 0, 1});
    if (HeldWpon* w = Weapon()) w->SetTargetRotation({0.1f, 0, 2.03f, 1});
    co_await WaitForSeconds{0.3f};
    _animator.WponCheckingDmg(true);
    _joints.UpperArm_R.SetTargetRotation({1, 0, 0.25f, 1});
    _joints.LowerArm_R.SetTargetRotation({0.5f, 0, 0, 1});
    _joints.Hand_R.SetTargetRotation(Quat::Identity());
    if (HeldWpon* w = Weapon()) w->SetTargetRotation({0.1f, -0.69f, 2.03f, 1});
    _joints.Body.SetTargetRotation({-0.05f, 0, 0, 1});
    // The direction is taken once, so the whole push follows one line even if the body turns
    // meanwhile.
    Vec3 thrust = StrikePose::FlatForward(_joints);
    for (float spent = 0; spent < 0.1f; spent += Time::DeltaTime()) {
        // Scaling by the frame time keeps the total near 3000 * 0.1 = 300 at any frame rate, times
        // the length of the flat facing. A frame of 0.02 s gives 60.
        if (_joints.Hand_R.Rigid) _joints.Hand_R.Rigid->AddForce(thrust * 3000 * Time::DeltaTime(), ForceMode::Impulse);
        co_await WaitForEndOfFrame{};
    }
    co_await WaitForSeconds{0.2f};
    _joints.UpperArm_R.SetTargetRotation({0.5f, -0.3f, 0, 1});
    _joints.LowerArm_R.SetTargetRotation({0.2f, 0, 0, 1});
    _joints.Hand_R.SetTargetRotation(Quat::Identity());
    if (HeldWpon* w = Weapon()) w->SetTargetRotation({0, 0, 1, 1});
    _animator.WponCheckingDmg(false);
    _ctrl.CanRotate = true;
    FinishAttack();
}

// A thrust cut short never reaches its own line that turns rotation back on.
void State_SHWponAtk_Finger::Exit() { _ctrl.CanRotate = true; }

// Two-handed.

void State_THWponIdle::Init() {
    UpperStateMachine& m = _animator.Upper();
    AddTransition<Transition_THWponIdle2UpperIdle>(*m.UpperIdle);
    AddTransition<Transition_THWponIdle2THWponAtk>(*m.THWponAtk);
}

void State_THWponIdle::Hold() {
    _joints.UpperArm_L.SetTargetRotation({-0.5f, 0, 0, 1});
    _joints.UpperArm_R.SetTargetRotation({0.5f, 0.2f, 0, 1});
    _joints.LowerArm_R.SetTargetRotation({0.5f, -0.6f, 0, 1});
    _joints.LowerArm_L.SetTargetRotation({-0.5f, -0.6f, 0, 1});
}

void State_THWponAtk::Init() { AddTransition<Transition_THWponAtk2THWponIdle>(*_animator.Upper().THWponIdle); }

void State_THWponAtk::SetAttackParam(bool on) { _animator.TwoHandWponAtk(on); }

Routine State_THWponAtk::Attack() {
    _play = true;
    _joints.LowerArm_R.SetTargetRotation({1, 0, 0, 1});
    _joints.UpperArm_R.SetTargetRotation({0.5f, 0.2f, 0.4f, 1});
    _joints.UpperArm_L.SetTargetRotation({0.3f, 0, 0.1f, 1});
    _joints.LowerArm_L.SetTargetRotation({-1, 0, 0, 1});
    _joints.Body.SetTargetRotation({-0.05f, 1, 0, 1});
    // The heavy drag holds torso and arms in the wind-up pose; it must be gone before the spin, or
    // it would eat the torque.
    SetArmsDrag(kStillDrag);
    if (HeldWpon* w = Weapon()) w->ActionFx(true);
    co_await WaitForSeconds{0.3f};
    SetArmsDrag(0);
    _joints.LowerArm_R.SetTargetRotation({1, -0.5f, 0, 1});
    _joints.UpperArm_R.SetTargetRotation({1, 0, 0, 1});
    _joints.UpperArm_L.SetTargetRotation({-0.5f, 0, 0, 1});
    _joints.LowerArm_L.SetTargetRotation({-0.3f, -0.5f, 0, 1});
    _joints.Body.SetTargetRotation({-0.05f, 0.25f, 0, 1});
    _ctrl.CanRotate = false;
    _animator.WponCheckingDmg(true);
    float speed = 1000;
    // Spins the fighter for 0.5 s with fading torque: speed falls by 300 a second, from 1000 to
    // about 850. Multiplying by dt makes the total push nearly independent of the frame rate.
    for (float left = 0.5f; left > 0;) {
        float dt = Time::DeltaTime();
        left -= dt;
        speed -= 300 * dt;
        _joints.AddTorqueGroup(Vec3::Up() * speed * dt, ForceMode::Impulse);
        co_await WaitForEndOfFrame{};
    }
    _animator.WponCheckingDmg(false);
    if (HeldWpon* w = Weapon()) w->ActionFx(false);
    _ctrl.CanRotate = true;
    FinishAttack();
}

// Leaving during the wind-up would otherwise keep the drag of 200 on the arms and the weapon's
// effect running.
void State_THWponAtk::Exit() {
    _ctrl.CanRotate = true;
    SetArmsDrag(0);
    if (HeldWpon* w = Weapon()) w->ActionFx(false);
}

// Guns.

void State_RangedWponIdle::Init() {
    UpperStateMachine& m = _animator.Upper();
    AddTransition<Transition_RangedWponIdle2UpperIdle>(*m.UpperIdle);
    AddTransition<Transition_RangedWponIdle2RangedWponAtk>(*m.RangedWponAtk);
}

void State_RangedWponIdle::Hold() {
    // The pose comes from the gun itself; without a ranged weapon in hand, the arms keep their
    // last targets.
    if (HeldWpon* gun = RangedWeapon(_ctrl)) gun->SetTakePose(_joints);
}

void State_RangedWponIdle::End() { _joints.UpperArm_L.SetAngularXYZDrive(_joints.PoseOn, _joints.PoseOn); }

void State_RangedWponAtk::Init() { AddTransition<Transition_RangedWponAtk2RangedWponIdle>(*_animator.Upper().RangedWponIdle); }

void State_RangedWponAtk::SetAttackParam(bool on) { _animator.RangedWponAtk(on); }

Routine State_RangedWponAtk::Attack() {
    _play = true;
    if (HeldWpon* gun = RangedWeapon(_ctrl)) {
        gun->SetAttackPose();
        gun->ActionFx(true);
    }
    co_await WaitForSeconds{0.2f};
    // The gun is fetched again because it may have been lost or swapped during the wait. If so,
    // only the parameter is cleared, which lets the state end.
    HeldWpon* gun = RangedWeapon(_ctrl);
    if (!gun) {
        SetAttackParam(false);
        co_return;
    }
    gun->SetTakePose(_joints);
    gun->ActionFx(false);
    SetAttackParam(false);
    // A gun with shots left goes back to the holding pose. An empty one is tossed up and to the
    // fighter's right, its joint settings are reset and the fighter returns to Balance.
    if (gun->RemainHitCount() > 0) co_return;
    if (Rigidbody* body = gun->Body()) body->AddForce(_joints.Root.trans->right() * 3.5f + Vec3::Up() * 10, ForceMode::Impulse);
    gun->ResetJointComp(_joints);
    _ctrl.SetBalanceState(PlayerState::Balance);
}

// Covers a shot cut short within its 0.2 s wait, when the effect is still on.
void State_RangedWponAtk::Exit() {
    SetArmsDrag(0);
    if (HeldWpon* w = Weapon()) w->ActionFx(false);
}

}  // namespace knockabout
