#include "engine/render/SceneRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {

SceneRenderer::SceneRenderer(World& world, RenderSystem& system) : world_(world), system_(system) {
    sizeHook_ = world.AddHook(World::Stage::Input, [this] { system_.UpdateSize(); });
    renderHook_ = world.AddHook(World::Stage::Render, [this] { RenderFrame(); });
}

SceneRenderer::~SceneRenderer() {
    world_.RemoveHook(sizeHook_);
    world_.RemoveHook(renderHook_);
}

FrameData SceneRenderer::Gather(World& world, int width, int height) {
    FrameData frame;
    frame.width = width;
    frame.height = height;
    Camera* camera = Camera::main();
    if (!camera || camera->gameObject()->world() != &world) return frame;
    SceneView& view = frame.scene.emplace();
    view.camera = camera->View();
    view.camera.pixelWidth = width;
    view.camera.pixelHeight = height;
    view.background = camera->backgroundColor;
    view.depthTexture = camera->depthTextureMode == DepthTextureMode::Depth;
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
        DrawItem item;
        item.mesh = renderer->CurrentMesh(item.model);
        item.material = &renderer->material();
        item.castShadows = renderer->castShadows;
        item.receiveShadows = renderer->receiveShadows;
        if (item.mesh) view.items.push_back(item);
    }
    return frame;
}

void SceneRenderer::RenderFrame() {
    if (system_.Headless() && !system_.ScreenshotPending()) return;
    FrameData frame = Gather(world_, system_.Width(), system_.Height());
    frame.ui = uiSource_ ? uiSource_() : nullptr;
    system_.Render(frame, Time::TargetFrameRate());
}

}  // namespace engine
