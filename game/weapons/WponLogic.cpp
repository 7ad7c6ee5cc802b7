/*
 * Holds a weapon across both hands. The right hand grabs it through its contact joint, and the
 * weapon is placed anew in FixedUpdate so that it keeps pointing at the left hand as the arms
 * move. Knock-back follows the weapon's own direction, not the target's position.
 */
#include "game/weapons/WponLogic.h"

#include "engine/scene/Registry.h"
#include "game/fighter/PlayerCtrl.h"

namespace knockabout {

void WponLogic::Equip(PlayerCtrl& ctrl) {
    WponLogicBase::Equip(ctrl);
    if (Container.Get() != &ctrl) return;
    ParentToHolder();
    PlaceInHands();
    PlayerHand* right = ctrl.JointComp.Hand_R_Contact.Get();
    // A hand that already has a joint on something keeps it.
    if (right && !HeldJoint(right)) right->Hold(_wponRigid.Get());
}

void WponLogic::PlaceInHands() { _trans->SetPositionAndRotation(GripPosition(), GripRotation(*Container)); }

// Pointing from the right hand to the left one.
Quat WponLogic::GripRotation(const PlayerCtrl& holder) const {
    const JointsComponent& j = holder.JointComp;
    Vec3 toLeft = j.Hand_L.trans->position() - j.Hand_R.trans->position();
    // Hands less than a millimetre apart give no usable direction, so the right hand's turn is
    // taken.
    return toLeft.SqrMagnitude() > 1e-6f ? Quat::LookRotation(toLeft, Vec3::Up()) : j.Hand_R.trans->rotation();
}

void WponLogic::FixedUpdate() {
    WponLogicBase::FixedUpdate();
    // A weapon moved under another parent is left where that parent puts it.
    if (Container && !isDestroying && _trans->parent() == Container->JointComp.COMP.Get()) PlaceInHands();
}

Vec3 WponLogic::KnockBack(const PlayerCtrl&) const {
    // With AtkDir (0, 0, 1) and the weapon pointing along world +x, the push is (PushPower.x,
    // PushPower.y, 0).
    Vec3 d = _trans->TransformDirection(AtkDir.Normalized());
    d.y = 0;
    return d.Normalized() * PushPower.x + Vec3::Up() * PushPower.y;
}

KNOCKABOUT_COMPONENT(WponLogic) {
    r.Base<WponLogicBase>();
    r.Field("AtkDir", &WponLogic::AtkDir);
}

}  // namespace knockabout
