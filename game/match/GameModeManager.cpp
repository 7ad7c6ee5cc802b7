/*
 * Ties the round's flags in GM to the mode object and hosts the routines for hit-stops and coins.
 * Start builds the mode object, and Update moves it on by polling GM for the end of the countdown
 * and of the round. Hit-stops share the game clock with the win's slow motion, so at most one runs
 * at a time, its id is kept in _hitFeetBackYield, and none starts once the round has ended.
 */
#include "game/match/GameModeManager.h"

#include "engine/scene/Registry.h"
#include "game/core/GM.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/match/CoinMove.h"
#include "game/arena/SceneConfigBase.h"
#include "game/match/SlowMotion.h"

namespace knockabout {

using namespace engine;

namespace {

Ref<GameModeManager> g_instance;

constexpr float kHitStopScale = 0.1f;
constexpr float kHitStopSeconds = 0.5f; // real time

}  // namespace

GameModeManager::GameModeManager() : jointCfg(JointConfig::Load()), _coinMove(std::make_unique<CoinMove>()) {}
GameModeManager::~GameModeManager() = default;

GameModeManager* GameModeManager::Instance() { return g_instance.Get(); }

// The qualifier picks the namespace's function; without it the name would find this method, which
// would call itself forever.
const JointConfig& GameModeManager::JointCfg() { return knockabout::JointCfg(); }

int GameModeManager::GetDecreaseHp(const PlayerCtrl& ctrl, float& carry) {
    return JointCfg().DecreaseHp(ctrl.TotalHP(), carry);
}

bool GameModeManager::RoundRunning() const { return _gameMode && _gameMode->ModeState1() == ModeState::Start; }

SceneConfigBase* GameModeManager::MapConfig() const {
    return _gameMode && _gameMode->MapConfig ? _gameMode->MapConfig.Get() : nullptr;
}

void GameModeManager::Awake() {
    g_instance = this;
    Publish();
    PublishJointCfg(jointCfg);
}

void GameModeManager::Start() {
    // The counter is raised before it is returned, so the first render-queue number is 2501.
    _gameMode = std::make_unique<GameModeBasic>(2500);
    _gameMode->MapConfig = GetComponent<SceneConfigBase>();
    if (SceneConfigBase* config = _gameMode->MapConfig.Get()) config->SetEnabled(true);
    _gameMode->Init();
    StartRoutine(_coinMove->Init());
}

void GameModeManager::Update() {
    // Coins advance whatever state the mode is in, so those still homing when the round ends
    // finish their flight.
    _coinMove->OnUpdate();
    if (!_gameMode) return;
    GM& gm = *GM::Instance();
    if (_gameMode->ModeState1() == ModeState::Wait && gm.countDownOver && !gm.isGameEnd) _gameMode->GameStart({});
    if (_gameMode->ModeState1() != ModeState::Start) return;
    _gameMode->OnUpdate();
    if (gm.isGameEnd) {
        // The round's end owns the clock from here (the win's slow motion): leave it alone.
        StopHitFeedBack(false);
        _gameMode->GameOver();
    }
}

// A hit-stop cut short here would otherwise leave the game slowed.
void GameModeManager::OnDisable() { StopHitFeedBack(true); }

void GameModeManager::GenerateCoinAndMove(PlayerCtrl* ctrl, Vec3 startPosition, int damage) {
    if (damage < 10) return;
    // One coin for each full ten points of damage: 37 throws three, 9 none.
    for (int i = 0; i < damage / 10; ++i) StartRoutine(_coinMove->GenerateCoinAndMove(ctrl, startPosition));
}

void GameModeManager::PlayHitFeedBack(float delayTime) {
    // The clock goes back to normal first, because the new hit-stop may begin with a delay that
    // should not run slowed.
    StopHitFeedBack(true);
    if (GM::Instance()->isGameEnd) return;
    _hitFeetBackYield = StartRoutine(HitFeedBack(delayTime));
}

void GameModeManager::StopHitFeedBack(bool restoreTime) {
    if (!_hitFeetBackYield) return;
    // A stopped routine never reaches its own SlowMotion::End, so the caller chooses whether the
    // clock is restored for it.
    StopRoutine(_hitFeetBackYield);
    _hitFeetBackYield = {};
    if (restoreTime) SlowMotion::End();
}

Routine GameModeManager::HitFeedBack(float delayTime) {
    // Even without a delay the slowdown waits for a physics step instead of starting inside the
    // caller.
    if (delayTime > 0)
        co_await WaitForSeconds{delayTime};
    else
        co_await WaitForFixedUpdate{};
    SlowMotion::Begin(kHitStopScale);
    // Counted in real time; half a second of game time at this scale would last five.
    co_await WaitForSecondsRealtime{kHitStopSeconds};
    SlowMotion::End();
    // Clearing the id makes HitFeedBackRunning false and turns a later stop into a no-op, so it
    // cannot end someone else's slow motion.
    _hitFeetBackYield = {};
}

KNOCKABOUT_COMPONENT(GameModeManager) {
    r.Field("Mode", &GameModeManager::Mode)
        .Field("Surface", &GameModeManager::Surface)
        .Field("CountOutDowned", &GameModeManager::CountOutDowned)
        .ReadOnly("ModeState", [](GameModeManager& m) { return m.GameMode() ? m.GameMode()->ModeState1() : ModeState::Wait; })
        .ReadOnly("GameTime", [](GameModeManager& m) { return m.GameMode() ? m.GameMode()->GameTime : 0.0f; })
        .ReadOnly("HitFeedBackRunning", &GameModeManager::HitFeedBackRunning)
        .ReadOnly("coinsInFlight", [](GameModeManager& m) { return m.coinMove()->InFlight(); })
        .Method("PlayHitFeedBack", &GameModeManager::PlayHitFeedBack)
        .Instance(&GameModeManager::Instance);
}

}  // namespace knockabout
