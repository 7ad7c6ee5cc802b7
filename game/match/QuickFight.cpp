/*
 * The scene address is looked up first, so an unknown level returns none and leaves GM as it was;
 * after that the round flags are reset and the opponent names refilled.
 */
#include "game/match/QuickFight.h"

#include "engine/core/Random.h"
#include "game/core/GM.h"
#include "game/core/GameLoader.h"
#include "game/core/Player_Name_DataMgr.h"

namespace knockabout {

std::optional<std::string> QuickFight::Prepare(int level) {
    auto address = GameLoader::GameSceneAddress(level);
    if (!address) return std::nullopt;
    GM& gm = *GM::Instance();
    gm.countDownOver = false;
    gm.isGameEnd = false;
    gm.playerNames.clear();
    const Player_Name_DataMgr& names = Player_Name_DataMgr::instance();
    std::vector<int> keys = names.Keys();
    // Starts at 1 to leave out one place: maxPlayer 6 gives five names. Each draw is independent,
    // so a name can repeat.
    for (int i = 1; i < gm.maxPlayer; ++i) {
        const Player_Name_DataBean* row =
            keys.empty() ? nullptr : names.GetDataById(keys[engine::Random::Range(0, static_cast<int>(keys.size()))]);
        gm.playerNames.push_back(row ? row->Name : "Fighter " + std::to_string(i));
    }
    return address;
}

}  // namespace knockabout
