#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Quat.h"

namespace engine {

// The world-space triangles a navigation mesh is built from. Walkable triangles become ground
// where they face up gently enough; obstacle triangles only block. Boxes are also kept as solids,
// because the voxeliser sees only surfaces: the floor inside a tall box would stay walkable.
class NavGeometry {
public:
    struct Solid {
        Vec3 center;
        Vec3 halfExtents;
        Quat rotation;
    };

    // A box of full edge lengths `size`, centred at `center` and turned by `rotation`.
    void AddBox(const Vec3& center, const Vec3& size, const Quat& rotation, bool walkable = true);
    // Three indices per triangle into `vertices`; triangles with an index out of range are skipped.
    void AddTriangles(std::span<const Vec3> vertices, std::span<const int> triangles, bool walkable = true);

    bool empty() const { return triangles_.empty(); }
    int TriangleCount() const { return static_cast<int>(walkable_.size()); }
    int VertexCount() const { return static_cast<int>(vertices_.size() / 3); }
    // x, y, z per vertex; three indices per triangle; 1 per walkable triangle.
    const std::vector<float>& vertexData() const { return vertices_; }
    const std::vector<int>& triangleData() const { return triangles_; }
    const std::vector<std::uint8_t>& walkable() const { return walkable_; }
    const std::vector<Solid>& solids() const { return solids_; }

private:
    std::vector<Solid> solids_;
    std::vector<float> vertices_;
    std::vector<int> triangles_;
    std::vector<std::uint8_t> walkable_;
};

}  // namespace engine
