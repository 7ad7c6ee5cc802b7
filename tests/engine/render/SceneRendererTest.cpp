/*
 * Builds a small lit scene from a JSON template, renders it without a window, and checks it by
 * reading pixels back from a saved screenshot. The fixture ties a world, a render system and a
 * scene renderer together, so that a call to world.Frame draws what the template created. The
 * remaining tests need no renderer: one follows injected input through the frames of a world, the
 * other compares the scene scales of the quality levels.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/gfx/Image.h"
#include "engine/input/Input.h"
#include "engine/input/InputPump.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Camera, light, ground and an orange box, as a scene template describes them.
const char* kArena = R"({
  "name": "Arena",
  "children": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -6], "euler": [20, 0, 0],
     "components": [{"type": "Camera", "fieldOfView": 50, "backgroundColor": [0, 0, 0, 1]}]},
    {"name": "Sun", "euler": [50, 30, 0], "components": [{"type": "Light", "shadowStrength": 0.7}]},
    {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "Plane", "size": [20, 0, 20],
                                       "color": [0.5, 0.5, 0.5, 1]}]},
    {"name": "Crate", "position": [0, 0.75, 0], "euler": [0, 30, 0],
     "components": [{"type": "MeshRenderer", "mesh": "Box", "size": [1.5, 1.5, 1.5], "color": "#FF8000"}]}
  ]
})";

// Member order matters: sceneRenderer is built from references to world and system, so both are
// declared before it and outlive it on destruction.
class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp makes the test framework skip the test body, so the tests can
        // use root without checking it.
        ASSERT_TRUE(system.Start({true, 320, 180, "test", false}));
        root = Templates::Instantiate(nlohmann::json::parse(kArena));
        ASSERT_NE(root, nullptr);
    }

    World world;
    RenderSystem system;
    SceneRenderer sceneRenderer{world, system};
    GameObject* root = nullptr;
};

}  // namespace

TEST_F(SceneRendererTest, TemplatesDescribeVisualsAndTheFrameShowsThem) {
    auto* crate = root->transform()->Find("Crate")->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->shape, MeshShape::Box);
    EXPECT_EQ(crate->size, (Vec3{1.5f, 1.5f, 1.5f}));
    EXPECT_EQ(Registry::GetField(crate, "mesh"), "Box");
    // Sets the value by its registered name, then reads it from the material, which shows that the
    // field ends up in the shader parameters.
    Registry::SetField(crate, "rimMin", 0.4f, {});
    EXPECT_FLOAT_EQ(crate->material().GetFloat(Material::kRimMin), 0.4f);

    std::string path = (std::filesystem::temp_directory_path() / "knockabout_scene_shot.png").string();
    // Removes a leftover of an earlier run, so the image loaded below can only come from this one.
    std::remove(path.c_str());
    world.Frame(1.0f / 60);
    // A request is served by a frame that runs after it, hence the second Frame before the file is
    // loaded.
    system.RequestScreenshot(path);
    world.Frame(1.0f / 60);
    auto shot = Image::Load(path);
    ASSERT_TRUE(shot.has_value());
    ASSERT_EQ(shot->width, 320);
    std::remove(path.c_str());

    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject()->name, "Main Camera");
    // The crate is 1.5 high and centred at y 0.75, so this point lies inside it and the pixel it
    // projects to must show the crate.
    Vec3 onCrate = camera->WorldToScreenPoint({0, 0.9f, -0.5f});
    auto x = static_cast<std::size_t>(onCrate.x), y = static_cast<std::size_t>(onCrate.y);
    // The screen y serves directly as the image row, both counted from the top; each pixel takes
    // four bytes in rows of 320.
    const std::uint8_t* p = &shot->rgba[(y * 320 + x) * 4];
    EXPECT_GT(p[0], 120) << "orange crate at its screen point";
    // #FF8000 has full red and no blue. A grey or white pixel could pass the check above but not
    // this one.
    EXPECT_GT(p[0], p[2] + 80);
    EXPECT_EQ(shot->rgba[0], 0) << "black sky above the ground";

    // The way back from screen to world: for unit vectors, a dot product above 0.9999 means less
    // than about 0.8 degrees between them.
    Ray ray = camera->ScreenPointToRay({onCrate.x, onCrate.y});
    Vec3 toCrate = (Vec3{0, 0.9f, -0.5f} - ray.origin).Normalized();
    EXPECT_GT(Vec3::Dot(ray.direction, toCrate), 0.9999f);
}

TEST_F(SceneRendererTest, UnknownMeshNamesAreLoggedAndKeepTheShape) {
    auto* crate = root->transform()->Find("Crate")->gameObject()->GetComponent<MeshRenderer>();
    Log::Clear();
    crate->SetShapeName("Teapot");
    EXPECT_EQ(crate->shape, MeshShape::Box);
    EXPECT_TRUE(Log::Contains("unknown mesh \"Teapot\""));
}

TEST(InputPump, InjectedInputTakesEffectAtTheNextFramesInputStage) {
    World world;
    // The pump is made before the hook below is added, which makes that hook a later one in the
    // input stage.
    InputPump pump(world, nullptr);
    bool sawDown = false, sawTouch = false;
    // The hook overwrites both flags in each frame, so they are checked right after the first one.
    world.AddHook(World::Stage::Input, [&] {
        sawDown = Input::GetKeyDown("j");
        sawTouch = Input::touchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Began;
    });
    Input::State().KeyDown("j");
    Input::State().TouchDown(1, {40, 50});
    world.Frame(1.0f / 60);
    EXPECT_TRUE(sawDown) << "later input-stage hooks see this frame's input";
    EXPECT_TRUE(sawTouch);
    Input::State().KeyUp("j");
    Input::State().TouchUp(1, {40, 50});
    world.Frame(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyUp("j"));
    world.Frame(1.0f / 60);
    EXPECT_EQ(Input::touchCount(), 0);
}

// Each quality level must draw fewer pixels than the one above it, or the step down when frames
// run long gains nothing; a software rasteriser draws below the screen's size, never below half.
TEST(RenderQuality, EveryLevelDrawsLessThanTheOneAboveOnAGpuAndOnTheCpu) {
    for (bool software : {false, true}) {
        float high = LevelOf(RenderQuality::High, software).sceneScale;
        float medium = LevelOf(RenderQuality::Medium, software).sceneScale;
        float low = LevelOf(RenderQuality::Low, software).sceneScale;
        EXPECT_GT(high, medium) << "software " << software;
        EXPECT_GT(medium, low) << "software " << software;
        EXPECT_GE(low, 0.5f) << "software " << software;
        // With the order checked above, this also means that kSoftwareSceneScale must be greater
        // than 0.5.
        EXPECT_EQ(high, software ? kSoftwareSceneScale : 1.0f);
    }
}
