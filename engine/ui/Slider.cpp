/*
 * Turns pointer positions into a value and the value into anchors. Pressing and dragging both go
 * through FollowPointer to Set, which limits the value, stores it, redraws and then notifies.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

KNOCKABOUT_COMPONENT(Slider) {
    r.Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Property("value", &Slider::value, &Slider::SetValueWithoutNotify);
}

float Slider::normalizedValue() const {
    // Equal limits leave no range to divide by, so the slider shows as empty.
    return maxValue == minValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::Set(float v, bool notify) {
    // The limits may be given in reverse order, while clamping needs the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value, which is how Start applies the initial one. Listeners are
    // called after it, so they see the new value and visuals.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin.x = 0;
        fillRect->anchorMax.x = n;
    }
    // Both anchors share one x, so the handle keeps its own width and sits at that fraction of its
    // parent.
    if (handleRect) handleRect->anchorMin.x = handleRect->anchorMax.x = n;
}

void Slider::FollowPointer(Vec2 screen) {
    // The track is the parent of the fill (or of the handle), else the slider itself.
    const Transform* track = transform();
    if (fillRect && fillRect->transform()->parent()) track = fillRect->transform()->parent();
    else if (handleRect && handleRect->transform()->parent()) track = handleRect->transform()->parent();
    Rect r = RectOf(track);
    Vec2 local = ScreenToLocal(track, screen);
    if (r.width <= 0) return;
    // On a track with x -100 and width 200, a local x of 50 gives 0.75, which is 7.5 for limits 0
    // and 10.
    SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01((local.x - r.x) / r.width)));
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base goes first so that the press is recorded and tinted before the value moves.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FollowPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FollowPointer(e.position);
}

}  // namespace engine::ui
