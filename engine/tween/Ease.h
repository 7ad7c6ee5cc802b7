#pragma once

namespace engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    OutBounce,
};

// Eased progress for linear progress t in [0, 1]; every curve maps 0 to 0 and 1 to 1 (back and
// elastic overshoot in between).
float Evaluate(Ease ease, float t);

// "OutBack" style names as templates and tables write them; false when the name is unknown.
bool ParseEase(const char* name, Ease& out);

}  // namespace engine
