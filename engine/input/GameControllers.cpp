/*
 * Translates SDL controller events into InputState calls, with open_ holding the handles this
 * object must close. An added event opens the device and files its handle under the instance id,
 * which later axis, button and removal events carry. Handle returns true for every event type it
 * lists, even when it drops the event.
 */
#include "engine/input/GameControllers.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"

namespace engine {

namespace {

// The raw range is lopsided: -32768 / 32767 falls just below -1, so the low end is clamped.
float AxisValue(Sint16 raw) { return std::max(-1.0f, static_cast<float>(raw) / 32767.0f); }

}  // namespace

GameControllers::GameControllers() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) Log::Warning("Game controllers are not available: ", SDL_GetError());
}

GameControllers::~GameControllers() {
    // Handles are closed before the subsystem that owns them shuts down.
    for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GameControllers::Handle(const SDL_Event& event, InputState& input) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // For an added event `which` is a device index, not the instance id that a removal
            // event carries, so the id has to be asked for below.
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (!controller) {
                Log::Warning("Game controller ", event.cdevice.which, " cannot be opened: ", SDL_GetError());
                return true;
            }
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            if (open_.count(id)) {
                SDL_GameControllerClose(controller);  // announced twice; the first handle stays
                return true;
            }
            open_[id] = controller;
            const char* name = SDL_GameControllerName(controller);
            Log::Info("Game controller connected: ", name ? name : "(unnamed)");
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = open_.find(event.cdevice.which);
            if (it == open_.end()) return true;
            SDL_GameControllerClose(it->second);
            open_.erase(it);
            // Without this the input state would go on holding whatever buttons were down when the
            // controller left.
            input.ControllerRemoved(event.cdevice.which);
            Log::Info("Game controller disconnected");
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const char* axis = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(event.caxis.axis));
            if (axis) input.ControllerAxis(event.caxis.which, axis, AxisValue(event.caxis.value));
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* button =
                SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button));
            if (button) input.ControllerButton(event.cbutton.which, button, event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        default: return false;
    }
}

}  // namespace engine
