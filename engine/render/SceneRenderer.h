#pragma once
#include <cstdint>
#include <functional>

#include "engine/render/Renderer.h"

namespace engine {

class RenderSystem;
class World;

// Puts a world on screen. At the input stage the screen size follows the window; at the render
// stage the main camera's view of the world's mesh renderers is drawn, then the UI draw list.
// Headless frames without a screenshot skip the gathering: the null renderer would ignore it.
class SceneRenderer {
public:
    SceneRenderer(World& world, RenderSystem& system);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Where the UI canvas hands over its draw list each frame (null: no UI).
    void SetUiSource(std::function<const UiDrawList*()> source) { uiSource_ = std::move(source); }

    // The frame as the renderer receives it, for a screen of the given size.
    static FrameData Gather(World& world, int width, int height);

private:
    void RenderFrame();

    World& world_;
    RenderSystem& system_;
    std::function<const UiDrawList*()> uiSource_;
    std::uint64_t sizeHook_ = 0, renderHook_ = 0;
};

}  // namespace engine
