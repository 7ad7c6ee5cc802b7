#pragma once
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace knockabout {

// A spinning decoration: turns about its local vertical at a steady 100 degrees per second (put
// it under a tilted parent to spin about another axis).
class Rotate : public engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    engine::Vec3 euler_;  // degrees, kept from the start so the spin never drifts off its axes
};

}  // namespace knockabout
