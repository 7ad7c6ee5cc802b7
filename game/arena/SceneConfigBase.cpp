/*
 * Supplies the default answers to the AI's questions about places: safe, nearest and random points
 * go through GetClosestPoint to the navigation mesh, while climb and drop points are the zero
 * vector unless an arena overrides them. A derived Start has to call this one, as it creates
 * _notify.
 */
#include "game/arena/SceneConfigBase.h"

#include "engine/core/Random.h"
#include "engine/math/Quat.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/Registry.h"

namespace knockabout {

using namespace engine;

void SceneConfigBase::Start() { _notify = std::make_unique<EventNotifyBase<std::uint16_t>>(); }

Vec3 SceneConfigBase::GetClosestPoint(Vec3 pos) {
    if (auto nearest = NavSystem::Current().Mesh().NearestPoint(pos)) return *nearest;
    return pos;
}

Vec3 SceneConfigBase::GetSafePoint(Vec3 pos) { return GetClosestPoint(pos); }

Vec3 SceneConfigBase::GetNearestPoint(Vec3 pos, bool) { return GetClosestPoint(pos); }

Vec3 SceneConfigBase::GetRandomPoint(Vec3, bool) {
    Vec3 direction = Quat::Euler(0, static_cast<float>(Random::RangeInclusive(0, 359)), 0) * Vec3::Forward();
    float distance = static_cast<float>(Random::RangeInclusive(3, 14));
    // The offset counts from the world origin, and snapping to the mesh can change the drawn
    // distance.
    return GetNearestPoint(direction * distance, true);
}

Vec3 SceneConfigBase::GetClimbPoints(Vec3, float, bool) { return Vec3::Zero(); }

Vec3 SceneConfigBase::GetDropPoint(Vec3, float) { return Vec3::Zero(); }

KNOCKABOUT_COMPONENT(SceneConfigBase) {
    r.Method("GetClosestPoint", &SceneConfigBase::GetClosestPoint);
}

}  // namespace knockabout
