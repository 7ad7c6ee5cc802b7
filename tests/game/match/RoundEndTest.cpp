/*
 * Checks how a round ends and how fighters are ranked, by setting health, knock-outs and scores by
 * hand and then calling the rules on GM and PlayerRanking directly. Six fighters stand in a World,
 * the player at index 0 and opponents at 1 to 5. Outcomes are read from GM's fields, from the
 * global Time, and from log lines that name the page being opened. Only the win test runs frames,
 * because its results page waits for real time to pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedDataDir.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GM.h"
#include "game/core/GameData.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/match/PlayerManager.h"
#include "game/match/PlayerRanking.h"
#include "game/ui/UIManager.h"

using namespace engine;
using namespace knockabout;

namespace {

// A fight's roster of bare fighter hubs (no bodies, never started) and its ranking bars: enough
// for the round-end rules, which read only health, knock-outs and names.
class Roster : public ::testing::Test {
protected:
    // Time is reset and the UI system installed before GM is fetched and the roster filled. Each
    // fighter starts at 200 of 200 health with a score entry of 0, and the roster and `fighters`
    // share the same order, so an index means the same fighter in both.
    void SetUp() override {
        Time::Reset();
        ui::UiSystem::Install(world);
        gm = GM::Instance();
        players = world.CreateObject("PlayerManager")->AddComponent<PlayerManager>();
        for (int i = 0; i < 6; ++i) {
            auto* f = world.CreateObject("Fighter_" + std::to_string(i))->AddComponent<PlayerCtrl>();
            f->IsRole = i == 0;
            f->playerName = i == 0 ? "你" : "AI" + std::to_string(i);
            f->SetHealth(200, 200);
            players->PlayerList.emplace_back(f);
            gm->_playerScore[f] = 0;
            fighters.push_back(f);
        }
        players->mainPlayer = fighters[0];
    }
    // Writes the state of a knock-out without telling GM, so a test must call the round-end rule
    // itself afterwards. The one-argument SetHealth keeps the fighter's total. With `by` left at
    // -1 nobody scores.
    void KnockOut(int i, int by = -1) {
        fighters[i]->SetHealth(0);
        fighters[i]->_isDie = true;
        if (by >= 0) gm->_playerScore[fighters[by]] += 1;
    }
    // Frames would start the bare hubs, so they sit out while the clock runs.
    void SetFightersActive(bool active) {
        for (PlayerCtrl* f : fighters) f->gameObject()->SetActive(active);
    }
    // Looks for `text` anywhere in the lines logged from the mark `since` on. Take the mark with
    // Log::Count() before the action, so that pages opened by earlier tests don't match.
    static bool Logged(std::size_t since, const std::string& text) {
        for (const LogLine& line : Log::Since(since))
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }

    // Declared before the world, so the data directory is set up first and is still there while
    // the world is torn down.
    ScopedDataDir data{"roster"};
    World world;
    GM* gm = nullptr;
    PlayerManager* players = nullptr;
    std::vector<PlayerCtrl*> fighters;
};

}  // namespace

TEST_F(Roster, LastOneStandingWinsButADoubleKnockOutDoesNot) {
    for (int i = 1; i < 5; ++i) KnockOut(i, 0);
    gm->CheckGameEnd();
    EXPECT_FALSE(gm->isGameEnd) << "one opponent is still up";

    KnockOut(0, 5);
    KnockOut(5);
    gm->CheckGameEnd();
    EXPECT_FALSE(gm->isGameEnd) << "the player went down too: no win";

    // Giving health back to the player alone turns the same roster, with its five opponents down,
    // into a win.
    fighters[0]->SetHealth(80);
    gm->CheckGameEnd();
    EXPECT_TRUE(gm->isGameEnd);
    EXPECT_TRUE(gm->isWin);
    EXPECT_EQ(gm->_gameTimes, 1);
}

TEST_F(Roster, TimeOutComparesHealthSharesAndTiesGoToThePlayer) {
    struct Case {
        int player, best, bestTotal;
        bool win;
    };
    const Case cases[] = {
        {100, 100, 200, true},   // 50% against 50%
        {100, 101, 200, false},  // an opponent keeps more
        {60, 20, 30, false},     // shares, not health: 30% against 67%
        {1, 0, 200, true},       // knocked-out opponents count as nothing
    };
    for (const Case& c : cases) {
        // An ended round ignores further endings, so the flag has to be cleared for the next case
        // to be judged.
        gm->isGameEnd = false;
        // Also puts fighter 3's total back to 200 after the case that sets it to 30. The other
        // opponents stay at 0, which leaves fighter 3 as the best of them.
        for (PlayerCtrl* f : fighters) f->SetHealth(0, 200);
        fighters[0]->SetHealth(c.player);
        fighters[3]->SetHealth(c.best, c.bestTotal);
        gm->TimeOut();
        EXPECT_TRUE(gm->isGameEnd);
        EXPECT_EQ(gm->isWin, c.win) << c.player << " vs " << c.best << "/" << c.bestTotal;
        // A win slows the clock, so it is put back before the next case.
        Time::SetTimeScale(1);
    }
}

TEST_F(Roster, ARoundEndsOnceAndTheLossClosesTheLosePage) {
    GameData::Instance().data.level = 4;
    UIManager* ui = UIManager::instance();
    std::size_t log = Log::Count();
    KnockOut(0, 2);
    gm->PlayerDie();
    EXPECT_TRUE(Logged(log, "Open Page: lose"));
    // The lose page as the window manager keeps it once shown (its template is the results pages').
    ui->pages[PageType::lose]._pageGo = world.CreateObject("lose_ui(Clone)");
    ASSERT_TRUE(ui->isOpen(PageType::lose));

    gm->TimeOut();  // the lose page is open, the player at 0: a loss
    EXPECT_TRUE(gm->isGameEnd);
    EXPECT_FALSE(gm->isWin);
    EXPECT_FALSE(ui->isOpen(PageType::lose));
    EXPECT_TRUE(Logged(log, "Open Page: settle")) << "level 4: the results page directly";
    EXPECT_FALSE(fighters[3]->gameObject()->activeSelf()) << "a loss disables the fighters at once";

    // Three more ways to end the round, called after it is over: the count of rounds played must
    // stay at 1.
    gm->OnLose();
    gm->CheckGameEnd();
    gm->PlayerDie();
    EXPECT_EQ(gm->_gameTimes, 1);

    gm->NextLevel();
    EXPECT_EQ(GameData::Instance().data.level, 5);
    EXPECT_FALSE(gm->isGameEnd);
    EXPECT_TRUE(gm->playerCoin.empty());
}

TEST_F(Roster, TheWinSlowsTimeForTwoRealSecondsThenShowsTheResults) {
    GameData::Instance().data.level = 3;  // a multiple of three: the bonus-gold page first
    std::size_t log = Log::Count();
    for (int i = 1; i < 6; ++i) KnockOut(i, 0);
    gm->CheckGameEnd();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.002f);
    SetFightersActive(false);
    double start = Time::RealtimeSinceStart();
    // The page check comes before each frame, so it covers the whole slow stretch: the page may
    // open only in the frame that restores the clock. At 1/60 s a frame, 2 s take about 120
    // frames; the 5 s cap stops the loop if the clock stays slow.
    while (Time::TimeScale() < 1 && Time::RealtimeSinceStart() - start < 5) {
        EXPECT_FALSE(Logged(log, "Open Page: getgold"));
        world.Frame(1.0f / 60);
    }
    EXPECT_NEAR(Time::RealtimeSinceStart() - start, 2.0, 1.0 / 30);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_TRUE(Logged(log, "Open Page: getgold"));
    EXPECT_FALSE(Logged(log, "Open Page: settle"));
}

TEST_F(Roster, RankingPutsTheStandingFirstByKnockOutsAndTracksThePlayersPlace) {
    GameObject* page = world.CreateObject("PlayerRanking");
    for (int i = 0; i < 6; ++i) {
        GameObject* bar = world.CreateObject("Bar_" + std::to_string(i), page->transform());
        for (const char* child : {"name_text", "score_text"})
            world.CreateObject(child, bar->transform())->AddComponent<ui::Text>();
        for (const char* child : {"rank", "die_bg", "die_icon"}) world.CreateObject(child, bar->transform());
    }
    auto* ranking = page->AddComponent<PlayerRanking>();
    // Called by hand, since running a frame to start the page would start the bare fighters too.
    ranking->Start();

    KnockOut(1, 4);
    KnockOut(2, 4);
    KnockOut(5, 3);
    // Overrides the 0 that fighter 2 had, giving the highest score of the six to someone who is
    // out.
    gm->_playerScore[fighters[2]] = 3;  // scored before going down
    ranking->RefreshRank();
    // Being out outweighs any score: AI2 with 3 ranks below the player with 0. AI1 and AI5 are
    // both out with 0 and stand in roster order. The player comes after AI4 and AI3, hence place
    // 3.
    EXPECT_EQ(ranking->Standings(),
              (std::vector<std::string>{"AI4:2", "AI3:1", "你:0", "AI2:3:out", "AI1:0:out", "AI5:0:out"}));
    EXPECT_EQ(gm->mainPlayerRank, 3);
    Transform* last = page->transform()->GetChild(5);
    EXPECT_FALSE(last->Find("rank")->gameObject()->activeSelf());
    EXPECT_TRUE(last->Find("die_icon")->gameObject()->activeSelf());
    EXPECT_EQ(last->Find("name_text")->GetComponent<ui::Text>()->text, "AI5");

    // Removes the leader without touching the player list, so the refresh has to cope with a
    // fighter that is gone. Five rows then fill the bars from the top and leave the sixth unused.
    // The fixture's own pointer to fighter 4 dangles from here on.
    world.DestroyImmediate(fighters[4]->gameObject());
    ranking->RefreshRank();
    EXPECT_EQ(ranking->Standings().size(), 5u);
    EXPECT_FALSE(page->transform()->GetChild(5)->gameObject()->activeSelf()) << "bars beyond the roster hide";
}
