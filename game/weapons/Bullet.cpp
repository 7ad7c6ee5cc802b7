/*
 * Carries a gun's shot from muzzle to impact. Shot fixes the direction from the bullet's current
 * facing, so the bullet must be placed and turned first; from then on FixedUpdate sweeps a ball
 * along the next stretch of path and places the bullet itself. A fighter in the way goes through
 * OnHit to CheckDmg, other obstacles just get the hit effect, and both end in Spend. The flying_
 * flag gates the movement, while canAttack limits a flight to one damaging hit.
 */
#include "game/weapons/Bullet.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/body/FightRules.h"
#include "game/core/LayerManager.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/weapons/RangedWponLogic.h"

namespace knockabout {
namespace {

constexpr float kRadius = 0.12f;   // m: the ball a bullet sweeps along its path

// What a bullet can meet: everything solid but weapons, spent things and the volumes that only mark places.
constexpr std::uint32_t kBlocking = Physics::kDefaultRaycastLayers &
                                    ~(LayerManager::Mask(LayerManager::Weapon) | LayerManager::Mask(LayerManager::Die) |
                                      LayerManager::Mask(LayerManager::UI) | LayerManager::Mask(LayerManager::Water) |
                                      LayerManager::Mask(LayerManager::ClimbPoint) | LayerManager::Mask(LayerManager::ThrowPoint));

}  // namespace

bool BulletBase::Shot() {
    _dir = transform()->forward();
    return true;
}

// A shooter that no longer exists gives 0 damage, but the hit is still reported and still pushes.
// Power is read before OnDamage so that the feedback marks the hit that emptied it, not later hits
// on a fighter already at 0.
void BulletBase::CheckDmg(PlayerCtrl& target) {
    PlayerCtrl* shooter = Container.Get();
    int damage = shooter ? shooter->DamageHand() + shooter->DamageWeapon : 0;
    bool hadPower = target.BalanceComp.Power > 0;
    target.OnDamage(shooter, static_cast<float>(damage), damage);
    bool human = target.IsRole || (shooter && shooter->IsRole);
    if (human && Weapon) Weapon->PlayHitClip();
    if (target.HP() <= 0) return;
    // The push takes the level part of the flight. With PushPower (50, 6) and a flight along +z it
    // is (0, 6, 50).
    target.JointComp.AddForceGroup(Vec3(_dir.x, 0, _dir.z) * PushPower.x + Vec3::Up() * PushPower.y, ForceMode::Impulse);
    if (human && hadPower && target.BalanceComp.Power == 0)
        if (FightRules* rules = FightRules::Current()) rules->PlayHitFeedBack(0.05f);
}

bool Bullet_Normal::Shot() {
    // The flight time and the hit flag are reset here because a pooled bullet still carries those
    // of its last flight.
    BulletBase::Shot();
    canAttack = true;
    _duration = 0;
    flying_ = true;
    return true;
}

void Bullet_Normal::FixedUpdate() {
    if (!flying_) return;
    float dt = Time::FixedDeltaTime();
    _duration += dt;
    // With the default 30 m/s and 1.5 s an unspent bullet covers about 45 m.
    if (_duration > MaxDuration) {
        Spend();
        return;
    }
    Transform& t = *transform();
    float step = ShotForce * dt;
    // Without a shooter this is null, which no hit's root equals, so nothing is passed through.
    Transform* shooterRoot = Container ? Container->transform() : nullptr;
    Vec3 from = t.position();
    float left = step;
    RaycastHit hit;
    // The shooter's own parts never stop a shot: the cast goes on from just past them.
    for (int pass = 0; pass < 4 && Physics::SphereCast(from, kRadius, _dir, hit, left, kBlocking); ++pass) {
        Transform* root = hit.transform->root();
        if (root == shooterRoot) {
            // With 0.6 m left and an own part at 0.1 m, the cast restarts 0.22 m further on with
            // 0.38 m to go. Four casts at most are made in a step.
            float skip = hit.distance + kRadius;
            from += _dir * skip;
            left -= skip;
            if (left <= 0) break;
            continue;
        }
        // `from` may already lie beyond the shooter's parts, so the contact point is measured from
        // there and not from the bullet's old position.
        t.SetPosition(from + _dir * hit.distance);
        if (root->gameObject()->GetComponent<PlayerCtrl>())
            OnHit(root);
        else if (Weapon)
            Weapon->PlayHitFx(t.position());
        // A fighter that OnHit refuses to hurt, such as an invincible one, still uses up the
        // bullet.
        Spend();
        return;
    }
    // Nothing blocked the path: the whole step is taken from the old position, whatever was
    // skipped above.
    t.SetPosition(t.position() + _dir * step);
}

void Bullet_Normal::OnHit(Transform* root) {
    PlayerCtrl* target = root ? root->gameObject()->GetComponent<PlayerCtrl>() : nullptr;
    if (!canAttack || !target || target == Container.Get() || target->Invinsible()) return;
    canAttack = false;
    CheckDmg(*target);
    if (Weapon) Weapon->PlayHitFx(transform()->position());
}

// An inactive bullet counts as free in the gun's TakeBullet, so switching it off is what returns
// it. With no gun left to reuse it, it is destroyed.
void Bullet_Normal::Spend() {
    flying_ = false;
    if (Weapon)
        gameObject()->SetActive(false);
    else
        World::Current().Destroy(gameObject());
}

KNOCKABOUT_COMPONENT(BulletBase) { r.Field("PushPower", &BulletBase::PushPower); }

KNOCKABOUT_COMPONENT(Bullet_Normal) {
    r.Base<BulletBase>();
    r.Field("ShotForce", &Bullet_Normal::ShotForce).Field("MaxDuration", &Bullet_Normal::MaxDuration);
}

}  // namespace knockabout
