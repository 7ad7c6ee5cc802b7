/*
 * Gathers world-space triangles into flat arrays, with one walkable byte per triangle kept. Boxes
 * go through the same path as loose triangles and are also recorded as solids with half extents.
 */
#include "engine/nav/NavGeometry.h"

namespace engine {

void NavGeometry::AddBox(const Vec3& center, const Vec3& size, const Quat& rotation, bool walkable) {
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the +x, +y and +z sides, so corner 5 is +x, -y, +z. kFaces
        // depends on this numbering.
        Vec3 local{(i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y, (i & 4 ? 0.5f : -0.5f) * size.z};
        corners[i] = center + rotation * local;
    }
    // Two triangles per face; the builder reads faces from both sides, so winding does not matter.
    static const int kFaces[12 * 3] = {
        2, 3, 7, 2, 7, 6,  // top (+y)
        0, 4, 5, 0, 5, 1,  // bottom
        0, 2, 6, 0, 6, 4,  // -x
        1, 5, 7, 1, 7, 3,  // +x
        0, 1, 3, 0, 3, 2,  // -z
        4, 6, 7, 4, 7, 5,  // +z
    };
    AddTriangles(corners, kFaces, walkable);
    solids_.push_back({center, size * 0.5f, rotation});
}

void NavGeometry::AddTriangles(std::span<const Vec3> vertices, std::span<const int> triangles, bool walkable) {
    // Read before the vertices are appended, since incoming indices start at 0: after one box,
    // index 3 becomes 11.
    const int base = VertexCount();
    for (const Vec3& v : vertices) vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    const int count = static_cast<int>(vertices.size());
    // One or two leftover indices at the end are ignored.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        triangles_.insert(triangles_.end(), {base + a, base + b, base + c});
        walkable_.push_back(walkable ? 1 : 0);
    }
}

}  // namespace engine
