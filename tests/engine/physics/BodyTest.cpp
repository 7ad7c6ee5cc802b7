/*
 * Runs bodies through the physics step and checks where they end up: on a triangle mesh, pushed by
 * a kinematic body, moved through their transforms, and rescaled by a parent. PhysicsScene
 * supplies the world and the shapes; changes made between steps are picked up when Steps runs.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/core/Log.h"

using namespace engine;
using testing_physics::PhysicsScene;

TEST(PhysicsBodies, TriangleMeshFloorHoldsBodiesAndAnswersRays) {
    PhysicsScene s;
    GameObject* ground = GameObject::Create("Mesh");
    ground->layer = 14;
    auto* mesh = ground->AddComponent<MeshCollider>();
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    mesh->triangles = {0, 2, 1, 0, 3, 2, 0, 1, 9};  // the last one names a missing vertex
    mesh->MeshChanged();
    GameObject* ball = s.Ball("Ball", {1, 1, 1});
    s.Steps(60);
    EXPECT_TRUE(Log::Contains("MeshCollider on Mesh: triangle 2 names a vertex that does not exist"));
    // The ball's radius is 0.25, so it rests on the two good triangles; the bad one is reported
    // without spoiling them.
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-2, 3, 0}, {0, -1, 0}, hit, 10, 1u << 14));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 3, 0.01f);
}

TEST(PhysicsBodies, KinematicMovesPushAndTransformsTeleport) {
    PhysicsScene s;
    s.Floor();
    GameObject* paddle = s.Box("Paddle", {-1, 0.3f, 0}, {0.2f, 0.6f, 1}, true);
    auto* paddleBody = paddle->GetComponent<Rigidbody>();
    paddleBody->SetIsKinematic(true);
    GameObject* ball = s.Ball("Ball", {0, 0.25f, 0});
    for (int i = 1; i <= 25; ++i) {
        // Steps of 0.04 m bring the paddle from -1 to 0. Its front face ends at 0.1, past the
        // ball's near side at -0.25, so the ball has to move.
        paddleBody->MovePosition({-1 + 0.04f * static_cast<float>(i), 0.3f, 0});
        s.Steps(1);
    }
    EXPECT_NEAR(paddle->transform()->position().x, 0, 1e-4f);
    EXPECT_GT(ball->transform()->position().x, 0.2f) << "the moving paddle pushed the ball";
    // Game code moving the transform places the body there; its velocity is kept.
    ball->transform()->SetPosition({3, 2, 3});
    s.Steps(1);
    EXPECT_NEAR(ball->transform()->position().x, 3, 0.05f);
    EXPECT_GT(ball->transform()->position().y, 1.9f);
}

TEST(PhysicsBodies, RescaledParentsRebuildTheirBodies) {
    PhysicsScene s;
    s.Floor();
    GameObject* root = GameObject::Create("Root");
    GameObject* ball = s.Ball("Ball", {0, 0.25f, 0});
    ball->transform()->SetParent(root->transform());
    s.Steps(30);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.02f);
    root->transform()->SetLocalScale({2, 2, 2});
    // The resting height equals the radius: 0.25 before, 0.25 * 2 = 0.5 now. The mass does not
    // follow the size.
    s.Steps(60);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f) << "the ball's radius doubled with its parent";
    EXPECT_FLOAT_EQ(ball->GetComponent<Rigidbody>()->mass(), 1);
}
