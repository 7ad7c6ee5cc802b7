#pragma once
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace knockabout {

// Glides its object round a loop of waypoints, each with its own orientation, for ever.
class Move1 : public engine::Component {
public:
    std::vector<engine::Vec3> points;   // positions, in metres
    std::vector<engine::Vec3> orients;  // Euler orientations in degrees, one per point
    float accuracy = 0.01f;             // m^2: squared distance that counts as arrived
    engine::Vec3 currentPosiition, targetPos, targetOr;
    int indexp = 0, indexo = 0;

    void Start() override;
    void Update() override;
};

}  // namespace knockabout
