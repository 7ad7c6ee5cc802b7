#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace knockabout {

// A spot where a carrier throws its victim, typically off an edge. The operations build the
// points while authoring the arena.
class ThrowPointConfig : public engine::Component {
public:
    float IntervalX = 0.5f;  // metres between points of a row; degrees between points of a ring
    float Radius = 0.5f;     // metres: ring radius
    std::vector<engine::Ref<engine::Transform>> ThrowPoints;

    void CreateLinePoints();
    void CreateCirclePoints();
    void CollectPoints();
};

}  // namespace knockabout
