/*
 * Steers a real fighter in a simulated arena and checks where it goes. Most tests take an AiLab,
 * use PathOnly to run the path follower with the behaviour tree switched off, set a destination,
 * then step the world and look at position, Direction or pathStatus. Nothing moves until frames
 * are run, so each expectation on movement follows a call to Until, Seconds or Frames. The last
 * test uses the plain CombatLab instead, because AiLab leaves the tutorial mode it is about.
 */
#include <gtest/gtest.h>

#include "AiLab.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "game/core/GM.h"

using engine::Vec3;
using knockabout::AIPathComponent;
using knockabout::PlayerState;
using testing_ai::AiLab;

namespace {

// The callback captures this object's address, so an Arrivals must stay in place while frames run
// that could still reach the goal.
struct Arrivals {
    int count = 0;
    std::function<void()> Callback() {
        return [this] { ++count; };
    }
};

}  // namespace

TEST(AIPathComponent, SimpleMoveArrivesWithinHalfAMetreHorizontallyAndCallsBackOnce) {
    AiLab lab;
    AIPathComponent& path = lab.PathOnly(*lab.dummy);
    // On the floor, a metre below the root: only the horizontal distance counts.
    const Vec3 goal{-2, 0, -8};
    Arrivals arrivals;
    path.SetDestination(false, goal, 0.5f, arrivals.Callback());
    EXPECT_TRUE(path.SimpleMove);
    double took = lab.Until([&] { return arrivals.count > 0; }, 10);
    ASSERT_EQ(arrivals.count, 1) << "not there after " << took << " s";
    EXPECT_LE(lab.Horizontal(lab.dummy->Trans->position(), goal), 0.5f);
    lab.Seconds(2);
    EXPECT_EQ(arrivals.count, 1);
}

TEST(AIPathComponent, PathModeGoesUpTheRampOntoThePlatformAndStopDoesNotHaltIt) {
    AiLab lab;
    AIPathComponent& path = lab.PathOnly(*lab.dummy);
    const Vec3 goal{10, 1.5f, 9};  // the platform's top, reached only by the ramp from the south
    Arrivals arrivals;
    path.SetDestination(true, goal, 0.5f, arrivals.Callback());
    // Stop comes after SetDestination on purpose: a planned path has to survive it and still
    // arrive.
    path.Stop();
    EXPECT_FALSE(path.SimpleMove);
    double took = lab.Until([&] { return arrivals.count > 0; }, 20);
    ASSERT_EQ(arrivals.count, 1) << "not there after " << took << " s";
    EXPECT_LE(lab.Horizontal(lab.dummy->Trans->position(), goal), 0.6f);
    // The root rides about a metre above the ground, so on the floor y would be near 1, and above
    // 1.8 it must be up on the platform.
    EXPECT_GT(lab.dummy->Trans->position().y, 1.8f);
    lab.Seconds(1);
    EXPECT_EQ(arrivals.count, 1);
}

TEST(AIPathComponent, SlopeTermReplacesTheSteeringHeight) {
    AiLab lab;
    AIPathComponent& path = lab.PathOnly(*lab.dummy);
    ASSERT_TRUE(lab.dummy->CanMove());
    // With the hub paused its ground test leaves the slope as set here.
    knockabout::GM::Instance()->countDownOver = false;
    lab.dummy->SlopeDir = {0, 0.8f, 0.6f};
    // The goal lies 1 m down over 5 m, so plain steering would give y = -1/√26, about -0.2. The
    // expected +0.2 is 1 - 0.8 from SlopeDir.y, and the vertical slope below gives 1 - 1 = 0.
    path.SetDestination(false, lab.dummy->Trans->position() + Vec3{5, -1, 0}, 0.5f, nullptr);
    lab.Frames(1);
    EXPECT_NEAR(path.Direction.y, 0.2f, 1e-5f);
    EXPECT_GT(path.Direction.x, 0.9f);
    EXPECT_TRUE(lab.Params(lab.dummy).Move);

    lab.dummy->SlopeDir = {0, 1, 0};
    lab.Frames(1);
    EXPECT_NEAR(path.Direction.y, 0, 1e-5f);
}

TEST(AIPathComponent, AFighterThatCannotMoveKeepsItsDestinationButDoesNotSteer) {
    AiLab lab;
    AIPathComponent& path = lab.PathOnly(*lab.dummy);
    path.SetDestination(false, {-6, 0, -8}, 0.5f, nullptr);
    lab.dummy->SetBalanceState(PlayerState::StandUp);
    lab.Frames(1);
    EXPECT_FALSE(lab.Params(lab.dummy).Move);
    EXPECT_EQ(path.destination, (Vec3{-6, 0, -8}));
}

TEST(AIPathComponent, AfterTheRampIsWithdrawnThePathIsPlannedAgainAtOnce) {
    AiLab lab;
    AIPathComponent& path = lab.PathOnly(*lab.dummy);
    path.SetDestination(true, {10, 1.5f, 9}, 0.5f, nullptr);
    lab.Seconds(0.5);
    ASSERT_EQ(path.pathStatus(), engine::PathStatus::Complete);

    lab.world.FindByName("Ramp")->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    // Disabling the collider is followed by a rescan so that navigation sees the ramp gone. With
    // no other way up, the new plan cannot be Complete.
    engine::NavSystem::Of(lab.world).Rescan();
    lab.Frames(2);
    EXPECT_NE(path.pathStatus(), engine::PathStatus::Complete);
}

TEST(AIPathComponent, TutorialOpponentsGetNeitherPathFollowingNorTheirTree) {
    testing_body::CombatLab lab;  // the lab is in the tutorial mode
    for (const char* name : {"Dummy1", "Dummy2", "Dummy3"}) {
        knockabout::PlayerCtrl* f = lab.Fighter(name);
        ASSERT_TRUE(f->PathFollower && f->BehaviorTree) << name;
        EXPECT_FALSE(f->PathFollower->enabled()) << name;
        EXPECT_FALSE(f->BehaviorTree->enabled()) << name;
    }
    const Vec3 before = lab.dummy->Trans->position();
    lab.Seconds(3);
    EXPECT_LT(AiLab::Horizontal(lab.dummy->Trans->position(), before), 0.2f);
}
