/*
 * Walks the canvases depth first, handing transform, rectangle, fade and clip down from parent to
 * child, and answers where a single object lies on screen by climbing its parents instead. Both
 * routes build on LocalMatrix, so painting and point conversion agree; a change to placement
 * belongs there.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// No overlap yields a zero-sized clip, which hides everything, unlike an absent clip, which hides
// nothing.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// How an object sits in its parent's rectangle.
Affine2D LocalMatrix(const Transform* t, const Rect& parentRect) {
    Vec3 s = t->localScale();
    float angle = t->localEulerAngles().z;
    // A RectTransform is placed by its layout within the parent's rectangle, any other object by
    // its plain local position.
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>())
        return Affine2D::TRS(rt->Layout().PivotIn(parentRect), angle, {s.x, s.y});
    Vec3 p = t->localPosition();
    return Affine2D::TRS({p.x, p.y}, angle, {s.x, s.y});
}

void Visit(const UiNode& parent, Transform* t, const UiVisitor& v) {
    GameObject* o = t->gameObject();
    // Checking the object's own flag is enough, because an inactive parent ends the walk before
    // its children are reached.
    if (!o->activeSelf() || o->destroyPending()) return;
    // Works on a copy, so one sibling's fade or clip cannot leak into the next.
    UiNode node = parent;
    node.object = o;
    node.toScreen = parent.toScreen * LocalMatrix(t, parent.rect);
    auto* rt = o->GetComponent<RectTransform>();
    node.rect = rt ? rt->Layout().LocalRect(parent.rect) : Rect{parent.rect.x, parent.rect.y, parent.rect.width, parent.rect.height};
    // An object without a RectTransform passes its parent's rectangle on, shifted into its own
    // space: a left edge at -50 and a position of 10 give -60, the same place on screen if it is
    // neither rotated nor scaled.
    if (!rt) {
        Vec3 p = t->localPosition();
        node.rect.x -= p.x;
        node.rect.y -= p.y;
    }
    if (auto* group = o->GetComponent<CanvasGroup>(); group && group->enabled()) {
        node.alpha *= group->alpha;
        node.interactable = node.interactable && group->interactable;
        node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
    }
    if (!v.enter(node)) return;
    // The mask's clip goes to the children only. The object itself keeps the clip it was entered
    // with, and leave sees that same node, so pushes and pops match.
    UiNode inner = node;
    if (auto* mask = o->GetComponent<RectMask>(); mask && mask->enabled()) {
        // The clip is an upright screen box, so a rotated mask clips to its bounding box and not
        // to its tilted edges.
        Rect box = ScreenBounds(node.toScreen, node.rect);
        inner.clip = node.clip ? Intersect(*node.clip, box) : box;
    }
    for (int i = 0; i < t->childCount(); ++i) Visit(inner, t->GetChild(i), v);
    if (v.leave) v.leave(node);
}

}  // namespace

Rect ScreenBounds(const Affine2D& m, Rect r) {
    // Under rotation any corner can be the outermost, so all four are mapped: a 2 by 2 square
    // turned by 45 degrees has a box about 2.83 wide.
    Vec2 c[4] = {m.Apply(r.Min()), m.Apply(r.Max()), m.Apply({r.x, r.y + r.height}), m.Apply({r.x + r.width, r.y})};
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

std::vector<Canvas*> RootCanvases(World& world) {
    std::vector<Canvas*> out;
    for (Canvas* c : world.FindComponents<Canvas>())
        if (c->enabled() && c->IsRootCanvas()) out.push_back(c);
    // Stable, so canvases with equal sorting order keep the order in which the world lists them.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void WalkUi(World& world, const UiVisitor& v) {
    for (Canvas* canvas : RootCanvases(world)) {
        UiNode root;
        root.canvas = canvas;
        root.canvasScale = canvas->ScaleFactor();
        root.receivesPointer = canvas->GetComponent<GraphicRaycaster>() != nullptr;
        root.object = canvas->gameObject();
        root.toScreen = canvas->ToScreen();
        root.rect = canvas->RootRect();
        // Visit handles only objects below the canvas, so a fade group on the canvas itself is
        // applied here.
        if (auto* group = root.object->GetComponent<CanvasGroup>(); group && group->enabled()) {
            root.alpha = group->alpha;
            root.interactable = group->interactable;
            root.blocksRaycasts = group->blocksRaycasts;
        }
        if (!v.enter(root)) continue;
        Transform* t = canvas->transform();
        for (int i = 0; i < t->childCount(); ++i) Visit(root, t->GetChild(i), v);
        if (v.leave) v.leave(root);
    }
}

// Climbs until it meets a root canvas, then applies the matrices from the canvas down to the
// object. A canvas that is not a root does not end the climb.
Affine2D LocalToScreen(const Transform* t) {
    if (!t) return {};
    if (auto* canvas = t->gameObject()->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return canvas->ToScreen();
    const Transform* parent = t->parent();
    if (!parent) return {};
    return LocalToScreen(parent) * LocalMatrix(t, RectOf(parent));
}

Vec2 ScreenToLocal(const Transform* t, Vec2 screen) { return LocalToScreen(t).Inverse().Apply(screen); }

Rect ScreenRectOf(const Transform* t) {
    if (!t) return {};
    return ScreenBounds(LocalToScreen(t), RectOf(t));
}

}  // namespace engine::ui
