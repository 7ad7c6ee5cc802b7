/*
 * Ties each member of the save record to its JSON name and turns the record into file text.
 * Loading looks members up under the names in this table, so a renamed entry no longer picks up
 * the value stored under the old name. Since a file can bring in lists of another length,
 * FitFixedLists is run after the overlay to restore the sizes the slots need.
 */
#include "game/core/GameDataStruct.h"

namespace knockabout {

// The table is built on the first call and lives until the program ends, so callers may hold on to
// the reference.
const FieldTable<GameDataStruct>& GameDataStruct::Fields() {
    static const FieldTable<GameDataStruct> fields{
        {"playerName", &GameDataStruct::playerName},
        {"level", &GameDataStruct::level},
        {"coin", &GameDataStruct::coin},
        {"taskCoin", &GameDataStruct::taskCoin},
        {"playerId", &GameDataStruct::playerId},
        {"outfitId", &GameDataStruct::outfitId},
        {"weaponId", &GameDataStruct::weaponId},
        {"difficulty", &GameDataStruct::difficulty},
        {"difficultyMoney", &GameDataStruct::difficultyMoney},
        {"bloodLevel", &GameDataStruct::bloodLevel},
        {"attackLevel", &GameDataStruct::attackLevel},
        {"critDamageLevel", &GameDataStruct::critDamageLevel},
        {"headButtLevel", &GameDataStruct::headButtLevel},
        {"kickLevel", &GameDataStruct::kickLevel},
        {"critChangeLevel", &GameDataStruct::critChangeLevel},
        {"isReachLimit_blood", &GameDataStruct::isReachLimit_blood},
        {"isReachLimit_attack", &GameDataStruct::isReachLimit_attack},
        {"isReachLimit_critDamage", &GameDataStruct::isReachLimit_critDamage},
        {"isReachLimit_headButt", &GameDataStruct::isReachLimit_headButt},
        {"isReachLimit_kick", &GameDataStruct::isReachLimit_kick},
        {"isReachLimit_critChange", &GameDataStruct::isReachLimit_critChange},
        {"showSelectUi", &GameDataStruct::showSelectUi},
        {"continuousSelect", &GameDataStruct::continuousSelect},
        {"selectSum", &GameDataStruct::selectSum},
        {"continuousSelectSum", &GameDataStruct::continuousSelectSum},
        {"havePlayers", &GameDataStruct::havePlayers},
        {"haveWeapons", &GameDataStruct::haveWeapons},
        {"haveOutfits", &GameDataStruct::haveOutfits},
        {"lastDate", &GameDataStruct::lastDate},
        {"todyTime", &GameDataStruct::todyTime},
        {"isLuckyDraw", &GameDataStruct::isLuckyDraw},
        {"getSchedule", &GameDataStruct::getSchedule},
        {"dailyTasks", &GameDataStruct::dailyTasks},
        {"dailyDamage", &GameDataStruct::dailyDamage},
        {"dailyKill", &GameDataStruct::dailyKill},
        {"signIn", &GameDataStruct::signIn},
        {"signInNumber", &GameDataStruct::signInNumber},
        {"guideIsOk", &GameDataStruct::guideIsOk},
        {"guideCount", &GameDataStruct::guideCount},
    };
    return fields;
}

std::vector<std::string> GameDataStruct::FitFixedLists() {
    std::vector<std::string> refitted;
    // Only the length is corrected, not the values. A getSchedule of [2, 1] becomes [2, 1, 0, 0,
    // 0], and a dailyTasks with 7 entries loses its last one. A list that already fits is left
    // alone and not reported.
    auto fit = [&](const char* name, std::vector<int>& list, std::size_t length) {
        if (list.size() == length) return;
        list.resize(length, 0);
        refitted.push_back(name);
    };
    fit("getSchedule", getSchedule, kOnlineRewardSlots);
    fit("dailyTasks", dailyTasks, kDailyTaskSlots);
    fit("signIn", signIn, kSignInDays);
    return refitted;
}

// Bytes that are not UTF-8 (a name cut mid-character) become U+FFFD instead of failing the save.
std::string GameDataStruct::ToFileText() const {
    // The ordered JSON type keeps members in the order they were inserted instead of sorting them
    // by name. An indent of -1 puts everything on one line, and false leaves non-ASCII characters
    // unescaped.
    return nlohmann::ordered_json(*this).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace knockabout
