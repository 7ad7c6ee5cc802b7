#pragma once
#include <string>
#include <vector>

#include "game/core/FieldTable.h"

namespace knockabout {

// The player's stored progress. The field order is the member order of the save file.
class GameDataStruct {
public:
    static constexpr std::size_t kOnlineRewardSlots = 5;
    static constexpr std::size_t kDailyTaskSlots = 6;
    static constexpr std::size_t kSignInDays = 7;

    std::string playerName;  // filled with a generated name by the main page when empty
    int level = 0;           // rounds completed
    int coin = 0;
    int taskCoin = 0;  // earned by daily tasks, spent on task goods
    int playerId = 1;  // chosen fighter
    int outfitId = -1;  // chosen head outfit, -1 = none
    int weaponId = -1;  // chosen weapon, -1 = none
    float difficulty = 1;  // 0.5..2.3, scales the AI fighters
    int difficultyMoney = 0;  // coins spent not yet turned into a difficulty step
    int bloodLevel = 1;  // upgrade levels, keys of the upgrade table
    int attackLevel = 1;
    int critDamageLevel = 1;
    int headButtLevel = 1;
    int kickLevel = 1;
    int critChangeLevel = 1;
    bool isReachLimit_blood = false;  // the next upgrade of the attribute waits for a rewarded video
    bool isReachLimit_attack = false;
    bool isReachLimit_critDamage = false;
    bool isReachLimit_headButt = false;
    bool isReachLimit_kick = false;
    bool isReachLimit_critChange = false;
    bool showSelectUi = true;  // the start button opens the selection offer first
    bool continuousSelect = false;
    int selectSum = 0;
    int continuousSelectSum = 0;
    std::vector<int> havePlayers{1};
    std::vector<int> haveWeapons;
    std::vector<int> haveOutfits;
    int lastDate = 0;  // date key of the last start, 0 = never started
    float todyTime = 0;  // seconds online today
    bool isLuckyDraw = false;  // today's lucky draw is used
    std::vector<int> getSchedule = std::vector<int>(kOnlineRewardSlots, 0);  // online rewards: 0 not yet, 1 available, 2 claimed
    std::vector<int> dailyTasks = std::vector<int>(kDailyTaskSlots, 0);  // 0 open, 1 claimable, 2 claimed
    int dailyDamage = 0;
    int dailyKill = 0;
    std::vector<int> signIn = std::vector<int>(kSignInDays, 0);  // 0 locked, 1 available, 2 claimed
    int signInNumber = 0;  // sign-in days unlocked so far
    bool guideIsOk = false;  // tutorial finished
    int guideCount = 0;  // current tutorial step

    static const FieldTable<GameDataStruct>& Fields();

    // Gives the lists of fixed meaning (online rewards, daily tasks, sign-in days) their length
    // whatever a file held: missing slots are added as 0, extra ones dropped. Returns the names of
    // the lists that had the wrong length.
    std::vector<std::string> FitFixedLists();

    // The save file's text: one compact JSON object, members in field order.
    std::string ToFileText() const;
};

}  // namespace knockabout
