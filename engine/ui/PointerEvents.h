#pragma once
#include "engine/math/Vec.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// One pointer (mouse or finger) as the handlers see it; positions in screen pixels, y down.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;  // since the last event of this pointer
    GameObject* pressTarget = nullptr;  // the object whose handler received the press
};

// Components implement these to receive pointer events; the event goes to the nearest object,
// from the hit element up through its parents, that has a handler for it.
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Pressed and released over the same handler, without a drag in between.
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData& e) = 0;
    virtual void OnEndDrag(PointerEventData&) {}
    // False starts the drag with the first movement instead of after a few pixels.
    virtual bool UseDragThreshold() const { return true; }
};

}  // namespace engine::ui
