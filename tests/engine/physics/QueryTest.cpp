/*
 * Checks raycasts, sphere casts and overlap queries against one row of colliders laid out along
 * +x. The tests never step the world, so the objects stand exactly where QueryScene puts them and
 * every expected distance follows from its numbers. A mask holds one bit per layer: 1u << 9
 * selects the wall, ~(1u << 9) everything but the wall. Triggers are found only when a query asks
 * for Collide.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

using namespace engine;
using testing_physics::PhysicsScene;

namespace {

struct QueryScene : PhysicsScene {
    // Along +x from the origin: a wall on layer 9 at x = 3, a trigger on layer 0 at x = 5, a ball on
    // layer 10 at x = 8; the floor (layer 14) below.
    QueryScene() {
        Floor();
        wall = Box("Wall", {3, 1, 0}, {0.5f, 2, 2}, false);
        wall->layer = 9;
        trigger = Box("Trigger", {5, 1, 0}, {1, 2, 2}, false);
        trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
        ball = Ball("Ball", {8, 1, 0}, 0.5f);
        ball->layer = 10;
        // Without gravity the ball would stay in the row even if a test stepped the world.
        ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    }
    GameObject *wall, *trigger, *ball;
};

}  // namespace

TEST(PhysicsQueries, RaycastHonoursMasksAndTriggers) {
    QueryScene s;
    struct Case {
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        const char* first;  // null: no hit
        float distance;
    };
    // Distances run from x = 0 to the near surface: 3 - 0.25 = 2.75 for the wall, 5 - 0.5 = 4.5
    // for the trigger, 8 - 0.5 = 7.5 for the ball.
    const Case cases[] = {
        {Physics::kAllLayers, QueryTriggerInteraction::Ignore, "Wall", 2.75f},
        {~(1u << 9), QueryTriggerInteraction::Ignore, "Ball", 7.5f},
        {~(1u << 9), QueryTriggerInteraction::Collide, "Trigger", 4.5f},
        {1u << 10, QueryTriggerInteraction::Collide, "Ball", 7.5f},
        {1u << 4, QueryTriggerInteraction::Collide, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 100, c.mask, c.triggers);
        ASSERT_EQ(found, c.first != nullptr) << c.mask;
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject()->name, c.first);
        EXPECT_NEAR(hit.distance, c.distance, 0.01f);
        EXPECT_NEAR(hit.normal.x, -1, 0.01f);
        // Only the ball was given a Rigidbody, so a hit on the wall or the trigger must carry
        // none.
        EXPECT_EQ(hit.rigidbody != nullptr, std::string(c.first) == "Ball");
    }
    RaycastHit hit;
    // The ray ends 0.25 short of the wall's face at 2.75.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 2.5f));
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, hit, 5, 1u << 14));
    EXPECT_NEAR(hit.point.y, 0, 0.01f);
}

TEST(PhysicsQueries, RaycastAllIsSortedAndMasked) {
    QueryScene s;
    auto hits = Physics::RaycastAll({0, 1, 0}, {1, 0, 0}, 100, Physics::kAllLayers, QueryTriggerInteraction::Collide);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject()->name, "Wall");
    EXPECT_EQ(hits[1].collider->gameObject()->name, "Trigger");
    EXPECT_EQ(hits[2].collider->gameObject()->name, "Ball");
    // With the trigger argument left out the trigger is skipped, leaving the wall and the ball.
    EXPECT_EQ(Physics::RaycastAll({0, 1, 0}, {1, 0, 0}, 100, Physics::kAllLayers).size(), 2u);
    EXPECT_EQ(Physics::RaycastAll({0, 1, 0}, {1, 0, 0}, 100, 1u << 10).size(), 1u);
}

TEST(PhysicsQueries, SphereCastAndOverlapSphere) {
    QueryScene s;
    RaycastHit hit;
    // Passes above the 2 m wall's top edge with a ray, but a 0.3 m sphere clips it.
    ASSERT_TRUE(Physics::SphereCast({0, 2.2f, 0}, 0.3f, {1, 0, 0}, hit, 100));
    EXPECT_EQ(hit.collider->gameObject()->name, "Wall");
    // The wall reaches up to y = 2: a ray at 2.2 misses it, while the 0.3 sphere at the same
    // height reaches down to 1.9.
    EXPECT_FALSE(Physics::Raycast({0, 2.2f, 0}, {1, 0, 0}, 100, 1u << 9));
    // The sphere also meets the wall on its way, but the mask leaves only the ball. Its underside
    // at 1.4 dips below the ball's top at 1.5.
    ASSERT_TRUE(Physics::SphereCast({0, 1.7f, 0}, 0.3f, {1, 0, 0}, hit, 100, 1u << 10));
    EXPECT_EQ(hit.collider->gameObject()->name, "Ball");
    // A sphere cast starting inside the wall does not report it.
    EXPECT_FALSE(Physics::SphereCast({3, 1, 0}, 0.1f, {0, 0, 1}, hit, 0.5f, 1u << 9));

    // Keeps the order of the results, so the comparisons below check order as well as content.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject()->name);
        return out;
    };
    // From x = 4 the wall's face is 0.75 away and the trigger's 0.5, both within 1.2; the floor,
    // 1.5 below, is out of reach.
    EXPECT_EQ(names(Physics::OverlapSphere({4, 1.5f, 0}, 1.2f)), std::vector<std::string>{"Wall"});
    EXPECT_EQ(names(Physics::OverlapSphere({4, 1.5f, 0}, 1.2f, Physics::kAllLayers, QueryTriggerInteraction::Collide)),
              (std::vector<std::string>{"Wall", "Trigger"}));
    EXPECT_EQ(names(Physics::OverlapSphere({4, 1.5f, 0}, 1.2f, ~(1u << 9), QueryTriggerInteraction::Collide)),
              std::vector<std::string>{"Trigger"});
    // The query sphere lies wholly inside the ball without touching its surface, and that still
    // counts as an overlap.
    EXPECT_EQ(names(Physics::OverlapSphere({8, 1, 0}, 0.2f)), std::vector<std::string>{"Ball"});
    EXPECT_TRUE(Physics::OverlapSphere({0, 5, 0}, 0.5f).empty());
}
