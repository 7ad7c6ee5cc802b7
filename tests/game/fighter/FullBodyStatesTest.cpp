/*
 * Runs the fighter's full-body states inside the test process, frame by frame. A test provokes a
 * change by setting an input flag, calling OnDamage or requesting a state, then advances the
 * FighterLab and checks the state, the balance power and the time taken. StateLog records states
 * that come and go within a frame, which reading State afterwards would miss. It hears just what
 * happens after Listen, so it is attached before the action under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FighterLabScene.h"
#include "engine/core/Log.h"
#include "game/fighter/PlayerStateBase.h"

using knockabout::PlayerCtrl;
using knockabout::PlayerState;
using testing_fighter::FighterLab;

using testing_fighter::StateLog;

TEST(FullBodyStates, RequestingTheActiveStateRunsNothing) {
    FighterLab lab;
    ASSERT_TRUE(lab.loaded);
    StateLog log;
    log.Listen(*lab.player);
    knockabout::PlayerStateBase* before = lab.player->CurPlayerState();
    lab.player->SetBalanceState(PlayerState::Balance);
    EXPECT_TRUE(log.entered.empty());
    // The same pointer shows that the active state object was neither replaced nor left.
    EXPECT_EQ(lab.player->CurPlayerState(), before);
}

TEST(FullBodyStates, AttackButtonPassesThroughHeavyPunchBackToBalanceInOneFrame) {
    FighterLab lab;
    StateLog log;
    log.Listen(*lab.player);
    lab.Input()._attack = true;
    lab.Frames(1);
    EXPECT_EQ(log.entered, (std::vector<PlayerState>{PlayerState::HeavyPunch, PlayerState::Balance}));
    EXPECT_EQ(lab.player->State, PlayerState::Balance);
    EXPECT_TRUE(lab.Animator().Params.HeavyPunch);
}

TEST(FullBodyStates, JumpKickWithoutItsLayerEndGivesUpAfterTwoSeconds) {
    FighterLab lab;
    // A held weapon keeps the upper layer from ever entering its kick, so no end is reported.
    lab.Animator().Params.TwoHandWpon = true;
    lab.Seconds(0.5);
    lab.Input()._kick = true;
    lab.Frames(1);
    ASSERT_EQ(lab.player->State, PlayerState::JumpKick);
    EXPECT_FALSE(lab.player->CanMove());
    double took = lab.Until([&] { return lab.player->State == PlayerState::Balance; }, 3);
    // Timing starts after the frame that entered the kick; the 0.05 s margin is three frames.
    EXPECT_NEAR(took, 2.0, 0.05);
    EXPECT_TRUE(engine::Log::Contains("出现飞踢错误，重置状态"));
    EXPECT_FALSE(lab.Animator().Params.KickAtk);
}

TEST(FullBodyStates, DrainedPowerGoesWeakThenLiesDownThenStandsAfterTheCountdown) {
    FighterLab lab;
    lab.Seconds(0.5);
    StateLog log;
    log.Listen(*lab.player);
    lab.player->OnDamage(nullptr, 1000, 0);
    EXPECT_EQ(lab.player->State, PlayerState::Weak);
    // Damage far beyond the total of 70 leaves exactly 0, not a negative power that would have to
    // be refilled first.
    EXPECT_EQ(lab.player->BalanceComp.Power, 0);
    double weak = lab.Until([&] { return lab.player->State == PlayerState::LieDown; }, 2);
    EXPECT_NEAR(weak, 0.5, 0.03);
    double lying = lab.Until([&] { return lab.player->State != PlayerState::LieDown; }, 5);
    EXPECT_NEAR(lying, 3.0, 0.05);
    EXPECT_EQ(log.entered, (std::vector<PlayerState>{PlayerState::Weak, PlayerState::LieDown, PlayerState::Balance}));
    EXPECT_EQ(lab.player->BalanceComp.Power, lab.player->BalanceComp.TotalPower);
}

TEST(FullBodyStates, PowerReturnsSevenEveryTwentiethOfASecondAfterOneSecond) {
    FighterLab lab;
    lab.Seconds(0.5);
    knockabout::BalanceComponent& balance = lab.player->BalanceComp;
    ASSERT_EQ(balance.TotalPower, 70);
    lab.player->OnDamage(nullptr, 63, 0);
    ASSERT_EQ(balance.Power, 7);
    // Stops just short of the one-second delay, so the power must still be the 7 left by the hit;
    // the next 0.1 s crosses it and brings at least one tick, 7 + 7 = 14.
    lab.Seconds(0.95);
    EXPECT_EQ(balance.Power, 7);
    lab.Seconds(0.1);
    float first = balance.Power;
    EXPECT_GE(first, 14);
    lab.Seconds(0.2);
    // Four more ticks of 7 in 0.2 s.
    EXPECT_NEAR(balance.Power - first, 28, 7);
    // Refilling 63 takes nine ticks, or 0.45 s, so this is ample time to show that the power stops
    // at its total.
    lab.Seconds(1);
    EXPECT_EQ(balance.Power, 70);
}

TEST(FullBodyStates, HitsOnlyWeakenOnceThePowerIsExactlyGone) {
    FighterLab lab;
    lab.Seconds(0.5);
    knockabout::BalanceComponent& balance = lab.player->BalanceComp;
    // Leaves half a point, which is still enough to stay standing.
    lab.player->OnDamage(nullptr, balance.Power - 0.5f, 0);
    EXPECT_EQ(lab.player->State, PlayerState::Balance);
    lab.player->SetInvinsible(true);
    // Would empty the remaining 0.5 if it counted. Since it takes nothing, the later hit of 0.5
    // lands on exactly zero.
    lab.player->OnDamage(nullptr, 5, 0);
    EXPECT_EQ(balance.Power, 0.5f);
    lab.player->SetInvinsible(false);
    lab.player->OnDamage(nullptr, 0.5f, 0);
    EXPECT_EQ(lab.player->State, PlayerState::Weak);
}

TEST(FullBodyStates, AiFighterKnockedDownInTheTutorialStaysDown) {
    FighterLab lab;  // the lab runs in the tutorial mode, so its dummies stand still
    PlayerCtrl* dummy = lab.Fighter("Dummy1");
    ASSERT_NE(dummy, nullptr);
    dummy->OnDamage(nullptr, 1000, 0);
    // Longer than the 0.5 s of weakness plus the 3 s countdown after which the player stands up.
    lab.Seconds(5);
    EXPECT_EQ(dummy->State, PlayerState::LieDown);
    EXPECT_TRUE(dummy->CanBeCatch());
}

TEST(FullBodyStates, RecoveryWithNoCountdownRefillsAndStandsAtOnce) {
    FighterLab lab;
    lab.player->OnDamage(nullptr, 1000, 0);
    // About half a second into lying, with some 2.5 s of countdown left, so standing up below
    // cannot come from time running out.
    lab.Seconds(1);
    ASSERT_EQ(lab.player->State, PlayerState::LieDown);
    lab.player->BalanceComp.ResumeTime = 0;
    // No frame runs between this call and the checks: the call itself has to finish the recovery.
    lab.player->BalanceComp.FastResume(0);
    EXPECT_EQ(lab.player->State, PlayerState::Balance);
    EXPECT_EQ(lab.player->BalanceComp.Power, lab.player->BalanceComp.TotalPower);
}

namespace {

// The fastest body part, in m/s; infinity once a part has left the finite numbers.
float FastestPart(PlayerCtrl& f) {
    float most = 0;
    for (const auto& part : f.JointComp._jointList) {
        engine::Vec3 v = part.Rigid->velocity();
        // std::fmax discards a NaN in favour of its other argument, so a body that blew up would
        // otherwise pass as slow. Infinity fails every upper bound used here.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return INFINITY;
        most = std::fmax(most, v.Magnitude());
    }
    return most;
}

// The fastest any part of any fighter moved over `seconds`.
float FastestOver(FighterLab& lab, const std::vector<PlayerCtrl*>& fighters, double seconds) {
    float most = 0;
    double until = engine::Time::TimeSinceStart() + seconds;
    while (engine::Time::TimeSinceStart() < until) {
        lab.Frames(1);
        // Sampled after each frame, because a brief jerk would vanish in a reading taken at the
        // end.
        for (PlayerCtrl* f : fighters) most = std::fmax(most, FastestPart(*f));
    }
    return most;
}

}  // namespace

TEST(FullBodyStates, FightersStandLieAndGetUpCalmlyAtSixtyFrames) {
    FighterLab lab;
    PlayerCtrl* dummies[] = {lab.Fighter("Dummy1"), lab.Fighter("Dummy2"), lab.Fighter("Dummy3")};
    std::vector<PlayerCtrl*> all{lab.player, dummies[0], dummies[1], dummies[2]};
    lab.Seconds(4);  // the fighters start by turning round to their first facing
    EXPECT_LT(FastestOver(lab, all, 3), 0.3f);
    for (PlayerCtrl* f : all) {
        EXPECT_LT(engine::Vec3::Angle(f->Trans->up(), engine::Vec3::Up()), 5.0f);
        f->OnDamage(nullptr, 1000, 0);
    }
    // The soft drives let the body crumple over about two seconds, in one piece.
    EXPECT_LT(FastestOver(lab, all, 2.7), 15.0f);
    // The player needs 0.5 + 3 = 3.5 s from the hit to stand, so after 2.7 s he is still down and
    // the 1.5 s limit below covers the rest.
    ASSERT_EQ(lab.player->State, PlayerState::LieDown);
    lab.Until([&] { return lab.player->State == PlayerState::Balance; }, 1.5);
    EXPECT_EQ(lab.player->State, PlayerState::Balance);
    EXPECT_LT(FastestOver(lab, {lab.player}, 2), 15.0f);  // getting up without flying apart
    // The tutorial's dummies stay down, and lie still.
    EXPECT_LT(FastestOver(lab, {dummies[0], dummies[1], dummies[2]}, 1), 1.0f);
    for (PlayerCtrl* d : dummies) EXPECT_LT(d->JointComp.COMP->position().y, 0.5f);
    lab.Seconds(1);
    EXPECT_LT(FastestOver(lab, {lab.player}, 1), 0.3f);
    EXPECT_LT(engine::Vec3::Angle(lab.player->Trans->up(), engine::Vec3::Up()), 5.0f);
}
