#pragma once
#include <cstdint>
#include <map>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class InputState;

// The game controllers SDL knows, opened as they are plugged in and closed as they go. Their
// axes and buttons go to the input state under SDL's names (see InputState).
class GameControllers {
public:
    // Starts SDL's controller support; controllers already plugged in announce themselves in the
    // first events. Where there is no support the game carries on without controllers.
    GameControllers();
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // True when the event was a controller's.
    bool Handle(const SDL_Event& event, InputState& input);
    int count() const { return static_cast<int>(open_.size()); }

private:
    bool started_ = false;
    std::map<std::int32_t, _SDL_GameController*> open_;  // by SDL's instance id
};

}  // namespace engine
