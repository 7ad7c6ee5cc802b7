#pragma once

namespace knockabout {

class PlayerCtrl;

// Health lost a little at a time, as a drowning fighter loses it: a tick every
// DecreaseHpInterval seconds, each taking the whole points of its share and carrying the rest.
class HealthDrain {
public:
    // This frame's part of the drain.
    void Run(PlayerCtrl& ctrl);
    // The next tick comes at once.
    void Restart() { time_ = 0; }

private:
    float time_ = 0;   // seconds to the next tick
    float carry_ = 0;  // health share of the ticks not yet taken as a whole point
};

}  // namespace knockabout
