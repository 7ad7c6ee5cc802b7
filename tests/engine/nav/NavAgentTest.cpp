/*
 * Walks a navigation agent through an arena with a floor, an optional wall and a crate, and checks
 * its route, arrival and re-planning. Each test sets a destination, calls SearchPath and then runs
 * world frames; the agent steers along its corners and hands each next position to
 * FinalizeMovement, which moves the transform. TestAgent hooks in there to record the points and
 * also counts arrivals.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Counts arrivals; optionally records the points it is handed instead of moving.
class TestAgent : public NavAgent {
public:
    int arrivals = 0;
    bool recordOnly = false;
    std::vector<Vec3> handed;

protected:
    // Keeps each point either way; with recordOnly set the base call is skipped, and it is that
    // call which moves the transform.
    void FinalizeMovement(const Vec3& next) override {
        handed.push_back(next);
        if (!recordOnly) NavAgent::FinalizeMovement(next);
    }
    void OnTargetReached() override { ++arrivals; }
};

// The floor's top is at y = 0 and spans 10 m each way from the centre. The wall fills x -0.5 to
// 0.5 and z -6 to 6, leaving a 4 m gap at either end.
NavGeometry Arena(bool wall) {
    NavGeometry g;
    g.AddBox({0, -0.5f, 0}, {20, 1, 20}, Quat::Identity());
    if (wall) g.AddBox({0, 1, 0}, {1, 2, 12}, Quat::Identity());
    g.AddBox({6, 0.5f, -6}, {3, 1, 3}, Quat::Identity());  // a crate: its top is an island
    return g;
}

float Horizontal(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Time::SetFixedDeltaTime(0.02f);
        nav.Build(Arena(true));
        GameObject* o = GameObject::Create("Walker");
        o->transform()->SetPosition({-5, 1, 0});  // a body's root, a metre above the floor
        agent = o->AddComponent<TestAgent>();
        agent->maxSpeed = 5;
        agent->endReachedDistance = 0.5f;
    }
    // Runs frames until the agent arrives or `seconds` pass; the positions it went through.
    std::vector<Vec3> Walk(float seconds) {
        std::vector<Vec3> trail;
        for (int i = 0; i < seconds / 0.02f && !agent->reachedEndOfPath(); ++i) {
            world.Frame(0.02f);
            trail.push_back(agent->transform()->position());
        }
        return trail;
    }

    // Must stay declared before nav, which is initialised from it.
    World world;
    NavSystem& nav = NavSystem::Of(world);
    TestAgent* agent = nullptr;
};

}  // namespace

TEST_F(NavAgentTest, WalksAroundTheWallAndArrivesOnce) {
    agent->destination = {5, 0, 0};
    agent->SearchPath();
    const std::vector<Vec3> trail = Walk(10);
    ASSERT_TRUE(agent->reachedEndOfPath());
    EXPECT_EQ(agent->arrivals, 1);
    EXPECT_LE(Horizontal(agent->transform()->position(), {5, 0, 0}), 0.5f);
    for (const Vec3& p : trail) {
        EXPECT_FALSE(std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6) << "went through the wall at " << p.x << ", " << p.z;
        EXPECT_NEAR(p.y, 1, 1e-3f) << "keeps its height over flat ground";
    }
    // Each frame covers 0.1 m. Rounding a wall end is at least 2 * 7.81 = 15.6 m, less 1 m for
    // stopping short, so over 146 frames; a straight walk would need about 95.
    EXPECT_GT(trail.size() * 0.02f * agent->maxSpeed, 2 * std::sqrt(25.0f + 36.0f) - 1.0f) << "took the long way";

    const Vec3 arrived = agent->transform()->position();
    for (int i = 0; i < 50; ++i) world.Frame(0.02f);
    EXPECT_EQ(agent->arrivals, 1) << "one arrival per search";
    EXPECT_EQ(agent->transform()->position(), arrived) << "stands once there";
}

TEST_F(NavAgentTest, TheMovementHookGetsTheNextPointAndTheTransformStays) {
    agent->recordOnly = true;
    agent->destination = {-5, 0, 8};
    agent->SearchPath();
    world.Frame(0.02f);
    ASSERT_EQ(agent->handed.size(), 1u);
    const Vec3 next = agent->handed.back();
    EXPECT_EQ(agent->transform()->position(), Vec3(-5, 1, 0));
    // 5 m/s for 0.02 s gives 0.1 m along z; the root keeps its metre above the floor.
    EXPECT_NEAR(next.z, 0.1f, 1e-3f) << "max speed times the step, towards the destination";
    EXPECT_NEAR(next.x, -5, 1e-3f);
    EXPECT_NEAR(next.y, 1, 1e-3f);

    agent->isStopped = true;
    world.Frame(0.02f);
    EXPECT_EQ(agent->handed.back(), agent->transform()->position()) << "a stopped agent hands its own position";
    EXPECT_TRUE(agent->hasPath());
}

TEST_F(NavAgentTest, ARebuiltMeshIsPlannedOverAtOnce) {
    agent->destination = {5, 0, 0};
    agent->SearchPath();
    world.Frame(0.02f);
    ASSERT_GT(agent->corners().size(), 1u) << "around the wall";
    nav.Build(Arena(false));
    // No SearchPath here: the agent notices the new mesh in its next frame. Its corners leave out
    // the start, so a straight path has one.
    world.Frame(0.02f);
    ASSERT_EQ(agent->corners().size(), 1u) << "straight on";
    EXPECT_NEAR(agent->steeringTarget().x, 5, 0.01f);
}

TEST_F(NavAgentTest, KnockedFarOffItsPathItPlansAgain) {
    agent->destination = {-5, 0, 8};
    agent->repathRate = 0;  // no timed re-plans: only the stray one
    agent->SearchPath();
    world.Frame(0.02f);
    agent->transform()->SetPosition({5, 1, 0});  // thrown across the wall
    for (const Vec3& p : Walk(10))
        ASSERT_FALSE(std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6) << "went through the wall at " << p.x << ", " << p.z;
    ASSERT_TRUE(agent->reachedEndOfPath());
    EXPECT_LE(Horizontal(agent->transform()->position(), {-5, 0, 8}), 0.5f);
}

TEST_F(NavAgentTest, AnUnreachableDestinationKeepsItGoingWithoutArriving) {
    agent->destination = {6, 1, -6};  // on the crate
    agent->SearchPath();
    // About 300 frames, up to 30 m of walking, is enough for the 12.5 m to the crate; the path
    // stays Partial, so no arrival is counted.
    Walk(6);
    EXPECT_EQ(agent->pathStatus(), PathStatus::Partial);
    EXPECT_EQ(agent->arrivals, 0);
    EXPECT_LT(Horizontal(agent->transform()->position(), {6, 0, -6}), 3.0f) << "waits at the crate's foot";
}
