#pragma once
#include <limits>

namespace knockabout {

// Counter arithmetic that stops at the ends of int instead of overflowing: coins, task coins and
// the day's counters add up this way, so no amount of play wraps a count negative.
inline int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return sum;
}

}  // namespace knockabout
