#pragma once
#include <map>

#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

// Routes pointer presses, moves and releases to the UI: the top-most graphic under the pointer
// that takes raycasts decides the target, and each event goes to the nearest object from there
// up that handles it. Fed from the input devices each frame, or directly by tests and the
// automation driver. Screen pixels, y down.
class EventSystem {
public:
    static EventSystem& Current();

    void PointerDown(int pointerId, Vec2 position);
    void PointerMove(int pointerId, Vec2 position);
    // Returns the object whose click handler fired, if any.
    GameObject* PointerUp(int pointerId, Vec2 position);
    // Releases every pointer without clicks (scene changes, focus loss).
    void CancelAll();

    // The object of the top-most raycast target under the point, or null.
    GameObject* Raycast(Vec2 position) const;
    bool IsPointerOverUi(Vec2 position) const { return Raycast(position) != nullptr; }
    bool IsPressed(int pointerId) const { return pointers_.count(pointerId) != 0; }

    float dragThreshold = 10.0f;  // pixels a press moves before it becomes a drag

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> press;  // got OnPointerDown, gets OnPointerUp
        Ref<GameObject> click;  // gets OnPointerClick when released over it
        Ref<GameObject> drag;   // gets the drag events
        bool dragging = false;
    };
    void BeginDrag(Pointer& p);

    std::map<int, Pointer> pointers_;
};

}  // namespace engine::ui
