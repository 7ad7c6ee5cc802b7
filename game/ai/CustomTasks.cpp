/*
 * Lookups shared by the tree tasks: a task's fighter, and the arena's scene configuration. Both
 * can return null, which callers must check.
 */
#include "game/ai/CustomTasks.h"

#include "engine/bt/BehaviourTree.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/body/FightRules.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/arena/SceneConfigBase.h"

namespace knockabout {

PlayerCtrl* FighterOf(const engine::Task& task) {
    engine::GameObject* owner = task.owner();
    return owner ? owner->GetComponent<PlayerCtrl>() : nullptr;
}

SceneConfigBase* MapConfig() {
    // With no rules, or rules without a configuration, control falls through to the scene search
    // below.
    if (FightRules* rules = FightRules::Current())
        if (SceneConfigBase* config = rules->MapConfig()) return config;
    auto configs = engine::World::Current().FindComponents<SceneConfigBase>();
    return configs.empty() ? nullptr : configs.front();
}

}  // namespace knockabout
