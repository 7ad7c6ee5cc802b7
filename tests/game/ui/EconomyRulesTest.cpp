/*
 * Checks the economy's arithmetic through static functions, with no world or page built. Prices
 * and odds are summed over whole runs of inputs, while the slider and clock go through tables of
 * input and expected result. The random draw is seeded first so that its sequence repeats.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Random.h"
#include "game/ui/pages/DailyTaskUI.h"
#include "game/ui/pages/LuckyDrawUI.h"
#include "game/ui/pages/OnlineRewardsUI.h"
#include "game/ui/pages/SelectUI.h"

using namespace knockabout;

TEST(EconomyRules, OfferPricesForSevenRedrawsAndThreeTakes) {
    int redraws = 0, takes = 0;
    // The counter runs 0 to 6, one step per redraw, and min holds it at 6 for longer runs. The sum
    // is 450.
    for (int n = 0, change = 0; n < 7; ++n, change = std::min(6, change + 1)) redraws += SelectUI::ChangePrice(change);
    EXPECT_EQ(redraws, 0 + 50 + 60 + 70 + 80 + 90 + 100);
    for (int n = 0; n < 3; ++n) takes += SelectUI::TakePrice(n);
    EXPECT_EQ(takes, 0 + 100 + 200);
}

TEST(EconomyRules, ARedrawNeverRepeatsTheOfferAndEndsWhenNothingElseIsLeft) {
    engine::Random::Seed(7);
    int current = 2;
    for (int i = 0; i < 20; ++i) {
        // With two distinct ids among the candidates, each draw is forced to the other one: 2, 4,
        // 2, 4.
        auto next = SelectUI::Draw({2, 2, 4, 4}, current);
        ASSERT_TRUE(next.has_value());
        EXPECT_NE(*next, current);
        current = *next;
    }
    EXPECT_FALSE(SelectUI::Draw({3, 3}, 3).has_value()) << "the only candidate is the offer itself";
    EXPECT_FALSE(SelectUI::Draw({}, -1).has_value());
}

TEST(EconomyRules, LuckyDrawOddsFromTheFirstSector) {
    std::map<int, int> stops;
    int total = 0;
    // The 25 step counts are three full turns of eight plus one, and 12, 20, 28 and 36 all stop on
    // sector 4. The mean of 344 takes each count as equally likely.
    for (int steps = 12; steps <= 36; ++steps) {
        int sector = LuckyDrawUI::StopSector(0, steps);
        ++stops[sector];
        total += LuckyDrawUI::coinAwards[sector];
    }
    EXPECT_EQ(LuckyDrawUI::StopSector(0, 12), 4) << "a 12-step draw wins 500";
    for (int sector = 0; sector < 8; ++sector) EXPECT_EQ(stops[sector], sector == 4 ? 4 : 3) << sector;
    EXPECT_EQ(total, 344 * 25) << "344 coins expected per draw";
}

TEST(EconomyRules, OnlineRewardSliderAndTheTimeLeftToday) {
    const std::vector<int> times{60, 120, 300, 600, 1800};
    // Each reward time fills one fifth, linearly in between: 90 s is halfway from 60 to 120, so
    // 0.2 + 0.1 = 0.3.
    const struct {
        float t, slider;
    } slider[] = {{0, 0}, {59, 59.0f / 60 / 5}, {60, 0.2f}, {90, 0.3f}, {120, 0.4f}, {1200, 0.9f}, {1800, 1}, {4000, 1}};
    for (const auto& c : slider) EXPECT_NEAR(OnlineRewardsUI::SliderValue(c.t, times), c.slider, 1e-5) << c.t;

    const struct {
        int hour, minute;
        const char* left;
    } clock[] = {{10, 30, "13:30"}, {10, 0, "14:00"}, {23, 59, "00:01"}, {0, 0, "24:00"}, {12, 1, "11:59"}};
    for (const auto& c : clock) EXPECT_EQ(DailyTaskUI::TimeLeftText(c.hour, c.minute), c.left) << c.hour << ":" << c.minute;
}
