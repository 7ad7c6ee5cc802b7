#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshSettings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

enum class PathStatus {
    None,      // no path: an end is off the mesh or there is no mesh
    Partial,   // ends at the reachable point nearest to the goal
    Complete,
};

// A polygon reference of the built mesh (engine internals).
using NavPolyRef = std::uint32_t;

// A navigation mesh built with Recast from triangles, queried with Detour.
class NavMesh {
public:
    // Longest polygon corridor a search returns; a longer route ends as a partial path.
    static constexpr int kMaxPathPolygons = 512;

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the mesh. False, with the mesh left empty, when the geometry has no walkable
    // surface or the build fails (logged).
    bool Build(const NavGeometry& geometry, const NavMeshSettings& settings);
    void Clear();
    bool IsBuilt() const { return query_ != nullptr; }
    int PolygonCount() const { return polygonCount_; }
    const NavMeshSettings& settings() const { return settings_; }

    // The walkable point nearest to `point` within the settings' search box: the surface nearest
    // horizontally wins, then the one nearest in height. None when nothing walkable is in the box.
    std::optional<Vec3> NearestPoint(const Vec3& point) const;
    // The path's corners from `start` to `end`, both first snapped to the mesh; the first corner
    // is the snapped start, the last the snapped end (or the reachable point nearest to it).
    PathStatus FindPath(const Vec3& start, const Vec3& end, std::vector<Vec3>& corners) const;

    // Engine internals (the path-following agent).
    struct PolyPath {
        std::vector<NavPolyRef> polys;
        Vec3 start;  // snapped onto the first polygon
        Vec3 end;    // snapped onto the last polygon
    };
    PathStatus FindPolyPath(const Vec3& start, const Vec3& end, PolyPath& path) const;
    bool Nearest(const Vec3& point, NavPolyRef& ref, Vec3& snapped) const;
    dtNavMeshQuery* query() const { return query_; }
    const dtQueryFilter& filter() const { return *filter_; }

private:
    void Free();

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    NavMeshSettings settings_;
    int polygonCount_ = 0;
};

}  // namespace engine
