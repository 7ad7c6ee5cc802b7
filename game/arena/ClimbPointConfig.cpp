/*
 * Builds a ledge's climb points through PointAuthoring and registers the config's fields and
 * operations. The create operations make child objects but leave ClimbPoints alone, so
 * CollectPoints has to follow them. Both also clear the existing children, "Center" included, so
 * CreateCenter belongs after them.
 */
#include "game/arena/ClimbPointConfig.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "game/arena/PointAuthoring.h"

namespace knockabout {

using namespace engine;

void ClimbPointConfig::CreateLinePoints() { PointAuthoring::CreateLine(transform(), IntervalX); }

void ClimbPointConfig::CreateCirclePoints() { PointAuthoring::CreateCircle(transform(), IntervalX, Radius); }

void ClimbPointConfig::CollectPoints() { ClimbPoints = PointAuthoring::Collect(transform()); }

void ClimbPointConfig::CreateCenter() {
    Vec3 local;
    if (auto* mesh = GetComponent<MeshCollider>(); mesh && !mesh->vertices.empty()) {
        Vec3 lo = mesh->vertices.front(), hi = lo;
        for (const Vec3& v : mesh->vertices) {
            lo = Vec3::Min(lo, v);
            hi = Vec3::Max(hi, v);
        }
        // This is the middle of the bounding box, not the average of the vertices: x values of -1,
        // 2 and 3 give 1, however the vertices cluster.
        local = (lo + hi) * 0.5f + mesh->center();
    } else if (auto* collider = GetComponent<Collider>()) {
        local = collider->center();
    }
    // The earlier centre is replaced, so running this again does not pile up children.
    if (Transform* old = transform()->Find("Center")) World::Current().DestroyImmediate(old->gameObject());
    GameObject* center = GameObject::Create("Center", transform());
    center->transform()->SetLocalPosition(local);
    Center = center->transform();
}

KNOCKABOUT_COMPONENT(ClimbPointConfig) {
    r.Field("IntervalX", &ClimbPointConfig::IntervalX)
        .Field("Radius", &ClimbPointConfig::Radius)
        .Property(
            "ClimbPoints", [](ClimbPointConfig& c) { return PointAuthoring::ToIndexPaths(c.transform(), c.ClimbPoints); },
            [](ClimbPointConfig& c, const std::vector<PointAuthoring::IndexPath>& paths) {
                // Resolves the paths against the children present at this moment, so the child
                // objects must exist before the property is set.
                c.ClimbPoints = PointAuthoring::FromIndexPaths(c.transform(), paths);
            })
        .Field("Center", &ClimbPointConfig::Center)
        .Method("CreateLinePoints", &ClimbPointConfig::CreateLinePoints)
        .Method("CreateCirclePoints", &ClimbPointConfig::CreateCirclePoints)
        .Method("CollectPoints", &ClimbPointConfig::CollectPoints)
        .Method("CreateCenter", &ClimbPointConfig::CreateCenter);
}

}  // namespace knockabout
