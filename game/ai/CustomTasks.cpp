#include "game/ai/CustomTasks.h"

#include "engine/bt/BehaviourTree.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/match/GameModeManager.h"
#include "game/match/SceneConfigBase.h"

namespace knockabout {

PlayerCtrl* FighterOf(const engine::Task& task) {
    engine::GameObject* owner = task.owner();
    return owner ? owner->GetComponent<PlayerCtrl>() : nullptr;
}

SceneConfigBase* MapConfig() {
    if (GameModeManager* manager = GameModeManager::Instance())
        if (GameModeBasic* mode = manager->GameMode(); mode && mode->MapConfig) return mode->MapConfig.Get();
    auto configs = engine::World::Current().FindComponents<SceneConfigBase>();
    return configs.empty() ? nullptr : configs.front();
}

}  // namespace knockabout
