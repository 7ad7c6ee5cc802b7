/*
 * Follows one pointer from press to release and turns its offset from the background's pivot into
 * a direction. A press claims the pointer id and may move the background, Follow updates the
 * direction and handle on the press and each matching drag, and Release resets both. A pointerId_
 * of -1 means the stick is free.
 */
#include "engine/ui/Joystick.h"

#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

KNOCKABOUT_COMPONENT(Joystick) {
    r.Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle)
        .Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("dynamic", &Joystick::dynamic)
        .Field("hideWhenReleased", &Joystick::hideWhenReleased)
        .ReadOnly("Horizontal", &Joystick::Horizontal)
        .ReadOnly("Vertical", &Joystick::Vertical)
        .ReadOnly("Direction", &Joystick::Direction);
}

void Joystick::Start() {
    // Recorded before any press can move the background, since Release returns a dynamic stick to
    // this position.
    if (background) restPosition_ = background->anchoredPosition();
    if (background && hideWhenReleased) background->gameObject()->SetActive(false);
}

void Joystick::OnPointerDown(PointerEventData& e) {
    // While one pointer holds the stick, presses by others are ignored, and their drags and
    // releases fail the id comparison.
    if (pointerId_ >= 0 || !background) return;
    pointerId_ = e.pointerId;
    if (dynamic) {
        // The background is a child of the area: the press point in the area's space is where it goes,
        // measured from the anchor point that its anchored position starts at.
        Transform* area = background->transform()->parent();
        Vec2 local = ScreenToLocal(area, e.position);
        // PivotIn includes the current anchored position, so subtracting it leaves the bare anchor
        // reference point; the new position then puts the pivot exactly at the press.
        Vec2 anchorRef = background->Layout().PivotIn(RectOf(area)) - background->anchoredPosition();
        background->SetAnchoredPosition(local - anchorRef);
    }
    background->gameObject()->SetActive(true);
    Follow(e.position);
}

void Joystick::OnDrag(PointerEventData& e) {
    if (e.pointerId == pointerId_) Follow(e.position);
}

void Joystick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId == pointerId_) Release();
}

void Joystick::Follow(Vec2 screen) {
    if (!background) return;
    Vec2 offset = ScreenToLocal(background->transform(), screen);
    float radius = background->rect().width * 0.5f * handleRange;
    if (radius <= 0) return;
    Vec2 v = offset / radius;
    float m = v.Magnitude();
    // With a width of 200 and handleRange 1 the radius is 100: an offset of 150 clamps to 1, while
    // 5 gives 0.05, below a dead zone of 0.1, and reads as zero. Values past the dead zone are not
    // rescaled.
    input_ = m < deadZone ? Vec2{} : Vec2::ClampMagnitude(v, 1.0f);
    if (handle) handle->SetAnchoredPosition(input_ * radius);
}

void Joystick::Release() {
    pointerId_ = -1;
    input_ = {};
    if (handle) handle->SetAnchoredPosition({});
    if (!background) return;
    if (dynamic) background->SetAnchoredPosition(restPosition_);
    if (hideWhenReleased) background->gameObject()->SetActive(false);
}

}  // namespace engine::ui
