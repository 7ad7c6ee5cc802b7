#pragma once
#include "game/weapons/WponLogicBase.h"

namespace knockabout {

// A two-handed weapon: the right hand grips it with its grab joint and it points at the left.
class WponLogic : public WponLogicBase {
public:
    Vec3 AtkDir{0, 0, 1};  // the knock-back direction, in the weapon's own axes

    void Equip(PlayerCtrl& ctrl) override;
    Quat GripRotation(const PlayerCtrl& holder) const override;
    void FixedUpdate() override;

protected:
    Vec3 KnockBack(const PlayerCtrl& target) const override;

private:
    // At the right hand, looking towards the left.
    void PlaceInHands();
};

}  // namespace knockabout
