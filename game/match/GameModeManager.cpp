#include "game/match/GameModeManager.h"

#include <cmath>

#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "game/fighter/PlayerCtrl.h"

namespace knockabout {
namespace {

engine::Ref<GameModeManager> g_instance;

}  // namespace

GameModeManager* GameModeManager::Instance() { return g_instance.Get(); }

void GameModeManager::Awake() { g_instance = this; }

const JointConfig& GameModeManager::JointCfg() {
    static const JointConfig builtIn = JointConfig::Load();
    return builtIn;
}

bool GameModeManager::IsGuide() {
    GameModeManager* m = Instance();
    return m && (m->Mode == GameModeType::Guide || m->Mode == GameModeType::GuideWpon);
}

GameModeType GameModeManager::CurrentMode() {
    GameModeManager* m = Instance();
    return m ? m->Mode : GameModeType::Survive;
}

float GameModeManager::SurfaceY() {
    GameModeManager* m = Instance();
    if (m && m->Surface) return m->Surface->position().y;
    return JointCfg().WaterFaceY;
}

int GameModeManager::GetDecreaseHp(const PlayerCtrl& ctrl) {
    const JointConfig& cfg = JointCfg();
    return static_cast<int>(std::ceil(cfg.DecreaseHpInterval * ctrl.TotalHP / cfg.DecreaseHpTotalSecs));
}

void GameModeManager::PlayHitFeedBack(float delayTime) {
    if (feedBackRunning_) {
        StopRoutine(feedBack_);
        RestoreSpeed();
    }
    feedBack_ = StartRoutine(HitFeedBack(delayTime));
}

engine::Routine GameModeManager::HitFeedBack(float delayTime) {
    feedBackRunning_ = true;
    if (delayTime > 0)
        co_await engine::WaitForSeconds{delayTime};
    else
        co_await engine::WaitForFixedUpdate{};
    engine::Time::SetTimeScale(0.1f);
    engine::Time::SetFixedDeltaTime(0.002f);
    co_await engine::WaitForSecondsRealtime{0.5f};
    RestoreSpeed();
    feedBackRunning_ = false;
}

void GameModeManager::OnDisable() {
    if (!feedBackRunning_) return;
    feedBackRunning_ = false;
    RestoreSpeed();
}

void GameModeManager::RestoreSpeed() {
    engine::Time::SetTimeScale(1);
    engine::Time::SetFixedDeltaTime(0.02f);
}

KNOCKABOUT_COMPONENT(GameModeManager) {
    r.Field("Mode", &GameModeManager::Mode);
    r.Field("Surface", &GameModeManager::Surface);
    r.Method("PlayHitFeedBack", &GameModeManager::PlayHitFeedBack);
}

}  // namespace knockabout
