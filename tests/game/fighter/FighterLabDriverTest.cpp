/*
 * Steers the game with JSON commands and judges the fighter by the values it reports back. Each
 * test builds its own LabApp, which starts the app on the lab scene and lets it settle. Stick and
 * Seconds then advance game time, while the readers fetch component fields by object name or path.
 * Order matters within a test, because positions and states are compared before and after a
 * stretch of commanded time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/AppProcess.h"

using nlohmann::json;
using testsupport::AppProcess;
using testsupport::TempDir;

namespace {

// The real game in the fighter lab, driven through the automation driver.
struct LabApp {
    LabApp() : app(dir.path(), {"--scene", "FighterLab"}) {
        // The scene is not there at once, so frames are run singly until its name is reported.
        // Running out of the 600 tries raises no failure here; the checks that follow would show
        // it.
        for (int i = 0; i < 600 && Send({{"cmd", "scene"}})["scene"] != "FighterLab"; ++i) Send({{"cmd", "frames"}, {"n", 1}});
        Seconds(1);
    }

    json Send(const json& command) {
        json answer = app.Send(command);
        // An answer without an "ok" field counts as refused. The failure is recorded but the test
        // carries on with whatever came back, so a command that is meant to be refused has to go
        // through app.Send directly.
        EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    void Seconds(double s) { Send({{"cmd", "seconds"}, {"s", s}}); }
    void Stick(float x, float y, double s) { Send({{"cmd", "stick"}, {"x", x}, {"y", y}, {"s", s}}); }
    json Player(const char* field) {
        return Send({{"cmd", "get"}, {"name", "Player"}, {"component", "PlayerCtrl"}, {"field", field}})["value"];
    }
    std::string State() { return Player("State").get<std::string>(); }
    json Params() {
        return Send({{"cmd", "get"}, {"name", "Player"}, {"component", "AnimatorStateComponent"}, {"field", "Params"}})["value"];
    }
    json Read(const char* path, const char* component, const char* field) {
        return Send({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
    }
    json CentreOfMass() { return Read("Player/COMP", "Transform", "position"); }

    // Must stay above app: members are built in declaration order and destroyed in reverse, so the
    // folder exists before the app is given its path and outlives it.
    TempDir dir;
    AppProcess app;
};

}  // namespace

TEST(FighterLabDriver, StickForwardWalksAwayFromTheCameraAtTheCommandedSpeedAndReleaseStops) {
    LabApp lab;
    lab.Stick(0, 1, 1);
    json p1 = lab.CentreOfMass();
    float a1 = lab.Player("AddSpeedPercent").get<float>();
    // A whole second of stepping, so the bob of the gait averages out.
    lab.Stick(0, 1, 1);
    json p2 = lab.CentreOfMass();
    float a2 = lab.Player("AddSpeedPercent").get<float>();
    // The speed bonus grows while running, so the mean of its values at both ends stands for the
    // whole second. With a build-up of 0.7 over 3 s it is about 0.23 after one second and 0.47
    // after two, which makes the expected speed roughly 1.35 times CurSpeed.
    float commanded = lab.Player("CurSpeed").get<float>() * (1 + (a1 + a2) / 2);
    float along = p2[2].get<float>() - p1[2].get<float>();
    float across = std::fabs(p2[0].get<float>() - p1[0].get<float>());
    EXPECT_NEAR(along, commanded, 0.1f * commanded);
    EXPECT_LT(across, 0.1f * commanded);
    json forward = lab.Read("Player/Vek_Root", "Transform", "forward");
    // The cosine of 20 degrees is about 0.94, so the facing has to lie within 20 degrees of +z.
    EXPECT_GT(forward[2].get<float>(), std::cos(20 * 3.14159f / 180));
    EXPECT_EQ(lab.Read("Player", "AnimatorStateComponent", "LowerState"), "LowerRun");

    // The input flags must drop within 0.05 s, whereas the body gets 2.5 s to come to rest before
    // its drift is measured.
    lab.Stick(0, 0, 0.05);
    EXPECT_FALSE(lab.Read("InputManager", "InputManager", "isMoving").get<bool>());
    EXPECT_FALSE(lab.Params()["Move"].get<bool>());
    lab.Seconds(2.5);
    json rest1 = lab.CentreOfMass();
    lab.Seconds(0.5);
    json rest2 = lab.CentreOfMass();
    EXPECT_LT(std::fabs(rest2[2].get<float>() - rest1[2].get<float>()), 0.25f);
    EXPECT_EQ(lab.Read("Player", "AnimatorStateComponent", "LowerState"), "LowerIdle");
    EXPECT_EQ(lab.State(), "Balance");
}

TEST(FighterLabDriver, ThreeSecondsOfRunningSprintAtDoubleSpeed) {
    LabApp lab;
    // A small square, so the run never meets a wall.
    const float legs[][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    // Six legs of 0.45 s make 2.7 s of unbroken running, still short of the three seconds that
    // start a sprint, so Balance must hold throughout.
    for (const auto& leg : legs) {
        lab.Stick(leg[0], leg[1], 0.45);
        ASSERT_EQ(lab.State(), "Balance");
    }
    float build = lab.Player("AddSpeedPercent").get<float>();
    // The bonus rises evenly to 0.7 over 3 s: after 2.7 s it is 0.63.
    EXPECT_NEAR(build, 0.7f * 2.7f / 3, 0.05f);
    // Brings the total to 3.1 s, just past the threshold.
    lab.Stick(0, -1, 0.4);
    EXPECT_EQ(lab.State(), "FastRun");
    EXPECT_FLOAT_EQ(lab.Player("CurSpeed").get<float>(), 2 * lab.Player("BalanceSpeed").get<float>());
    lab.Stick(1, 0, 0.1);
    EXPECT_EQ(lab.Read("Player", "AnimatorStateComponent", "LowerState"), "LowerFastRun");
    EXPECT_FLOAT_EQ(lab.Player("AddSpeedPercent").get<float>(), 0.7f);
    // Letting go ends the sprint stride, and with it the sprint.
    lab.Stick(0, 0, 0.1);
    EXPECT_EQ(lab.State(), "Balance");
    EXPECT_FLOAT_EQ(lab.Player("CurSpeed").get<float>(), lab.Player("BalanceSpeed").get<float>());
}

TEST(FighterLabDriver, WalkingIntoThePoolSwims) {
    LabApp lab;
    double walked = 0;
    // Short slices of 0.1 s stop the walk soon after the water is reached. The 4 s cap ends the
    // loop if it never is, leaving the check below to fail.
    while (lab.State() != "SwimBalance" && walked < 4) {
        lab.Stick(-0.58f, 0.81f, 0.1);
        walked += 0.1;
    }
    EXPECT_EQ(lab.State(), "SwimBalance");
    lab.Stick(-0.58f, 0.81f, 0.3);  // from the edge, where the arms hang, into the water
    EXPECT_TRUE(lab.Params()["Swim"].get<bool>());
    EXPECT_FLOAT_EQ(lab.Player("CurSpeed").get<float>(), lab.Player("SwimSpeed").get<float>());
}

TEST(FighterLabDriver, KnockedDownPlayerGetsUpSoonerForEachStickRelease) {
    LabApp lab;
    lab.Send({{"cmd", "call"}, {"name", "Player"}, {"component", "PlayerCtrl"}, {"method", "OnDamage"}, {"args", {"", 1000, 0}}});
    EXPECT_EQ(lab.State(), "Weak");
    // Weak lasts half a second before the fighter drops.
    lab.Seconds(0.5);
    ASSERT_EQ(lab.State(), "LieDown");
    for (int i = 0; i < 3; ++i) {
        lab.Stick(1, 0, 0.05);
        lab.Stick(0, 0, 0.05);
    }
    // The three push-and-release pairs already used 3 * 0.1 s of the countdown, so the clock
    // starts at 0.3 rather than zero.
    double lying = 0.3;
    while (lab.State() == "LieDown" && lying < 4) {
        lab.Seconds(0.05);
        lying += 0.05;
    }
    EXPECT_EQ(lab.State(), "Balance");
    // Three releases at 0.3 s apiece shorten the 3 s countdown to 2.1 s.
    EXPECT_NEAR(lying, 3 - 3 * 0.3, 0.1);
    EXPECT_EQ(lab.Player("BalanceComp")["Power"], 70);
}

TEST(FighterLabDriver, AttackButtonAsksForTheHeavyPunch) {
    LabApp lab;
    lab.Send({{"cmd", "press"}, {"button", "attack"}});
    // The punch state hands back to Balance within the same frame, so the state cannot show that
    // the press arrived; the animator's parameter does.
    EXPECT_EQ(lab.State(), "Balance");
    EXPECT_TRUE(lab.Params()["HeavyPunch"].get<bool>());
    json bad = lab.app.Send({{"cmd", "press"}, {"button", "kick"}});
    EXPECT_FALSE(bad["ok"].get<bool>());
}

TEST(FighterLabDriver, OnScreenStickAndButtonsAndTheKeyboardSteerThePlayer) {
    LabApp lab;
    // The stick's area is the lower left of the 1280 x 720 screen; up on the screen is forward.
    lab.Send({{"cmd", "touch"}, {"finger", 0}, {"action", "down"}, {"x", 200}, {"y", 560}});
    // Lets the game see the finger go down before it moves, so that the move is read as a drag
    // from that point.
    lab.Send({{"cmd", "frames"}, {"n", 2}});
    lab.Send({{"cmd", "touch"}, {"finger", 0}, {"action", "move"}, {"x", 200}, {"y", 460}});
    json before = lab.CentreOfMass();
    lab.Seconds(0.5);
    json after = lab.CentreOfMass();
    EXPECT_GT(after[2].get<float>() - before[2].get<float>(), 2.0f);
    lab.Send({{"cmd", "touch"}, {"finger", 0}, {"action", "up"}, {"x", 200}, {"y", 460}});
    lab.Seconds(0.1);
    EXPECT_FALSE(lab.Params()["Move"].get<bool>());

    lab.Send({{"cmd", "touch"}, {"finger", 1}, {"action", "tap"}, {"x", 1150}, {"y", 595}});
    lab.Send({{"cmd", "frames"}, {"n", 2}});
    EXPECT_TRUE(lab.Params()["HeavyPunch"].get<bool>());

    lab.Send({{"cmd", "key"}, {"key", "a"}, {"action", "down"}});
    lab.Seconds(0.5);
    // Steered left, the fighter has turned to face left.
    EXPECT_LT(lab.Read("Player/Vek_Root", "Transform", "forward")[0].get<float>(), -std::cos(20 * 3.14159f / 180));
    lab.Send({{"cmd", "key"}, {"key", "a"}, {"action", "up"}});
    json keyed = lab.CentreOfMass();
    EXPECT_LT(keyed[0].get<float>() - after[0].get<float>(), -2.0f);
}
