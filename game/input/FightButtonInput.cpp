/*
 * Turns a pointer press on an overlay button into one of the input manager's flags, through a
 * static lookup by name that the automation commands share. The flag lasts until the manager
 * clears it at the end of the frame.
 */
#include "game/input/FightButtonInput.h"

#include "engine/scene/Registry.h"
#include "game/core/Common.h"
#include "game/input/InputManager.h"

namespace knockabout {

bool FightButtonInput::Press(const std::string& button) {
    InputManager& input = *InputManager::Instance();
    // The names cross over: "jump" raises _kick, and it is "hop" that raises _jump.
    if (button == "attack")
        input._attack = true;
    else if (button == "jump")
        input._kick = true;
    else if (button == "grab")
        input._catch = true;
    else if (button == "hop")
        input._jump = true;
    else
        return false;
    return true;
}

void FightButtonInput::OnPointerDown(engine::ui::PointerEventData&) {
    if (!Press(button)) Log::Error("FightButtonInput on ", gameObject()->Path(), ": no button \"", button, "\"");
}

KNOCKABOUT_COMPONENT(FightButtonInput) { r.Field("button", &FightButtonInput::button); }

}  // namespace knockabout
