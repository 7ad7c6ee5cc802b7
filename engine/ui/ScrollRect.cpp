/*
 * Scrolls a content rectangle behind a viewport by dragging, gliding or a normalised position. All
 * three routes end in MoveContentTo, which honours the axis switches, pulls the content back by
 * OutOfBounds and raises onValueChanged. OnBeginDrag stores the pointer and content positions that
 * OnDrag measures from. Meanwhile LateUpdate turns the content's movement into velocity_, which it
 * spends as a glide once dragging_ is cleared.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

KNOCKABOUT_COMPONENT(ScrollRect) {
    r.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Property("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::SetNormalizedPosition);
}

RectTransform* ScrollRect::View() const { return viewport ? viewport.Get() : GetComponent<RectTransform>(); }

Rect ScrollRect::ViewBounds() const { return RectOf(View() ? View()->transform() : transform()); }

// The content's rect is relative to its pivot, so adding the pivot's place in the parent's
// rectangle gives bounds in the parent's space.
Rect ScrollRect::ContentBounds() const {
    if (!content) return {};
    Rect parent = RectOf(content->transform()->parent());
    Vec2 pivot = content->Layout().PivotIn(parent);
    Rect local = content->rect();
    return {pivot.x + local.x, pivot.y + local.y, local.width, local.height};
}

Vec2 ScrollRect::OutOfBounds() const {
    Rect c = ContentBounds(), v = ViewBounds();
    Vec2 fix;
    // Content smaller than the view sits at its top-left corner.
    if (horizontal) {
        // With a view from 0 to 100 and content 300 wide at x -250, the right edge is at 50, so
        // the second branch moves it by +50.
        if (c.width <= v.width || c.x > v.x) fix.x = v.x - c.x;
        else if (c.x + c.width < v.x + v.width) fix.x = v.x + v.width - (c.x + c.width);
    }
    if (vertical) {
        float cTop = c.y + c.height, vTop = v.y + v.height;
        if (c.height <= v.height || cTop < vTop) fix.y = vTop - cTop;
        else if (c.y > v.y) fix.y = v.y - c.y;
    }
    return fix;
}

void ScrollRect::MoveContentTo(Vec2 anchored) {
    if (!content) return;
    Vec2 current = content->anchoredPosition();
    if (!horizontal) anchored.x = current.x;
    if (!vertical) anchored.y = current.y;
    content->SetAnchoredPosition(anchored);
    // OutOfBounds reads the content where it currently stands, so the wanted position has to be
    // applied first and corrected afterwards.
    content->SetAnchoredPosition(anchored + OutOfBounds());
    if (content->anchoredPosition() != current) onValueChanged.Invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() const {
    Rect c = ContentBounds(), v = ViewBounds();
    // An axis with nothing to scroll reports 0 instead of dividing by zero. In a view 100 high at
    // y 0, content 300 high and aligned at the top has y -200, giving 200 / 200 = 1.
    auto ratio = [](float num, float den) { return den > 0 ? Mathf::Clamp01(num / den) : 0.0f; };
    return {ratio(v.x - c.x, c.width - v.width), ratio(v.y - c.y, c.height - v.height)};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    if (!content) return;
    Rect c = ContentBounds(), v = ViewBounds();
    Vec2 target{v.x - p.x * std::max(0.0f, c.width - v.width), v.y - p.y * std::max(0.0f, c.height - v.height)};
    // The target is for the content's minimum corner, so only the difference is added to the
    // anchored position. Values outside 0..1 are pulled back by MoveContentTo.
    MoveContentTo(content->anchoredPosition() + (target - c.Min()));
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    dragging_ = true;
    velocity_ = {};
    // Measuring from the press position includes the distance the pointer covered before the drag
    // was recognised.
    dragStartPointer = ScreenToLocal(View() ? View()->transform() : transform(), e.pressPosition);
    dragStartContent = content->anchoredPosition();
    lastPosition_ = dragStartContent;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    Vec2 pointer = ScreenToLocal(View() ? View()->transform() : transform(), e.position);
    // Working from the drag's start rather than step by step keeps the content under the same
    // point of the pointer, even after it was held at a bound.
    MoveContentTo(dragStartContent + (pointer - dragStartPointer));
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::UnscaledDeltaTime();
    if (dt <= 0) return;
    Vec2 position = content->anchoredPosition();
    if (dragging_) {
        // Smoothed so that one uneven frame does not decide the flick.
        velocity_ = Vec2::Lerp(velocity_, (position - lastPosition_) / dt, Mathf::Clamp01(dt * 10));
    } else if (inertia && velocity_.SqrMagnitude() > 1) {
        // Raising the rate to dt makes the decay independent of frame rate: at 0.135, half a
        // second leaves about 0.37 of the velocity.
        velocity_ *= std::pow(decelerationRate, dt);
        MoveContentTo(position + velocity_ * dt);
        // No movement means a bound or a locked axis stopped the glide, so the leftover velocity
        // is dropped.
        if (content->anchoredPosition() == position) velocity_ = {};
    } else {
        velocity_ = {};
    }
    lastPosition_ = content->anchoredPosition();
}

}  // namespace engine::ui
