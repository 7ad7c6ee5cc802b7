/*
 * Keeps a control's tint in step with its state. LateUpdate derives the colour afresh from
 * IsInteractable and pressed_, so a change to a flag or a group above shows without any
 * notification; the pointer handlers call it directly to show a press at once.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

KNOCKABOUT_COMPONENT(Selectable) {
    r.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("pressedScale", &Selectable::pressedScale);
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at this object, so a group on the control itself counts too. Disabled groups
    // are ignored.
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* group = t->gameObject()->GetComponent<CanvasGroup>(); group && group->enabled() && !group->interactable)
            return false;
    return true;
}

Graphic* Selectable::Target() const { return targetGraphic ? targetGraphic.Get() : GetComponentCached(ownGraphic_); }

void Selectable::Awake() { LateUpdate(); }

void Selectable::LateUpdate() {
    if (Graphic* g = Target()) g->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(PointerEventData&) {
    // A press that starts while the control is off is not remembered if it is switched on later.
    pressed_ = IsInteractable();
    LateUpdate();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    LateUpdate();
}

}  // namespace engine::ui
