#pragma once
#include <string>
#include <vector>

#include "game/core/Common.h"
#include "game/core/GameSetting.h"
#include "game/core/InsertionOrderMap.h"
#include "game/core/SingletonComponent.h"

namespace knockabout {

class PlayerCtrl;

// The persistent game manager: run-wide state, the day's online time, coins, difficulty, the
// trial selection and the per-round bookkeeping shared by the fight and the reward pages.
class GM : public SingletonComponent<GM> {
public:
    int maxPlayer = 6;                     // fighters in a match, the player included
    std::vector<std::string> playerNames;  // opponents' names for the coming fight
    // Per fighter of the current fight, in roster order; a destroyed fighter's key reads as null.
    InsertionOrderMap<Ref<PlayerCtrl>, int> playerCoin;    // coins each fighter holds
    InsertionOrderMap<Ref<PlayerCtrl>, int> _playerScore;  // knock-outs per fighter
    bool isWin = false;
    bool isGameEnd = false;
    int mainPlayerRank = 0;     // 1 = first
    bool countDownOver = false;  // fighters, props and buttons ignore input until true
    float _onceTime = 0;   // seconds of play since focus was last gained
    float todyTime = 0;    // the stored online time of the day at start-up
    float _gameTimes = 0;  // rounds ended in this run
    GameSetting gameSetting;
    bool createBoss = false;
    float maxDifficulty = 2.0f;  // clamps of an AI fighter's stat multiplier
    float minDifficulty = 0.8f;
    bool getWeapon = false, getSkinPlayer = false, getSkinHead = false, getSkill = false;
    int tryWeaponId = 0, trySkinPlayId = 0, trySkinHeadId = 0, trySkillId = 0;
    bool selectUiGet = false;
    std::string adErrorMessage;
    std::vector<int> awardTimes{60, 120, 300, 600, 1800};  // online-reward thresholds in seconds
    std::string getAwardMessage;
    int getAwardNum = 0;
    std::string awardName;
    int dailyDamage = 250;
    int dailyKill = 20;
    std::vector<int> taskWeapon{5, 6};
    std::vector<int> taskPlayer{5, 6, 7};
    std::vector<int> taskOutfit{-1};
    int ShowGetGoldInterval = 3;
    int ShowWheel = 3;

    void Init();
    void AddCoin(int count);
    bool CostCoin(int count);
    void SetDifficulty(bool isIncrease);
    void LowerDifficulty(int num);
    bool CreateBoss();
    void ChangeGmSelectNum();
    int GetCurrentDate();
    // Calendar days from one date key (GetCurrentDate) to another.
    static int DaysBetweenDateKeys(int from, int to);
    // The countdown to the next online reward, "mm:ss".
    std::string OnlineRewardText();
    bool IsTaskGoods(const std::string& type, int id) const;

    // The end of a round (GMRoundEnd.cpp). Once the round has ended, every further call does nothing.
    // Called when a fighter is knocked out: a win when only the player's fighter is left standing.
    void CheckGameEnd();
    // The round timer ran out: a win unless an opponent keeps a larger share of its health.
    void TimeOut();
    // The player's fighter is out: the lose page offers a revival.
    void PlayerDie();
    // Two seconds of real-time slow motion, then the results page; hosted on this manager.
    Routine OnWin();
    void OnLose();
    // Leaving the results page: the next level, a fresh round.
    void NextLevel();

    GM();
    ~GM() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;

private:
    void RollOverDate();
    void OpenResultsPage();
};

}  // namespace knockabout
