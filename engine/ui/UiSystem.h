#pragma once
#include <optional>
#include <string_view>

#include "engine/math/Vec.h"
#include "engine/ui/DrawList.h"

namespace engine {
class GameObject;
class SceneRenderer;
class World;
}  // namespace engine

namespace engine::ui {

// What a tap found and did.
struct TapResult {
    GameObject* hit = nullptr;      // the top-most raycast target under the point
    GameObject* clicked = nullptr;  // the object whose click handler fired, if any
};

class UiSystem {
public:
    // Feeds the pointer (touches, and the mouse acting as one) to the event system at the input
    // stage, ticks the tweens after the late updates and, given a scene renderer, hands it the
    // canvases' draw list each frame. Install after the input pump.
    static void Install(World& world, SceneRenderer* renderer = nullptr);

    // The screen the canvases lay out against, in pixels (engine::Screen).
    static Vec2 ScreenSize();

    // Lays out and paints every canvas of the world into `out` (cleared first), for the renderer.
    static void BuildDrawList(World& world, UiDrawList& out);

    // Presses and releases a pointer at the screen point now.
    static TapResult TapAt(Vec2 screen);
    // The screen-pixel centre of a UI object's rectangle; none when it is not on a canvas or not
    // showing (inactive, or clipped away).
    static std::optional<Vec2> ScreenCenterOf(const GameObject* object);
    // Taps the centre of the object at a scene path such as "UIManager/100/main_ui(Clone)/play_btn".
    // Logs and returns nothing hit when the path names no visible UI object. The automation
    // driver's {"cmd": "tap", "path": "..."} calls it.
    static TapResult TapPath(World& world, std::string_view path);
};

}  // namespace engine::ui
