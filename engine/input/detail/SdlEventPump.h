#pragma once

struct SDL_Window;

namespace engine {

class GameControllers;
class InputState;

// Drains SDL's event queue into the input state: keys, mouse, touches, game controllers, and the
// window events the run reacts to. Mouse events SDL makes up from touches are skipped (touches arrive as touches).
struct SdlPumpResult {
    bool quit = false;          // the window was closed
    bool focusChanged = false;  // `focused` says which way
    bool focused = true;
};

SdlPumpResult PumpSdlEvents(InputState& input, SDL_Window* window, GameControllers& controllers);

}  // namespace engine
