#include "engine/render/SceneRenderer.h"

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

SceneRenderer* current = nullptr;

nlohmann::json Screenshot(const nlohmann::json& request) {
    std::string file = request.at("file").get<std::string>();
    if (file.empty()) throw std::runtime_error("screenshot needs a file name");
    SceneRenderer* renderer = SceneRenderer::Current();
    if (!renderer) throw std::runtime_error("nothing renders in this run");
    renderer->System().RequestScreenshot(file);
    if (!renderer->RenderFrame()) throw std::runtime_error("screenshot " + file + " could not be written");
    return {{"file", file}, {"width", renderer->System().Width()}, {"height", renderer->System().Height()}};
}

[[maybe_unused]] const bool kScreenshotCommand = (RegisterAutomationCommand("screenshot", Screenshot), true);

// The scene's first enabled light and every enabled mesh renderer; the renderer culls by the view.
void GatherLightAndItems(World& world, SceneView& view) {
    for (Light* light : world.FindComponents<Light>()) {
        if (!light->enabled()) continue;
        DirectionalLight& d = view.light.emplace();
        d.direction = light->transform()->forward();
        d.color = light->color;
        d.intensity = light->intensity;
        d.shadows = light->shadows;
        d.shadowStrength = light->shadowStrength;
        view.ambientSky = light->ambientSky;
        view.ambientGround = light->ambientGround;
        break;
    }
    for (MeshRenderer* renderer : world.FindComponents<MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        DrawItem item = renderer->CurrentDrawItem();
        if (item.mesh) view.items.push_back(item);
    }
}

}  // namespace

SceneRenderer* SceneRenderer::Current() { return current; }

SceneRenderer::SceneRenderer(World& world, RenderSystem& system) : world_(world), system_(system), previous_(current) {
    current = this;
    sizeHook_ = world.AddHook(World::Stage::Input, [this] { system_.UpdateSize(); });
    renderHook_ = world.AddHook(World::Stage::Render, [this] { RenderFrame(); });
}

SceneRenderer::~SceneRenderer() {
    if (current == this) current = previous_;
    world_.RemoveHook(sizeHook_);
    world_.RemoveHook(renderHook_);
}

FrameData SceneRenderer::Gather(World& world, int width, int height) {
    FrameData frame;
    frame.width = width;
    frame.height = height;
    Camera* camera = Camera::main();
    if (camera && camera->gameObject()->world() == &world) {
        SceneView& view = frame.scene.emplace();
        view.camera = camera->View();
        view.camera.pixelWidth = width;
        view.camera.pixelHeight = height;
        view.background = camera->backgroundColor;
        view.depthTexture = camera->depthTextureMode == DepthTextureMode::Depth;
        GatherLightAndItems(world, view);
    }
    for (Camera* over : world.FindComponents<Camera>()) {
        if (!over->enabled() || !over->overUi) continue;
        SceneView& view = frame.overUi.emplace_back();
        view.camera = over->OverUiView();
        GatherLightAndItems(world, view);
        if (view.light) view.light->shadows = false;
    }
    return frame;
}

bool SceneRenderer::RenderFrame() {
    if (system_.Headless() && !system_.ScreenshotPending()) return true;
    FrameData frame = Gather(world_, system_.Width(), system_.Height());
    if (Camera* camera = Camera::main(); camera != lastCamera_.Get()) {
        lastCamera_ = camera;
        system_.SceneChanged();
    }
    QualityLevel level = LevelOf(system_.Quality());
    frame.sceneScale = level.sceneScale;
    frame.shadowMapSize = level.shadowMapSize;
    frame.ui = uiSource_ ? uiSource_() : nullptr;
    return system_.Render(frame);
}

}  // namespace engine
