#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflected.h"
#include "game/body/BalanceComponent.h"
#include "game/body/HeldWpon.h"
#include "game/body/BodyOwner.h"
#include "game/body/JointsComponent.h"
#include "game/body/PointerComponent.h"
#include "game/body/PlayerMoveComponent.h"
#include "game/core/Common.h"
#include "game/core/FighterEvents.h"
#include "game/fighter/PlayerState.h"
#include "game/fighter/TargetChoice.h"

namespace engine {
class BehaviourTreeComponent;
}

namespace knockabout {

class AIPathComponent;
class AnimatorStateComponent;
class PlayerStateBase;

// The hub of one fighter, human or AI: owns its full-body states, its layer machines, its bus and
// its movement; takes every hit; runs everything it owns each frame and each physics step.
class PlayerCtrl : public BodyOwner {
public:
    PlayerCtrl();
    ~PlayerCtrl() override;

    int playerID = 0;          // body model index (outfit offsets)
    int playerDataID = 1;      // row of the fighter table
    std::string playerName;    // the player's fighter shows the string table's "you"
    bool IsRole = false;       // the human player's fighter
    int DamageHand = 30;
    int DamageHead = 30;
    int DamageKick = 30;
    int DamageWeapon = 30;
    int Critical = 10;         // critical chance in thousandths
    int CritDamage = 10;       // added to a critical hit
    int Weight = 0;            // subtracted from the upward throw force
    Vec3 WindVel;              // added to every movement step, units per second
    float CurSpeed = 8;        // units per second
    float BalanceSpeed = 8;
    float SwimSpeed = 8;
    float CatchSpeed = 8;
    float AddSpeedPercent = 0;  // extra speed fraction built up by running, 0 to 0.7
    PlayerState State = PlayerState::Balance;  // the requested full-body state
    // Tinted during revival immunity; every renderer of the fighter when the template lists none.
    std::vector<Ref<engine::MeshRenderer>> Renderers;
    JointsComponent JointComp;
    AnimatorStateComponent* AnimatorComp = nullptr;
    Ref<AIPathComponent> PathFollower;  // path following of AI fighters; may be absent
    void StopPathFollowing();
    BalanceComponent BalanceComp;
    Ref<PointerComponent> PointerComp;  // the kick pointer shown while sprinting
    Ref<HeldWpon> CurWpon;              // the weapon in the right hand; none unarmed
    Transform* Trans = nullptr;       // the root body part's transform
    Vec3 SlopeDir{1, 1, 1};           // ground normal under the fighter; (1, 1, 1) off the ground
    int AILevel = 1;
    int BehaviourRd = 0;              // a fresh 0..100 every frame for the AI's random checks
    bool CanRotate = true;            // joystick movement may turn the root
    bool UsingSkill = false;          // moving on its own towards a target; the stick waits
    bool IsSafe = true;               // not in a danger area (the AI heads for a safe point otherwise)
    float loseControlTime = 0;        // seconds the AI fighter has not moved 0.1
    bool _isDie = false;


    static PlayerCtrl* Role();

    PlayerMoveComponent& _moveComp() { return *moveComp_; }
    FighterNotify& Notify() { return *notify_; }
    PlayerCtrl* Target() const { return target_.Get(); }
    void SetTarget(PlayerCtrl* target) { target_ = target; }
    // An AI fighter's choice of whom to fight, with its turns on the player's fighter.
    TargetChoice& Targeting() { return targeting_; }
    const TargetChoice& Targeting() const { return targeting_; }
    float TargetDisSqrt = 0;
    Ref<engine::BehaviourTreeComponent> BehaviorTree;  // the AI's tree on this object; may be absent
    PlayerStateBase* CurPlayerState() const { return curPlayerState_; }
    // The object of a full-body state, as its own class (BalanceState for Balance, ...).
    template <class S>
    S& StateObjectAs(PlayerState state) const { return static_cast<S&>(*StateObject(state)); }
    bool Invinsible() const { return invincible_; }
    int HP() const { return hp_; }
    int TotalHP() const { return totalHp_; }
    // Health set outside the blows of a fight: a boss's doubling, labs and tests.
    void SetHealth(int hp, int total);
    void SetHealth(int hp) { SetHealth(hp, totalHp_); }
    bool HasDead() const { return hp_ <= 0; }
    bool CanMove() const;
    PlayerCtrl* Attacker() const { return _attacker.Get(); }
    bool Initialised() const { return notify_ != nullptr; }

    void Init();
    void WakeUp();
    void SetBalanceState(PlayerState state, const std::string& param = "");
    void OnDamage(PlayerCtrl* atker, float power, int damage);
    // OnDamage with the attacker named by its object ("" for none), for scripts and tests.
    void OnDamageByName(const std::string& attacker, float power, int damage);
    void SetInvinsible(bool active);
    void SetImmuneState(float seconds);
    // Back in the round, standing at `position` (feet on it) with full health and power.
    void Revive(Vec3 position);
    bool CanBeCatch() const { return State == PlayerState::LieDown && BalanceComp.CanBeGrabbed(); }
    void TakeStrike(BodyOwner& attacker, float power, int damage) override;
    void PlayerAttackClip(StrikeSound sound) override;

    void EndClimbing() override;
    void ReleasedFromHand() override;
    bool StrikeWindowOpen(StrikeWindow window) const override;
    bool ReachingToGrab() const override;
    bool HandsOnWall() const override;
    void StartedCarrying() override;
    void SetMoving(bool moving) override;
    engine::Rigidbody* RootBody() const override { return JointComp.Root.Rigid.Get(); }
    bool IsPlayerFighter() const override { return IsRole; }
    bool Climbing() const override { return State == PlayerState::Climb; }
    void KnockedFlying() override;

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

    bool invincible_ = false;   // strikes skip this fighter and hits drain no power
    float immuneForRevive_ = 0;  // seconds of revival immunity left
    Vec3 lastPosition_;          // centre of mass at the last stuck check
    int hp_ = 0;
    int totalHp_ = 100;
    std::unique_ptr<FighterNotify> notify_;
    std::unique_ptr<PlayerMoveComponent> moveComp_;
    Ref<PlayerCtrl> target_;
    TargetChoice targeting_;
    Ref<PlayerCtrl> _attacker;
    PlayerStateBase* curPlayerState_ = nullptr;
    // One object per full-body state, indexed by PlayerState; WaitStart and None have none.
    std::array<std::unique_ptr<PlayerStateBase>, kPlayerStateCount> states_;
};

}  // namespace knockabout
