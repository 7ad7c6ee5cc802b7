#include "game/match/GameModeManager.h"

#include <cmath>

#include "engine/scene/Registry.h"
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

KNOCKABOUT_COMPONENT(GameModeManager) {
    r.Field("Mode", &GameModeManager::Mode);
    r.Field("Surface", &GameModeManager::Surface);
}

}  // namespace knockabout
