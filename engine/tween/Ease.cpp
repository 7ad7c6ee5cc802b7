/*
 * Turns a tween's progress from 0 to 1 into an eased value, and looks up a curve by its name.
 * Evaluate clamps the input and returns both ends exactly, but the back and elastic curves leave
 * the 0 to 1 range in between, so callers must accept such values. A new curve needs a case in
 * Evaluate and a row in the name table to be found by ParseEase.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <cstring>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr float kBack = 1.70158f;          // the customary 10% overshoot
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that each meet the next at 1. Since 7.5625 is 2.75 squared, the first reaches 1
// at t = 1/2.75; the second dips to 0.75 at 1.5/2.75, and the later ones only to 0.9375 and
// 0.984375.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

struct Named {
    const char* name;
    Ease ease;
};

constexpr Named kNames[] = {
    {"Linear", Ease::Linear},       {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine}, {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack}, {"InElastic", Ease::InElastic},   {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic}, {"OutBounce", Ease::OutBounce},
};

}  // namespace

float Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    // The elastic formulas miss their ends slightly: InElastic would give about -0.0005 at 0.
    // Returning t makes a tween start and land exactly.
    if (t == 0.0f || t == 1.0f) return t;
    constexpr float pi = Mathf::PI;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // Both halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::InSine: return 1 - std::cos(t * pi / 2);
        case Ease::OutSine: return std::sin(t * pi / 2);
        case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
        // Goes below 0 first: t = 0.5 gives about -0.088, and OutBack mirrors it with about 1.088.
        case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: { float u = t - 1; return u * u * ((kBack + 1) * u + kBack) + 1; }
        case Ease::InOutBack: {
            float u = 2 * t;
            if (u < 1) return 0.5f * u * u * ((kBackInOut + 1) * u - kBackInOut);
            // Shifts the second half to run from -1 to 0, so that it ends at rest on 1.
            u -= 2;
            return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
        }
        case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * pi / 3));
        case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * pi / 3)) + 1;
        case Ease::InOutElastic: {
            float k = 2 * pi / 4.5f;
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * k)) / 2
                            : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * k) / 2 + 1;
        }
        case Ease::OutBounce: return OutBounce(t);
    }
    return t;
}

// Matches the exact spelling, case included; a null or unknown name gives false and leaves `out`
// unchanged.
bool ParseEase(const char* name, Ease& out) {
    for (const auto& n : kNames)
        if (name && std::strcmp(n.name, name) == 0) {
            out = n.ease;
            return true;
        }
    return false;
}

}  // namespace engine
