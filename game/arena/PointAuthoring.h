#pragma once
#include <vector>

#include "engine/scene/Transform.h"

namespace knockabout {

// The arena-building operations of the climb and throw point configs. They run in the arena
// tool, never during play; the points they make are saved into the scene files.
namespace PointAuthoring {

inline constexpr const char* kPointName = "SpawnPoint";

// Replaces the config's children by a row of points along its local z axis, `interval` metres
// apart in the world (the config's z scale, with its parents', stretches the row).
void CreateLine(engine::Transform* config, float interval);
// Replaces the config's children by a ring of points of `radius`, one every `intervalDeg` degrees.
void CreateCircle(engine::Transform* config, float intervalDeg, float radius);
// Every descendant named "SpawnPoint", depth first.
std::vector<engine::Ref<engine::Transform>> Collect(engine::Transform* config);

// Scene files keep a config's points as child-index paths from the config ([[0], [1], [2, 0]]):
// the points all share one name, so name paths cannot tell them apart.
using IndexPath = std::vector<int>;
std::vector<IndexPath> ToIndexPaths(const engine::Transform* config, const std::vector<engine::Ref<engine::Transform>>& points);
std::vector<engine::Ref<engine::Transform>> FromIndexPaths(const engine::Transform* config, const std::vector<IndexPath>& paths);

}  // namespace PointAuthoring
}  // namespace knockabout
