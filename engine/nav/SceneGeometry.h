#pragma once
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

class World;

// The triangles of the world's static colliders on the settings' walkable and obstacle layers:
// enabled, active, not triggers, on no rigid body. Boxes and triangle meshes count; round shapes
// are not ground.
NavGeometry CollectSceneGeometry(World& world, const NavMeshSettings& settings);

}  // namespace engine
