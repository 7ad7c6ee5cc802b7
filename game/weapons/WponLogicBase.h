#pragma once
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/body/HeldWpon.h"
#include "game/body/StrikeTable.h"

namespace knockabout {

class PlayerCtrl;

// A weapon lying in the arena or held in a fighter's right hand. A fighter that walks into a loose
// one picks it up and holds it in its equip state; the weapon counts its uses, and when the equip
// state ends it is flung away and removed, never to be picked up again.
class WponLogicBase : public HeldWpon {
public:
    std::string AttackClip = "Clip_WeaponAttack";  // played as a strike starts
    std::string HitClip = "Clip_JumpKickOnHit";    // played as a strike lands
    Ref<PlayerCtrl> Container;                      // the holder; none while loose
    std::vector<Ref<Collider>> Colliders;           // 0: the pick-up collider, 1 and up: the strike colliders
    Ref<Rigidbody> _wponRigid;
    Ref<GameObject> Fx;                             // shown while the weapon acts; may be none
    float Mass = 0.5f;                              // kg while held
    Vec2 PushPower{15, 3};                          // N s of knock-back: x horizontal, y upward
    bool CanPick = true;
    int HitCount = 5;                               // uses per pick-up
    HitCooldowns dic;                               // per target: earliest time of the next hit
    float _nextPickTime = 0;                        // game time before which it cannot be picked up
    Ref<ConfigurableJoint> _joint;                  // the weapon's own joint to the hand, if it has one
    bool isInit = false;
    bool isDestroying = false;

    int RemainHitCount() const override { return remainHitCount_; }
    void CalRemainCount() override;
    void SetTargetRotation(const Quat& q) override;
    void ActionFx(bool active) override;
    void PlayAttackClip() override;
    void Drop() override;
    Rigidbody* Body() const override { return _wponRigid.Get(); }

    // One-time set-up: also run when the weapon is made.
    virtual void InitWpon();
    // Makes `ctrl` the holder: the weapon goes into its right hand and it enters its equip state.
    virtual void Equip(PlayerCtrl& ctrl);
    // How the weapon turns in `holder`'s grip: as the right hand, unless its style says otherwise.
    virtual Quat GripRotation(const PlayerCtrl& holder) const;
    // Puts the weapon in the grip of a fighter who only shows it (a model stand): it goes where
    // the hand goes, with no physics, no use and no hits.
    void ShowInGripOf(const PlayerCtrl& holder);
    // A weapon hit on the fighter whose root transform is `root`: the melee weapons' damage and
    // knock-back.
    virtual void CheckDmg(Transform* root);
    virtual void PlayHitClip();
    // Collider 0 on exactly when `active` is false, the strike colliders exactly when it is true.
    void ActiveCollider(bool active);
    void GetColliders();
    void DestoryItself();

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider* other) override;

protected:
    Transform* _trans = nullptr;
    // Set by a gun that was tossed aside just before the drop: the drop keeps that flight.
    bool _keepFlight = false;

    // The holder's grip point: the middle of its right fist.
    Vec3 GripPosition() const;
    static Vec3 GripPoint(const PlayerCtrl& holder);
    // The gate of a hit: a fighter other than the holder, the holder's weapon window open, not
    // invulnerable and not cooling down (which then starts).
    PlayerCtrl* HitTarget(Transform* root);
    // Deals the weapon's damage; false when the target has no health left. Drained: the hit
    // emptied the target's power.
    bool LandHit(PlayerCtrl& target, bool& drained);
    // Hit feedback when a hit drained the target and the human player took part.
    void DrainFeedback(PlayerCtrl& target);
    // The impulse every body of a struck fighter takes.
    virtual Vec3 KnockBack(const PlayerCtrl& target) const = 0;
    // Hangs the weapon on the holder's centre-of-mass marker, so it goes where the holder goes.
    void ParentToHolder();

private:
    void TryPickUp(const Collision& collision);
    // The holder's own body and this weapon never collide: not while it is held, nor while it
    // flies off after the drop (it is removed soon after).
    void IgnoreHolder();
    engine::Routine RemoveLater();

    int remainHitCount_ = 0;
};

}  // namespace knockabout
