/*
 * Checks when a running fighter speeds up to a sprint and how he falls out of it again. Running
 * builds up AddSpeedPercent towards 0.7, at which point State becomes FastRun and the lower
 * animation layer follows a little later. The tests drive the player by the scripted stick and the
 * AI fighters by the Move parameter, let lab time pass, and compare the bonus, the state, the
 * layer's name and the body's speed.
 */
#include <gtest/gtest.h>

#include "../fighter/FighterLabScene.h"
#include "engine/scene/Template.h"
#include "game/match/GameModeManager.h"
#include "game/weapons/WponLogicBase.h"

using knockabout::PlayerCtrl;
using knockabout::PlayerState;
using testing_fighter::FighterLab;

TEST(LowerStates, PlayerSprintsAfterThreeSecondsOfRunningAndAPunchRequestRestartsTheCount) {
    FighterLab lab;
    PlayerCtrl& p = *lab.player;
    // Round and round on the open floor, so that no wall or water cuts the run short.
    auto steer = [&] {
        // 2.2 radians a second make a full circle in about 2.9 s, and cosine and sine keep the
        // stick at full length. Until calls steer as its condition, which is what keeps the stick
        // turning.
        float a = -2.2f * static_cast<float>(engine::Time::TimeSinceStart());
        lab.Input().SetScriptedStick({std::cos(a), std::sin(a)});
        return p.State == PlayerState::FastRun;
    };
    lab.Until(steer, 1.5);
    // Half of the 3 s gives half of the bonus: 0.35.
    EXPECT_NEAR(p.AddSpeedPercent, 0.7f * 1.5f / 3, 0.03f);
    lab.Animator().Punch(true);  // raises the attack request, as a punch, heavy punch or grab does
    EXPECT_EQ(p.AddSpeedPercent, 0);
    double took = lab.Until(steer, 5);
    // A full 3 s again, not the 1.5 s that were left before the punch.
    EXPECT_NEAR(took, 3.0, 0.05);
    lab.Frames(2);
    EXPECT_EQ(lab.Animator().LowerState, "LowerFastRun");
    EXPECT_EQ(p.AddSpeedPercent, 0.7f);
    // The full bonus of 0.7 goes with twice the balance speed, not 1.7 times.
    EXPECT_EQ(p.CurSpeed, 2 * p.BalanceSpeed());
}

TEST(LowerStates, OnlyStrongAiFightersSprintAndOnlyAfterSixSeconds) {
    FighterLab lab;
    PlayerCtrl& weak = *lab.Fighter("Dummy1");
    PlayerCtrl& strong = *lab.Fighter("Dummy2");
    weak.AILevel = 2;
    strong.AILevel = 3;
    lab.Animator(&weak).Move(true);
    lab.Animator(&strong).Move(true);
    // 5.9 s and then 0.2 s more straddle the 6 s an AI fighter needs; by then the bonus stands
    // near 0.69.
    lab.Seconds(5.9);
    EXPECT_EQ(strong.State, PlayerState::Balance);
    EXPECT_NEAR(strong.AddSpeedPercent, 0.7f * 5.9f / 6, 0.03f);
    lab.Seconds(0.2);
    EXPECT_EQ(strong.State, PlayerState::FastRun);
    lab.Seconds(4);
    EXPECT_EQ(weak.State, PlayerState::Balance);
    EXPECT_EQ(weak.AddSpeedPercent, 0);
}

TEST(LowerStates, RunningOutsideBalanceKeepsTheLandSpeed) {
    FighterLab lab;
    PlayerCtrl& p = *lab.player;
    lab.Input().SetScriptedStick({1, 0});
    lab.Seconds(1);
    // Without some bonus gathered first, the zero checked below would prove nothing.
    ASSERT_GT(p.AddSpeedPercent, 0.1f);
    // Walking with a weapon.
    engine::GameObject* pan = engine::Templates::Instantiate(std::string_view("Assets/MyGame/Prefabs/Weapon/Weapon_Pan"));
    ASSERT_TRUE(pan);
    pan->GetComponent<knockabout::WponLogicBase>()->Equip(p);
    ASSERT_EQ(p.State, PlayerState::Equip);
    lab.Frames(6);
    EXPECT_EQ(lab.Animator().LowerState, "LowerRun");
    EXPECT_EQ(p.AddSpeedPercent, 0);
    EXPECT_EQ(p.CurSpeed, p.BalanceSpeed());
}

TEST(LowerStates, LeavingTheSprintStandsUpOnlyWithPowerAndFromAnOrdinaryState) {
    FighterLab lab;
    PlayerCtrl& p = *lab.player;
    lab.Input().SetScriptedStick({0, 1});
    // Waits for the layer and not just for State, because the layer changes later.
    lab.Until([&] { return lab.Animator().LowerState == "LowerFastRun"; }, 5);
    ASSERT_EQ(p.State, PlayerState::FastRun);
    // Another state takes over in mid-sprint. Letting go of the stick must then end the sprint in
    // the lower layer without putting Balance over HitFly.
    p.SetBalanceState(PlayerState::HitFly);
    lab.Input().SetScriptedStick({0, 0});
    lab.Frames(3);
    EXPECT_EQ(lab.Animator().LowerState, "LowerIdle");
    EXPECT_EQ(p.State, PlayerState::HitFly);
}

TEST(LowerStates, AFighterWhoLetsGoOfTheStickAtARunStopsWithinAStepOrTwo) {
    FighterLab lab;
    PlayerCtrl& p = *lab.player;
    lab.Input().SetScriptedStick(engine::Vec2(0.97f, 0.24f).Normalized());
    // Short of the 3 s for a sprint, so this is an ordinary run.
    lab.Seconds(1.5);
    ASSERT_GT(p.JointComp.Root.Rigid->velocity().Magnitude(), 8);
    lab.Input().SetScriptedStick({0, 0});
    engine::Vec3 from = p.Trans->position();
    lab.Seconds(1);
    engine::Vec3 slid = p.Trans->position() - from;
    // Height is left out: the test measures sliding across the floor.
    slid.y = 0;
    EXPECT_LT(slid.Magnitude(), 2) << "no sliding on across the floor as if on ice";
    engine::Vec3 v = p.JointComp.Root.Rigid->velocity();
    EXPECT_LT(engine::Vec3(v.x, 0, v.z).Magnitude(), 0.3f);
    EXPECT_EQ(p.State, PlayerState::Balance);
}
