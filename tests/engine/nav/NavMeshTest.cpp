/*
 * Builds a NavMesh straight from box geometry, with no world or agent, and checks the two queries
 * on it: FindPath, which fills a list of corners and returns a status, and NearestPoint, which may
 * find nothing. Each test makes its geometry, calls Build with default settings and then queries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/nav/NavMesh.h"

using namespace engine;

namespace {

// A 20 x 20 m floor whose top is at y = 0.
NavGeometry Floor() {
    NavGeometry g;
    g.AddBox({0, -0.5f, 0}, {20, 1, 20}, Quat::Identity());
    return g;
}

// Does the segment a-b cross the axis-aligned rectangle [min, max] on the ground plane?
bool CrossesRect(const Vec3& a, const Vec3& b, float minX, float maxX, float minZ, float maxZ) {
    // Tests 101 evenly spaced points rather than solving for the crossing. The comparisons are
    // strict, so a path that only touches the rectangle's edge does not count.
    for (int i = 0; i <= 100; ++i) {
        const Vec3 p = Vec3::Lerp(a, b, i / 100.0f);
        if (p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ) return true;
    }
    return false;
}

float Length(const std::vector<Vec3>& corners) {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += Vec3::Distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace

TEST(NavMeshTest, PathGoesAroundAWall) {
    NavGeometry g = Floor();
    g.AddBox({0, 1, 0}, {1, 2, 12}, Quat::Identity());  // a wall across the straight line
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(g, {}));

    std::vector<Vec3> corners;
    ASSERT_EQ(mesh.FindPath({-5, 0, 0}, {5, 0, 0}, corners), PathStatus::Complete);
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(corners.front().x, -5, 0.01f);
    EXPECT_NEAR(corners.back().x, 5, 0.01f);
    // Half the route, from x = -5 to a wall end at z = 6 or -6, is at least 7.81 m, so the whole
    // exceeds 15.1 m with tolerance; the direct line is 10 m.
    EXPECT_GT(Length(corners), 2 * std::sqrt(25.0f + 36.0f) - 0.5f);
    for (std::size_t i = 1; i < corners.size(); ++i)
        EXPECT_FALSE(CrossesRect(corners[i - 1], corners[i], -0.5f, 0.5f, -6, 6)) << "segment " << i;
}

TEST(NavMeshTest, WithoutTheWallThePathIsStraight) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(Floor(), {}));
    std::vector<Vec3> corners;
    ASSERT_EQ(mesh.FindPath({-5, 0, 0}, {5, 0, 0}, corners), PathStatus::Complete);
    EXPECT_EQ(corners.size(), 2u);
}

TEST(NavMeshTest, NearestPointPrefersTheFloorBesideACrateOverItsTop) {
    NavGeometry g = Floor();
    g.AddBox({5.5f, 0.5f, 5}, {3, 1, 3}, Quat::Identity());  // a crate from x = 4 to 7, top at y = 1
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(g, {}));

    // The second query is the hard one: the crate's side is 0.6 m away and the floor 1 m below,
    // yet the floor must win, or an agent beside a crate would be placed on top of it.
    struct Case {
        Vec3 query;
        float expectedY;
        const char* what;
    };
    const Case cases[] = {
        {{3.4f, 0.0f, 5}, 0.0f, "ground point beside the crate"},
        {{3.4f, 1.0f, 5}, 0.0f, "a body's root beside the crate, level with its top"},
        {{5.5f, 1.0f, 5}, 1.0f, "on the crate"},
        {{5.5f, 2.0f, 5}, 1.0f, "a body's root on the crate"},
        {{-3.0f, 1.0f, -3}, 0.0f, "open floor"},
    };
    for (const Case& c : cases) {
        auto p = mesh.NearestPoint(c.query);
        ASSERT_TRUE(p.has_value()) << c.what;
        EXPECT_NEAR(p->y, c.expectedY, 0.15f) << c.what;
        EXPECT_NEAR(p->x, c.query.x, 0.05f) << c.what;
    }
}

TEST(NavMeshTest, NearestPointOutsideTheSearchBoxIsNone) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(Floor(), {}));
    // The search reaches further down than up: elsewhere a query 1 m above a surface finds it,
    // while 1 m below finds none.
    EXPECT_FALSE(mesh.NearestPoint({0, 5, 0}).has_value()) << "too high above the floor";
    EXPECT_FALSE(mesh.NearestPoint({0, -1, 0}).has_value()) << "below the floor's top";
    EXPECT_FALSE(mesh.NearestPoint({15, 0, 0}).has_value()) << "too far beside it";
    auto edge = mesh.NearestPoint({10.5f, 0, 0});
    ASSERT_TRUE(edge.has_value()) << "just beside it";
    EXPECT_GT(edge->x, 9.0f) << "kept about an agent radius from the edge";
    EXPECT_LT(edge->x, 10.0f);
}

TEST(NavMeshTest, APathOntoAnIslandIsPartial) {
    NavGeometry g = Floor();
    g.AddBox({5.5f, 0.5f, 5}, {3, 1, 3}, Quat::Identity());
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(g, {}));
    std::vector<Vec3> corners;
    EXPECT_EQ(mesh.FindPath({-5, 0, -5}, {5.5f, 1, 5}, corners), PathStatus::Partial);
    ASSERT_FALSE(corners.empty());
    // A partial path still fills the corners, ending on the floor near y = 0 instead of the
    // crate's top at y = 1.
    EXPECT_NEAR(corners.back().y, 0, 0.15f);
}

TEST(NavMeshTest, NothingWalkableBuildsNoMesh) {
    NavGeometry steep;
    steep.AddBox({0, 0, 0}, {10, 1, 10}, Quat::Euler({60, 0, 0}));
    NavGeometry obstacle;
    obstacle.AddBox({0, -0.5f, 0}, {20, 1, 20}, Quat::Identity(), false);
    NavGeometry empty;
    // Too steep, marked as not walkable, or empty: in each case Build returns false and later
    // queries find nothing.
    for (const NavGeometry* g : {&steep, &obstacle, &empty}) {
        NavMesh mesh;
        EXPECT_FALSE(mesh.Build(*g, {}));
        EXPECT_FALSE(mesh.IsBuilt());
        EXPECT_FALSE(mesh.NearestPoint({0, 0, 0}).has_value());
    }
}
