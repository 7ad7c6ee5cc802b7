#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/ui/RectMath.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace engine::ui {

class Canvas;

// One active UI object as the canvas sees it this frame.
struct UiNode {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;
    Affine2D toScreen;           // the object's local space to screen pixels
    Rect rect;                   // its rectangle in its local space
    float alpha = 1;             // product of the fade groups above and on it
    bool blocksRaycasts = true;  // no fade group on the way switched the pointer off
    bool interactable = true;    // no fade group on the way switched controls off
    std::optional<Rect> clip;    // screen pixels the object may draw and be hit in
    float canvasScale = 1;       // screen pixels per canvas unit
    bool receivesPointer = false;  // the canvas has a GraphicRaycaster
};

// Visits every active object of every root canvas in drawing order (canvases by sorting order,
// parents before children, siblings in order). `enter` returns false to skip the children;
// `leave` runs after an entered object's children.
struct UiVisitor {
    std::function<bool(const UiNode&)> enter;
    std::function<void(const UiNode&)> leave;
};
void WalkUi(World& world, const UiVisitor& visitor);

// Root canvases in drawing order.
std::vector<Canvas*> RootCanvases(World& world);

// The object's local space to screen pixels, through its parents up to its canvas; identity when
// it is not under a canvas.
Affine2D LocalToScreen(const Transform* t);
// The screen point as a point in the object's local space.
Vec2 ScreenToLocal(const Transform* t, Vec2 screen);
// The screen-pixel bounding box of the object's rectangle.
Rect ScreenRectOf(const Transform* t);

// The screen-pixel bounding box of a local rectangle.
Rect ScreenBounds(const Affine2D& toScreen, Rect local);

}  // namespace engine::ui
