#pragma once
#include "engine/scene/Object.h"
#include "game/match/GameModeBase.h"

namespace knockabout {

class SceneConfigBase;

// The one mode of the game: counts the round's running time.
class GameModeBasic : public GameModeBase {
public:
    using GameModeBase::GameModeBase;

    float GameTime = 0;  // seconds in the Start state
    engine::Ref<SceneConfigBase> MapConfig;

    void Init() override;
    void GameStart(const std::vector<std::any>& data) override;
    void OnUpdate() override;
    void GameOver() override;
    void Clear() override;
};

}  // namespace knockabout
