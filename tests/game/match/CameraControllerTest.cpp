/*
 * Drives the two camera components of a match frame by frame in a bare world. The orbit test feeds
 * mouse movement into the shared input state before each frame and then checks pitch, eye height
 * and view direction; the other runs one frame and reads what the main camera was asked to render.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/match/CameraController.h"
#include "game/match/CameraDepthMode.h"

using namespace engine;
using namespace knockabout;

TEST(CameraControllerTest, OrbitNeverLooksFromBelowTheHorizon) {
    Time::Reset();
    World world;
    Transform* root = world.CreateObject("Vek_Root")->transform();
    root->SetPosition({0, 1, 0});
    GameObject* eye = world.CreateObject("Main Camera");
    eye->tag = "MainCamera";
    eye->AddComponent<Camera>();
    eye->transform()->SetPosition({0, 5, -10});
    auto* orbit = eye->AddComponent<CameraController>();
    orbit->VekRoot = root;
    for (int i = 0; i < 120; ++i) {
        // The pointer jumps between y 760 and -40 while the delta is +50 for 60 frames and then
        // -50, so the pitch is pushed hard one way and then the other.
        Input::State().MouseMove({640, 360.0f + (i % 2 ? -400.0f : 400.0f) * (i < 60 ? 1 : -1)}, {0, i < 60 ? 50.0f : -50.0f});
        world.Frame(1.0f / 60);
        EXPECT_GE(orbit->currentY, -45);
        EXPECT_LE(orbit->currentY, -10);
        EXPECT_GT(eye->transform()->position().y, root->position().y);
        // The eye starts level, with forward.y at 0, so the first six frames are left out of this
        // check.
        if (i > 5) {
            EXPECT_LT(eye->transform()->forward().y, 0);
        }
    }
}

TEST(CameraControllerTest, DepthModeAsksTheMainCameraForDepth) {
    World world;
    GameObject* eye = world.CreateObject("Main Camera");
    eye->tag = "MainCamera";
    auto* camera = eye->AddComponent<Camera>();
    eye->AddComponent<CameraDepthMode>();
    world.Frame(1.0f / 60);
    EXPECT_EQ(camera->depthTextureMode, DepthTextureMode::Depth);
}
