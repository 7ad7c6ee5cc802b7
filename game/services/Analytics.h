#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace knockabout {

// What players do, reported on two channels at once: the install-attribution service (an event
// name with a small map of texts) and the game's own event log (`Analysis`, a name and one text).
// Shop codes are translated into item names first; the counters restart with every process.
class Analytics {
public:
    static void GameInit();
    static void GameStart();
    static void Start();
    static void Shop(std::string_view v);
    static void Buy(std::string_view v);
    // "Skin_Use2", "HeadWear_Use4", "Weapon_Use-1"...
    static void Use(std::string_view p, std::string_view h, std::string_view w);
    // The owned ids of each category, in the save record's order.
    static void Had(const std::vector<int>& player, const std::vector<int>& headWear, const std::vector<int>& weapon);
    static void Skill(std::string_view v);
    static void UI(std::string_view v);
    static void VideoClick(std::string_view tag);
    static void VideoFinish(std::string_view tag);
    static void VideoError(std::string_view tag);
    static void OneOfThree(std::string_view v);
    static void FightTime();
    // Every rendered frame of a fight: adds the frame's scaled time while the fight timer runs.
    static void SetTimeT();
    static void SetTimeB(bool running);
    static void SendEvent(std::string_view name, std::string_view value);
    // Fight buttons report through these; nothing is recorded for them.
    static void Fight(std::string_view v);
    static void DailyTask(std::string_view v);

    // Page counters of UI.
    static inline int mainTime = 0, loadingTime = 0, battleTime = 0, rebornTime = 0, rebornBattleTime = 0, awardTime = 0,
                      skillTime = 0, shopTime = 0, moreGoldTime = 0, moreGoldCloseTime = 0;
    // Rewarded-video click counters of VideoClick, one per tag.
    static inline int rebornAdTime = 0, hpBreakAdTime = 0, atkBreakADTime = 0, critRateBreakADTime = 0,
                      critDamageBreakADTime = 0, headHammerBreakADTime = 0, jumpKickBreakADTime = 0, gotGoldADTime = 0,
                      getGoldAdTime1 = 0, allChangeAdTime = 0, allGetAdTime = 0, signInReissue1 = 0, signInReissue2 = 0,
                      signInReissue3 = 0, signInReissue4 = 0, signInReissue5 = 0, signInReissue6 = 0, signInReissue7 = 0,
                      signInDoubleGet = 0, onlineDoubleGet = 0, lotteryVideo = 0, insGetGold = 0, popReward = 0;
    // Selection-offer counters of OneOfThree.
    static inline int show = 0, weaponChange = 0, skinChange = 0, skillChange = 0, weaponBuy = 0, skinBuy = 0, skillBuy = 0;
    // Fight timer, in scaled seconds, and whether it runs.
    static inline float tTime = 0;
    static inline bool bTime = false;

    // Sets every counter and the timer back to 0, as a new process would.
    static void ResetCounters();
};

}  // namespace knockabout
