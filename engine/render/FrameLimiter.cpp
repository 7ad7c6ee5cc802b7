#include "engine/render/FrameLimiter.h"

#include <thread>

namespace engine {

void FrameLimiter::Wait(int framesPerSecond) {
    auto now = std::chrono::steady_clock::now();
    if (framesPerSecond <= 0) {
        next_ = now;
        return;
    }
    auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    // A frame that ran long starts the schedule afresh rather than rushing to catch up.
    if (next_ < now - period) next_ = now;
    next_ += period;
    if (next_ > now) std::this_thread::sleep_until(next_);
}

}  // namespace engine
