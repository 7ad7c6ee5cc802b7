#pragma once
#include "engine/scene/Routine.h"
#include "game/body/HeldWpon.h"
#include "game/fighter/PlayerStateBase.h"

namespace knockabout {

// Standing, walking, punching and grabbing; the state almost every other one returns to.
class BalanceState : public LandState {
public:
    using LandState::LandState;

    bool OnGround = false;  // the ground test of the last frame

    void Start() override;
    void Update() override;
    void End() override;
    bool CanMove() const override { return OnGround; }

    // The player's attack button.
    void HeavyPunchRequest();
    // The player's jump button; the sprint's jump kick passes through it too.
    void JumpKickRequest();

protected:
    // The land upkeep of a standing state: false (after leaving for the water) in water; else
    // recovers power and tests the ground into OnGround.
    bool KeepOnLand();
    // Stands on the standing drives on the ground, hangs limp in the air.
    void StandOrGoLimp();

private:
    void AimPlayer();
    void AimAI();
};

// Holding a weapon: stands on the weapon drives and strikes with it until its uses are spent.
class EquipState : public BalanceState {
public:
    using BalanceState::BalanceState;

    void Start() override;
    void Update() override;
    void End() override;
    bool CanMove() const override;

    // One use of the weapon: the player's attack button, the AI's strikes.
    void PlayAnim();
    // Leaves the equip state (which drops the weapon) if the fighter has power.
    void DropWpon();

private:
    // The AI's strike rule: strike whenever the target is within the weapon's AttackRange and the
    // weapon is ready.
    void TryAIStrike();
    engine::Routine AIUse();
    // The AI's next strike may go (target in reach, weapon ready), or the equip state is over.
    bool ReadyToStrikeOrDone() const;
    engine::Routine DropAfter(float seconds);
    void ApplyWeaponDrives();
    // The style's idle and attack parameters.
    void SetIdle(bool on);
    void SetAttack(bool on);

    float _nextUseTime = 0;  // game time before which the weapon cannot be used again
    int usagetimes = 0;      // uses left
    EquipAnim _style = EquipAnim::SingleHand_Pan;  // the style set on entry
    engine::RoutineId _aiUse, _dropTimer;
};

}  // namespace knockabout
