#pragma once

namespace knockabout {

// The motion manager's air state, as bit flags.
enum class MotionState : int { none = 0, isJumping = 1, inAir = 2 };

struct Extensions {
    // True when every bit of `flag` is set in `state`.
    static bool Have(MotionState state, MotionState flag) {
        return (static_cast<int>(state) & static_cast<int>(flag)) == static_cast<int>(flag);
    }
    static void Add(MotionState& state, MotionState flag) {
        state = static_cast<MotionState>(static_cast<int>(state) | static_cast<int>(flag));
    }
    static void Delete(MotionState& state, MotionState flag) {
        state = static_cast<MotionState>(static_cast<int>(state) & ~static_cast<int>(flag));
    }
};

}  // namespace knockabout
