#pragma once
#include <chrono>

namespace engine {

// Keeps a windowed run at its target frame rate by sleeping away what is left of each frame.
class FrameLimiter {
public:
    // Waits until 1 / framesPerSecond has passed since the previous call; no wait for rates <= 0.
    void Wait(int framesPerSecond);

private:
    std::chrono::steady_clock::time_point next_{};
};

}  // namespace engine
