#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflected.h"
#include "game/body/FighterBase.h"
#include "game/body/PlayerMoveComponent.h"
#include "game/body/PointerComponent.h"
#include "game/fighter/TargetChoice.h"

namespace knockabout {

class AIPathComponent;
class AnimatorStateComponent;
class PlayerStateBase;

// The hub of one fighter, human or AI: owns its full-body states, its layer machines, its bus and
// its movement; takes every hit; runs everything it owns each frame and each physics step. What
// the body and the layer states read and set of it lives in FighterBase.
class PlayerCtrl : public FighterBase {
public:
    PlayerCtrl();
    ~PlayerCtrl() override;

    int playerID = 0;          // body model index (outfit offsets)
    int playerDataID = 1;      // row of the fighter table
    // Tinted during revival immunity; every renderer of the fighter when the template lists none.
    std::vector<Ref<engine::MeshRenderer>> Renderers;
    AnimatorStateComponent* AnimatorComp = nullptr;
    Ref<AIPathComponent> PathFollower;  // path following of AI fighters; may be absent
    void StopPathFollowing();
    Ref<PointerComponent> PointerComp;  // the kick pointer shown while sprinting
    int BehaviourRd = 0;              // a fresh 0..100 every frame for the AI's random checks
    bool IsSafe = true;               // not in a danger area (the AI heads for a safe point otherwise)
    bool _isDie = false;

    static PlayerCtrl* Role();

    PlayerMoveComponent& _moveComp() { return *moveComp_; }
    PlayerCtrl* Target() const override { return target_.Get(); }
    void SetTarget(PlayerCtrl* target) { target_ = target; }
    // An AI fighter's choice of whom to fight, with its turns on the player's fighter.
    TargetChoice& Targeting() { return targeting_; }
    const TargetChoice& Targeting() const { return targeting_; }
    float TargetDisSqrt = 0;
    PlayerStateBase* CurPlayerState() const { return curPlayerState_; }
    // The object of a full-body state, as its own class (BalanceState for Balance, ...).
    template <class S>
    S& StateObjectAs(PlayerState state) const { return static_cast<S&>(*StateObject(state)); }
    // Health set outside the blows of a fight: a boss's doubling, labs and tests.
    void SetHealth(int hp, int total);
    void SetHealth(int hp) { SetHealth(hp, totalHp_); }
    // A boss's set-up: twice the damage, critical chance and critical damage, and twice the
    // health, full.
    void DoubleStrength();
    bool CanMove() const override;
    PlayerCtrl* Attacker() const { return _attacker.Get(); }
    // Seconds the AI fighter has not moved 0.1.
    float LoseControlTime() const { return loseControlTime_; }

    void Init();
    void WakeUp();
    void SetBalanceState(PlayerState state, const std::string& param = "") override;
    void OnDamage(PlayerCtrl* atker, float power, int damage);
    // OnDamage with the attacker named by its object ("" for none), for scripts and tests.
    void OnDamageByName(const std::string& attacker, float power, int damage);
    void SetImmuneState(float seconds);
    // Back in the round, standing at `position` (feet on it) with full health and power.
    void Revive(Vec3 position);
    void TakeStrike(BodyOwner& attacker, float power, int damage) override;
    void PlayerAttackClip(StrikeSound sound) override;

    void EndClimbing() override;
    void ReleasedFromHand() override;
    bool StrikeWindowOpen(StrikeWindow window) const override;
    bool ReachingToGrab() const override;
    bool HandsOnWall() const override;
    void StartedCarrying() override;
    void SetMoving(bool moving) override;
    void KnockedFlying() override;
    bool StrayBlow(const FighterBase& target) const override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    KNOCKABOUT_REFLECTED(PlayerCtrl);

    void CreateStates();
    template <class S>
    void Create(PlayerState state) { states_[static_cast<std::size_t>(state)] = std::make_unique<S>(state, *this); }
    void ComputeAttributes();
    void ScaleByDifficulty();
    void StuckCheck();
    Routine SettleRevive();
    PlayerStateBase* StateObject(PlayerState state) const;

    float immuneForRevive_ = 0;  // seconds of revival immunity left
    Vec3 lastPosition_;          // centre of mass at the last stuck check
    float loseControlTime_ = 0;
    std::unique_ptr<PlayerMoveComponent> moveComp_;
    Ref<PlayerCtrl> target_;
    TargetChoice targeting_;
    Ref<PlayerCtrl> _attacker;
    PlayerStateBase* curPlayerState_ = nullptr;
    // One object per full-body state, indexed by PlayerState; WaitStart and None have none.
    std::array<std::unique_ptr<PlayerStateBase>, kPlayerStateCount> states_;
};

}  // namespace knockabout
