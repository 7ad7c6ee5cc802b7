/*
 * Exercises the GM rules and the DifficultyStep formulas from a known starting state. The fixture
 * resets the clock and the shared record, then fetches the GM singleton; a test writes record
 * fields, calls GM and reads the outcome back from the same record. Time-based rules are driven by
 * stepping the fixture's World frame by frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/core/DifficultySteps.h"
#include "game/core/GM.h"
#include "game/core/GameData.h"

using namespace knockabout;

namespace {

class GMTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        // The record belongs to a singleton, so coins or difficulty set by one test would reach
        // the next without this reset.
        GameData::Instance().data = GameDataStruct{};
        gm = GM::Instance();
    }
    GameDataStruct& d() { return GameData::Instance().data; }
    World world;
    GM* gm = nullptr;
};

}  // namespace

TEST_F(GMTest, DifficultyStepsAndClamps) {
    // From the default 1.0, ten steps of 0.1 give 2.0; ten more would give 3.0 but stop at 2.3.
    for (int i = 0; i < 10; ++i) gm->SetDifficulty(true);
    EXPECT_NEAR(d().difficulty, 2.0f, 1e-4f);
    for (int i = 0; i < 10; ++i) gm->SetDifficulty(true);
    EXPECT_FLOAT_EQ(d().difficulty, 2.3f);
    d().difficulty = 0.6f;
    gm->SetDifficulty(false);
    EXPECT_FLOAT_EQ(d().difficulty, 0.5f);
    d().difficulty = 1.0f;
    d().coin = 2000;
    // Spending eases the game as well: 1250 coins lower difficulty by 0.4 and leave 250 in
    // difficultyMoney.
    EXPECT_TRUE(gm->CostCoin(1250));
    EXPECT_NEAR(d().difficulty, 0.6f, 1e-4f);
    EXPECT_EQ(d().difficultyMoney, 250);
    EXPECT_FALSE(gm->CostCoin(751));
    EXPECT_EQ(d().coin, 750);
}

// The stored factor stops at 2.3 and the clamp at 2.5; past level 21 the level keeps raising the
// opponents a little, and lets one more go for the player at once every ten levels, up to level 41.
TEST(DifficultyStep, AnOpponentsFactorRangeAndTheCrowdOnThePlayerByStoredFactorAndLevel) {
    struct Case {
        float difficulty;
        int level;
        float lo, hi;
        int extraOnPlayer;
    };
    const RunRecord clamps{};
    // The range is the stored factor plus and minus 0.2, clamped, then raised by 0.03 per level
    // past 21. At 0.5 both ends clamp to 0.8; at 2.3 and level 31 the clamped 2.1 to 2.5 gains
    // 0.3. The raise stops at 0.6, so levels 41 and 60 agree.
    for (Case c : {Case{1.0f, 0, 0.8f, 1.2f, 0}, {1.0f, 1, 0.8f, 1.2f, 0}, {0.5f, 6, 0.8f, 0.8f, 0}, {2.0f, 16, 1.8f, 2.2f, 0},
                   {2.3f, 21, 2.1f, 2.5f, 0}, {2.3f, 22, 2.13f, 2.53f, 0}, {2.3f, 30, 2.37f, 2.77f, 0}, {2.3f, 31, 2.4f, 2.8f, 1},
                   {1.0f, 31, 1.1f, 1.5f, 1}, {2.3f, 41, 2.7f, 3.1f, 2}, {2.3f, 60, 2.7f, 3.1f, 2}}) {
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + " level " + std::to_string(c.level));
        DifficultyStep::FactorRange r = DifficultyStep::OpponentFactors(c.difficulty, c.level, clamps.minDifficulty, clamps.maxDifficulty);
        EXPECT_NEAR(r.lo, c.lo, 1e-4f);
        EXPECT_NEAR(r.hi, c.hi, 1e-4f);
        EXPECT_EQ(DifficultyStep::ExtraOnPlayer(c.level), c.extraOnPlayer);
    }
}

TEST_F(GMTest, CoinArithmeticSaturatesAndRefusesNegativeAmounts) {
    d().coin = 2147483000;
    gm->AddCoin(1000);
    EXPECT_EQ(d().coin, 2147483647) << "a gain stops at the top instead of wrapping negative";
    d().coin = 100;
    gm->AddCoin(-50);
    EXPECT_EQ(d().coin, 100);
    EXPECT_FALSE(gm->CostCoin(-50));
    EXPECT_EQ(d().coin, 100);
    EXPECT_TRUE(Log::Contains("CostCoin refuses the negative amount -50"));
    d().difficultyMoney = 2147483000;
    d().coin = 2147483647;
    EXPECT_TRUE(gm->CostCoin(2147483647));
    EXPECT_EQ(d().coin, 0);
    EXPECT_GE(d().difficultyMoney, 0) << "the spent-coins counter does not wrap either";
}

TEST_F(GMTest, BossChanceFollowsDifficulty) {
    Random::Seed(7);
    d().difficulty = 1.7f;
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(gm->CreateBoss());
    struct Case {
        float difficulty;
        float expected;
    };
    for (Case c : {Case{1.5f, 0.51f}, Case{1.0f, 0.26f}}) {
        d().difficulty = c.difficulty;
        int bosses = 0;
        for (int i = 0; i < 4000; ++i) bosses += gm->CreateBoss();
        // Over 4000 draws the share has a standard deviation of about 0.008, so 0.03 allows for
        // chance; the fixed seed keeps the counts repeatable.
        EXPECT_NEAR(bosses / 4000.0f, c.expected, 0.03f) << c.difficulty;
    }
}

TEST_F(GMTest, OnlineTimeUnlocksRewardsAndCountsDown) {
    gm->todyTime = 59.0f;
    for (int i = 0; i < 50; ++i) world.Frame(0.02f);  // one more second
    EXPECT_NEAR(d().todyTime, 60.0f, 1e-3f);
    EXPECT_EQ(d().getSchedule, (std::vector<int>{1, 0, 0, 0, 0}));
    struct Case {
        float tody;
        const char* text;
    };
    // The text counts down to the next reward time and drops fractions: 52.5 is 7.5 seconds short
    // of 60 and shows 00:07, while 73 counts to 120. Exactly at 600 the target is already 1800,
    // hence 20:00.
    for (Case c : {Case{0, "01:00"}, Case{52.5f, "00:07"}, Case{73, "00:47"}, Case{600 - 247, "04:07"},
                   Case{600, "20:00"}, Case{1800, "00:00"}}) {
        d().todyTime = c.tody;
        EXPECT_EQ(gm->OnlineRewardText(), c.text) << c.tody;
    }
}

TEST_F(GMTest, TaskGoodsAndSelectionReset) {
    EXPECT_TRUE(gm->IsTaskGoods("Outfit", -1));
    EXPECT_FALSE(gm->IsTaskGoods("Outfit", 0));
    EXPECT_TRUE(gm->IsTaskGoods("Player", 5));
    EXPECT_TRUE(gm->IsTaskGoods("Weapon", 6));
    EXPECT_FALSE(gm->IsTaskGoods("Weapon", 1));
    EXPECT_FALSE(gm->IsTaskGoods("Hat", 5));
    EXPECT_TRUE(Log::Contains("输入的物品类型不正确"));
    gm->getWeapon = gm->selectUiGet = true;
    gm->tryWeaponId = 3;
    gm->ChangeGmSelectNum();
    EXPECT_FALSE(gm->getWeapon || gm->selectUiGet);
    EXPECT_EQ(gm->tryWeaponId, -1);
    EXPECT_EQ(gm->trySkillId, -1);
}

TEST_F(GMTest, SingletonReplacesHandPlacedCopies) {
    EXPECT_EQ(GM::Instance(), gm);
    EXPECT_EQ(gm->gameObject()->name, "GM");
    EXPECT_TRUE(gm->gameObject()->persistent());
}

TEST_F(GMTest, DeveloperKeyResetsTheGuide) {
    d().guideCount = 4;
    Input::State().KeyDown("i");
    Input::State().BeginFrame(0.02f);
    gm->Update();
    EXPECT_EQ(d().guideCount, 0);
    EXPECT_TRUE(Log::Contains("新手指引记录清零:0"));
    // Input state outlives the test, so the key is released and a frame begun to keep it from
    // staying held.
    Input::State().KeyUp("i");
    Input::State().BeginFrame(0.02f);
}

// A key is the year, the month without a leading zero and a two-digit day: 2024305 is 5 March
// 2024. Keys cannot simply be subtracted: 2024131 to 2024201 is one day, and 20241231 is larger
// than the later 2025101.
TEST(GMDates, DaysBetweenDateKeysCountsCalendarDaysAcrossMonthAndYearEnds) {
    const struct {
        int from, to, days;
    } cases[] = {
        {2024305, 2024308, 3},   {2024131, 2024201, 1},  {20241231, 2025101, 1},
        {2024228, 2024301, 2},   {2023228, 2023301, 1},  {2024930, 20241001, 1},
        {20241130, 20241201, 1}, {2024305, 2024305, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GM::DaysBetweenDateKeys(c.from, c.to), c.days) << c.from << " -> " << c.to;
}
