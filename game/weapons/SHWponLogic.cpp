/*
 * Fits a one-handed weapon into the right hand. Equip places and turns it, then locks its joint's
 * position to the hand and leaves the angle to a stiff drive. FixedUpdate keeps it at the grip
 * point while it is held, and Drop frees the joint before the base flings the weapon. Blows push
 * the target straight away from the holder.
 */
#include "game/weapons/SHWponLogic.h"

#include "engine/scene/Registry.h"
#include "game/fighter/PlayerCtrl.h"

namespace knockabout {

void SHWponLogic::InitWpon() {
    if (isInit) return;
    WponLogicBase::InitWpon();
    // Type 1 is the default and replaces whatever hit clip was set; other types keep theirs.
    if (type == 1) HitClip = "Clip_PanOnHit";
    _EquipDrive = {5000, 0, Mathf::Infinity};
    _dropDrive = {0, 0, Mathf::Infinity};
}

void SHWponLogic::Equip(PlayerCtrl& ctrl) {
    WponLogicBase::Equip(ctrl);
    // The base may have refused the fighter, in which case there is no hand to attach to.
    if (Container.Get() != &ctrl) return;
    const JointEntity& hand = ctrl.JointComp.Hand_R;
    ParentToHolder();
    _trans->SetPositionAndRotation(GripPosition(), GripRotation(ctrl));
    // Made here, with the weapon already turned in the hand: the drive's targets are taken from
    // the turn the joint first sees.
    if (!_joint) _joint = gameObject()->AddComponent<ConfigurableJoint>();
    _joint->SetXMotion(JointMotion::Locked);
    _joint->SetYMotion(JointMotion::Locked);
    _joint->SetZMotion(JointMotion::Locked);
    _joint->SetConnectedBody(hand.Rigid.Get());
    _joint->SetAngularXDrive(_EquipDrive);
    _joint->SetAngularYZDrive(_EquipDrive);
}

Quat SHWponLogic::GripRotation(const PlayerCtrl& holder) const {
    Quat grip = holder.JointComp.Hand_R.trans->rotation();
    // Multiplied on the right, so the offset turns about the hand's own axes and follows the hand.
    if (EulerOffset != Vec3::Zero()) grip = grip * Quat::Euler(EulerOffset.x, EulerOffset.y, EulerOffset.z);
    return grip;
}

void SHWponLogic::Drop() {
    if (isDestroying) return;
    // The joint is kept but holds nothing: free in position and without spring. This must precede
    // the base Drop, whose toss it would otherwise hold back.
    if (_joint) {
        _joint->SetConnectedBody(nullptr);
        _joint->SetXMotion(JointMotion::Free);
        _joint->SetYMotion(JointMotion::Free);
        _joint->SetZMotion(JointMotion::Free);
        _joint->SetAngularXDrive(_dropDrive);
        _joint->SetAngularYZDrive(_dropDrive);
    }
    WponLogicBase::Drop();
}

void SHWponLogic::FixedUpdate() {
    WponLogicBase::FixedUpdate();
    if (Container && !isDestroying) _trans->SetPosition(GripPosition());
}

Vec3 SHWponLogic::KnockBack(const PlayerCtrl& target) const {
    // Level direction from holder to target. For an offset of (3, 1, 4) it is (0.6, 0, 0.8), so a
    // PushPower of (50, 6) gives (30, 6, 40). Container must be set; CheckDmg gets here after
    // HitTarget has found a holder.
    Vec3 d = target.Trans->position() - Container->Trans->position();
    d.y = 0;
    return d.Normalized() * PushPower.x + Vec3::Up() * PushPower.y;
}

KNOCKABOUT_COMPONENT(SHWponLogic) {
    r.Base<WponLogicBase>();
    // "type" names the component in a template entry, so the field goes by "Type" there.
    r.Field("EulerOffset", &SHWponLogic::EulerOffset).Field("Type", &SHWponLogic::type);
}

KNOCKABOUT_COMPONENT(SHWponLogic_Finger) { r.Base<SHWponLogic>(); }

}  // namespace knockabout
