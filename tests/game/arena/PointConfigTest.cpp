/*
 * Checks how throw and climb point configs lay out points in a row or a ring, find their centre,
 * and survive loading and cloning. Layout takes two steps: a Create call makes the point objects,
 * then CollectPoints fills the list that the tests read. The scene test fills the list from a JSON
 * definition instead.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/arena/ClimbPointConfig.h"
#include "game/arena/ThrowPointConfig.h"

using namespace engine;
using namespace knockabout;

namespace {

// These are local values; a caller has to multiply by the world scale to get metres.
std::vector<float> LocalZ(const std::vector<Ref<Transform>>& points) {
    std::vector<float> z;
    for (const auto& p : points) z.push_back(p->localPosition().z);
    return z;
}

}  // namespace

TEST(PointConfigTest, RowSpacesPointsInWorldMetresAndReplacesOldChildren) {
    World world;
    GameObject* parent = world.CreateObject("Edge");
    parent->transform()->SetLocalScale({1, 1, 2});
    GameObject* o = world.CreateObject("Throw", parent->transform());
    o->transform()->SetLocalScale({1, 1, 3});  // a 6 m row
    world.CreateObject("Stale", o->transform());
    auto* config = o->AddComponent<ThrowPointConfig>();
    config->IntervalX = 1;
    config->CreateLinePoints();
    config->CollectPoints();
    // Five points one metre apart and centred on the row lie from -2 m to 2 m, a metre inside each
    // end of the 6 m.
    ASSERT_EQ(config->ThrowPoints.size(), 5u);
    EXPECT_EQ(o->transform()->Find("Stale"), nullptr);
    std::vector<float> z = LocalZ(config->ThrowPoints);
    // The factor 6 is the parent's scale 2 times the row's own 3, so a one-metre step is 1/6 in
    // local z.
    for (std::size_t i = 1; i < z.size(); ++i) EXPECT_NEAR((z[i] - z[i - 1]) * 6, 1, 1e-4f);
    EXPECT_NEAR(z.front(), -z.back(), 1e-4f);

    config->IntervalX = 10;  // longer than the row: still one point
    config->CreateLinePoints();
    config->CollectPoints();
    // One point, not six: the earlier five are replaced in both the children and the list.
    EXPECT_EQ(config->ThrowPoints.size(), 1u);
}

TEST(PointConfigTest, RingAndCentreOfAClimbConfig) {
    World world;
    GameObject* o = world.CreateObject("Ring");
    o->transform()->SetPosition({5, -1, 0});
    auto* mesh = o->AddComponent<MeshCollider>();
    mesh->vertices = {{-2, 0, -1}, {4, 1, -1}, {4, 0, 3}};
    mesh->triangles = {0, 1, 2};
    auto* config = o->AddComponent<ClimbPointConfig>();
    // For a ring the interval is in degrees: 360 / 90 gives four points, starting at +z and going
    // on to +x.
    config->IntervalX = 90;
    config->Radius = 2;
    config->CreateCirclePoints();
    config->CreateCenter();
    config->CollectPoints();
    ASSERT_EQ(config->ClimbPoints.size(), 4u);
    const Vec3 expected[] = {{0, 0, 2}, {2, 0, 0}, {0, 0, -2}, {-2, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        Vec3 p = config->ClimbPoints[i]->localPosition();
        EXPECT_NEAR(p.x, expected[i].x, 1e-4f);
        EXPECT_NEAR(p.z, expected[i].z, 1e-4f);
    }
    ASSERT_TRUE(config->Center);
    // The centre is that of the mesh's bounds, not the mean of its vertices. The bounds run from
    // (-2, 0, -1) to (4, 1, 3) with the middle at (1, 0.5, 1), and the object's position (5, -1,
    // 0) is added.
    EXPECT_EQ(config->Center->position(), Vec3(6, -0.5f, 1));
}

TEST(PointConfigTest, SceneFilesKeepPointsAsChildIndexPaths) {
    World world;
    // Each point is a path of child indices: {1} is the second child, {0, 0} the first child of
    // the first. Names could not tell them apart, as all three are called SpawnPoint. Center has a
    // unique name and is given as a name path.
    nlohmann::json def = {
        {"name", "Edge"},
        {"children",
         {{{"name", "Climb"},
           {"components", {{{"type", "ClimbPointConfig"}, {"ClimbPoints", {{1}, {0, 0}}}, {"Center", "Climb/Center"}}}},
           {"children",
            {{{"name", "SpawnPoint"}, {"position", {0, 0, -0.25}}, {"children", {{{"name", "SpawnPoint"}, {"position", {0, 0, 0.1}}}}}},
             {{"name", "SpawnPoint"}, {"position", {0, 0, 0.25}}},
             {{"name", "Center"}}}}}}}};
    GameObject* root = Templates::Instantiate(def);
    auto* config = root->transform()->Find("Climb")->GetComponent<ClimbPointConfig>();
    ASSERT_EQ(config->ClimbPoints.size(), 2u);
    EXPECT_FLOAT_EQ(config->ClimbPoints[0]->localPosition().z, 0.25f);
    EXPECT_FLOAT_EQ(config->ClimbPoints[1]->localPosition().z, 0.1f);
    EXPECT_EQ(config->Center->gameObject()->name, "Center");

    GameObject* copy = Templates::Clone(root);
    auto* copied = copy->transform()->Find("Climb")->GetComponent<ClimbPointConfig>();
    ASSERT_EQ(copied->ClimbPoints.size(), 2u);
    // The nested point is the one checked: the copy must refer to its own children, not to those
    // of the original.
    EXPECT_TRUE(copied->ClimbPoints[1]->IsChildOf(copy->transform()));
}
