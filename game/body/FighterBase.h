#pragma once
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "game/body/BalanceComponent.h"
#include "game/body/BodyOwner.h"
#include "game/body/HeldWpon.h"
#include "game/body/JointsComponent.h"
#include "game/body/PlayerState.h"
#include "game/core/Common.h"
#include "game/core/FighterEvents.h"

namespace engine {
class BehaviourTreeComponent;
}

namespace knockabout {

// What a fighter is to its body and its layer states: its health and stats, its full-body state,
// its speeds, its joints and power meter, its bus, and its target and weapon. The fighter hub
// (PlayerCtrl) derives from it and runs the states that change these.
class FighterBase : public BodyOwner {
public:
    std::string playerName;    // the player's fighter shows the string table's "you"
    bool IsRole = false;       // the human player's fighter
    int DamageWeapon = 30;     // the held weapon's, added to a weapon blow
    float CurSpeed = 8;        // units per second
    float AddSpeedPercent = 0;  // extra speed fraction built up by running, 0 to 0.7
    PlayerState State = PlayerState::Balance;  // the requested full-body state
    JointsComponent JointComp;
    BalanceComponent BalanceComp;
    Ref<HeldWpon> CurWpon;             // the weapon in the right hand; none unarmed
    Transform* Trans = nullptr;        // the root body part's transform
    Vec3 SlopeDir{1, 1, 1};            // ground normal under the fighter; (1, 1, 1) off the ground
    int AILevel = 1;
    bool CanRotate = true;             // joystick movement may turn the root
    bool UsingSkill = false;           // moving on its own towards a target; the stick waits
    Ref<engine::BehaviourTreeComponent> BehaviorTree;  // the AI's tree on this object; may be absent

    FighterNotify& Notify() { return *notify_; }
    bool Initialised() const { return notify_ != nullptr; }
    bool Invinsible() const { return invincible_; }
    void SetInvinsible(bool active) {
        if (IsRole) invincible_ = active;
    }
    int HP() const { return hp_; }
    int TotalHP() const { return totalHp_; }
    bool HasDead() const { return hp_ <= 0; }
    int DamageHand() const { return damageHand_; }
    int DamageHead() const { return damageHead_; }
    int DamageKick() const { return damageKick_; }
    int Critical() const { return critical_; }
    int CritDamage() const { return critDamage_; }
    // What the fighter's template sets.
    int Weight() const { return weight_; }
    Vec3 WindVel() const { return windVel_; }
    float BalanceSpeed() const { return balanceSpeed_; }
    float SwimSpeed() const { return swimSpeed_; }
    float CatchSpeed() const { return catchSpeed_; }
    // Lying down where a reaching hand may take hold of him.
    bool CanBeCatch() const { return State == PlayerState::LieDown && BalanceComp.CanBeGrabbed(); }
    engine::Rigidbody* RootBody() const override { return JointComp.Root.Rigid.Get(); }
    bool IsPlayerFighter() const override { return IsRole; }
    bool Climbing() const override { return State == PlayerState::Climb; }

    // The fighter this one fights; none without one.
    virtual FighterBase* Target() const = 0;
    // Leaves the current full-body state for `state`, unless it is in it already.
    virtual void SetBalanceState(PlayerState state, const std::string& param = "") = 0;
    // The current full-body state lets the fighter move.
    virtual bool CanMove() const = 0;
    // A blow of this fighter on `target` is meant for someone else and passes harmlessly.
    virtual bool StrayBlow(const FighterBase& target) const = 0;

protected:
    bool invincible_ = false;  // strikes skip this fighter and hits drain no power
    int hp_ = 0;
    int totalHp_ = 100;
    int damageHand_ = 30;
    int damageHead_ = 30;
    int damageKick_ = 30;
    int critical_ = 10;         // critical chance in thousandths
    int critDamage_ = 10;       // added to a critical hit
    int weight_ = 0;            // subtracted from the upward throw force
    Vec3 windVel_;              // added to every movement step, units per second
    float balanceSpeed_ = 8;    // units per second, on land
    float swimSpeed_ = 8;       // in the water
    float catchSpeed_ = 8;      // carrying someone
    std::unique_ptr<FighterNotify> notify_;
};

}  // namespace knockabout
