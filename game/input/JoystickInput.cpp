/*
 * Hands the Joystick on the same object to the input manager, which is created if need be; without
 * a Joystick it logs an error and registers nothing.
 */
#include "game/input/JoystickInput.h"

#include "engine/scene/Registry.h"
#include "game/core/Common.h"
#include "game/input/InputManager.h"

namespace knockabout {

void JoystickInput::Start() {
    auto* widget = GetComponent<engine::ui::Joystick>();
    if (!widget) {
        Log::Error("JoystickInput on ", gameObject()->Path(), ": no Joystick on the object");
        return;
    }
    InputManager::Instance()->SetUpJoystick(widget);
}

KNOCKABOUT_COMPONENT(JoystickInput) {}

}  // namespace knockabout
