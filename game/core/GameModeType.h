#pragma once
#include <nlohmann/json.hpp>

namespace knockabout {

// The rules a fight scene runs under; the scene sets it on its GameModeManager.
enum class GameModeType {
    Guide = -1,     // tutorial: the player's fighter takes no damage
    Survive = 0,    // the normal arena; only here do the arena's platforms drop
    Score = 1,      // a knocked-out player is not sent to the lose page
    GuideWpon = 2,  // weapon tutorial, also a guide mode
};

NLOHMANN_JSON_SERIALIZE_ENUM(GameModeType, {{GameModeType::Guide, "Guide"},
                                            {GameModeType::Survive, "Survive"},
                                            {GameModeType::Score, "Score"},
                                            {GameModeType::GuideWpon, "GuideWpon"}})

}  // namespace knockabout
