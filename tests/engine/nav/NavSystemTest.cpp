/*
 * Checks how NavSystem gathers a world's colliders into a navigation mesh. Rescan reads the
 * colliders there are at that moment, filters them by layer, trigger state and body kind, and
 * rebuilds the mesh; version() goes up when the mesh is rebuilt or dropped. A scene load instead
 * drops the mesh at once and builds the new one by the end of the first frame, with the scene's
 * own settings.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsTestScene.h"
#include "engine/scene/Template.h"
#include "game/core/ScratchFolder.h"

using namespace engine;

namespace {

constexpr int kGround = 14;

class NavSystemTest : public ::testing::Test, protected testing_physics::PhysicsScene {
protected:
    void SetUp() override {
        Log::Clear();
        nav.settings.walkableLayers = 1u << kGround;
    }
    // The PhysicsScene base is constructed before this member, so world already exists here.
    NavSystem& nav = NavSystem::Of(world);
};

// Two corners mean a straight line; more mean a detour.
std::size_t CornersFromTo(NavSystem& nav, const Vec3& a, const Vec3& b) {
    std::vector<Vec3> corners;
    nav.Mesh().FindPath(a, b, corners);
    return corners.size();
}

}  // namespace

TEST_F(NavSystemTest, RescanAfterAnObstacleGoes) {
    Floor(kGround);
    GameObject* wall = Box("Wall", {0, 1, 0}, {1, 2, 12}, false);
    wall->layer = kGround;
    nav.Rescan();
    EXPECT_GT(CornersFromTo(nav, {-5, 0, 0}, {5, 0, 0}), 2u) << "around the wall";

    const std::uint64_t before = nav.version();
    wall->SetActive(false);
    nav.Rescan();
    EXPECT_GT(nav.version(), before);
    EXPECT_EQ(CornersFromTo(nav, {-5, 0, 0}, {5, 0, 0}), 2u) << "straight across where the wall was";
}

TEST_F(NavSystemTest, OnlyStaticSolidCollidersOnTheChosenLayersCount) {
    // The blocks field says whether the pillar, once setUp has changed it or the settings, must
    // cut its footprint out of the floor.
    struct Case {
        const char* what;
        std::function<void(GameObject*, NavMeshSettings&)> setUp;
        bool blocks;
    };
    const Case cases[] = {
        {"static box on a ground layer", [](GameObject*, NavMeshSettings&) {}, true},
        {"turned box", [](GameObject* o, NavMeshSettings&) { o->transform()->SetRotation(Quat::Euler(0, 45, 0)); }, true},
        {"trigger", [](GameObject* o, NavMeshSettings&) { o->GetComponent<BoxCollider>()->SetIsTrigger(true); }, false},
        {"disabled collider", [](GameObject* o, NavMeshSettings&) { o->GetComponent<BoxCollider>()->SetEnabled(false); }, false},
        {"dynamic body", [](GameObject* o, NavMeshSettings&) { o->AddComponent<Rigidbody>(); }, false},
        {"kinematic body", [](GameObject* o, NavMeshSettings&) { o->AddComponent<Rigidbody>()->SetIsKinematic(true); }, true},
        {"layer in neither mask", [](GameObject* o, NavMeshSettings&) { o->layer = 0; }, false},
        {"obstacle layer", [](GameObject* o, NavMeshSettings& s) { o->layer = 0; s.obstacleLayers = 1u; }, true},
    };
    for (const Case& c : cases) {
        // A fresh World per case keeps pillars from adding up. The fixture's helpers below fill
        // this newest world, which is the one sceneNav scans.
        World scene;
        NavSystem& sceneNav = NavSystem::Of(scene);
        sceneNav.settings.walkableLayers = 1u << kGround;
        Floor(kGround);
        // A pillar taller than a fighter: the floor inside it must not count as walkable.
        GameObject* pillar = Box("Pillar", {0, 1, 0}, {2, 2, 2}, false);
        pillar->layer = kGround;
        c.setUp(pillar, sceneNav.settings);
        sceneNav.Rescan();
        // The query is at the pillar's centre. Its sides are 1 m away, so a pillar that counts
        // pushes the nearest floor more than 1 m off, and one that does not leaves it near 0; 0.5
        // m tells them apart.
        auto p = sceneNav.Mesh().NearestPoint({0, 0, 0});
        ASSERT_TRUE(p.has_value()) << c.what;
        const float offset = std::hypot(p->x, p->z);
        EXPECT_EQ(offset > 0.5f, c.blocks) << c.what << ": nearest floor point " << offset << " m away";
    }
}

TEST_F(NavSystemTest, TriangleMeshGroundCountsFromEitherSide) {
    GameObject* ground = GameObject::Create("Ground");
    ground->layer = kGround;
    ground->transform()->SetPosition({0, 2, 0});
    auto* mesh = ground->AddComponent<MeshCollider>();
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};  // wound to face down
    mesh->MeshChanged();
    nav.Rescan();
    auto p = nav.Mesh().NearestPoint({1, 3, 1});
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->y, 2, 0.15f);
}

TEST_F(NavSystemTest, ASceneLoadBuildsWithTheScenesSettings) {
    ScratchFolder folder;
    // The unknown layer is logged and skipped, while "Ground" still selects the floor's layer 14.
    folder.Write("MyGame/Scenes/NavArena.json", R"({
        "navigation": {"walkableLayers": ["Ground", "NoSuchLayer"], "agentRadius": 1.5},
        "objects": [{"name": "Floor", "layer": 14, "position": [0, -0.5, 0],
                     "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}]})");
    Templates::AddSearchRoot(folder.path());
    nav.settings.walkableLayers = 0;  // the scene's own list replaces it
    const std::uint64_t before = nav.version();
    ASSERT_TRUE(world.LoadSceneNow("Assets/MyGame/Scenes/NavArena"));
    EXPECT_EQ(nav.version(), before + 1) << "the old scene's mesh is dropped";
    world.Frame(0.02f);
    EXPECT_EQ(nav.version(), before + 2) << "built at the end of the first frame";
    auto edge = nav.Mesh().NearestPoint({9.8f, 0, 0});
    ASSERT_TRUE(edge.has_value());
    // The floor ends at x = 10, so a 1.5 m radius keeps the mesh within 8.5.
    EXPECT_LT(edge->x, 10 - 1.5f + 0.01f) << "the scene's agent radius";
    EXPECT_TRUE(Log::Contains("names an unknown layer \"NoSuchLayer\""));
    // Search roots outlive the test, so this one's folder is taken out again.
    Templates::ClearSearchRoots();
}
