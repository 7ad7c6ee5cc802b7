#pragma once
#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "game/core/Common.h"

namespace engine {
class Rigidbody;
}

namespace knockabout {

class JointsComponent;

// Which hold pose and strike set a weapon uses.
enum class EquipAnim { SingleHand_Pan = 0, SingleHand_Finger = 1, TwoHands = 2, Ranged = 3 };

NLOHMANN_JSON_SERIALIZE_ENUM(EquipAnim, {{EquipAnim::SingleHand_Pan, "SingleHand_Pan"},
                                         {EquipAnim::SingleHand_Finger, "SingleHand_Finger"},
                                         {EquipAnim::TwoHands, "TwoHands"},
                                         {EquipAnim::Ranged, "Ranged"}})

// What a fighter's states and layers may ask of the weapon in its hand. The weapons implement it;
// the fighter keeps the one it holds as its CurWpon.
class HeldWpon : public Component {
public:
    int weaponID = 0;                                // row of the weapon table
    EquipAnim EquipAnimType = EquipAnim::SingleHand_Pan;
    float AttackRange = 6;                           // m: an AI holder strikes a target this near
    float UseCd = 2;                                 // s between strikes
    bool CanMove = true;                             // the holder may walk while holding it

    virtual int RemainHitCount() const = 0;
    // One strike used up; the human player's display hears of it.
    virtual void CalRemainCount() = 0;
    // The weapon's turn in the hand (the single-handed strikes swing it this way).
    virtual void SetTargetRotation(const Quat& q) = 0;
    // The weapon's effect on or off; a gun fires as it comes on.
    virtual void ActionFx(bool active) = 0;
    virtual void PlayAttackClip() = 0;
    // Thrown away and removed.
    virtual void Drop() = 0;
    // The weapon's own body (a spent gun is tossed by it); may be null.
    virtual Rigidbody* Body() const = 0;

    // Guns only: the arms' hold pose, the aim pose, and the arms given back when it is spent.
    virtual void SetTakePose(JointsComponent&) {}
    virtual void SetAttackPose() {}
    virtual void ResetJointComp(JointsComponent&) {}
};

}  // namespace knockabout
