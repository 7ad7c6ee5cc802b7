/*
 * Creates, gathers and stores the child points that the climb and throw configs share. The create
 * functions clear the config and add children under one fixed name, by which Collect finds them
 * again; the two index-path functions translate such a list for saving and loading.
 */
#include "game/arena/PointAuthoring.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace knockabout::PointAuthoring {

using namespace engine;

namespace {

// Relies on DestroyImmediate detaching the child at once: the loop ends only because childCount
// falls.
void ClearChildren(Transform* config) {
    while (config->childCount() > 0) World::Current().DestroyImmediate(config->GetChild(0)->gameObject());
}

void AddPoint(Transform* config, const Vec3& local) {
    GameObject* point = GameObject::Create(kPointName, config);
    point->layer = config->gameObject()->layer;
    point->transform()->SetLocalPosition(local);
}

void CollectInto(Transform* t, std::vector<Ref<Transform>>& out) {
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* child = t->GetChild(i);
        if (child->gameObject()->name == kPointName) out.emplace_back(child);
        // Descends into points as well, so a point nested under another one is found too.
        CollectInto(child, out);
    }
}

}  // namespace

void CreateLine(Transform* config, float interval) {
    ClearChildren(config);
    float s = 1;
    // Multiplies the z scales up to the root to get world metres per local unit. With an interval
    // of 1 and a total scale of 4, step is 0.25 and the points lie at local z -0.25, 0 and 0.25.
    for (Transform* t = config; t; t = t->parent()) s *= t->localScale().z;
    float step = interval / s;
    // A row shorter than one interval still gets its one point.
    float z = step - 0.5f;
    // The row stays one step short of either end of the local range -0.5 to 0.5. The small
    // tolerance keeps rounding from losing the last point, and the test on step prevents an
    // endless loop for a zero or negative interval.
    do {
        AddPoint(config, {0, 0, z});
        z += step;
    } while (step > 0 && z <= 0.5f - step + 1e-5f);
}

void CreateCircle(Transform* config, float intervalDeg, float radius) {
    ClearChildren(config);
    // An interval of 100 degrees gives points at 0, 100, 200 and 300, so the last gap is smaller.
    // A zero or negative interval adds none, but the old children are already gone.
    for (int k = 0; intervalDeg > 0 && k < 360.0f / intervalDeg; ++k) {
        float a = k * intervalDeg * Mathf::Deg2Rad;
        AddPoint(config, {radius * std::sin(a), 0, radius * std::cos(a)});
    }
}

std::vector<Ref<Transform>> Collect(Transform* config) {
    std::vector<Ref<Transform>> points;
    CollectInto(config, points);
    return points;
}

std::vector<IndexPath> ToIndexPaths(const Transform* config, const std::vector<Ref<Transform>>& points) {
    std::vector<IndexPath> paths;
    for (const Ref<Transform>& p : points) {
        IndexPath path;
        // Climbs from the point to the config, inserting at the front so that the path reads
        // downwards. A point outside the config climbs to the scene root instead, and the next
        // check drops it.
        for (const Transform* t = p.Get(); t && t != config; t = t->parent()) path.insert(path.begin(), t->GetSiblingIndex());
        if (p && p->IsChildOf(config)) paths.push_back(std::move(path));
    }
    return paths;
}

std::vector<Ref<Transform>> FromIndexPaths(const Transform* config, const std::vector<IndexPath>& paths) {
    std::vector<Ref<Transform>> points;
    for (const IndexPath& path : paths) {
        const Transform* t = config;
        // [2, 0] means the third child's first child. An index out of range makes t null for the
        // rest of the path; an empty path ends on the config itself and is rejected as well.
        for (int index : path) t = t && index >= 0 && index < t->childCount() ? t->GetChild(index) : nullptr;
        if (t && t != config)
            points.emplace_back(const_cast<Transform*>(t));
        else
            Log::Error("Point config ", config->gameObject()->Path(), ": no point at a listed child index");
    }
    return points;
}

}  // namespace knockabout::PointAuthoring
