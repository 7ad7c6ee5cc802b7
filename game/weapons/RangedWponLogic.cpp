/*
 * Makes a held weapon shoot. Equip ties the gun to the right hand with a driven joint and switches
 * off the holder's arm colliders, and the two pose methods steer the arms. Switching the action
 * effect on is what fires: Fire takes a bullet from the pool, places it and launches it, and the
 * bullet calls back for the hit sound and effect. The pool belongs to the gun, and a bullet's
 * active state tells whether it is in use. Drop must undo the arm changes while the holder is
 * still known.
 */
#include "game/weapons/RangedWponLogic.h"

#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/fighter/PlayerCtrl.h"

namespace knockabout {
namespace {

constexpr float kStillDrag = 200;  // linear drag that holds the aim still

}  // namespace

// The base sets isInit, so the test has to come before calling it. The template is switched off
// because it serves as a pattern and a muzzle marker; just its copies fly.
void RangedWponLogic::InitWpon() {
    if (isInit) return;
    WponLogicBase::InitWpon();
    if (Bullet) Bullet->gameObject()->SetActive(false);
}

void RangedWponLogic::Equip(PlayerCtrl& ctrl) {
    WponLogicBase::Equip(ctrl);
    // The base refuses a fighter that is not set up and then leaves Container alone; nothing of
    // that fighter may be touched in that case.
    if (Container.Get() != &ctrl) return;
    if (!hasInit) {
        hasInit = true;
        _driveEquip = {5000, 40, Mathf::Infinity};
        _driveDrop = {DropSpring, 0, Mathf::Infinity};
    }
    if (Bullet) Bullet->Container = &ctrl;
    JointsComponent& j = ctrl.JointComp;
    ParentToHolder();
    // The gun is turned to the hand before a joint is created, because the joint's targets count
    // from the turn it first sees.
    _trans->SetPositionAndRotation(GripPosition(), j.Hand_R.trans->rotation());
    if (!_joint) _joint = gameObject()->AddComponent<ConfigurableJoint>();
    _joint->SetXMotion(JointMotion::Locked);
    _joint->SetYMotion(JointMotion::Locked);
    _joint->SetZMotion(JointMotion::Locked);
    _joint->SetConnectedBody(j.Hand_R.Rigid.Get());
    _joint->SetAngularXDrive(_driveEquip);
    _joint->SetAngularYZDrive(_driveEquip);
    // Remembers exactly the colliders switched off here, for ResetJointComp to switch on again.
    _colliders.clear();
    for (const JointEntity* part : {&j.UpperArm_L, &j.UpperArm_R, &j.LowerArm_R, &j.LowerArm_L, &j.Hand_R, &j.Hand_L})
        if (part->Col) {
            _colliders.push_back(part->Col);
            part->Col->SetEnabled(false);
        }
}

// Works from the remembered list, not from the joints passed in. Emptying the list makes a second
// call do nothing.
void RangedWponLogic::ResetJointComp(JointsComponent&) {
    for (const Ref<Collider>& c : _colliders)
        if (c) c->SetEnabled(true);
    _colliders.clear();
}

void RangedWponLogic::Drop() {
    if (isDestroying) return;
    // Let go of the hand at once, so that nothing holds back the toss the gun has just been given.
    if (_joint) World::Current().DestroyImmediate(_joint.Get());
    // Has to come before the base Drop, which clears Container.
    if (Container) ResetJointComp(Container->JointComp);
    // A spent gun has just been tossed aside by its holder: it keeps that flight.
    _keepFlight = RemainHitCount() <= 0;
    WponLogicBase::Drop();
}

void RangedWponLogic::FixedUpdate() {
    WponLogicBase::FixedUpdate();
    // Just the position is pinned to the grip; the gun's turn is left to the joint's drive.
    if (Container && !isDestroying) _trans->SetPosition(GripPosition());
}

void RangedWponLogic::SetArmsDrag(JointsComponent& j, float drag) const {
    for (const JointEntity* part : {&j.LowerArm_R, &j.UpperArm_R, &j.UpperArm_L, &j.LowerArm_L, &j.Body})
        if (part->Rigid) part->Rigid->SetDrag(drag);
}

// The targets are not of unit length. Once normalised, (x, 0, 0, 1) is a turn of 2 atan(x) about
// the x axis: 0.8 gives about 77 degrees and 0.5 about 53. The drag goes back to 0 first, so that
// arms held still by the attack pose can move again.
void RangedWponLogic::SetTakePose(JointsComponent& j) {
    if (isDestroying) return;
    SetArmsDrag(j, 0);
    j.UpperArm_L.SetTargetRotation({-0.8f, 0, 0, 1});
    j.UpperArm_R.SetTargetRotation({0.8f, 0, 0, 1});
    j.LowerArm_L.SetTargetRotation({-0.5f, 0, 0, 1});
    j.LowerArm_R.SetTargetRotation({0.5f, 0, 0, 1});
    j.Body.SetTargetRotation({-0.05f, 0, 0, 1});
    j.Hand_R.SetTargetRotation(Quat::Identity());
    SetTargetRotation({-1.77f, -1.97f, 0.7f, 1});
}

void RangedWponLogic::SetAttackPose() {
    if (!Container) return;
    JointsComponent& j = Container->JointComp;
    j.UpperArm_L.SetTargetRotation({-0.9f, -0.3f, 0, 1});
    j.UpperArm_R.SetTargetRotation({0.8f, 0, 0, 1});
    j.LowerArm_L.SetTargetRotation({-0.8f, 0, 0, 1});
    j.LowerArm_R.SetTargetRotation({0.5f, 0, 0, 1});
    j.Body.SetTargetRotation({0.2f, 0, 0, 1});
    // This drag stays on the arms and body until SetTakePose clears it.
    SetArmsDrag(j, kStillDrag);
}

// PlayFx governs the muzzle effect alone; the shot leaves either way. Passing false fires nothing,
// which the base Drop relies on when it ends the effect.
void RangedWponLogic::ActionFx(bool active) {
    if (PlayFx) WponLogicBase::ActionFx(active);
    if (active) Fire();
}

void RangedWponLogic::Fire() {
    PlayerCtrl* holder = Container.Get();
    Bullet_Normal* shot = holder && Bullet ? TakeBullet() : nullptr;
    if (!shot) return;
    // From the muzzle at chest height, level along the holder's facing: the aim pose lifts the
    // barrel, and shots must fly at the height of the fighters they are meant for.
    Vec3 ahead = holder->Trans->forward();
    ahead.y = 0;
    // A holder facing straight up or down has no level direction, so the template's own turn is
    // used. The limit is on the squared length, that is a length of 0.001.
    Quat level = ahead.SqrMagnitude() > 1e-6f ? Quat::LookRotation(ahead) : Bullet->transform()->rotation();
    Vec3 from = Bullet->transform()->position();
    if (const JointEntity& chest = holder->JointComp.Body; chest.trans) from.y = chest.trans->position().y;
    shot->transform()->SetPositionAndRotation(from, level);
    // Shooter and gun are set before the launch: the flight needs the first to pass the holder's
    // own parts, and the second to return to the pool.
    shot->Container = holder;
    shot->Weapon = this;
    shot->gameObject()->SetActive(true);
    // Comes after the placing, since Shot reads the direction from the bullet's transform.
    shot->Shot();
    // Sent for a shot fired, whether or not it hits; a striking weapon sends it in LandHit.
    holder->Notify().broadcast(FighterEvent::WeaponStruck);
}

// Bullets in flight are active and so passed over, which means the pool grows to the largest
// number in the air at once. Gives null if the template cannot be copied.
Bullet_Normal* RangedWponLogic::TakeBullet() {
    for (const Ref<Bullet_Normal>& b : pool_)
        if (b && !b->gameObject()->activeSelf()) return b.Get();
    GameObject* copy = Templates::Clone(Bullet->gameObject());
    auto* bullet = copy ? copy->GetComponent<Bullet_Normal>() : nullptr;
    if (bullet) pool_.emplace_back(bullet);
    return bullet;
}

void RangedWponLogic::PlayHitFx(const Vec3& position) {
    if (!PlayFx || !HitFx) return;
    GameObject* fx = Templates::Clone(HitFx.Get());
    if (!fx) return;
    fx->transform()->SetPosition(position);
    fx->SetActive(true);
    StartRoutine(RemoveHitFx(fx));
}

// Holds a reference, not a bare pointer, so that after the wait it can tell whether the effect is
// already gone.
engine::Routine RangedWponLogic::RemoveHitFx(Ref<GameObject> fx) {
    co_await WaitForSeconds{0.5f};
    if (fx) World::Current().Destroy(fx.Get());
}

void RangedWponLogic::OnDestroy() {
    // Bullets still in flight finish on their own; the idle ones go with the gun.
    for (const Ref<Bullet_Normal>& b : pool_)
        if (b && !b->Flying()) World::Current().Destroy(b->gameObject());
}

KNOCKABOUT_COMPONENT(RangedWponLogic) {
    r.Base<WponLogicBase>();
    r.Field("DropSpring", &RangedWponLogic::DropSpring)
        .Field("Bullet", &RangedWponLogic::Bullet)
        .Field("PlayFx", &RangedWponLogic::PlayFx)
        .Field("HitFx", &RangedWponLogic::HitFx);
}

}  // namespace knockabout
