#pragma once
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// How the navigation mesh is voxelised and which colliders feed it. The defaults suit a fighter
// about 1.8 m tall on arenas of a few tens of metres.
struct NavMeshSettings {
    float cellSize = 0.15f;           // m, horizontal voxel size: smaller is finer and slower
    float cellHeight = 0.1f;          // m, vertical voxel size
    float agentHeight = 1.8f;         // m, clearance an agent needs under anything overhead
    float agentRadius = 0.4f;         // m, how far the walkable area stays from walls and edges
    float agentMaxClimb = 0.4f;       // m, steps up to this height join the surfaces they connect
    float agentMaxSlope = 45.0f;      // degrees, steeper triangles are not walkable
    float regionMinArea = 1.0f;       // m^2, smaller isolated patches are dropped
    float regionMergeArea = 9.0f;     // m^2, patches below this merge into a neighbour
    float edgeMaxLength = 12.0f;      // m, longest polygon edge along a border
    float edgeMaxError = 1.3f;        // cells, how far a border may stray from the voxels
    float detailSampleDistance = 1.0f;  // m, spacing of height samples on polygons (0: none)
    float detailSampleMaxError = 0.1f;  // m, height error the detail mesh tolerates

    // Static colliders on these layers are walkable ground; those on the obstacle layers only
    // block (their tops are never walkable).
    std::uint32_t walkableLayers = ~0u;
    std::uint32_t obstacleLayers = 0;

    // The nearest-walkable-point search box around a query point. Kept short vertically so that a
    // point on the floor beside a crate finds the floor, not the crate's top.
    float searchHorizontal = 2.0f;  // m, either side
    float searchUp = 0.5f;          // m, above the point
    float searchDown = 2.0f;        // m, below the point (a body's root sits about 1 m up)
};

// Overrides the settings named in a scene's "navigation" object (layer masks as a number or a
// list of layer names); bad values are logged with `source` and leave the setting as it was.
void ReadNavMeshSettings(const nlohmann::json& j, NavMeshSettings& settings, std::string_view source);

}  // namespace engine
