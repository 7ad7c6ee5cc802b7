#pragma once
#include <string>
#include <vector>

#include "game/core/Common.h"
#include "game/core/GMRecords.h"
#include "game/core/SingletonComponent.h"

namespace knockabout {

// The persistent game manager: its run, round and offer records (GMRecords.h), coins, difficulty
// and the round's end, shared by the fight and the pages.
class GM : public SingletonComponent<GM>, public RunRecord, public RoundRecord, public OfferRecord {
public:
    // The run's start-up (boot/GMServices.cpp): settings, save, services and sounds.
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
    // The player leaves the round from the pause page. In a real round he is placed as if knocked
    // out at that moment and the round is lost; the tutorial, not finished, is left for the main
    // page, where it starts again.
    void LeaveRound();
    // Leaving the results page: the next level, a fresh round.
    void NextLevel();

    GM();
    ~GM() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;

private:
    void RollOverDate();
    void OpenResultsPage();
    // A fresh round at the same level: no names, no trials, not ended.
    void ResetRound();
};

}  // namespace knockabout
