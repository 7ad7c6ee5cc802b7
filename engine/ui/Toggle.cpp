/*
 * Switches a check mark on and off and keeps grouped toggles exclusive. Each change passes through
 * Toggle::Set, which tells the group when turning on; the group then turns off its other members.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine::ui {

KNOCKABOUT_COMPONENT(Toggle) {
    r.Base<Selectable>()
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group)
        .Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
}

KNOCKABOUT_COMPONENT(ToggleGroup) { r.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

void Toggle::Start() { Set(isOn_, false); }

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (isOn_ && group && !group->allowSwitchOff) return;  // a group keeps one on
    SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    bool changed = on != isOn_;
    isOn_ = on;
    if (graphic) graphic->gameObject()->SetActive(on);
    // isOn_ is already stored here, and the others are off before this toggle's own listeners run.
    if (on && group) group->NotifyToggleOn(this);
    if (changed && notify) onValueChanged.Invoke(on);
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : gameObject()->world()->FindComponents<Toggle>(true))
        if (t->group == this && t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    for (Toggle* t : ActiveToggles())
        if (t != toggle) t->SetIsOn(false);
}

}  // namespace engine::ui
