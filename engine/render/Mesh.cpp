/*
 * Generates the basic shapes as indexed triangle meshes and shares them between users. Round
 * shapes are described as a profile of rows from bottom to top, which AddRevolution sweeps around
 * the y axis; Cylinder closes its ends with discs. Every builder calls Finish last, to set the
 * bounds and the id. MeshForShape builds each shape once at unit size, keeps it in static maps
 * under a lock, and returns it with the scale that gives the requested size.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace engine {

namespace {

// The atomic counter gives distinct ids even when meshes are finished on several threads at once;
// counting starts at 1.
std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// The corners must follow one another around the edge, since both triangles share the diagonal
// from a to c. Their order also decides which side is the front.
void AddQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// Triangles of a surface of revolution about +y from rows of (radius, height, normal) profiles.
// Row r, segment s sits at angle 2 pi s / segments, measured from +z towards +x.
struct ProfilePoint {
    float radius, y;
    float normalRadial, normalY;
};

void AddRevolution(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const ProfilePoint& p : profile) {
        // The last column repeats the position of the first, so a row has segments + 1 vertices
        // and the quads below need no wrap-around.
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            float sx = std::sin(a), cz = std::cos(a);
            Vec3 n{p.normalRadial * sx, p.normalY, p.normalRadial * cz};
            mesh.vertices.push_back({{p.radius * sx, p.y, p.radius * cz}, n.Normalized()});
        }
    }
    auto stride = static_cast<std::uint32_t>(segments + 1);
    // Written as r + 1 < size so that an empty profile adds nothing, where size - 1 would wrap to
    // a huge number.
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // With 8 segments the stride is 9: for base 0, row 1 and segment 2, lo is 11 and hi,
            // straight above it, is 20.
            std::uint32_t lo = base + r * stride + s, hi = lo + stride;
            // Profile rows run bottom to top, segments turn from +z towards +x.
            AddQuad(mesh, lo, lo + 1, hi + 1, hi);
        }
}

// Adds its own centre and rim vertices instead of reusing those of a side wall, because the
// normals here point straight up or down.
void AddDisc(Mesh& mesh, float radius, float y, float normalY, int segments) {
    auto center = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({{0, y, 0}, {0, normalY, 0}});
    for (int s = 0; s < segments; ++s) {
        float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        mesh.vertices.push_back({{radius * std::sin(a), y, radius * std::cos(a)}, {0, normalY, 0}});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        // The modulo joins the last rim vertex to the first: with 8 segments, s = 7 pairs rim
        // vertex 7 with rim vertex 0.
        std::uint32_t a = center + 1 + s, b = center + 1 + (s + 1) % segments;
        // Swapping a and b for a downward disc turns its front side down with its normal.
        if (normalY > 0)
            mesh.indices.insert(mesh.indices.end(), {center, a, b});
        else
            mesh.indices.insert(mesh.indices.end(), {center, b, a});
    }
}

// Quarter-circle rows from the equator (row 0) to the pole, for sphere halves and capsule caps.
void AddCapRows(std::vector<ProfilePoint>& rows, float radius, float yCenter, int rings, bool top) {
    for (int i = 0; i <= rings; ++i) {
        // The bottom half counts backwards, from pole to equator, to keep the rows running bottom
        // to top. With 3 rings k goes 3, 2, 1, 0 there and 0, 1, 2, 3 in the top half.
        int k = top ? i : rings - i;
        float phi = 0.5f * Mathf::PI * static_cast<float>(k) / static_cast<float>(rings);
        float c = std::cos(phi), s = std::sin(phi) * (top ? 1.0f : -1.0f);
        rows.push_back({radius * c, yCenter + radius * s, c, s});
    }
}

}  // namespace

void Mesh::Finish() {
    // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
    // it.
    boundsMin = boundsMax = vertices.empty() ? Vec3{} : vertices[0].position;
    for (const MeshVertex& v : vertices) {
        boundsMin = Vec3::Min(boundsMin, v.position);
        boundsMax = Vec3::Max(boundsMax, v.position);
    }
    // Each call gives a new id, so a mesh finished again after a change no longer carries the old
    // one.
    id = NextMeshId();
}

Mesh Mesh::Box(const Vec3& size) {
    Mesh mesh;
    Vec3 h = size * 0.5f;
    // Each face: outward normal n and two in-face axes u, v with cross(u, v) = n.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& f : faces) {
        Vec3 n = f[0], u = f[1], v = f[2];
        auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            // This is a corner of a cube from -1 to 1, which the half size then stretches. For
            // size (2, 4, 6) the first corner (1, -1, -1) becomes (1, -2, -3). Faces share no
            // vertices, so each keeps a flat normal.
            Vec3 p = n + u * c[0] + v * c[1];
            mesh.vertices.push_back({Vec3::Scale(p, h), n});
        }
        AddQuad(mesh, base, base + 1, base + 2, base + 3);
    }
    mesh.Finish();
    return mesh;
}

Mesh Mesh::Sphere(float radius, int segments, int rings) {
    Mesh mesh;
    std::vector<ProfilePoint> rows;
    for (int i = 0; i <= rings; ++i) {
        // Runs from -90 to 90 degrees, south pole first; with 6 rings, row 3 is the equator.
        float phi = Mathf::PI * (static_cast<float>(i) / static_cast<float>(rings) - 0.5f);
        float c = std::cos(phi), s = std::sin(phi);
        rows.push_back({radius * c, radius * s, c, s});
    }
    AddRevolution(mesh, rows, segments);
    mesh.Finish();
    return mesh;
}

Mesh Mesh::Capsule(float radius, float height, int segments, int capRings) {
    Mesh mesh;
    // The height includes both caps: height 2 and radius 0.5 put the cap centres at -0.5 and 0.5.
    // A height below the diameter gives a sphere.
    float half = std::fmax(height * 0.5f - radius, 0.0f);
    std::vector<ProfilePoint> rows;
    AddCapRows(rows, radius, -half, capRings, false);
    AddCapRows(rows, radius, half, capRings, true);
    // The last bottom row and the first top row are both equators, so the sweep between them forms
    // the straight wall.
    AddRevolution(mesh, rows, segments);
    mesh.Finish();
    return mesh;
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
    Mesh mesh;
    float h = height * 0.5f;
    AddRevolution(mesh, {{radius, -h, 1, 0}, {radius, h, 1, 0}}, segments);
    AddDisc(mesh, radius, h, 1.0f, segments);
    AddDisc(mesh, radius, -h, -1.0f, segments);
    mesh.Finish();
    return mesh;
}

Mesh Mesh::Plane(float sizeX, float sizeZ) {
    Mesh mesh;
    float x = sizeX * 0.5f, z = sizeZ * 0.5f;
    Vec3 up = Vec3::Up();
    mesh.vertices = {{{-x, 0, -z}, up}, {{-x, 0, z}, up}, {{x, 0, z}, up}, {{x, 0, -z}, up}};
    AddQuad(mesh, 0, 1, 2, 3);
    mesh.Finish();
    return mesh;
}

Mesh Mesh::Combine(const std::vector<Part>& parts) {
    Mesh mesh;
    for (const Part& part : parts) {
        auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        // Normals need the inverse transpose to stay perpendicular to the surface under uneven
        // scaling. If the transform has no inverse, Inverse() returns the identity and the normals
        // keep their direction.
        Mat4 normalMatrix = part.transform.Inverse().Transposed();
        for (const MeshVertex& v : part.mesh->vertices)
            mesh.vertices.push_back(
                {part.transform.MultiplyPoint(v.position), normalMatrix.MultiplyVector(v.normal).Normalized()});
        // Indices count from the start of their own part, so they shift by the number of vertices
        // already added.
        for (std::uint32_t i : part.mesh->indices) mesh.indices.push_back(base + i);
    }
    mesh.Finish();
    return mesh;
}

namespace {
constexpr std::pair<MeshShape, const char*> kShapeNames[] = {
    {MeshShape::Box, "Box"},       {MeshShape::Sphere, "Sphere"}, {MeshShape::Capsule, "Capsule"},
    {MeshShape::Cylinder, "Cylinder"}, {MeshShape::Plane, "Plane"},
};
}  // namespace

// The match is exact, including case; an unknown name gives no value and leaves the fallback to
// the caller.
std::optional<MeshShape> ParseMeshShape(const std::string& name) {
    for (const auto& [shape, text] : kShapeNames)
        if (name == text) return shape;
    return std::nullopt;
}

const char* MeshShapeName(MeshShape shape) {
    for (const auto& [s, text] : kShapeNames)
        if (s == shape) return text;
    return "Box";
}

ShapeMesh MeshForShape(MeshShape shape, const Vec3& size) {
    static std::mutex mutex;
    static std::map<MeshShape, ShapeMesh> unitMeshes;
    static std::map<int, ShapeMesh> capsules;  // by height / diameter in hundredths
    // Held while a mesh is built too, so two threads asking for the same new shape cannot both
    // build it.
    std::lock_guard lock(mutex);
    auto make = [](Mesh mesh) { return std::make_shared<const Mesh>(std::move(mesh)); };
    if (shape == MeshShape::Capsule) {
        float diameter = std::fmax(size.x, 1e-4f);
        float ratio = std::fmax(size.y / diameter, 1.0f);
        // Capsules are cached by proportion, since stretching one unit capsule would distort its
        // round caps. Size x 0.8 and y 2 give ratio 2.5 and key 250: a mesh of diameter 1 and
        // height 2.5, which the uniform scale 0.8 brings back to height 2. The z size is not used.
        int key = Mathf::RoundToInt(ratio * 100.0f);
        ShapeMesh& m = capsules[key];
        if (!m.mesh) {
            // Taken from the rounded key, not from the ratio, so the mesh does not depend on which
            // size asked first.
            float height = static_cast<float>(key) / 100.0f;
            m.mesh = make(Mesh::Capsule(0.5f, height));
            m.shadowMesh = make(Mesh::Capsule(0.5f, height, 8, 2));
            m.mediumMesh = make(Mesh::Capsule(0.5f, height, 12, 3));
        }
        return {m.mesh, m.shadowMesh, m.mediumMesh, {diameter, diameter, diameter}};
    }
    // A new entry starts with a null mesh, which marks it as still to be built.
    ShapeMesh& m = unitMeshes[shape];
    if (!m.mesh) {
        switch (shape) {
            case MeshShape::Box: m.mesh = m.shadowMesh = make(Mesh::Box(Vec3::One())); break;
            case MeshShape::Sphere:
                m.mesh = make(Mesh::Sphere(0.5f));
                m.shadowMesh = make(Mesh::Sphere(0.5f, 8, 6));
                m.mediumMesh = make(Mesh::Sphere(0.5f, 12, 8));
                break;
            case MeshShape::Cylinder:
                m.mesh = make(Mesh::Cylinder(0.5f, 1.0f));
                m.shadowMesh = make(Mesh::Cylinder(0.5f, 1.0f, 8));
                m.mediumMesh = make(Mesh::Cylinder(0.5f, 1.0f, 12));
                break;
            case MeshShape::Plane: m.mesh = m.shadowMesh = make(Mesh::Plane(1.0f, 1.0f)); break;
            case MeshShape::Capsule: break;
        }
    }
    // A plane has no thickness, so its y scale is fixed at 1; a requested height of 0 would
    // otherwise make the transform singular.
    return {m.mesh, m.shadowMesh, m.mediumMesh, shape == MeshShape::Plane ? Vec3{size.x, 1.0f, size.z} : size};
}

}  // namespace engine
