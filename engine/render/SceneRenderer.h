#pragma once
#include <cstdint>
#include <functional>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"

namespace engine {

class RenderSystem;
class World;

// Puts a world on screen. At the input stage the screen size follows the window; at the render
// stage the main camera's view of the world's mesh renderers is drawn, then the UI draw list.
// Headless frames without a screenshot skip the gathering: the null renderer would ignore it.
// While one exists, the automation driver's {"cmd": "screenshot", "file": "F.png"} draws the
// current state again (nothing advances) and writes it.
class SceneRenderer {
public:
    SceneRenderer(World& world, RenderSystem& system);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Where the UI canvas hands over its draw list each frame (null: no UI).
    void SetUiSource(std::function<const UiDrawList*()> source) { uiSource_ = std::move(source); }

    // The frame as the renderer receives it, for a screen of the given size, with `ui` over it.
    static FrameData Gather(World& world, int width, int height, const UiDrawList* ui = nullptr);

    // Draws the current state now; false when a screenshot asked for could not be written.
    bool RenderFrame();
    // The scene renderer of the run (the last one made that still exists), or null.
    static SceneRenderer* Current();
    RenderSystem& System() { return system_; }

private:

    World& world_;
    RenderSystem& system_;
    std::function<const UiDrawList*()> uiSource_;
    std::uint64_t sizeHook_ = 0, renderHook_ = 0;
    SceneRenderer* previous_ = nullptr;
    Ref<Camera> lastCamera_;  // the camera of the last frame: a new one means a new scene
};

}  // namespace engine
