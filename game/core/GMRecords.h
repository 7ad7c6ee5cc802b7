#pragma once
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/core/Common.h"
#include "game/core/GameSetting.h"
#include "game/core/InsertionOrderMap.h"

namespace knockabout {

class PlayerCtrl;

// What the game manager keeps for the whole run: settings, the day's online time, difficulty
// clamps, the daily tasks' targets and the reward pages' rhythm.
struct RunRecord {
    int maxPlayer = 6;     // fighters in a match, the player included
    float _onceTime = 0;   // seconds of play since focus was last gained
    float todyTime = 0;    // the stored online time of the day at start-up
    float _gameTimes = 0;  // rounds ended in this run
    GameSetting gameSetting;
    // Clamps of an AI fighter's stat multiplier. The top one lets the stored factor's last steps
    // count (at 2 an opponent at 2.1, 2.2 or 2.3 was drawn almost as at 2, and levels 16 and 21
    // fought alike): the ceiling plus the spread around it.
    float maxDifficulty = 2.5f;
    float minDifficulty = 0.8f;
    std::vector<int> awardTimes{60, 120, 300, 600, 1800};  // online-reward thresholds in seconds
    int dailyDamage = 250;
    int dailyKill = 20;
    std::vector<int> taskWeapon{5, 6};
    std::vector<int> taskPlayer{5, 6, 7};
    std::vector<int> taskOutfit{-1};
    int ShowGetGoldInterval = 3;
    int ShowWheel = 3;
};

// The coming or current round: its opponents, its bookkeeping per fighter and how it ended.
struct RoundRecord {
    std::vector<std::string> playerNames;  // opponents' names for the coming fight
    // Per fighter of the current fight, in roster order; a destroyed fighter's key reads as null.
    InsertionOrderMap<Ref<PlayerCtrl>, int> playerCoin;    // coins each fighter holds
    InsertionOrderMap<Ref<PlayerCtrl>, int> _playerScore;  // knock-outs per fighter
    bool isWin = false;
    bool isGameEnd = false;
    bool playerLeft = false;     // the player gave the round up: he ranks as if knocked out then
    int mainPlayerRank = 0;      // 1 = first
    bool countDownOver = false;  // fighters, props and buttons ignore input until true
    bool createBoss = false;
};

// What the pages hand each other about offers: the trial weapon, skin or skill taken for the next
// fight, the reward a dialog is about to pay and the video that failed to show.
struct OfferRecord {
    bool getWeapon = false, getSkinPlayer = false, getSkinHead = false, getSkill = false;
    int tryWeaponId = 0, trySkinPlayId = 0, trySkinHeadId = 0, trySkillId = 0;
    bool selectUiGet = false;
    std::string adErrorMessage;
    std::string getAwardMessage;
    int getAwardNum = 0;
    std::string awardName;
};

}  // namespace knockabout
