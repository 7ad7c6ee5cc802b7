#pragma once
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

// Base of the controls: tracks the press, tints its target graphic for the pressed and disabled
// looks and shrinks a little while held.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the graphic on this object when not set
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
    float pressedScale = 0.94f;  // of the object's size while held

    // Off when `interactable` is off or a fade group above switched controls off.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override { pressed_ = false; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    Graphic* Target() const;

private:
    bool pressed_ = false;
    mutable Ref<Graphic> ownGraphic_;
};

}  // namespace engine::ui
