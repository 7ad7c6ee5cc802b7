#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace knockabout {

// A ledge where fighters leave the water: the points a swimming AI fighter heads for. Only the
// point list and whether the object is active are read in play; the operations below build the
// points while authoring the arena.
class ClimbPointConfig : public engine::Component {
public:
    float IntervalX = 1;     // metres between points of a row; degrees between points of a ring
    float Radius = 0.5f;     // metres: ring radius
    std::vector<engine::Ref<engine::Transform>> ClimbPoints;
    engine::Ref<engine::Transform> Center;

    void CreateLinePoints();
    void CreateCirclePoints();
    void CollectPoints();
    // A child "Center" at the middle of the config's collider bounds.
    void CreateCenter();
};

}  // namespace knockabout
