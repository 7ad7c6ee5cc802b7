#pragma once
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class ToggleGroup;

// An on/off switch; `graphic` (the check mark) shows while on. In a group, turning one on turns
// the others off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Notifies listeners when the value changes.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void Start() override;
    void OnPointerClick(PointerEventData& e) override;

private:
    void Set(bool on, bool notify);
    bool isOn_ = true;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // The group's toggles that are on.
    std::vector<Toggle*> ActiveToggles() const;
    void NotifyToggleOn(Toggle* toggle);
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
};

}  // namespace engine::ui
