/*
 * Draws small scenes with the OpenGL renderer, reads the frame back and checks single pixels. A
 * scene test typically fills a SceneView, finds the pixel of a world point through the camera's
 * WorldToScreenPoint and compares colours there, so it leans on that conversion. Shaded colours
 * are compared with margins or against another pixel rather than with exact values. The later
 * tests open their own GLES context or go through RenderSystem, where a screenshot file takes the
 * place of the image read back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/gfx/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/detail/GlRenderer.h"
#include "engine/render/gl/GlSurface.h"
#include "engine/ui/DrawList.h"

using namespace engine;

namespace {

// Surface, camera and frame all take this size; if they differed, a projected point would no
// longer index the right pixel of the image.
constexpr int kW = 320, kH = 240;

struct Rgb {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

// Cuts the point down to a whole pixel and reads its four bytes, dropping alpha; rows run from the
// top. In a 320-wide image (10, 2) starts at byte (2 * 320 + 10) * 4 = 2600. The point must lie
// inside the image, as nothing is checked here.
Rgb At(const Image& image, float x, float y) {
    int px = static_cast<int>(x), py = static_cast<int>(y);
    const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(py) * image.width + px) * 4];
    return {p[0], p[1], p[2]};
}

class GlRendererTest : public ::testing::Test {
protected:
    // The surface comes first because the renderer needs a current GL context. A failed assertion
    // here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(surface.Open({"test", kW, kH, false, false}));
        renderer = std::make_unique<GlRenderer>(true);
        ASSERT_TRUE(renderer->Ok());
    }

    // The camera stands five units back at height 1 and looks along +z. The background is pure
    // blue, so a high blue value tells a missed object from a drawn one. The light is optional in
    // a SceneView and is set here so that tests can change it through the arrow.
    SceneView Scene() {
        SceneView scene;
        scene.camera.position = {0, 1, -5};
        scene.camera.pixelWidth = kW;
        scene.camera.pixelHeight = kH;
        scene.background = {0, 0, 1, 1};
        scene.light = DirectionalLight{};
        return scene;
    }

    Image Draw(const SceneView& scene, const UiDrawList* ui = nullptr) {
        Image image;
        renderer->Render({kW, kH, scene, ui}, &image);
        return image;
    }

    // Declared before the renderer and so destroyed after it: the GL context is still there while
    // the renderer goes.
    GlSurface surface;
    std::unique_ptr<GlRenderer> renderer;
    Mesh box = Mesh::Box(Vec3::One());
    Mesh sphere = Mesh::Sphere(0.5f, 48, 32);
    Mesh ground = Mesh::Plane(40, 40);
};

}  // namespace

// A box turned 45 degrees shows two faces; the light comes from the camera's left, so the left
// face is brighter, and both are brighter than any inside face would be (culling and normals).
TEST_F(GlRendererTest, LitBoxInFrontOfTheCamera) {
    SceneView scene = Scene();
    // This is the way the light travels. Turned by 45 degrees, the left face meets it at a cosine
    // of about 0.87 and the right face at about 0.29, which is the difference in brightness
    // checked below.
    scene.light->direction = Vec3{0.5f, -0.5f, 1.0f}.Normalized();
    scene.light->shadows = false;
    Material red;
    red.color = {0.9f, 0.1f, 0.1f, 1};
    scene.items.push_back({&box, Mat4::TRS({0, 1, 0}, Quat::Euler(0, 45, 0), {1.5f, 1.5f, 1.5f}), &red});
    Image image = Draw(scene);
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(image.height, kH);

    // Both points lie inside the box, with |x| + |z| = 0.75 against about 1.06 on the turned
    // faces. The line from the eye to each one crosses the matching face first, so the pixel shows
    // that face.
    Vec3 leftFace = scene.camera.WorldToScreenPoint({-0.4f, 1, -0.35f});
    Vec3 rightFace = scene.camera.WorldToScreenPoint({0.4f, 1, -0.35f});
    Rgb left = At(image, leftFace.x, leftFace.y), right = At(image, rightFace.x, rightFace.y);
    EXPECT_GT(left.r, 2 * left.b) << "red material on the left face";
    EXPECT_GT(right.r, 2 * right.b) << "red material on the right face";
    EXPECT_GT(left.r, right.r + 30) << "the face towards the light is brighter";
    EXPECT_GT(right.r, 60) << "the far face still gets the wrapped light and the ambient";
    Rgb corner = At(image, 2, 2);
    EXPECT_EQ(corner.b, 255);
    EXPECT_EQ(corner.r, 0);
}

TEST_F(GlRendererTest, ObjectsLandWhereWorldToScreenSays) {
    SceneView scene = Scene();
    scene.camera.position = {2, 6, -6};
    // Height, pitch and yaw together make a swapped axis or a wrong sign move the spheres off
    // their expected pixels.
    scene.camera.rotation = Quat::Euler(40, -15, 0);
    scene.light->shadows = false;
    Material green;
    green.color = Color::Green();
    const Vec3 spots[] = {{0, 0, 0}, {3, 1, 2}, {-2, 0.5f, 4}};
    for (const Vec3& p : spots)
        scene.items.push_back({&sphere, Mat4::TRS(p, Quat::Identity(), {0.4f, 0.4f, 0.4f}), &green});
    Image image = Draw(scene);
    for (const Vec3& p : spots) {
        Vec3 s = scene.camera.WorldToScreenPoint(p);
        ASSERT_GT(s.z, 0.0f);
        Rgb c = At(image, s.x, s.y);
        // A sphere drawn elsewhere would leave the blue background here, where b is above g.
        EXPECT_GT(c.g, c.b) << "sphere at " << p.x << "," << p.y << "," << p.z << " drawn at its screen point";
        EXPECT_LT(c.r, 40);
    }
}

TEST_F(GlRendererTest, BodiesCastShadowsOnTheGround) {
    SceneView scene = Scene();
    scene.camera.position = {0, 6, -8};
    scene.camera.rotation = Quat::Euler(35, 0, 0);
    scene.light->direction = Vec3::Down();
    Material grey, white;
    grey.color = {0.6f, 0.6f, 0.6f, 1};
    scene.items.push_back({&ground, Mat4::Identity(), &grey});
    scene.items.push_back({&box, Mat4::TRS({0, 1.5f, 0}, Quat::Identity(), Vec3::One()), &white});
    Image lit = Draw(scene);
    // Straight under the box (hidden from the light) against open ground beside it.
    Vec3 under = scene.camera.WorldToScreenPoint({0, 0, -0.3f});
    // Both points share the same z. The line from the eye to the first one is at z = -1.58 when it
    // comes down to the box's bottom at y = 1, well in front of the box's face at -0.5, so the
    // ground under the box is in plain view.
    Vec3 open = scene.camera.WorldToScreenPoint({2.5f, 0, -0.3f});
    Rgb shadowed = At(lit, under.x, under.y), bright = At(lit, open.x, open.y);
    EXPECT_LT(shadowed.Sum() + 60, bright.Sum());
    scene.light->shadows = false;
    Image flat = Draw(scene);
    // The same two pixels with only the shadows switched off: this proves that the difference
    // above came from the shadow and not from the shading of the ground.
    EXPECT_NEAR(At(flat, under.x, under.y).Sum(), At(flat, open.x, open.y).Sum(), 12) << "no shadow when turned off";
}

TEST_F(GlRendererTest, WhatLiesOutsideTheViewIsSkippedButItsShadowAndItsOverhangStay) {
    SceneView scene = Scene();
    scene.camera.position = {0, 6, -8};
    scene.camera.rotation = Quat::Euler(35, 0, 0);
    scene.light->direction = Vec3{0, -1, 1}.Normalized();  // shadows fall towards +z
    Material grey, red;
    grey.color = {0.6f, 0.6f, 0.6f, 1};
    red.color = {1, 0, 0, 1};
    scene.items.push_back({&ground, Mat4::Identity(), &grey});
    // The bare ground is the reference for the shadow pixel, taken before any caster is added.
    Image open = Draw(scene);
    // A tall post behind the camera: its shadow reaches far into the picture.
    scene.items.push_back({&box, Mat4::TRS({0, 8, -10}, Quat::Identity(), {1, 16, 1}), &grey});
    // A long bar whose middle is far off to the side but whose end reaches into the picture.
    scene.items.push_back({&box, Mat4::TRS({-14, 0.5f, 2}, Quat::Identity(), {24, 1, 1}), &red});
    Image image = Draw(scene);
    // The light falls at 45 degrees, so going back from z = 0.5 it meets the post at z = -10 at a
    // height of 10.5, below the post's top at 16.
    Vec3 shadow = scene.camera.WorldToScreenPoint({0, 0, 0.5f});
    EXPECT_LT(At(image, shadow.x, shadow.y).Sum() + 60, At(open, shadow.x, shadow.y).Sum()) << "the post's shadow";
    // The bar spans x from -26 to -2, so culling by its centre alone would lose it. Counting over
    // the whole picture avoids having to know just where its end shows.
    int redPixels = 0;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        redPixels += image.rgba[i] > 150 && image.rgba[i + 1] < 80 && image.rgba[i + 2] < 80;
    EXPECT_GT(redPixels, 200) << "the bar's end";
}

// Lookups outside the shadow map read its outermost texels, which casters must never cover: a
// box across the map's edge shades the ground under it, not a streak beyond the edge.
TEST_F(GlRendererTest, ACasterAcrossTheShadowMapsEdgeCastsNoStreakBeyondIt) {
    SceneView scene = Scene();
    scene.camera.position = {0, 20, -2};
    scene.camera.rotation = Quat::Euler(80, 0, 0);
    scene.shadowDistance = 6;  // the map: 6 m each way round the point 3 m ahead of the camera
    scene.light->direction = Vec3::Down();
    Mesh wide = Mesh::Plane(200, 200);  // too big to widen the map
    Material grey;
    grey.color = {0.6f, 0.6f, 0.6f, 1};
    // The point the map is centred on, half of shadowDistance along the view. With a pitch of 80
    // degrees its z comes to about -1.48.
    Vec3 focus = scene.camera.position + scene.camera.rotation * Vec3::Forward() * 3.0f;
    scene.items.push_back({&wide, Mat4::Identity(), &grey});
    // The box spans 5.3 to 6.7 from the focus in x, across the map's edge at 6.
    scene.items.push_back({&box, Mat4::TRS({focus.x + 6, 1, focus.z}, Quat::Identity(), {1.4f, 1, 1.4f}), &grey});
    Image image = Draw(scene);
    auto ground = [&](float dx) {
        Vec3 p = scene.camera.WorldToScreenPoint({focus.x + dx, 0, focus.z});
        return At(image, p.x, p.y).Sum();
    };
    EXPECT_LT(ground(5.5f) + 60, ground(-3)) << "the shadow under the box, inside the map";
    EXPECT_NEAR(ground(11), ground(-3), 12) << "the ground beyond the map's edge, past the box";
}

// The arena's shadows are drawn once it keeps still; the movers' shadows are drawn each frame
// over a copy of it, so a mover leaves no shadow behind where it was, and a caster that kept still
// for a while and then moves takes its shadow along.
TEST_F(GlRendererTest, StillCastersKeepTheirShadowsAndMoversLeaveNoneBehind) {
    SceneView scene = Scene();
    scene.camera.position = {0, 12, -0.01f};
    scene.camera.rotation = Quat::Euler(89, 0, 0);
    scene.light->direction = Vec3{0, -1, 1}.Normalized();  // shadows fall their height towards +z
    Material grey, white;
    grey.color = {0.6f, 0.6f, 0.6f, 1};
    // Only the addresses matter. The item list is rebuilt for each frame, so these give every
    // caster an identity that lasts from one frame to the next.
    const int groundSource = 0, postSource = 0, moverSource = 0, restingSource = 0;
    // Compares a ground point with open ground in the same picture and calls it shadowed when its
    // channel sum is more than 60 lower. The view is almost straight down, so ground points beside
    // a box stay visible.
    auto shadowAt = [&](const Image& image, float x, float z) {
        Vec3 p = scene.camera.WorldToScreenPoint({x, 0, z});
        Vec3 open = scene.camera.WorldToScreenPoint({0, 0, -3.5f});
        return At(image, p.x, p.y).Sum() + 60 < At(image, open.x, open.y).Sum();
    };
    auto frame = [&](float moverX, float restingX) {
        scene.items.clear();
        scene.items.push_back({&ground, Mat4::Identity(), &grey});
        scene.items.back().source = &groundSource;
        scene.items.push_back({&box, Mat4::TRS({0, 1, 3}, Quat::Identity(), Vec3::One()), &white});
        scene.items.back().source = &postSource;
        scene.items.push_back({&box, Mat4::TRS({moverX, 1, 0}, Quat::Identity(), {0.8f, 0.8f, 0.8f}), &white});
        scene.items.back().source = &moverSource;
        scene.items.push_back({&box, Mat4::TRS({restingX, 1, -2}, Quat::Identity(), {0.8f, 0.8f, 0.8f}), &white});
        scene.items.back().source = &restingSource;
        return Draw(scene);
    };
    Image image;
    // The mover creeps 0.01 per frame from x = -3 to -1.8, so it differs in each frame, while the
    // other items keep still throughout. That gives both kinds of caster in one run.
    for (int i = 0; i <= 120; ++i) image = frame(-3.0f + i * 0.01f, -3.0f);
    EXPECT_TRUE(shadowAt(image, 0, 4.2f)) << "the post, kept still, casts its shadow";
    // Shadows land their caster's height further along +z. The mover covers y 0.6 to 1.4 and z
    // -0.4 to 0.4, so its shadow runs from z = 0.2 to 1.8, and 1.3 is inside it but clear of the
    // box itself.
    EXPECT_TRUE(shadowAt(image, -1.8f, 1.3f)) << "under the mover";
    EXPECT_TRUE(shadowAt(image, -3.0f, -0.7f)) << "under the box resting for two seconds";
    // The mover jumps to the other side and keeps creeping, so its old place would still be dark
    // if its shadow had been kept with those of the still casters.
    for (int i = 0; i <= 5; ++i) image = frame(3.0f + i * 0.01f, -3.0f);
    EXPECT_TRUE(shadowAt(image, 3.0f, 1.3f)) << "under the mover where it went";
    EXPECT_FALSE(shadowAt(image, -1.8f, 1.3f)) << "none left where the mover was";
    EXPECT_TRUE(shadowAt(image, -3.0f, -0.7f)) << "the resting box's shadow stays";
    // Now the roles change: the mover stops and the resting box jumps. Both stand at x = 3, but
    // the mover's shadow starts at z = 0.2, so the sample at -0.7 can only be dark because of the
    // resting box.
    for (int i = 0; i <= 5; ++i) image = frame(3.0f, 3.0f);
    EXPECT_TRUE(shadowAt(image, 3.0f, -0.7f)) << "the resting box took its shadow along";
    EXPECT_FALSE(shadowAt(image, -3.0f, -0.7f)) << "none left where it rested";
    EXPECT_TRUE(shadowAt(image, 0, 4.2f)) << "the post's shadow stays";
}

TEST_F(GlRendererTest, RimColourShowsAtTheSilhouette) {
    SceneView scene = Scene();
    scene.light->shadows = false;
    Material plain, rimmed;
    // Both spheres get the same base colour, so that a strong gain in red and green at the edge
    // points to the rim.
    plain.color = rimmed.color = {0.1f, 0.1f, 0.8f, 1};
    rimmed.SetColor(Material::kRimColor, Color::Yellow());
    rimmed.SetFloat(Material::kRimMin, 0.3f);
    scene.items.push_back({&sphere, Mat4::TRS({-1, 1, 0}, Quat::Identity(), Vec3::One()), &plain});
    scene.items.push_back({&sphere, Mat4::TRS({1, 1, 0}, Quat::Identity(), Vec3::One()), &rimmed});
    Image image = Draw(scene);
    // The spheres have radius 0.5 round x = -1 and 1, so these points lie 0.03 inside their outer
    // edges, where the surface turns away from the eye.
    Vec3 plainEdge = scene.camera.WorldToScreenPoint({-1.47f, 1, 0});
    Vec3 rimEdge = scene.camera.WorldToScreenPoint({1.47f, 1, 0});
    Vec3 rimCenter = scene.camera.WorldToScreenPoint({1, 1, -0.5f});
    Rgb plainAtEdge = At(image, plainEdge.x, plainEdge.y), rimAtEdge = At(image, rimEdge.x, rimEdge.y);
    EXPECT_GT(rimAtEdge.r, plainAtEdge.r + 60);
    EXPECT_GT(rimAtEdge.g, plainAtEdge.g + 60);
    Rgb center = At(image, rimCenter.x, rimCenter.y);
    EXPECT_GT(center.b, center.r + 40) << "facing the eye the rim does not show";
}

TEST_F(GlRendererTest, UiDrawsOverTheSceneWithTexturesAndScissor) {
    SceneView scene = Scene();
    Image checker = Image::Solid(2, 1, 0xFFFFFFFF);
    checker.rgba[4] = 0;  // right texel green-blue: (0, 255, 255)
    UiDrawList ui;
    ui.width = kW;
    ui.height = kH;
    // Adds four corners and two triangles. The indices count from the start of the shared vertex
    // list, so each quad has to add its own base. Colours are written as 0xRRGGBBAA: 0xFF0000FF is
    // opaque red.
    auto quad = [&](float x0, float y0, float x1, float y1, std::uint32_t rgba) {
        auto base = static_cast<std::uint32_t>(ui.vertices.size());
        ui.vertices.push_back({x0, y0, 0, 0, rgba});
        ui.vertices.push_back({x1, y0, 1, 0, rgba});
        ui.vertices.push_back({x1, y1, 1, 1, rgba});
        ui.vertices.push_back({x0, y1, 0, 1, rgba});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) ui.indices.push_back(base + i);
    };
    quad(0, 0, 100, 50, 0xFF0000FF);  // untextured red, top left
    ui.commands.push_back({nullptr, 0, 6});
    quad(100, 100, 200, 150, 0xFFFFFFFF);  // textured: white left half, cyan right half
    // A command names its texture, its first index and its index count. The first quad used
    // indices 0 to 5, so this one starts at 6.
    ui.commands.push_back({&checker, 6, 6});
    quad(0, 200, 320, 240, 0x00FF0080);  // half-transparent green strip, clipped to x < 50
    // The last four numbers are the clip rectangle as x, y, width and height, so only x from 0 to
    // 50 and y from 200 to 240 may be drawn.
    ui.commands.push_back({nullptr, 12, 6, 0, 200, 50, 40});
    Image image = Draw(scene, &ui);
    Rgb red = At(image, 10, 10);
    EXPECT_GT(red.r, 250);
    EXPECT_LT(red.b, 5);
    EXPECT_GT(At(image, 110, 125).r, 240);
    EXPECT_LT(At(image, 190, 125).r, 15);
    EXPECT_GT(At(image, 190, 125).g, 240);
    Rgb blended = At(image, 20, 220);
    // Alpha 0x80 is 128 / 255, about 0.5: green comes to 255 * 0.502 = 128, and the blue
    // background keeps 255 * 0.498 = 127.
    EXPECT_NEAR(blended.g, 128, 4);
    EXPECT_NEAR(blended.b, 127, 4);
    EXPECT_EQ(At(image, 100, 220).g, 0) << "outside the scissor";
}

// A model on a page (an over-UI view) goes where its page is drawn: over the page, under a dialog
// drawn after it; a view with no place among the UI goes over all of it.
TEST_F(GlRendererTest, AnOverUiViewDrawsBetweenThePageAndTheDialogAboveIt) {
    UiDrawList ui;
    ui.width = kW;
    ui.height = kH;
    // Each quad is full height and gets its own draw command, so the number of quads is also the
    // number of commands that uiCommandsBefore counts.
    auto quad = [&](float x0, float x1, std::uint32_t rgba) {
        auto first = static_cast<std::uint32_t>(ui.indices.size());
        auto base = static_cast<std::uint32_t>(ui.vertices.size());
        for (Vec2 corner : {Vec2{x0, 0}, Vec2{x1, 0}, Vec2{x1, float(kH)}, Vec2{x0, float(kH)}})
            ui.vertices.push_back({corner.x, corner.y, 0, 0, rgba});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) ui.indices.push_back(base + i);
        ui.commands.push_back({nullptr, first, 6});
    };
    quad(0, kW, 0x404040FF);      // the page, grey
    quad(0, kW / 2, 0xFF0000FF);  // a dialog over the page's left half, red
    Material white;
    white.color = {1, 1, 1, 1};
    SceneView model = Scene();
    model.light->shadows = false;
    // The front face is 4.5 from the eye and 6 wide, so it reaches about 139 of the 160 pixels to
    // either side of the middle. It lies under both halves yet leaves the page showing near the
    // frame's edge.
    model.items.push_back({&box, Mat4::TRS({0, 1, 0}, Quat::Identity(), {6, 3, 1}), &white});
    // One command, the page, comes before the model; the dialog is the second and so lands on top.
    model.uiCommandsBefore = 1;
    Image image;
    // There is no main scene here, so the picture is made of the UI and the model's view alone.
    renderer->Render({kW, kH, std::nullopt, &ui, 1.0f, 1024, {model}}, &image);
    Rgb leftOfBox = At(image, kW / 2 - 20, kH / 2), rightOfBox = At(image, kW / 2 + 20, kH / 2);
    EXPECT_GT(leftOfBox.r, 250);
    EXPECT_LT(leftOfBox.g, 5) << "the dialog covers the model";
    EXPECT_GT(rightOfBox.g, 120) << "the model shows over the page";
    // The view's own blue background must not be painted over the page, as it would bring green
    // down to 0.
    EXPECT_NEAR(At(image, kW - 5, 5).g, 0x40, 2) << "the page around the model";

    model.uiCommandsBefore = SIZE_MAX;
    renderer->Render({kW, kH, std::nullopt, &ui, 1.0f, 1024, {model}}, &image);
    // The dialog's red has no green in it, so a high value here means that the model is on top.
    EXPECT_GT(At(image, kW / 2 - 20, kH / 2).g, 120) << "unplaced, it goes over everything";
}

// The low quality: the scene at half the resolution with a coarser shadow map, stretched over the
// whole frame, and the UI drawn sharp on top at the full resolution.
TEST_F(GlRendererTest, ASceneDrawnSmallerFillsTheFrameUnderASharpUi) {
    SceneView scene = Scene();
    scene.camera.position = {0, 6, -8};
    scene.camera.rotation = Quat::Euler(35, 0, 0);
    scene.light->direction = Vec3::Down();
    Material grey, green;
    grey.color = {0.6f, 0.6f, 0.6f, 1};
    green.color = Color::Green();
    scene.items.push_back({&ground, Mat4::Identity(), &grey});
    scene.items.push_back({&sphere, Mat4::TRS({2.5f, 1.5f, 2}, Quat::Identity(), Vec3::One()), &green});
    scene.items.push_back({&box, Mat4::TRS({0, 1.5f, 0}, Quat::Identity(), Vec3::One()), &grey});
    UiDrawList ui;
    ui.width = kW;
    ui.height = kH;
    // The odd sizes are deliberate in effect: at half resolution the right edge would fall at
    // 50.5, in the middle of a pixel, and stretching would smear it across its neighbours.
    ui.vertices = {{0, 0, 0, 0, 0xFF0000FF}, {101, 0, 1, 0, 0xFF0000FF}, {101, 51, 1, 1, 0xFF0000FF}, {0, 51, 0, 1, 0xFF0000FF}};
    ui.indices = {0, 1, 2, 0, 2, 3};
    ui.commands.push_back({nullptr, 0, 6});
    Image image;
    FrameData frame{kW, kH, scene, &ui};
    frame.sceneScale = 0.5f;
    frame.shadowMapSize = 512;
    renderer->Render(frame, &image);
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(image.height, kH);
    Vec3 ball = scene.camera.WorldToScreenPoint({2.5f, 1.5f, 2});
    EXPECT_GT(At(image, ball.x, ball.y).g, At(image, ball.x, ball.y).b) << "the sphere where world-to-screen says";
    // The outermost pixels on the right catch a scene that was drawn smaller but not stretched all
    // the way.
    Rgb farCorner = At(image, kW - 1, kH - 1), sky = At(image, kW - 1, 0);
    EXPECT_GT(farCorner.Sum(), 100) << "the ground reaches the bottom right corner";
    EXPECT_GT(sky.b, 200) << "the background reaches the top right corner";
    Vec3 under = scene.camera.WorldToScreenPoint({0, 0, -0.3f});
    Vec3 open = scene.camera.WorldToScreenPoint({-2.5f, 0, -0.3f});
    EXPECT_LT(At(image, under.x, under.y).Sum() + 60, At(image, open.x, open.y).Sum()) << "shadows at 512 texels";
    // The quad ends at x = 101 and y = 51, so (100, 50) is the last pixel it covers and x = 102 is
    // outside it.
    Rgb edge = At(image, 100, 50), beside = At(image, 102, 50);
    EXPECT_TRUE(edge.r > 250 && edge.b < 5) << "the UI's edge pixel is wholly red";
    EXPECT_GT(beside.b, 100) << "and its neighbour has none of it: the UI is not stretched";
}

// The shaders must stay within GLES 3.0 so the renderer can move to phones.
TEST(GlRendererOnGles, ShadersBuildAndDrawUnderGles3) {
    GlSurface surface;
    ASSERT_TRUE(surface.Open({"gles", kW, kH, false, false, true}));
    // Without this check a desktop context could be handed out and the test would pass without
    // saying anything about GLES.
    ASSERT_FALSE(epoxy_is_desktop_gl());
    GlRenderer renderer(true);
    ASSERT_TRUE(renderer.Ok());
    Mesh box = Mesh::Box(Vec3::One());
    Material red;
    red.color = {1, 0, 0, 1};
    SceneView scene;
    scene.camera.position = {0, 0, -3};
    scene.camera.pixelWidth = kW;
    scene.camera.pixelHeight = kH;
    scene.light = DirectionalLight{};
    scene.items.push_back({&box, Mat4::Identity(), &red});
    Image image;
    renderer.Render({kW, kH, scene, nullptr}, &image);
    Rgb center = At(image, kW / 2, kH / 2);
    EXPECT_GT(center.r, 100);
    EXPECT_LT(center.g, 40);
}

TEST(RenderSystem, HeadlessRunWritesScreenshotsThroughAnOffscreenContext) {
    RenderSystem system;
    ASSERT_TRUE(system.Start({true, 200, 100, "test", false}));
    EXPECT_TRUE(system.Headless());
    std::string path = (std::filesystem::temp_directory_path() / "knockabout_headless_shot.png").string();
    // A file left by an earlier run would make the check for no screenshot fail.
    std::remove(path.c_str());
    SceneView scene;
    scene.background = {1, 0, 0, 1};
    system.Render({200, 100, scene, nullptr});
    EXPECT_FALSE(std::filesystem::exists(path)) << "no screenshot asked";
    // The request is served by the next Render, which has written the file by the time it returns.
    system.RequestScreenshot(path);
    EXPECT_TRUE(system.Render({200, 100, scene, nullptr}));
    auto image = Image::Load(path);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 200);
    EXPECT_EQ(image->height, 100);
    EXPECT_EQ(image->rgba[0], 255);
    EXPECT_EQ(image->rgba[1], 0);
    std::remove(path.c_str());
}

// The windowed path (drawn into the window, read back before the swap, and through the renderer's
// own framebuffer when the camera keeps a depth texture), on SDL's display-free video driver.
TEST(RenderSystem, WindowedRunDrawsAndCapturesOnTheOffscreenDriver) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied before setenv below, which may invalidate the pointer that getenv returned.
    std::string saved = previous ? previous : "";
    // Has to be set before Start, because SDL reads the variable when its video part starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    {
        // The inner scope ends the system, and its window with it, before the variable is put
        // back.
        RenderSystem system;
        ASSERT_TRUE(system.Start({false, 160, 90, "test", false}));
        EXPECT_FALSE(system.Headless());
        EXPECT_EQ(system.Width(), 160);
        std::string path = (std::filesystem::temp_directory_path() / "knockabout_window_shot.png").string();
        for (bool depthTexture : {false, true}) {
            SceneView scene;
            scene.background = {0, 1, 0, 1};
            scene.depthTexture = depthTexture;
            system.RequestScreenshot(path);
            ASSERT_TRUE(system.Render({160, 90, scene, nullptr}));
            auto image = Image::Load(path);
            ASSERT_TRUE(image.has_value());
            EXPECT_EQ(image->rgba[1], 255) << "depth texture " << depthTexture;
            EXPECT_EQ(image->rgba[0], 0);
        }
        std::remove(path.c_str());
    }
    // The old pointer serves only to tell whether the variable was set. If it was not, it is
    // removed, since an empty value is not the same as none.
    if (previous)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}
