#include "game/match/OpponentRoster.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace knockabout::OpponentRoster {
namespace {

constexpr float kLevelsToFull = 40;        // levels for the level's share to reach full pressure
constexpr float kStartDifficulty = 1;      // a new save's difficulty factor
constexpr float kDifficultyToFull = 2.6f;  // difficulty above the start for its share to reach full (2.3, the top, gives half)

}  // namespace

float Pressure(int level, float difficulty) {
    float byLevel = std::clamp((static_cast<float>(level) - 1) / kLevelsToFull, 0.0f, 1.0f);
    float byDifficulty = std::clamp((difficulty - kStartDifficulty) / kDifficultyToFull, 0.0f, 1.0f);
    return std::clamp(byLevel + byDifficulty, 0.0f, 1.0f);
}

// Two draws of "is this step harder" at the pressure's odds: level 1 with (1-p)^2, level 2 with
// 2p(1-p), level 3 with p^2, so the mix shifts smoothly from all easy to all hard.
int DrawId(float pressure) {
    float p = std::clamp(pressure, 0.0f, 1.0f);
    float w1 = (1 - p) * (1 - p), w2 = 2 * p * (1 - p);
    constexpr int kSteps = 10000;
    float x = static_cast<float>(engine::Random::Range(0, kSteps)) / kSteps;  // [0, 1)
    if (x < w1) return 1;
    return x < w1 + w2 ? 2 : 3;
}

}  // namespace knockabout::OpponentRoster
