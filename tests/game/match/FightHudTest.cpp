/*
 * Checks the round timer and the opening countdown against game time. The timer test builds only
 * the objects the timer needs, steps until GM reports the end of the game and notes when the label
 * changed. The countdown tests share a helper that opens the real page, stamps the moment it
 * showed and measures everything from there, with and without the boss banner.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScopedDataDir.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GM.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/match/PlayerManager.h"
#include "game/match/TimeCount.h"
#include "game/ui/UIManager.h"
#include "game/ui/pages/CountDownUI.h"

using namespace engine;
using namespace knockabout;

TEST(FightHudTest, TimerShowsMinutesAndSecondsAndTimesOutAfter182Seconds) {
    for (auto [s, shown] : {std::pair{181, "3:01"}, {65, "1:05"}, {60, "1:00"}, {9, "0:09"}, {0, "0:00"}})
        EXPECT_EQ(TimeCount::Format(s), shown);

    Time::Reset();
    World world;
    GM& gm = *GM::Instance();
    auto* players = world.CreateObject("PlayerManager")->AddComponent<PlayerManager>();
    auto* player = world.CreateObject("Fighter_0")->AddComponent<PlayerCtrl>();
    player->gameObject()->SetActive(false);  // a bare hub stands in for the player's fighter
    // Full health, 100 of 100, is what the win at the end rests on.
    player->SetHealth(100, 100);
    players->mainPlayer = player;
    players->PlayerList.emplace_back(player);

    GameObject* timer = world.CreateObject("TimeCount");
    auto* label = world.CreateObject("time_text", timer->transform())->AddComponent<ui::Text>();
    auto* count = timer->AddComponent<TimeCount>();
    // Two seconds with countDownOver not yet set: the label must stay at its starting value.
    for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60);
    EXPECT_EQ(label->text, "3:01") << "waits for the countdown";

    gm.countDownOver = true;
    double start = Time::TimeSinceStart();
    // -1 means that 0:00 has not been seen yet; only its first appearance is kept.
    double zeroShownAt = -1;
    bool checkedMidway = false;
    while (!gm.isGameEnd && Time::TimeSinceStart() - start < 200) {
        world.Frame(1.0f / 60);
        double t = Time::TimeSinceStart() - start;
        if (zeroShownAt < 0 && label->text == "0:00") zeroShownAt = t;
        if (!checkedMidway && t >= 116.5) {
            checkedMidway = true;
            // 181 less 116.5 leaves 64.5 s, shown rounded down as 1:04.
            EXPECT_EQ(label->text, "1:04");
        }
    }
    double end = Time::TimeSinceStart() - start;
    // The clock starts at 181 and the round ends one second below zero, hence 182. The label reads
    // 0:00 from about 180 s on, as anything under a second rounds down to it.
    EXPECT_NEAR(end, 182, 0.05);
    EXPECT_NEAR(end - zeroShownAt, 2, 0.05) << "0:00 stays two seconds";
    EXPECT_TRUE(gm.isWin) << "the lone player keeps all of its health";
    EXPECT_EQ(count->timeShow, -1);
    // The time scale belongs to Time and not to this world, so it is put back to 1 for whatever
    // runs next.
    Time::SetTimeScale(1);
}

namespace {

// Opens the countdown page in a fresh world and waits for it, giving up at frame 120. The boss
// flag has to be set before the page opens, because it decides the phase the page starts in: 3
// without a boss, -1 with one.
struct Countdown {
    explicit Countdown(bool boss) {
        Time::Reset();
        ui::UiSystem::Install(world);
        GM::Instance()->createBoss = boss;
        UIManager::instance()->OpenPage(PageType::countdown);
        while (!UIManager::instance()->isOpen(PageType::countdown) && Time::FrameCount() < 120) world.Frame(1.0f / 60);
        auto pages = world.FindComponents<CountDownUI>();
        // Null if the page never came up, so a test has to assert it before use.
        page = pages.empty() ? nullptr : pages.front();
        opened = Time::TimeSinceStart();
    }
    // Seconds from the page showing until the fight may start, at `fps` frames a second.
    double RunAt(float fps) {
        while (!GM::Instance()->countDownOver && Time::TimeSinceStart() - opened < 20) world.Frame(1.0f / fps);
        // Counted from the page's opening and not from this call, so time already stepped by the
        // test is included.
        return Time::TimeSinceStart() - opened;
    }
    ScopedDataDir data{"countdown"};
    World world;
    CountDownUI* page = nullptr;
    double opened = 0;
};

}  // namespace

TEST(FightHudTest, CountdownRunsThreeTwoOneGoAtThirtyStepsASecondAtMost) {
    // Four counts of 28 steps are 112 steps. At 60 or 120 frames a second they run at 30 steps a
    // second and take 3.73 s; at 20 frames a second there is one step a frame, so they take 5.6 s.
    for (auto [fps, seconds] : {std::pair{60.0f, 4 * 28 / 30.0}, {120.0f, 4 * 28 / 30.0}, {20.0f, 4 * 28 / 20.0}}) {
        Countdown c(false);
        ASSERT_TRUE(c.page);
        EXPECT_EQ(c.page->no, 3);
        EXPECT_NEAR(c.RunAt(fps), seconds, 2.5 / fps) << fps << " fps";
        EXPECT_FALSE(UIManager::instance()->isOpen(PageType::countdown)) << "the page closes itself";
    }
}

TEST(FightHudTest, BossBannerRisesHoldsAndLeavesBeforeTheCount) {
    Countdown c(true);
    ASSERT_TRUE(c.page);
    ASSERT_TRUE(c.page->ui_EY);
    EXPECT_EQ(c.page->no, -1);
    Vec2 startAt = c.page->ui_EY->anchoredPosition();
    // The banner's top edge, its y plus half its height, lies no more than a unit above the
    // screen's bottom edge at -scrH / 2.
    EXPECT_LT(startAt.y + c.page->bossH / 2, -c.page->scrH / 2 + 1) << "starts just below the screen";
    while (c.page->no != 3) c.world.Frame(1.0f / 60);
    // Each phase change takes a frame of its own.
    EXPECT_NEAR(Time::TimeSinceStart() - c.opened, 1.5 + 1 + 0.3, 5.0 / 60);
    EXPECT_LT(c.page->ui_EY->anchoredPosition().x + c.page->bossW / 2, -c.page->scrW / 2) << "gone off the left";
    EXPECT_FALSE(GM::Instance()->countDownOver);
    // The 2.8 s of the banner (1.5 + 1 + 0.3) count here too, for about 6.53 s in all.
    EXPECT_NEAR(c.RunAt(60), 2.8 + 4 * 28 / 30.0, 6.0 / 60);
}
