/*
 * Runs a GameModeManager inside a small World, one frame of 1/60 s at a time, and checks the
 * mode's states, the slow motion after a hit, the water height and the health drain. Two flags on
 * the GM singleton steer the mode: countDownOver starts it and isGameEnd ends it. Results are read
 * from the manager and from the engine's global Time, which outlives a test, so the fixture resets
 * it first.
 */
#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/core/GM.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/match/GameModeManager.h"

using namespace engine;
using namespace knockabout;

namespace {

class GameModeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        manager = world.CreateObject("GameModeManager")->AddComponent<GameModeManager>();
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60);
    }
    // Owns the manager's object, so the pointer below is a plain one that dangles once that object
    // is destroyed.
    World world;
    GameModeManager* manager = nullptr;
};

}  // namespace

TEST_F(GameModeManagerTest, TheModeStartsWithTheFightAndEndsWithTheRound) {
    EXPECT_EQ(manager->GameMode()->ModeState1(), ModeState::Wait);
    Frames(30);
    EXPECT_EQ(manager->GameMode()->ModeState1(), ModeState::Wait) << "still counting down";
    GM::Instance()->countDownOver = true;
    Frames(60);
    EXPECT_EQ(manager->GameMode()->ModeState1(), ModeState::Start);
    EXPECT_TRUE(GameModeManager::ModeRunning());
    // 60 frames of 1/60 s make 1 s of mode time; the tolerance of 0.02 leaves room for the mode to
    // start one frame late.
    EXPECT_NEAR(manager->GameMode()->GameTime, 1.0f, 0.02f);
    GM::Instance()->isGameEnd = true;
    Frames(1);
    EXPECT_EQ(manager->GameMode()->ModeState1(), ModeState::End);
    EXPECT_FALSE(GameModeManager::ModeRunning());
}

TEST_F(GameModeManagerTest, HitFeedbackSlowsHalfARealSecondAndANewOneRestartsIt) {
    manager->PlayHitFeedBack(0.2f);
    // 6 frames are 0.1 s, short of the 0.2 s delay; the 8 after them bring it to about 0.23 s,
    // just past it.
    Frames(6);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1) << "waits its delay in game time";
    Frames(8);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.002f);
    Frames(15);  // a quarter of a real second into the slow motion
    manager->PlayHitFeedBack(0);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1) << "the running one is stopped and the clock restored";
    // Two frames at full speed are 0.033 s, enough for at least one physics step of 0.02 s.
    Frames(2);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f) << "the new one starts after the next physics step";
    double start = Time::RealtimeSinceStart();
    while (Time::TimeScale() < 1 && Time::RealtimeSinceStart() - start < 2) Frames(1);
    // A full half second counted from the second call: had the first run gone on, the clock would
    // be back after about a quarter. The 2 s cap above keeps a slow motion that fails to end from
    // hanging the test.
    EXPECT_NEAR(Time::RealtimeSinceStart() - start, 0.5, 1.0 / 30);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_FALSE(manager->HitFeedBackRunning());
}

TEST_F(GameModeManagerTest, ARemovedManagerLeavesTheClockRunning) {
    manager->PlayHitFeedBack(0);
    Frames(3);
    ASSERT_FLOAT_EQ(Time::TimeScale(), 0.1f);
    world.DestroyImmediate(manager->gameObject());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
}

TEST_F(GameModeManagerTest, WaterSurfaceGuideModesAndTheDrainTick) {
    EXPECT_FLOAT_EQ(GameModeManager::SurfaceY(), GameModeManager::JointCfg().WaterFaceY);
    Transform* surface = world.CreateObject("WaterSurface")->transform();
    surface->SetPosition({0, -1.4f, 0});
    manager->Surface = surface;
    EXPECT_FLOAT_EQ(GameModeManager::SurfaceY(), -1.4f);

    for (auto [mode, guide] : {std::pair{GameModeType::Guide, true}, {GameModeType::Survive, false},
                               {GameModeType::Score, false}, {GameModeType::GuideWpon, true}}) {
        manager->Mode = mode;
        EXPECT_EQ(GameModeManager::IsGuide(), guide);
    }

    auto* fighter = world.CreateObject("Fighter")->AddComponent<PlayerCtrl>();
    fighter->gameObject()->SetActive(false);  // a bare hub: never started
    // 100 ticks of 0.05 s drain the whole health in 5 s, in whole points with the fraction carried.
    for (int total : {100, 1000, 333, 150, 101, 1}) {
        // With a total of 150 a tick is worth 1.5 points, so whole points of 1 and 2 have to mix
        // to reach 150, and the largest allowed is 150 / 100 + 1 = 2. With a total of 1, a single
        // tick out of the 100 gives the point.
        fighter->SetHealth(fighter->HP(), total);
        // Has to live across the 100 ticks and start again at 0 for each total, or a leftover
        // fraction would shift the next sum.
        float carry = 0;
        int drained = 0, biggest = 0;
        for (int tick = 0; tick < 100; ++tick) {
            int hp = GameModeManager::GetDecreaseHp(*fighter, carry);
            drained += hp;
            biggest = std::max(biggest, hp);
        }
        EXPECT_EQ(drained, total) << total;
        EXPECT_LE(biggest, total / 100 + 1) << total;
    }
}
