#pragma once
#include "game/weapons/WponLogicBase.h"

namespace knockabout {

// A weapon swung in the right hand: its own joint ties it to the hand and turns it there.
class SHWponLogic : public WponLogicBase {
public:
    Vec3 EulerOffset;      // degrees: its turn in the hand on top of the hand's own
    int type = 1;          // 1: it rings like a pan when it lands
    JointDrive _dropDrive, _EquipDrive;

    void InitWpon() override;
    void Equip(PlayerCtrl& ctrl) override;
    Quat GripRotation(const PlayerCtrl& holder) const override;
    void Drop() override;
    void FixedUpdate() override;

protected:
    Vec3 KnockBack(const PlayerCtrl& target) const override;
};

// A single-handed thrusting weapon (the forks, the trident). Its long prongs pass close to the
// holder's own body, which every held weapon already ignores.
class SHWponLogic_Finger : public SHWponLogic {};

}  // namespace knockabout
