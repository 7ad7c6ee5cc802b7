#pragma once
#include "engine/scene/Component.h"
#include "game/core/Common.h"

namespace knockabout {

class PlayerCtrl;
class RangedWponLogic;

// A shot from a gun: it damages the first fighter it meets other than its shooter.
class BulletBase : public engine::Component {
public:
    Ref<PlayerCtrl> Container;      // the shooter
    Ref<RangedWponLogic> Weapon;    // the gun that fired it
    Vec3 _dir;                      // flight direction
    Vec2 PushPower{50, 6};          // N s on every body of a struck fighter: x along the flight, y upwards

    // Sets off along the bullet's forward direction.
    virtual bool Shot();
    // The bullet met the fighter whose root transform is `root`.
    virtual void OnHit(Transform* root) = 0;
    // Damage and knock-back on a struck fighter.
    virtual void CheckDmg(PlayerCtrl& target);
};

// A bullet that flies in a straight line, tested along every physics step's path so that nothing
// it passes, wall or fighter, is ever skipped however fast it flies. Triggers (water, throw-point
// volumes, feet) never stop it. Spent bullets go back to their gun's pool.
class Bullet_Normal : public BulletBase {
public:
    float ShotForce = 30;      // m/s of flight
    float MaxDuration = 1.5f;  // s before an unspent bullet is spent anyway
    bool canAttack = true;     // it has not hit a fighter yet
    float _duration = 0;       // s flown

    bool Shot() override;
    void OnHit(Transform* root) override;
    bool Flying() const { return flying_; }

    void FixedUpdate() override;

private:
    // Back to the pool (or gone with its gun).
    void Spend();

    bool flying_ = false;
};

}  // namespace knockabout
