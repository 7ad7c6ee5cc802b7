#pragma once
#include <map>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"

namespace knockabout {

class PlayerCtrl;

enum class CoinState { disable = 0, drop = 1, flyToPlayer = 2 };
NLOHMANN_JSON_SERIALIZE_ENUM(CoinState, {{CoinState::disable, "disable"},
                                         {CoinState::drop, "drop"},
                                         {CoinState::flyToPlayer, "flyToPlayer"}})

// The coins that pop out of the fighters the player hits and home in on the player's fighter:
// a pool of ten spinning coins under "CoinRoot", grown when all are in flight. Owned and driven
// by the scene's game-mode manager, which hosts its routines.
class CoinMove {
public:
    static constexpr const char* kTemplateAddress = "Assets/MyGame/Prefabs/CoinPrefab.json";
    static constexpr int kPoolSize = 10;

    engine::Ref<engine::GameObject> coinRoot;
    std::shared_ptr<const engine::TemplateAsset> coinTemplate;
    engine::Ref<PlayerCtrl> player;  // the fighter coins fly to: the attacker of the first coin
    std::vector<engine::Ref<engine::GameObject>> coinList;
    std::map<const engine::GameObject*, CoinState> coinStates;
    std::map<const engine::GameObject*, float> coinFlyingSpeed;  // m/s-ish lerp factor while homing
    float flyingTime = 1;  // s of homing before the coin is put away
    float startSpeed = 2;  // homing speed at the start of each flight
    float force = 5;       // N s: nominal throw impulse

    // Loads the template and fills the pool.
    engine::Routine Init();
    // Advances the homing coins; every rendered frame.
    void OnUpdate();
    // A pooled coin, activated; a new one when all are busy; none without a template.
    engine::GameObject* GetCoinObject();
    // Throws one coin out of `startPosition`, away from `ctrl`, then flies it into the player.
    engine::Routine GenerateCoinAndMove(PlayerCtrl* ctrl, engine::Vec3 startPosition);

    CoinState StateOf(const engine::GameObject* coin) const;
    // Coins out of the pool right now.
    int InFlight() const;

private:
    engine::GameObject* MakeCoin(float speed);
};

}  // namespace knockabout
