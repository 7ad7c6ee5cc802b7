#pragma once
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// The on-screen stick. Its object is the touch area (give it a transparent Image to catch the
// pointer); pressing inside it puts the stick's background under the finger, and dragging moves
// the handle and the direction. Released, the direction is zero.
class Joystick : public Component, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
public:
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    float handleRange = 1.0f;  // handle travel, in background radii
    float deadZone = 0.1f;     // share of the radius that still reads as zero
    bool dynamic = true;       // the background jumps to where the finger lands
    bool hideWhenReleased = false;

    // Axes in -1..1; the direction is at most of length 1.
    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vec2 Direction() const { return input_; }
    bool IsHeld() const { return pointerId_ >= 0; }

    void Start() override;
    // A held stick lets go; one at rest stays where it is (one that never started has no rest
    // position yet: a copy of the stick taken and stripped at once keeps its picture in place).
    void OnDisable() override {
        if (IsHeld()) Release();
    }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    bool UseDragThreshold() const override { return false; }

private:
    void Follow(Vec2 screen);
    void Release();
    Vec2 input_;
    Vec2 restPosition_;
    int pointerId_ = -1;
};

}  // namespace engine::ui
