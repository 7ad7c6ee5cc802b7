/*
 * Builds and lists throw points as ClimbPointConfig does climb points, but without a centre.
 * Creating points replaces the children and leaves ThrowPoints as it was, so CollectPoints has to
 * run before the list is used or saved.
 */
#include "game/arena/ThrowPointConfig.h"

#include "engine/scene/Registry.h"
#include "game/arena/PointAuthoring.h"

namespace knockabout {

void ThrowPointConfig::CreateLinePoints() { PointAuthoring::CreateLine(transform(), IntervalX); }

// IntervalX is in degrees here: the default 0.5 would make 720 points, so set it first.
void ThrowPointConfig::CreateCirclePoints() { PointAuthoring::CreateCircle(transform(), IntervalX, Radius); }

void ThrowPointConfig::CollectPoints() { ThrowPoints = PointAuthoring::Collect(transform()); }

KNOCKABOUT_COMPONENT(ThrowPointConfig) {
    r.Field("IntervalX", &ThrowPointConfig::IntervalX)
        .Field("Radius", &ThrowPointConfig::Radius)
        .Property(
            "ThrowPoints", [](ThrowPointConfig& c) { return PointAuthoring::ToIndexPaths(c.transform(), c.ThrowPoints); },
            [](ThrowPointConfig& c, const std::vector<PointAuthoring::IndexPath>& paths) {
                // Paths that lead to no child are logged and left out.
                c.ThrowPoints = PointAuthoring::FromIndexPaths(c.transform(), paths);
            })
        .Method("CreateLinePoints", &ThrowPointConfig::CreateLinePoints)
        .Method("CreateCirclePoints", &ThrowPointConfig::CreateCirclePoints)
        .Method("CollectPoints", &ThrowPointConfig::CollectPoints);
}

}  // namespace knockabout
