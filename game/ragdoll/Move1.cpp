/*
 * Each frame covers a fixed share of the remaining way to the current waypoint, so the object
 * slows as it nears, and switches to the next waypoint once it is close enough.
 */
#include "game/ragdoll/Move1.h"

#include "engine/math/MathJson.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "game/core/Common.h"

namespace knockabout {
namespace {

constexpr float kShare = 0.01f;  // of the way to the target, every frame

}  // namespace

void Move1::Start() {
    indexp = indexo = 0;
    // Update divides by both list sizes, so an empty list has to switch the component off here.
    if (points.empty() || orients.empty()) {
        Log::Warning("Move1 on ", gameObject()->Path(), ": no waypoints");
        SetEnabled(false);
        return;
    }
    targetPos = points[0];
    targetOr = orients[0];
}

void Move1::Update() {
    Transform& t = *transform();
    currentPosiition = t.position();
    // The default 0.01 means within 10 cm. Some tolerance is needed, since ever smaller steps do
    // not quite reach the point.
    if ((currentPosiition - targetPos).SqrMagnitude() < accuracy) {
        // Each index wraps on its own list, so three points with two orientations pair up as 0-0,
        // 1-1, 2-0, 0-1.
        indexp = (indexp + 1) % static_cast<int>(points.size());
        indexo = (indexo + 1) % static_cast<int>(orients.size());
        targetPos = points[indexp];
        targetOr = orients[indexo];
    }
    t.SetPosition(Vec3::Lerp(currentPosiition, targetPos, kShare));
    t.SetRotation(Quat::Lerp(t.rotation(), Quat::Euler(targetOr), kShare));
}

KNOCKABOUT_COMPONENT(Move1) {
    r.Field("points", &Move1::points)
        .Field("orients", &Move1::orients)
        .Field("accuracy", &Move1::accuracy)
        .Field("indexp", &Move1::indexp)
        .Field("indexo", &Move1::indexo);
}

}  // namespace knockabout
