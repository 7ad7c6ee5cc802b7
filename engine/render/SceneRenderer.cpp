/*
 * Builds the frame data from a world's cameras, lights and mesh renderers and hands it to the
 * render system. Two hooks drive it: one refreshes the screen size at the input stage, the other
 * draws at the render stage, so a frame is gathered at the size read earlier. The screenshot
 * command goes through the same drawing call outside the hooks. Draw items point into the world's
 * components, so the frame is gathered and drawn in one go and not kept.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/DrawList.h"

namespace engine {

namespace {

SceneRenderer* current = nullptr;

nlohmann::json Screenshot(const nlohmann::json& request) {
    std::string file = request.at("file").get<std::string>();
    if (file.empty()) throw std::runtime_error("screenshot needs a file name");
    SceneRenderer* renderer = SceneRenderer::Current();
    if (!renderer) throw std::runtime_error("nothing renders in this run");
    renderer->System().RequestScreenshot(file);
    // Drawing happens inside the command, so by the time the reply is sent the file has been
    // written or an error thrown.
    if (!renderer->RenderFrame()) throw std::runtime_error("screenshot " + file + " could not be written");
    return {{"file", file}, {"width", renderer->System().Width()}, {"height", renderer->System().Height()}};
}

// The comma expression gives the constant a value, so that registration runs as part of its
// initialisation.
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
        // One light is enough for a view; with none enabled, the view keeps its default ambient
        // colours and has no directional light.
        break;
    }
    for (MeshRenderer* renderer : world.FindComponents<MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        DrawItem item = renderer->CurrentDrawItem();
        if (item.mesh) view.items.push_back(item);
    }
}

// How many of the UI's commands go before an over-UI camera's view; none when the UI object it is
// anchored at is not drawn.
std::optional<std::size_t> PlaceAmongUi(const Camera& camera, const UiDrawList* ui) {
    // Without an anchor the view goes after the whole UI: no command count reaches SIZE_MAX.
    if (!camera.uiAnchor) return SIZE_MAX;
    if (ui)
        for (const UiSceneSlot& slot : ui->sceneSlots)
            if (slot.anchor == camera.uiAnchor.Get()) return slot.beforeCommand;
    return std::nullopt;
}

}  // namespace

SceneRenderer* SceneRenderer::Current() { return current; }

SceneRenderer::SceneRenderer(World& world, RenderSystem& system) : world_(world), system_(system), previous_(current) {
    // Renderers nest: the newest is current, and destroying it hands the role back to the one
    // before.
    current = this;
    sizeHook_ = world.AddHook(World::Stage::Input, [this] { system_.UpdateSize(); });
    renderHook_ = world.AddHook(World::Stage::Render, [this] { RenderFrame(); });
}

SceneRenderer::~SceneRenderer() {
    if (current == this) current = previous_;
    // The hooks capture this object, so they must not outlive it.
    world_.RemoveHook(sizeHook_);
    world_.RemoveHook(renderHook_);
}

FrameData SceneRenderer::Gather(World& world, int width, int height, const UiDrawList* ui) {
    FrameData frame;
    frame.width = width;
    frame.height = height;
    frame.ui = ui;
    Camera* camera = Camera::main();
    // A main camera belonging to another world leaves the scene empty, and the frame shows just
    // the UI.
    if (camera && camera->gameObject()->world() == &world) {
        SceneView& view = frame.scene.emplace();
        view.camera = camera->View();
        // The size passed in decides the viewport, so a frame can be gathered for a size other
        // than the screen's.
        view.camera.pixelWidth = width;
        view.camera.pixelHeight = height;
        view.background = camera->backgroundColor;
        view.depthTexture = camera->depthTextureMode == DepthTextureMode::Depth;
        GatherLightAndItems(world, view);
    }
    for (Camera* over : world.FindComponents<Camera>()) {
        if (!over->enabled() || !over->overUi) continue;
        std::optional<std::size_t> before = PlaceAmongUi(*over, ui);
        if (!before) continue;
        SceneView& view = frame.overUi.emplace_back();
        view.camera = over->OverUiView();
        view.uiCommandsBefore = *before;
        GatherLightAndItems(world, view);
        if (view.light) view.light->shadows = false;
    }
    // Views anchored at the same command keep the order they were found in, and unanchored ones
    // end up last.
    std::stable_sort(frame.overUi.begin(), frame.overUi.end(),
                     [](const SceneView& a, const SceneView& b) { return a.uiCommandsBefore < b.uiCommandsBefore; });
    return frame;
}

bool SceneRenderer::RenderFrame() {
    if (system_.Headless() && !system_.ScreenshotPending()) return true;
    FrameData frame = Gather(world_, system_.Width(), system_.Height(), uiSource_ ? uiSource_() : nullptr);
    // Told before Render, so the new camera's first frame is already left out of the timing. The
    // first camera, or losing the main one, counts as a change too.
    if (Camera* camera = Camera::main(); camera != lastCamera_.Get()) {
        lastCamera_ = camera;
        system_.SceneChanged();
    }
    QualityLevel level = LevelOf(system_.Quality(), system_.SoftwareRasteriser());
    frame.sceneScale = level.sceneScale;
    frame.shadowMapSize = level.shadowMapSize;
    return system_.Render(frame);
}

}  // namespace engine
