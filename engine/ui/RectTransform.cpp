/*
 * Stores an element's anchors, pivot and size, while its anchored position lives in the
 * Transform's local x and y. Edits to offsets or insets copy everything into an AnchorLayout,
 * change it there and write it back through ApplyLayout. Sizes are computed on request by walking
 * up the parents through RectOf.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

KNOCKABOUT_COMPONENT(RectTransform) {
    r.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin)
        .Property("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax);
}

Vec2 RectTransform::anchoredPosition() const {
    Vec3 p = transform()->localPosition();
    return {p.x, p.y};
}

// Only x and y carry the anchored position; z is read back first so that it survives.
void RectTransform::SetAnchoredPosition(Vec2 p) {
    Vec3 l = transform()->localPosition();
    transform()->SetLocalPosition({p.x, p.y, l.z});
}

AnchorLayout RectTransform::Layout() const { return {anchorMin, anchorMax, pivot, anchoredPosition(), sizeDelta}; }

void RectTransform::ApplyLayout(const AnchorLayout& l) {
    anchorMin = l.anchorMin;
    anchorMax = l.anchorMax;
    pivot = l.pivot;
    sizeDelta = l.sizeDelta;
    SetAnchoredPosition(l.anchoredPosition);
}

// Moving one corner alters both size and position, so the whole layout is recomputed and written
// back together.
void RectTransform::SetOffsetMin(Vec2 v) {
    AnchorLayout l = Layout();
    l.SetOffsetMin(v);
    ApplyLayout(l);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    AnchorLayout l = Layout();
    l.SetOffsetMax(v);
    ApplyLayout(l);
}

// Pins one axis to the left or top edge and leaves the other alone. The position is that of the
// pivot: inset 10, size 50 and pivot 0.5 give 35 from the left, or -35 from the top, as y grows
// upwards.
void RectTransform::SetInsetAndSizeFromParentEdge(bool left, float inset, float size) {
    AnchorLayout l = Layout();
    int axis = left ? 0 : 1;
    float edge = left ? 0.0f : 1.0f;
    (axis == 0 ? l.anchorMin.x : l.anchorMin.y) = edge;
    (axis == 0 ? l.anchorMax.x : l.anchorMax.y) = edge;
    (axis == 0 ? l.sizeDelta.x : l.sizeDelta.y) = size;
    float p = axis == 0 ? l.pivot.x : l.pivot.y;
    float pos = left ? inset + size * p : -inset - size * (1 - p);
    (axis == 0 ? l.anchoredPosition.x : l.anchoredPosition.y) = pos;
    ApplyLayout(l);
}

// Without a parent the anchors span nothing, so the size is sizeDelta alone.
Rect RectTransform::rect() const {
    const Transform* parent = transform()->parent();
    return Layout().LocalRect(parent ? RectOf(parent) : Rect{});
}

Rect RectOf(const Transform* t) {
    if (!t) return {};
    GameObject* o = t->gameObject();
    // The root canvas is checked first because it ends the walk: rect() would otherwise go on
    // asking for a parent's rectangle.
    if (auto* canvas = o->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return canvas->RootRect();
    if (auto* rt = o->GetComponent<RectTransform>()) return rt->rect();
    // An object with neither component passes on its nearest suitable ancestor's rectangle;
    // running out of parents gives an empty one.
    return RectOf(t->parent());
}

}  // namespace engine::ui
