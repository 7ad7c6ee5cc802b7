#pragma once
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// Drags its content inside the viewport (with a RectMask it clips it), keeps it within bounds
// and lets it glide after a flick.
class ScrollRect : public Component, public IDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object when not set
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the velocity left after one second
    // Called with the normalised position (0..1 per axis, y 1 at the top) whenever the content moves.
    UiEvent<Vec2> onValueChanged;

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    RectTransform* View() const;
    // Content and viewport rectangles in the viewport's space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;
    // How far the content must move to be back within bounds.
    Vec2 OutOfBounds() const;
    void MoveContentTo(Vec2 anchored);

    bool dragging_ = false;
    Vec2 dragStartPointer, dragStartContent;
    Vec2 velocity_, lastPosition_;
};

}  // namespace engine::ui
