/*
 * Takes a weapon from lying loose, through being held, to being flung away and removed. A loose
 * weapon near the ground becomes pickable, and a fighter's touch then leads through TryPickUp to
 * Equip. While Container is set, contacts go to CheckDmg instead, which filters them in HitTarget,
 * deals damage in LandHit and adds the push that the subclass works out in KnockBack. Drop ends
 * the cycle for good: isDestroying stays set and the weapon is destroyed after a short delay.
 * Subclasses call the base Equip first and the base Drop last.
 */
#include "game/weapons/WponLogicBase.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/audio/MgrMusic.h"
#include "game/body/FightRules.h"
#include "game/core/LayerManager.h"
#include "game/core/Weapon_DataMgr.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/fighter/TargetChoice.h"
#include "game/layers/AnimatorStateComponent.h"

namespace knockabout {
namespace {

float Now() { return static_cast<float>(Time::TimeSinceStart()); }

constexpr float kHitCooldown = 0.4f;    // s before the same weapon hits the same fighter again
constexpr float kPickAgainDelay = 0.5f;  // s
constexpr float kDropSpeedUp = 5;        // m/s added upwards as the weapon is flung away
constexpr float kDropSpeedForward = 30;  // m/s added along the holder's facing
constexpr float kLooseMass = 0.5f;       // kg
// A flung weapon stays in sight this long before it is removed: long enough to see it fly, too
// short to be picked up (it never can be).
constexpr float kRemoveDelay = 1.0f;     // s

// Equip is among the states, so an armed fighter can swap weapons by touching another.
bool CanPickUp(PlayerState state) {
    return state == PlayerState::Balance || state == PlayerState::FastRun || state == PlayerState::Equip;
}

void PlayShot(const std::string& clip) {
    if (!clip.empty() && MgrMusic::HasInstance()) MgrMusic::Instance()->SoundPlayShot(clip, MgrMusic::PlayType::Single, 1);
}

}  // namespace

void WponLogicBase::Awake() { InitWpon(); }

// Reached from Awake or from Equip, whichever comes first; the flag makes later calls harmless
// repeats. Colliders and a body assigned beforehand are kept.
void WponLogicBase::InitWpon() {
    if (isInit) return;
    isInit = true;
    _trans = transform();
    if (!_wponRigid) _wponRigid = GetComponent<Rigidbody>();
    if (_wponRigid) {
        _wponRigid->SetUseGravity(true);
        _wponRigid->SetMaxDepenetrationVelocity(10);
    }
    if (Colliders.empty()) GetColliders();
    ActiveCollider(false);
    if (!_joint) _joint = GetComponent<ConfigurableJoint>();
}

void WponLogicBase::GetColliders() {
    Colliders.clear();
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) Colliders.emplace_back(c);
}

// The first collider is the loose shape and the rest are the striking ones: of three, holding
// turns the first off and the other two on. A weapon with a single collider uses it in both
// states, hence the early return.
void WponLogicBase::ActiveCollider(bool active) {
    if (Colliders.size() < 2) return;
    for (std::size_t i = 0; i < Colliders.size(); ++i)
        if (Colliders[i]) Colliders[i]->SetEnabled(i == 0 ? !active : active);
}

void WponLogicBase::Equip(PlayerCtrl& ctrl) {
    InitWpon();
    // Refusing here leaves Container unchanged, which is how the subclasses notice that the weapon
    // was not taken.
    if (!ctrl.Initialised()) {
        Log::Error(gameObject()->name, ": ", ctrl.gameObject()->name, " is not set up yet and cannot take the weapon");
        return;
    }
    // The state changes while CurWpon still names the old weapon; it is overwritten further down.
    if (ctrl.CurWpon && ctrl.CurWpon.Get() != this) ctrl.SetBalanceState(PlayerState::Balance);
    ActiveCollider(true);
    if (_wponRigid) {
        _wponRigid->SetMass(Mass);
        _wponRigid->SetDrag(0);
        _wponRigid->SetUseGravity(false);
    }
    // Set before IgnoreHolder, which finds the fighter's colliders through it.
    Container = &ctrl;
    CanPick = false;
    ctrl.CurWpon = this;
    IgnoreHolder();
    ctrl.SetBalanceState(PlayerState::Equip);
    remainHitCount_ = HitCount;
    if (ctrl.IsRole) ctrl.Notify().broadcast(FighterEvent::WeaponHitsLeft, HitCount);
    if (const Weapon_DataBean* row = Weapon_DataMgr::instance().GetDataById(weaponID))
        ctrl.DamageWeapon = row->Attack;
    else
        Log::Error("Weapon_Data has no row ", weaponID, "; ", gameObject()->name, " keeps the holder's weapon damage");
}

void WponLogicBase::IgnoreHolder() {
    // Colliders on the weapon's own body are left out, since the weapon may already hang under the
    // holder. Inactive colliders are included, so parts switched on later are ignored as well.
    for (Collider* part : Container->gameObject()->GetComponentsInChildren<Collider>(true))
        if (part->attachedRigidbody() != _wponRigid.Get())
            for (const Ref<Collider>& own : Colliders)
                if (own) Physics::IgnoreCollision(part, own.Get(), true);
}

void WponLogicBase::CalRemainCount() {
    --remainHitCount_;
    PlayerCtrl* holder = Container.Get();
    // Sends the share left: with a HitCount of 10, the third use sends 0.7. The HitCount test
    // prevents a division by zero, and the cast prevents a whole-number division.
    if (holder && holder->IsRole && HitCount > 0)
        holder->Notify().broadcast(FighterEvent::WeaponRemaining, static_cast<float>(remainHitCount_) / HitCount);
}

void WponLogicBase::SetTargetRotation(const Quat& q) {
    if (_joint) _joint->SetTargetRotation(q);
}

void WponLogicBase::ActionFx(bool active) {
    if (Fx) Fx->SetActive(active);
}

void WponLogicBase::PlayAttackClip() { PlayShot(AttackClip); }

void WponLogicBase::PlayHitClip() { PlayShot(HitClip); }

Vec3 WponLogicBase::GripPosition() const { return GripPoint(*Container); }

Vec3 WponLogicBase::GripPoint(const PlayerCtrl& holder) {
    const JointEntity& hand = holder.JointComp.Hand_R;
    // The middle of the hand's collider is the grip; a hand without one uses its transform's
    // position.
    return hand.Col ? hand.trans->TransformPoint(hand.Col->center()) : hand.trans->position();
}

Quat WponLogicBase::GripRotation(const PlayerCtrl& holder) const { return holder.JointComp.Hand_R.trans->rotation(); }

// Just shows the weapon in the hand: Container, the fighter's state and the hit count stay as they
// were, so it deals no damage. The world pose is set first and kept when the hand becomes the
// parent.
void WponLogicBase::ShowInGripOf(const PlayerCtrl& holder) {
    Transform* t = transform();
    t->SetPositionAndRotation(GripPoint(holder), GripRotation(holder));
    t->SetParent(holder.JointComp.Hand_R.trans.Get(), true);
}

void WponLogicBase::Drop() {
    if (isDestroying) return;
    // Set before anything is broadcast, so that a listener calling Drop again returns at once.
    isDestroying = true;
    PlayerCtrl* holder = Container.Get();
    if (holder && holder->IsRole) holder->Notify().broadcast(FighterEvent::WeaponHitsLeft, 0);
    ActiveCollider(false);
    ActionFx(false);
    if (holder) {
        for (PlayerHand* hand : {holder->JointComp.Hand_R_Contact.Get(), holder->JointComp.Hand_L_Contact.Get()})
            if (hand && hand->FixedJoint && hand->FixedJoint->connectedBody() == _wponRigid.Get()) {
                hand->FixedJoint->SetBreakForce(0);
                hand->hasJoint = false;
            }
        // The fighter may have another weapon by now, and that one must stay.
        if (holder->CurWpon.Get() == this) holder->CurWpon.Reset();
        if (_wponRigid && !_keepFlight) {
            Vec3 forward = holder->Trans->forward();
            forward.y = 0;
            // Old motion is cleared so that the toss is the same however the weapon was swinging.
            // VelocityChange disregards mass: a level facing gives 30 m/s forward and 5 m/s up for
            // light and heavy weapons alike.
            _wponRigid->SetVelocity(Vec3::Zero());
            _wponRigid->SetAngularVelocity(Vec3::Zero());
            _wponRigid->AddForce(Vec3::Up() * kDropSpeedUp + forward * kDropSpeedForward, ForceMode::VelocityChange);
        }
    }
    _nextPickTime = Now() + kPickAgainDelay;
    // Cleared after the last use of the holder above; from here on contacts no longer deal damage.
    Container.Reset();
    if (_wponRigid) {
        _wponRigid->SetUseGravity(true);
        _wponRigid->SetMass(kLooseMass);
        _wponRigid->SetDrag(0);
    }
    _trans->SetParent(nullptr);
    CanPick = false;
    StartRoutine(RemoveLater());
}

engine::Routine WponLogicBase::RemoveLater() {
    co_await WaitForSeconds{kRemoveDelay};
    DestoryItself();
}

void WponLogicBase::DestoryItself() { World::Current().Destroy(gameObject()); }

void WponLogicBase::FixedUpdate() {
    // A loose weapon becomes pickable once ground lies within 2 m below it. A dropped one is
    // excluded by isDestroying.
    if (Container || CanPick || isDestroying || !_trans) return;
    if (Physics::Raycast(_trans->position(), Vec3::Down(), 2, LayerManager::Mask(LayerManager::Ground))) CanPick = true;
}

// The same contact means a pick-up for a loose weapon and a blow for a held one. Weapons meeting
// weapons are ignored while held.
void WponLogicBase::OnCollisionEnter(const Collision& collision) {
    if (!Container) {
        TryPickUp(collision);
        return;
    }
    if (collision.gameObject && collision.gameObject->layer != LayerManager::Weapon) CheckDmg(collision.transform->root());
}

void WponLogicBase::OnTriggerEnter(Collider* other) {
    // Triggers can land blows but do not pick up a loose weapon.
    if (Container && other && other->gameObject()->layer != LayerManager::Weapon) CheckDmg(other->transform()->root());
}

void WponLogicBase::TryPickUp(const Collision& collision) {
    if (!CanPick || isDestroying || Now() < _nextPickTime || !collision.transform) return;
    // PlayerCtrl is looked up on the root, so touching a hand or a foot counts as the whole
    // fighter.
    PlayerCtrl* fighter = collision.transform->root()->gameObject()->GetComponent<PlayerCtrl>();
    if (!fighter || !fighter->Initialised() || fighter->HasDead() || !CanPickUp(fighter->State)) return;
    if (fighter->CurWpon) fighter->SetBalanceState(PlayerState::Balance);
    Equip(*fighter);
}

PlayerCtrl* WponLogicBase::HitTarget(Transform* root) {
    PlayerCtrl* holder = Container.Get();
    PlayerCtrl* target = root ? root->gameObject()->GetComponent<PlayerCtrl>() : nullptr;
    // A touch counts as a blow just while the holder's animation has its damage window open.
    if (!holder || !target || target == holder || !holder->AnimatorComp->Params.WponCheckingDmg || target->Invinsible() ||
        TargetChoice::StrayBlow(*holder, *target))
        return nullptr;
    // Asked last, so a contact refused above does not reach the cooldown table. The entry goes by
    // object name: after a hit at 2.0 s, further contact with that fighter at 2.1 s does nothing.
    if (!dic.TryHit(target->gameObject()->name, Now(), kHitCooldown)) return nullptr;
    return target;
}

// Returns whether the target is still alive, and sets `drained` if this blow took its power to 0.
// Power has to be read before OnDamage to tell that from a target that had none left.
bool WponLogicBase::LandHit(PlayerCtrl& target, bool& drained) {
    PlayerCtrl& holder = *Container;
    holder.Notify().broadcast(FighterEvent::WeaponStruck);
    bool hadPower = target.BalanceComp.Power > 0;
    int damage = holder.DamageHand() + holder.DamageWeapon;
    target.OnDamage(&holder, static_cast<float>(damage), damage);
    drained = hadPower && target.BalanceComp.Power == 0;
    if (holder.IsRole || target.IsRole) PlayHitClip();
    return target.HP() > 0;
}

void WponLogicBase::CheckDmg(Transform* root) {
    PlayerCtrl* target = HitTarget(root);
    if (!target) return;
    bool drained = false;
    // A dead target gets neither the push nor the feedback.
    if (!LandHit(*target, drained)) return;
    target->JointComp.AddForceGroup(KnockBack(*target), ForceMode::Impulse);
    if (drained) DrainFeedback(*target);
}

void WponLogicBase::ParentToHolder() {
    if (Transform* comp = Container->JointComp.COMP.Get()) _trans->SetParent(comp);
}

void WponLogicBase::DrainFeedback(PlayerCtrl& target) {
    // Fights without a role on either side stay without feedback.
    if (!Container->IsRole && !target.IsRole) return;
    if (FightRules* rules = FightRules::Current()) rules->PlayHitFeedBack(0.05f);
}

KNOCKABOUT_COMPONENT(HeldWpon) {
    r.Field("weaponID", &HeldWpon::weaponID);
    r.Field("EquipAnimType", &HeldWpon::EquipAnimType);
    r.Field("AttackRange", &HeldWpon::AttackRange);
    r.Field("UseCd", &HeldWpon::UseCd);
    r.Field("CanMove", &HeldWpon::CanMove);
}

KNOCKABOUT_COMPONENT(WponLogicBase) {
    r.Base<HeldWpon>();
    r.Field("AttackClip", &WponLogicBase::AttackClip);
    r.Field("HitClip", &WponLogicBase::HitClip);
    r.Field("Container", &WponLogicBase::Container);
    r.Field("Colliders", &WponLogicBase::Colliders);
    r.Field("Fx", &WponLogicBase::Fx);
    r.Field("Mass", &WponLogicBase::Mass);
    r.Field("PushPower", &WponLogicBase::PushPower);
    r.Field("CanPick", &WponLogicBase::CanPick);
    r.Field("HitCount", &WponLogicBase::HitCount);
    r.Field("isDestroying", &WponLogicBase::isDestroying);
    // Registered without a setter: the count changes through Equip and CalRemainCount.
    r.ReadOnly("RemainHitCount", [](WponLogicBase& w) { return w.RemainHitCount(); });
}

}  // namespace knockabout
