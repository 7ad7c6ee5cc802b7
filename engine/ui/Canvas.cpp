/*
 * Registers the canvas components and works out how canvas units relate to screen pixels. The
 * scale comes from the CanvasScaler on the same object; RootRect divides the screen by it and
 * ToScreen multiplies by it, so both must use the same factor to agree.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

// A JSON string that matches no entry reads as the first pair of its list, here ConstantPixelSize
// and MatchWidthOrHeight.
NLOHMANN_JSON_SERIALIZE_ENUM(ScaleMode, {{ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                                         {ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}})
NLOHMANN_JSON_SERIALIZE_ENUM(ScreenMatchMode, {{ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                                               {ScreenMatchMode::Expand, "Expand"}})

KNOCKABOUT_COMPONENT(Canvas) { r.Field("sortingOrder", &Canvas::sortingOrder); }

KNOCKABOUT_COMPONENT(CanvasScaler) {
    r.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

KNOCKABOUT_COMPONENT(GraphicRaycaster) {}

KNOCKABOUT_COMPONENT(CanvasGroup) {
    r.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

bool Canvas::IsRootCanvas() const {
    // The walk starts at the parent, so the canvas's own component does not count.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

float CanvasScaler::ScaleFor(Vec2 screen) const {
    // RootRect divides by the result, so a zero or negative factor is replaced by 1.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // A 1600x1200 screen with a 1920x1080 reference gives 0.83 and 1.11; the smaller one fits both
    // sides. A zero size on either side falls through to the blended scale.
    if (screenMatchMode == ScreenMatchMode::Expand && referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 &&
        screen.y > 0)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    return CanvasScaleFactor(screen, referenceResolution, matchWidthOrHeight);
}

float Canvas::ScaleFactor() const {
    auto* scaler = GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFor(UiSystem::ScreenSize()) : 1.0f;
}

Rect Canvas::RootRect() const {
    // At scale 0.5 a screen 1280 pixels wide is 2560 canvas units wide.
    Vec2 size = UiSystem::ScreenSize() / ScaleFactor();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

Affine2D Canvas::ToScreen() const {
    float s = ScaleFactor();
    Vec2 screen = UiSystem::ScreenSize();
    // The negative y scale flips the axis: at scale 1 on 1920x1080, the point (-960, 540) lands on
    // pixel (0, 0).
    return {s, 0, 0, -s, screen.x * 0.5f, screen.y * 0.5f};
}

}  // namespace engine::ui
