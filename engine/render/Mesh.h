#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Mat4.h"

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;  // unit length, pointing out of the surface
};

// Triangles on the CPU. Every triangle (a, b, c) has cross(b - a, c - a) along its outward normal,
// which in our left-handed world means clockwise as seen from outside.
struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    Vec3 boundsMin, boundsMax;
    std::uint64_t id = 0;  // changes whenever Finish() runs, so the GPU copy knows to refresh

    // Recomputes the bounds and takes a new id; call after editing the vertices or indices.
    void Finish();

    // Centred on the origin; the round ones stand along +y.
    static Mesh Box(const Vec3& size);
    // The default tessellations keep 100 bodies within a software rasteriser's frame budget.
    static Mesh Sphere(float radius, int segments = 16, int rings = 12);
    static Mesh Capsule(float radius, float height, int segments = 16, int capRings = 5);  // height includes the caps
    static Mesh Cylinder(float radius, float height, int segments = 16);
    static Mesh Plane(float sizeX, float sizeZ);  // facing +y

    struct Part {
        const Mesh* mesh;
        Mat4 transform;
    };
    // One mesh from several placed parts, so a composite costs one draw.
    static Mesh Combine(const std::vector<Part>& parts);
};

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane };

std::optional<MeshShape> ParseMeshShape(const std::string& name);
const char* MeshShapeName(MeshShape shape);

// A shared mesh for a shape of the given size plus the scale its model matrix should apply.
// Box, sphere, cylinder and plane share one unit mesh scaled by `size`; a capsule keeps its caps
// round, so it gets a mesh of its own proportions (radius size.x / 2, height size.y).
struct ShapeMesh {
    std::shared_ptr<const Mesh> mesh;
    // A coarser stand-in for the shadow map, where small triangles cost the most and the
    // filtered edge hides the difference (the same mesh for flat shapes).
    std::shared_ptr<const Mesh> shadowMesh;
    // Between the two, for the shape drawn small on screen (none for flat shapes).
    std::shared_ptr<const Mesh> mediumMesh;
    Vec3 scale = Vec3::One();
};
ShapeMesh MeshForShape(MeshShape shape, const Vec3& size);

}  // namespace engine
