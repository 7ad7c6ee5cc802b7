#pragma once
#include <cstdint>
#include <memory>

struct SDL_Window;

namespace engine {

class GameControllers;
class World;

// Feeds the run's input at the start of every frame: drains the window's SDL events (none in a
// headless run, where only injected input arrives), then lets the queued input take effect.
// Constructed before the game adds its own input-stage hooks, so those see this frame's input.
// Closing the window asks the application to quit. Windowed runs also take game controllers,
// plugged in before or during the run.
class InputPump {
public:
    InputPump(World& world, SDL_Window* window);
    ~InputPump();
    InputPump(const InputPump&) = delete;
    InputPump& operator=(const InputPump&) = delete;

private:
    World& world_;
    SDL_Window* window_;
    std::unique_ptr<GameControllers> controllers_;
    std::uint64_t hook_ = 0;
};

}  // namespace engine
