#pragma once
#include <vector>

#include "game/weapons/Bullet.h"
#include "game/weapons/WponLogicBase.h"

namespace knockabout {

// A gun: picked up, held, counted and dropped like a melee weapon, but each use fires a copy of
// its bullet from the muzzle instead of striking. While it is held the holder's arms take an aim
// and their colliders are off.
class RangedWponLogic : public WponLogicBase {
public:
    float DropSpring = 0;           // N m/rad: the gun joint's spring after the drop
    Ref<Bullet_Normal> Bullet;      // the bullet template: an inactive child at the muzzle
    bool PlayFx = true;             // shows the muzzle effect and the hit effects
    Ref<GameObject> HitFx;          // hit effect template; may be none
    JointDrive _driveEquip, _driveDrop;
    std::vector<Ref<Collider>> _colliders;  // the holder's arm and hand colliders, off while held
    bool hasInit = false;

    void InitWpon() override;
    void Equip(PlayerCtrl& ctrl) override;
    void Drop() override;
    void CheckDmg(Transform*) override {}
    void ActionFx(bool active) override;
    void SetTakePose(JointsComponent& joints) override;
    void SetAttackPose() override;
    void ResetJointComp(JointsComponent& joints) override;
    // A hit effect at `position`, shown for half a second.
    void PlayHitFx(const Vec3& position);

    void FixedUpdate() override;
    void OnDestroy() override;

protected:
    Vec3 KnockBack(const PlayerCtrl&) const override { return {}; }

private:
    void Fire();
    // An unused bullet of the pool, or a new copy of the template.
    Bullet_Normal* TakeBullet();
    void SetArmsDrag(JointsComponent& j, float drag) const;
    engine::Routine RemoveHitFx(Ref<GameObject> fx);

    std::vector<Ref<Bullet_Normal>> pool_;
};

}  // namespace knockabout
