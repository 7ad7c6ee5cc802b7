/*
 * Runs one fighter from set-up through fighting to knock-out and revival. Start builds his parts,
 * states and attributes and puts him on his feet; from then on the current state changes through
 * SetBalanceState, and Update runs that state before the animator, joints and balance. Blows,
 * drains and being stuck all end in OnDamage, which takes health, credits coins and kills, and
 * enters Die when none is left. Revive reverses that and grants a spell of immunity.
 */
#include "game/fighter/PlayerCtrl.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/bt/BehaviourTreeComponent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Registry.h"
#include "game/body/FightRules.h"
#include "game/body/JointsComponentCodec.h"
#include "engine/scene/Time.h"
#include "game/audio/AudioNames.h"
#include "game/audio/MgrMusic.h"
#include "game/core/DifficultySteps.h"
#include "game/core/EventCenter.h"
#include "game/core/GM.h"
#include "game/core/GameData.h"
#include "game/core/Player_DataMgr.h"
#include "game/core/Upgrade_DataMgr.h"
#include "game/fighter/AttackStates.h"
#include "game/fighter/BalanceState.h"
#include "game/fighter/CatchStates.h"
#include "game/fighter/FighterMind.h"
#include "game/fighter/KnockDownStates.h"
#include "game/fighter/StateTimes.h"
#include "game/fighter/SwimClimbStates.h"
#include "game/input/InputManager.h"
#include "game/layers/AnimatorStateComponent.h"
#include "game/ui/PoppingTextManager.h"

namespace knockabout {
namespace {

Ref<PlayerCtrl> g_role;

}  // namespace

PlayerCtrl::PlayerCtrl() = default;
PlayerCtrl::~PlayerCtrl() = default;

// Null until a fighter with IsRole has run Init, and again once he is destroyed.
PlayerCtrl* PlayerCtrl::Role() { return g_role.Get(); }

bool PlayerCtrl::CanMove() const { return curPlayerState_ && curPlayerState_->CanMove(); }

// Trans is the root joint's transform, which moves with the physics body, not the game object's
// own.
void PlayerCtrl::Awake() { Trans = JointComp.Root.trans.Get(); }

void PlayerCtrl::Start() {
    Init();
    WakeUp();
}

// The order matters: joints exist before the animator and mind are set up, states before WakeUp
// enters one, and attributes are final before health is filled from them.
void PlayerCtrl::Init() {
    notify_ = std::make_unique<FighterNotify>();
    invincible_ = false;
    CurSpeed = balanceSpeed_;
    JointComp.Init(this);
    // Renderers assigned beforehand are kept; otherwise all of them are collected, inactive ones
    // too, for SetImmuneState to tint.
    if (Renderers.empty())
        for (engine::MeshRenderer* renderer : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
            Renderers.push_back(renderer);
    AnimatorComp = gameObject()->AddComponent<AnimatorStateComponent>();
    AnimatorComp->Init(*this);
    if (FighterMind* mind = FighterMind::Installed()) mind->Init(*this);
    moveComp_ = std::make_unique<PlayerMoveComponent>();
    BalanceComp.Init(this);
    CreateStates();
    JointComp.Root.SetTargetRotation(Quat::Inverse(Quat::AngleAxis(-180, Vec3::Up())));
    ComputeAttributes();
    if (IsRole)
        g_role = this;
    else
        ScaleByDifficulty();
    // Comes after the scaling so that these values stay exactly 1. Total health is left out, so
    // such an opponent hits feebly but keeps his scaled health.
    if (!GameData::Instance().data.guideIsOk && !IsRole)
        damageHand_ = damageHead_ = damageKick_ = critical_ = critDamage_ = 1;
    hp_ = totalHp_;
    Log::Info("初始化!!!!!!!!!!!!!!!!!!!");
}

// Each state used with SetBalanceState needs an entry here; entering one without an object leaves
// the fighter with no current state.
void PlayerCtrl::CreateStates() {
    Create<BalanceState>(PlayerState::Balance);
    Create<CatchingState>(PlayerState::Catching);
    Create<ThrowState>(PlayerState::ThrowEnemy);
    Create<WeakState>(PlayerState::Weak);
    Create<LieDownState>(PlayerState::LieDown);
    Create<BeCatchingState>(PlayerState::BeCatching);
    Create<BalanceButBeCatching>(PlayerState::BalanceButBeCatching);
    Create<ThrowInAirState>(PlayerState::ThrowInAir);
    Create<SwimState>(PlayerState::SwimBalance);
    Create<JumpKickState>(PlayerState::JumpKick);
    Create<ClimbState>(PlayerState::Climb);
    Create<DieState>(PlayerState::Die);
    Create<FastRunState>(PlayerState::FastRun);
    Create<HeavyPunchState>(PlayerState::HeavyPunch);
    Create<HitFlyState>(PlayerState::HitFly);
    Create<StandUpState>(PlayerState::StandUp);
    Create<EquipState>(PlayerState::Equip);
}

// Multiplies the rows for the saved upgrade levels by the fighter's own row. Health is the
// exception and comes from the upgrade row alone. The levels are read from the one save, so
// opponents start from the player's upgrades too.
void PlayerCtrl::ComputeAttributes() {
    const GameDataStruct& save = GameData::Instance().data;
    const Player_DataBean* p = Player_DataMgr::instance().GetDataById(playerDataID);
    if (!p) {
        Log::Error("Player_Data has no row ", playerDataID, "; ", gameObject()->name, " keeps its template attributes");
        return;
    }
    const Upgrade_DataMgr& upgrades = Upgrade_DataMgr::instance();
    const Upgrade_DataBean* attack = upgrades.GetDataById(save.attackLevel);
    const Upgrade_DataBean* blood = upgrades.GetDataById(save.bloodLevel);
    const Upgrade_DataBean* head = upgrades.GetDataById(save.headButtLevel);
    const Upgrade_DataBean* kick = upgrades.GetDataById(save.kickLevel);
    const Upgrade_DataBean* chance = upgrades.GetDataById(save.critChangeLevel);
    const Upgrade_DataBean* crit = upgrades.GetDataById(save.critDamageLevel);
    // All rows are checked before the first attribute is written, so a missing one leaves the
    // attributes untouched instead of half computed.
    if (!attack || !blood || !head || !kick || !chance || !crit) {
        Log::Error("Upgrade_Data lacks a row for the stored upgrade levels; ", gameObject()->name,
                   " keeps its template attributes");
        return;
    }
    damageHand_ = static_cast<int>(attack->Attack * p->Attack);
    totalHp_ = static_cast<int>(blood->Blood);
    // Head and kick damage include hand damage: a head product of 40 with hand damage 30 gives 70.
    damageHead_ = static_cast<int>(head->HeadButt * p->HeadButt + damageHand_);
    damageKick_ = static_cast<int>(kick->Kick * p->Kick + damageHand_);
    // Stored in thousandths: a product of 0.25 becomes 250, and OnDamage compares it with a roll
    // from 0 to 999, so one blow in four is critical.
    critical_ = static_cast<int>(chance->CritChance * p->CritChance * 1000);
    critDamage_ = static_cast<int>(crit->Crit * p->Crit);

    GM& gm = *GM::Instance();
    // The trial bonus is added last. Case 1 therefore raises hand damage alone, since head and
    // kick were already computed from the lower value; case 4 turns a head damage of 70 into 84.
    if (!gm.getSkill) return;
    switch (gm.trySkillId) {
        case 0: totalHp_ += 500; break;
        case 1: damageHand_ += 50; break;
        case 2: critical_ += static_cast<int>(critical_ * 0.1f); break;
        case 3: critDamage_ += static_cast<int>(critDamage_ * 0.2f); break;
        case 4: damageHead_ += static_cast<int>(damageHead_ * 0.2f); break;
        case 5: damageKick_ += static_cast<int>(damageKick_ * 0.2f); break;
        default: break;
    }
}

void PlayerCtrl::ScaleByDifficulty() {
    const GM& gm = *GM::Instance();
    const GameDataStruct& save = GameData::Instance().data;
    float d = save.difficulty;
    auto [lo, hi] = DifficultyStep::OpponentFactors(d, save.level, gm.minDifficulty, gm.maxDifficulty);
    Log::Info("难度系数:", d, "难度系数最大值:", hi, "难度系数最小值:", lo);
    // Each attribute draws its own factor, so opponents of equal difficulty still differ, and one
    // may hit hard yet have little health. The cast drops fractions.
    for (int* attribute : {&damageHand_, &totalHp_, &damageHead_, &damageKick_, &critical_, &critDamage_})
        *attribute = static_cast<int>(*attribute * std::pow(engine::Random::Range(lo, hi), DifficultyStep::kStatsCurve));
}

void PlayerCtrl::WakeUp() {
    // A fighter already in Equip keeps that state; others start in Balance.
    if (State != PlayerState::Equip) SetBalanceState(PlayerState::Balance);
    if (IsRole) moveComp_->Init(*this);
    if (FighterMind* mind = FighterMind::Installed()) mind->WakeUp(*this);
}

// Gives null both for a value past the table and for a slot CreateStates left empty.
PlayerStateBase* PlayerCtrl::StateObject(PlayerState state) const {
    auto i = static_cast<std::size_t>(state);
    return i < states_.size() ? states_[i].get() : nullptr;
}

// The single place where the current state changes. Re-entering the current state does nothing, so
// callers may ask every frame without restarting it. State already holds the new value when the
// old state's End runs, and StateEntered goes out before the new state's Init and Start.
void PlayerCtrl::SetBalanceState(PlayerState state, const std::string& param) {
    if (curPlayerState_ && curPlayerState_->Name == state) return;
    State = state;
    if (curPlayerState_) curPlayerState_->End();
    curPlayerState_ = StateObject(state);
    if (!curPlayerState_) {
        Log::Error("bug...........切换到无状态");
        return;
    }
    // Kept apart from curPlayerState_, because a StateEntered listener may switch states again;
    // Init and Start then still reach the object this call entered.
    PlayerStateBase* entered = curPlayerState_;
    notify_->broadcast(FighterEvent::StateEntered, state);
    entered->Init(param);
    entered->Start();
    // Sent last, so listeners see a fighter whose DieState has already started.
    if (state == PlayerState::Die) notify_->broadcast(FighterEvent::Died, this);
}

void PlayerCtrl::Update() {
    if (!GM::Instance()->countDownOver || !Initialised()) return;
    if (immuneForRevive_ > 0) {
        immuneForRevive_ -= engine::Time::DeltaTime();
        // Passing zero also restores the normal rim colour.
        if (immuneForRevive_ <= 0) SetImmuneState(0);
    }
    BehaviourRd = engine::Random::RangeInclusive(0, 100);
    // The state goes first, so the animator, joints and balance work this frame with what it has
    // just set.
    if (curPlayerState_) curPlayerState_->Update();
    AnimatorComp->OnUpdate();
    JointComp.OnUpdate();
    BalanceComp.OnUpdate();
}

void PlayerCtrl::FixedUpdate() {
    // Unlike Update, this does not wait for the starting countdown, so the bodies are simulated
    // before the fight opens.
    if (!Initialised()) return;
    AnimatorComp->OnFixedUpdate();
    JointComp.OnFixedUpdate();
    if (!IsRole && !FightRules::IsGuide()) StuckCheck();
}

// Knocks out an opponent who has stayed near one spot too long, so that a wedged fighter cannot
// hold up the fight.
void PlayerCtrl::StuckCheck() {
    Vec3 position = JointComp.COMP->position();
    // Nobody moves before the countdown ends, however long the fighters take to load.
    if (!GM::Instance()->countDownOver || Vec3::Distance(position, lastPosition_) >= StateTime::kStuckDistance) {
        // The reference point moves only after a full kStuckDistance, so slow steady movement adds
        // up and counts, while trembling on the spot does not.
        lastPosition_ = position;
        loseControlTime_ = 0;
        return;
    }
    loseControlTime_ += engine::Time::DeltaTime();
    // Damage equal to his remaining health knocks him out. There is no attacker here, so immunity
    // does not spare him and the point goes to whoever struck him last.
    if (loseControlTime_ > StateTime::kStuckLimit) OnDamage(nullptr, 0, hp_);
}

// The path all damage takes. A null atker means harm without a striker, which brings no critical,
// coins or popup. Once _isDie is set, further calls return at once, so a knock-out is scored a
// single time.
void PlayerCtrl::OnDamage(PlayerCtrl* atker, float power, int damage) {
    if (_isDie) return;
    // Remembered beyond this call, so a later drowning or stuck knock-out is still credited to the
    // last striker.
    if (atker) _attacker = atker;
    bool critical = false;
    if (atker && engine::Random::RangeInclusive(0, 999) < atker->Critical()) {
        damage += atker->CritDamage();
        critical = true;
    }
    TargetChoice::OpeningBlow(atker, *this, power, damage);
    // Immunity stops blows from an attacker but not drains. Only damage is zeroed; power still
    // reaches BalanceComp below.
    if ((IsRole && FightRules::IsGuide()) || (atker && immuneForRevive_ > 0)) damage = 0;
    GM& gm = *GM::Instance();
    // Coins count only health really taken: 120 damage against 35 health pays 35 / 10 = 3. This
    // must come before hp_ is lowered.
    if (atker && damage != 0 && hp_ > 0) gm.playerCoin[atker] += std::min(hp_, damage) / 10;
    if (atker && atker->IsRole && damage != 0 && hp_ > 0) {
        if (PoppingTextManager::Instance) PoppingTextManager::Instance->Spawn(Trans, std::to_string(damage));
        if (FightRules* rules = FightRules::Current()) rules->GenerateCoinAndMove(atker, Trans->position(), 10);
    }
    hp_ = std::max(0, hp_ - damage);
    if (hp_ > 0) {
        BalanceComp.Calcutate(power);
        // No balance power left: the body goes limp at once, without waiting for the next state
        // update.
        if (BalanceComp.Power == 0) JointComp.ActivateRagdoll(JointComp.DriveOff);
    } else {
        SetBalanceState(PlayerState::Die);
        EventCenter::Broadcast(CustomEventType::OnKnockOut);
        // Score and _isDie are both set before OnRankChange, so a listener that redraws the
        // ranking reads the new standing.
        if (PlayerCtrl* killer = _attacker.Get()) gm._playerScore[killer] += 1;
        _isDie = true;
        EventCenter::Broadcast(CustomEventType::OnRankChange);
    }
    if (damage != 0) notify_->broadcast(FighterEvent::Damaged, atker, damage, critical);
    if (power > 0) notify_->broadcast(FighterEvent::PowerChanged, this);
    if (atker && atker->IsRole) {
        targeting_.StruckByPlayer();
        Log::Info("受到来着玩家伤害:", damage, ":::", atker->playerDataID);
        GameDataStruct& save = GameData::Instance().data;
        // Counts the full damage, even beyond the health that was left, unlike the coins above.
        save.dailyDamage += damage;
        // The size check guards index 4, and only a task still at 0 is moved to 1, so other values
        // are never overwritten. The goal grows with the player's hand damage: a setting of 20 and
        // hand damage 50 need 1000.
        if (save.dailyTasks.size() > 4 && save.dailyTasks[4] == 0 && save.dailyDamage >= gm.dailyDamage * atker->DamageHand())
            save.dailyTasks[4] = 1;
    }
}

void PlayerCtrl::OnDamageByName(const std::string& attacker, float power, int damage) {
    PlayerCtrl* atker = nullptr;
    // An empty name stands for harm without an attacker. A name that finds no object, or one
    // without a PlayerCtrl, throws instead of passing as attackerless.
    if (!attacker.empty()) {
        engine::GameObject* o = engine::World::Current().FindByName(attacker);
        atker = o ? o->GetComponent<PlayerCtrl>() : nullptr;
        if (!atker) throw std::runtime_error("no fighter named \"" + attacker + "\"");
    }
    OnDamage(atker, power, damage);
}

void PlayerCtrl::StopPathFollowing() {
    if (FighterMind* mind = FighterMind::Installed()) mind->StopPathFollowing(*this);
}

void PlayerCtrl::EndClimbing() { AnimatorComp->Climbing(false); }

// The animator's parameters decide when a limb can hurt, so a strike counts only during the
// matching part of its animation.
bool PlayerCtrl::StrikeWindowOpen(StrikeWindow window) const {
    const AnimatorParam& p = AnimatorComp->Params;
    switch (window) {
        case StrikeWindow::LeftPunch: return p.LeftHandCheckingDmg;
        case StrikeWindow::RightPunch: return p.RightHandCheckingDmg;
        case StrikeWindow::LeftHeavyPunch: return p.HeavyLeftCheckingDmg;
        case StrikeWindow::RightHeavyPunch: return p.HeavyRightCheckingDmg;
        case StrikeWindow::Headbutt: return p.HeadCheckingDmg;
        case StrikeWindow::JumpKick: return p.KickCheckingDmg;
    }
    return false;
}

// Catch without Catching means the arms are out but nothing is held yet.
bool PlayerCtrl::ReachingToGrab() const { return AnimatorComp->Params.Catch && !AnimatorComp->Params.Catching; }

bool PlayerCtrl::HandsOnWall() const { return AnimatorComp->Params.Climbing; }

void PlayerCtrl::StartedCarrying() { AnimatorComp->Catching(true); }

void PlayerCtrl::SetMoving(bool moving) { AnimatorComp->Move(moving); }

// A fighter already limp, lying or thrown keeps his state; HitFly would replace his recovery with
// its own landing timer.
void PlayerCtrl::KnockedFlying() {
    if (State != PlayerState::Weak && State != PlayerState::LieDown && State != PlayerState::ThrowInAir)
        SetBalanceState(PlayerState::HitFly);
}

bool PlayerCtrl::StrayBlow(const FighterBase& target) const { return TargetChoice::StrayBlow(*this, target); }

void PlayerCtrl::ReleasedFromHand() {
    // One who kept his balance while held simply stands on; from any other state he is treated as
    // thrown.
    SetBalanceState(State == PlayerState::BalanceButBeCatching ? PlayerState::Balance : PlayerState::ThrowInAir);
}

void PlayerCtrl::TakeStrike(BodyOwner& attacker, float power, int damage) {
    // The pointer cast gives null for a body owner that is not a PlayerCtrl, and OnDamage then
    // treats the strike as one without an attacker.
    OnDamage(dynamic_cast<PlayerCtrl*>(&attacker), power, damage);
}

void PlayerCtrl::PlayerAttackClip(StrikeSound sound) {
    MgrMusic& sounds = *MgrMusic::Instance();
    switch (sound) {
        case StrikeSound::Swing: sounds.SoundPlayShot(AudioNames::attackClip, MgrMusic::PlayType::Normal, 1); break;
        case StrikeSound::JumpKick: sounds.SoundPlayShot("Clip_JumpKickOnHit", MgrMusic::PlayType::Single, 1); break;
        case StrikeSound::Headbutt: sounds.SoundPlayShot("Clip_HeadButt", MgrMusic::PlayType::Single, 1); break;
        case StrikeSound::Punch: sounds.SoundPlayShot("Clip_PunchOnHit", MgrMusic::PlayType::Single, 1); break;
    }
}

// Writes the values as given, with no clamping and no notification.
void PlayerCtrl::SetHealth(int hp, int total) {
    totalHp_ = total;
    hp_ = hp;
}

// Also heals in full: 80 of 100 health becomes 200 of 200. A critical chance of 250 becomes 500,
// which is half of all blows.
void PlayerCtrl::DoubleStrength() {
    for (int* stat : {&damageHand_, &damageHead_, &damageKick_, &critical_, &critDamage_}) *stat *= 2;
    SetHealth(2 * totalHp_, 2 * totalHp_);
}

// Positive seconds start the immunity and tint the fighter; zero or less ends it and restores the
// look. A new call replaces the time left and does not add to it.
void PlayerCtrl::SetImmuneState(float seconds) {
    immuneForRevive_ = seconds;
    bool immune = seconds > 0;
    for (const Ref<engine::MeshRenderer>& renderer : Renderers) {
        // The references may outlive their renderers.
        if (!renderer) continue;
        renderer->material().SetColor("_RimColor", immune ? Color::Yellow() : Color::White());
        renderer->material().SetFloat("_RimMin", immune ? 0.3f : 1.0f);
    }
}

// Flags, health and power are restored before the state changes, so nothing that reacts to
// entering Balance sees a dead or powerless fighter. An opponent has to be activated again because
// DieState's removal switched him off.
void PlayerCtrl::Revive(Vec3 position) {
    _isDie = false;
    hp_ = totalHp_;
    BalanceComp.Power = static_cast<float>(BalanceComp.TotalPower);
    gameObject()->SetActive(true);
    JointComp.StandAt(position);
    SetBalanceState(PlayerState::Balance);
    // Must follow the full reset; Update counts this time down and ends it.
    SetImmuneState(StateTime::kReviveImmunity);
    EventCenter::Broadcast(CustomEventType::OnFighterRevived, static_cast<FighterBase*>(this));
    EventCenter::Broadcast(CustomEventType::OnRankChange);  // his row stands again
    StartRoutine(SettleRevive());
}

// The last opponent may have gone down while the player was out.
Routine PlayerCtrl::SettleRevive() {
    // The wait lets the revival finish before listeners judge the fight.
    co_await WaitForSeconds{StateTime::kReviveSettle};
    EventCenter::Broadcast(CustomEventType::OnReviveSettled);
}

void PlayerCtrl::OnDestroy() {
    // Cleared only if it still names this fighter, so a player's fighter registered later is kept.
    if (g_role == this) g_role.Reset();
    // Only the player's fighter subscribes to input; its handlers must not outlive it.
    if (IsRole && InputManager::HasInstance()) InputManager::Instance()->CleanAction();
}

// Names the members for reading and writing from outside. Fields are written directly, so setting
// HP here skips OnDamage and its knock-out; State is read-only and has to go through
// SetBalanceState.
KNOCKABOUT_COMPONENT(PlayerCtrl) {
    r.Base<BodyOwner>();
    r.Field("playerID", &PlayerCtrl::playerID);
    r.Field("playerDataID", &PlayerCtrl::playerDataID);
    r.Field("playerName", &PlayerCtrl::playerName);
    r.Field("Invinsible", &PlayerCtrl::invincible_);
    r.Field("IsRole", &PlayerCtrl::IsRole);
    r.Field("HP", &PlayerCtrl::hp_);
    r.Field("TotalHP", &PlayerCtrl::totalHp_);
    r.Field("DamageHand", &PlayerCtrl::damageHand_);
    r.Field("DamageHead", &PlayerCtrl::damageHead_);
    r.Field("DamageKick", &PlayerCtrl::damageKick_);
    r.Field("DamageWeapon", &PlayerCtrl::DamageWeapon);
    r.Field("Critical", &PlayerCtrl::critical_);
    r.Field("CritDamage", &PlayerCtrl::critDamage_);
    r.Field("Weight", &PlayerCtrl::weight_);
    r.Field("WindVel", &PlayerCtrl::windVel_);
    r.Field("CurSpeed", &PlayerCtrl::CurSpeed);
    r.Field("BalanceSpeed", &PlayerCtrl::balanceSpeed_);
    r.Field("SwimSpeed", &PlayerCtrl::swimSpeed_);
    r.Field("CatchSpeed", &PlayerCtrl::catchSpeed_);
    r.Field("AddSpeedPercent", &PlayerCtrl::AddSpeedPercent);
    r.Field("JointComp", &PlayerCtrl::JointComp);
    r.Field("PointerComp", &PlayerCtrl::PointerComp);
    r.ReadOnly("State", [](PlayerCtrl& c) { return c.State; });
    r.Field("SlopeDir", &PlayerCtrl::SlopeDir);
    r.Field("Renderers", &PlayerCtrl::Renderers);
    r.Field("AILevel", &PlayerCtrl::AILevel);
    r.Field("BehaviourRd", &PlayerCtrl::BehaviourRd);
    r.Field("CanRotate", &PlayerCtrl::CanRotate);
    r.Field("IsSafe", &PlayerCtrl::IsSafe);
    r.Field("loseControlTime", &PlayerCtrl::loseControlTime_);
    r.Field("ImmuneForRevive", &PlayerCtrl::immuneForRevive_);
    r.ReadOnly("_isDie", [](PlayerCtrl& c) { return c._isDie; });
    r.ReadOnly("HasDead", [](PlayerCtrl& c) { return c.HasDead(); });
    r.ReadOnly("CanMove", [](PlayerCtrl& c) { return c.CanMove(); });
    r.ReadOnly("TargetDisSqrt", [](PlayerCtrl& c) { return c.TargetDisSqrt; });
    // Reports the object's name, or an empty string when nothing is held; Target does the same.
    r.ReadOnly("CurWpon", [](PlayerCtrl& c) { return c.CurWpon ? c.CurWpon->gameObject()->name : std::string(); });
    r.ReadOnly("Target", [](PlayerCtrl& c) { return c.Target() ? c.Target()->gameObject()->name : std::string(); });
    r.Property("BalanceComp", [](PlayerCtrl& c) { return c.BalanceComp.ToJson(); },
               [](PlayerCtrl& c, const nlohmann::json& j) { c.BalanceComp.Patch(j); });
    r.Method("SetBalanceState", &PlayerCtrl::SetBalanceState);
    // Bound to the variant that takes a name, since callers here identify the attacker by text and
    // not by pointer.
    r.Method("OnDamage", &PlayerCtrl::OnDamageByName);
    r.Method("SetInvinsible", &PlayerCtrl::SetInvinsible);
    r.Method("SetImmuneState", &PlayerCtrl::SetImmuneState);
    r.Method("Revive", &PlayerCtrl::Revive);
    r.Method("CanBeCatch", &PlayerCtrl::CanBeCatch);
}

}  // namespace knockabout
