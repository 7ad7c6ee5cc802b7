/*
 * Turns a pointer click or a direct Press into onClick, provided the button is enabled and
 * interactable.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Registry.h"

namespace engine::ui {

KNOCKABOUT_COMPONENT(Button) { r.Base<Selectable>().Method("Press", &Button::Press); }

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

}  // namespace engine::ui
