// Getting up after a knock-down, on the lab floor: how long from lying down to
// standing, and how fast the hips and torso turn on the way up (a plank
// snapping from flat to upright turned them at 20 rad/s and more).
#include <gtest/gtest.h>

#include <cstdio>

#include "../body/CombatLab.h"
#include "engine/core/Random.h"

using engine::Vec3;
using knockabout::PlayerState;
using testing_body::CombatLab;

// Seeds 401-410 (drawn once): each knocks the player down with a shove in a
// direction of its own, so he lies on his face, his back or his side.
TEST(GetUpFeel, AKnockedDownFighterGetsUpInTheDesignedTimeWithoutASnap) {
    float slowest = 0, fastest = 1e9f, worstSpin = 0;
    int stood = 0;
    for (unsigned seed = 401; seed <= 410; ++seed) {
        SCOPED_TRACE(seed);
        CombatLab lab;
        CombatLab::Place(*lab.dummy, {8, 0, 8});
        engine::Random::Seed(seed);
        const float a = engine::Random::Range(0.0f, 6.2832f);
        lab.player->OnDamage(nullptr, 1000, 0);
        lab.player->JointComp.Body.Rigid->AddForce(Vec3(std::cos(a), 0, std::sin(a)) * 60, engine::ForceMode::Impulse);
        lab.Until([&] { return lab.player->State == PlayerState::LieDown; }, 2);
        ASSERT_EQ(lab.player->State, PlayerState::LieDown);
        // From lying down until he stands upright; the hips' and torso's fastest turn from the
        // countdown's last 1.5 s (the body has stopped tumbling from the fall by then) until half a
        // second after he stands.
        float spin = 0;
        auto turning = [&] {
            if (lab.player->State != PlayerState::LieDown || lab.player->BalanceComp.ResumeTime <= 1.5f)
                for (const knockabout::JointEntity* part : {&lab.player->JointComp.Root, &lab.player->JointComp.Body})
                    spin = std::fmax(spin, part->Rigid->angularVelocity().Magnitude());
        };
        const double took = lab.Until(
            [&] {
                turning();
                return lab.player->State == PlayerState::Balance && CombatLab::Upright(*lab.player);
            },
            6);
        for (int i = 0; i < 30; ++i, lab.Frames(1)) turning();
        const bool up = CombatLab::Upright(*lab.player);
        stood += up;
        std::printf(
            "[feel] seed %u: up after %.2f s, hips and torso turned at up "
            "to %.1f rad/s\n",
            seed, took, spin);
        slowest = std::fmax(slowest, static_cast<float>(took));
        fastest = std::fmin(fastest, static_cast<float>(took));
        worstSpin = std::fmax(worstSpin, spin);
    }
    std::printf(
        "[feel] get-up: %d of 10 up, in %.2f-%.2f s; worst turn of hips "
        "or torso %.1f rad/s\n",
        stood, fastest, slowest, worstSpin);
    EXPECT_EQ(stood, 10);
    EXPECT_LT(slowest, 3.2f);
    EXPECT_GT(fastest, 2.7f);
    EXPECT_LT(worstSpin, 6.0f);
}

// Each release of the stick while lying takes 0.3 s off the countdown, but none off the get-up at
// its end: cut short, the get-up snapped him upright.
TEST(GetUpFeel, ReleasesOfTheStickHurryTheLyingButNotTheGetUp) {
    CombatLab lab;
    lab.player->OnDamage(nullptr, 1000, 0);
    lab.Until([&] { return lab.player->State == PlayerState::LieDown; }, 2);
    ASSERT_EQ(lab.player->State, PlayerState::LieDown);
    auto release = [&] {
        lab.Input().SetScriptedStick(engine::Vec2(0, 1));
        lab.Frames(1);
        lab.Input().SetScriptedStick(engine::Vec2());
        lab.Frames(1);
    };
    const float before = lab.player->BalanceComp.ResumeTime;
    release();
    EXPECT_NEAR(lab.player->BalanceComp.ResumeTime, before - 0.3f - 2 * CombatLab::kFrame, 1e-3f);
    while (lab.player->BalanceComp.ResumeTime > lab.player->BalanceComp.GetUpTime) release();
    const float gettingUp = lab.player->BalanceComp.ResumeTime;
    for (int i = 0; i < 5; ++i) release();
    EXPECT_NEAR(lab.player->BalanceComp.ResumeTime, gettingUp - 10 * CombatLab::kFrame, 1e-3f) << "only time runs";
    EXPECT_EQ(lab.player->State, PlayerState::LieDown);
    const double took = lab.Until([&] { return lab.player->State == PlayerState::Balance; }, 3);
    EXPECT_NEAR(took, gettingUp - 10 * CombatLab::kFrame, 0.05);
    lab.Seconds(0.5);
    EXPECT_TRUE(CombatLab::Upright(*lab.player));
}
