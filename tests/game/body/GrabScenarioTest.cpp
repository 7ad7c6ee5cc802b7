#include <gtest/gtest.h>

#include "CombatLab.h"
#include "game/body/PlayerHand.h"
#include "game/input/CameraHeading.h"
#include "game/ui/pages/MainUI.h"

using namespace engine;
using knockabout::PlayerCtrl;
using knockabout::PlayerState;
using testing_body::CombatLab;

namespace {

// The dummy lying still in the fighter lab (in its tutorial mode he stays down), the player
// free to go for him.
struct GrabLab : CombatLab {
    GrabLab() {
        down = KnockDummyDown();
        Seconds(1.5);  // the fall spends itself
    }
    // The stick pointed at the dummy's torso, as a player steers.
    void SteerAtDummy() {
        Vec3 to = dummy->JointComp.Body.trans->position() - player->Trans->position();
        to.y = 0;
        Vec3 stick = Quat::Inverse(knockabout::CameraYaw()) * to.Normalized();
        Input().SetScriptedStick(Vec2(stick.x, stick.z));
    }
    // Steered at him for up to 2 s, until he is no longer lying there; then the stick let go.
    void RunAtDummyUntilGrabbed() {
        Until([&] {
            SteerAtDummy();
            return dummy->State != PlayerState::LieDown;
        }, 2);
        Input().SetScriptedStick({0, 0});
    }
    // The player standing still `gap` metres from the dummy's torso, `around` degrees round from
    // his head, facing him.
    void StandBy(float around, float gap) {
        knockabout::JointsComponent& victim = dummy->JointComp;
        Vec3 axis = victim.Head.trans->position() - victim.Body.trans->position();
        axis.y = 0;
        Vec3 towards = Quat::Euler(0, around, 0) * -axis.Normalized();
        Place(*player, victim.Body.trans->position() - towards * gap);
        player->JointComp.Root.SetTargetRotation(Quat::Inverse(Quat::LookRotation(towards)));
    }
    // Both hands hold a part of the dummy.
    bool HeldInBothHands() {
        for (knockabout::PlayerHand* hand : {player->JointComp.Hand_L_Contact.Get(), player->JointComp.Hand_R_Contact.Get()})
            if (knockabout::HeldFighter(hand) != dummy) return false;
        return true;
    }
    bool Grabbed() { return dummy->State == PlayerState::BeCatching && player->State == PlayerState::Catching && HeldInBothHands(); }
    float Apart() {
        Vec3 d = dummy->Trans->position() - player->Trans->position();
        d.y = 0;
        return d.Magnitude();
    }

    bool down = false;
};

}  // namespace

TEST(GrabScenario, ARunUpAtFullSprintGrabsTheLyingFighter) {
    GrabLab lab;
    ASSERT_TRUE(lab.down);
    ASSERT_TRUE(lab.SprintToFastRun());
    // He lies across the sprint's course, far enough ahead for the sprint to be at full speed.
    Vec3 course = lab.player->JointComp.Root.Rigid->velocity();
    course.y = 0;
    CombatLab::Place(*lab.dummy, lab.player->Trans->position() + course.Normalized() * 6);
    lab.RunAtDummyUntilGrabbed();
    EXPECT_TRUE(lab.Grabbed());
}

TEST(GrabScenario, StandingCloseToALyingFighterGrabsHimWithoutAStep) {
    // By his head, his side, his feet, a little way off his torso: the reach finds him.
    for (float around : {0.0f, 90.0f, 135.0f, 270.0f}) {
        for (float gap : {0.7f, 1.1f}) {
            SCOPED_TRACE(testing::Message() << around << " degrees, " << gap << " m");
            GrabLab lab;
            ASSERT_TRUE(lab.down);
            lab.StandBy(around, gap);
            lab.Until([&] { return lab.dummy->State != PlayerState::LieDown; }, 1);
            EXPECT_TRUE(lab.Grabbed());
        }
    }
}

TEST(GrabScenario, TheCarriedFighterIsThrownClearOfTheCarrier) {
    GrabLab lab;
    ASSERT_TRUE(lab.down);
    // The control page's grab button shows while the player carries someone.
    auto* controls = lab.world.CreateObject("control_ui")->AddComponent<knockabout::MainUI>();
    controls->dragButton = lab.world.CreateObject("GrabButton", controls->transform());
    controls->dragButton->SetActive(false);  // hidden, as the page starts
    lab.StandBy(90, 0.9f);
    lab.Until([&] { return lab.Grabbed(); }, 1);
    ASSERT_TRUE(lab.Grabbed());
    EXPECT_TRUE(controls->dragButton->activeSelf());
    // Carried a few steps, then thrown with the grab button.
    lab.Input().SetScriptedStick({1, 0});
    lab.Seconds(0.8);
    lab.Input().SetScriptedStick({0, 0});
    lab.Seconds(0.5);
    EXPECT_TRUE(lab.Grabbed()) << "still carried after the walk";
    lab.Input()._catch = true;
    lab.Frames(1);
    EXPECT_EQ(lab.player->State, PlayerState::ThrowEnemy);
    EXPECT_FALSE(controls->dragButton->activeSelf());
    lab.Until([&] { return lab.dummy->State == PlayerState::ThrowInAir; }, 0.2);
    EXPECT_EQ(lab.dummy->State, PlayerState::ThrowInAir);
    lab.Until([&] { return lab.dummy->State == PlayerState::LieDown; }, 3);
    ASSERT_EQ(lab.dummy->State, PlayerState::LieDown);
    EXPECT_EQ(lab.player->State, PlayerState::Balance);
    EXPECT_GT(lab.Apart(), 2) << "he lands away from the thrower";
    knockabout::JointsComponent& hands = lab.player->JointComp;
    EXPECT_FALSE(hands.Hand_L_Contact->hasJoint || hands.Hand_R_Contact->hasJoint);
    EXPECT_TRUE(hands.LowerArm_L.Col->enabled() && hands.LowerArm_R.Col->enabled());
    EXPECT_EQ(lab.dummy->Attacker(), lab.player) << "the throw is credited to the thrower";
}

// From his side, his head and his feet: how far the throw carries and how high, and that the
// thrower standing over the landed fighter does not grab him straight back. Pushed by the root
// alone the throws carried 5.1, 2.2 and 3.7 m and rose 0.5, 0.2 and 0.2 m, and the thrower
// grabbed him back each time.
TEST(GrabScenario, AThrowCarriesClearAndTheThrownCannotBeGrabbedStraightBack) {
    float total = 0;
    for (float around : {90.0f, 0.0f, 180.0f}) {
        SCOPED_TRACE(around);
        GrabLab lab;
        ASSERT_TRUE(lab.down);
        lab.StandBy(around, 0.9f);
        lab.Until([&] { return lab.Grabbed(); }, 1);
        ASSERT_TRUE(lab.Grabbed());
        lab.Seconds(0.5);
        Vec3 from = lab.dummy->JointComp.COMP->position();
        lab.Input()._catch = true;
        float rise = 0;
        lab.Until([&] {
            rise = std::fmax(rise, lab.dummy->JointComp.COMP->position().y - from.y);
            return lab.dummy->State == PlayerState::LieDown;
        }, 3);
        ASSERT_EQ(lab.dummy->State, PlayerState::LieDown);
        // The thrower stands over him where he landed.
        lab.StandBy(90, 0.9f);
        lab.Seconds(0.3);
        EXPECT_EQ(lab.dummy->State, PlayerState::LieDown) << "not grabbed straight back";
        Vec3 to = lab.dummy->JointComp.COMP->position();
        float carried = Vec3(to.x - from.x, 0, to.z - from.z).Magnitude();
        std::printf("[feel] thrown from %.0f degrees: carried %.1f m, up %.1f m\n", around, carried, rise);
        total += carried;
        EXPECT_GT(carried, 3.0f);
        EXPECT_GT(rise, 0.6f);
        EXPECT_LT(rise, 2.5f);
        lab.Until([&] { return lab.Grabbed(); }, 2);
        EXPECT_TRUE(lab.Grabbed()) << "grabbed again a moment later";
    }
    EXPECT_GT(total / 3, 5.0f);
}

// Standing 2.2 m from a lying fighter's torso, out of the arms' reach: the arms stay down, and a
// step in grabs him.
TEST(GrabScenario, ALyingFighterOutOfReachIsNotReachedForUntilTheStepIn) {
    for (float around : {90.0f, 270.0f}) {
        SCOPED_TRACE(around);
        GrabLab lab;
        ASSERT_TRUE(lab.down);
        lab.StandBy(around, 2.2f);
        lab.Seconds(1);
        std::printf("[feel] 2.2 m from a lying fighter (%.0f degrees): %s\n", around,
                    lab.Params().Catch ? "reaching" : "arms down");
        EXPECT_FALSE(lab.Params().Catch);
        EXPECT_EQ(lab.dummy->State, PlayerState::LieDown);
        lab.RunAtDummyUntilGrabbed();
        EXPECT_TRUE(lab.Grabbed());
    }
}
