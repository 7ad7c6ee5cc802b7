/*
 * Checks the geometry of generated meshes: their size, the winding of their triangles, their
 * normals, and how shapes are combined and shared. Two helpers hold the general checks and take a
 * name, so that a failure tells which shape broke. The winding helper measures outwards from the
 * origin, so it suits closed convex shapes centred there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Every triangle must wind clockwise seen from outside (cross product along the outward normal)
// and carry unit normals, or culling and lighting go wrong on screen.
void ExpectOutwardWinding(const Mesh& mesh, const char* name) {
    // Stops only this helper; the calling test goes on to its next check.
    ASSERT_FALSE(mesh.indices.empty()) << name;
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
    int wrong = 0, counted = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices.at(mesh.indices[i]);
        const MeshVertex& b = mesh.vertices.at(mesh.indices[i + 1]);
        const MeshVertex& c = mesh.vertices.at(mesh.indices[i + 2]);
        Vec3 cross = Vec3::Cross(b.position - a.position, c.position - a.position);
        // The cross product's length is twice the triangle's area, so a collapsed triangle has no
        // direction to test.
        if (cross.SqrMagnitude() < 1e-12f) continue;  // the pole rows of round shapes
        ++counted;
        Vec3 normal = a.normal + b.normal + c.normal;
        Vec3 centroid = (a.position + b.position + c.position) / 3.0f;
        // The first test compares the winding with the stored normals, the second with the
        // direction away from the origin. A mesh turned inside out together with its normals would
        // pass the first and fail the second.
        if (Vec3::Dot(cross, normal) <= 0.0f || Vec3::Dot(cross, centroid) <= 0.0f) ++wrong;
    }
    // Guards against a mesh whose triangles were all skipped.
    EXPECT_GT(counted, 0) << name;
    EXPECT_EQ(wrong, 0) << name << ": " << wrong << " of " << counted << " triangles face inwards";
    for (const MeshVertex& v : mesh.vertices) EXPECT_NEAR(v.normal.Magnitude(), 1.0f, 1e-4f) << name;
}

// Compares extents only, so a mesh of the right size in the wrong place passes.
void ExpectBounds(const Mesh& mesh, const Vec3& size, const char* name) {
    EXPECT_NEAR(mesh.boundsMax.x - mesh.boundsMin.x, size.x, 1e-3f) << name;
    EXPECT_NEAR(mesh.boundsMax.y - mesh.boundsMin.y, size.y, 1e-3f) << name;
    EXPECT_NEAR(mesh.boundsMax.z - mesh.boundsMin.z, size.z, 1e-3f) << name;
}

}  // namespace

TEST(Mesh, ShapesWindOutwardsAndHaveTheirSize) {
    struct Case {
        const char* name;
        Mesh mesh;
        Vec3 size;
    } cases[] = {
        {"box", Mesh::Box({1, 2, 3}), {1, 2, 3}},
        {"sphere", Mesh::Sphere(0.5f), {1, 1, 1}},
        {"capsule", Mesh::Capsule(0.25f, 2.0f), {0.5f, 2.0f, 0.5f}},
        {"cylinder", Mesh::Cylinder(0.5f, 1.5f), {1, 1.5f, 1}},
    };
    for (const Case& c : cases) {
        ExpectOutwardWinding(c.mesh, c.name);
        ExpectBounds(c.mesh, c.size, c.name);
    }
    Mesh plane = Mesh::Plane(4, 2);
    ExpectBounds(plane, {4, 0, 2}, "plane");
    Vec3 cross = Vec3::Cross(plane.vertices[plane.indices[1]].position - plane.vertices[plane.indices[0]].position,
                             plane.vertices[plane.indices[2]].position - plane.vertices[plane.indices[0]].position);
    // A plane has no inside to measure from, so its first triangle must simply wind to face +y.
    EXPECT_GT(cross.y, 0.0f) << "the plane faces up";
}

TEST(Mesh, CombinePlacesPartsAndTurnsTheirNormals) {
    Mesh box = Mesh::Box(Vec3::One());
    Mesh sphere = Mesh::Sphere(0.5f);
    Mesh combined = Mesh::Combine({{&box, Mat4::Identity()},
                                   {&sphere, Mat4::TRS({0, 2, 0}, Quat::Euler(0, 0, 90), Vec3::One())}});
    EXPECT_EQ(combined.vertices.size(), box.vertices.size() + sphere.vertices.size());
    EXPECT_EQ(combined.indices.size(), box.indices.size() + sphere.indices.size());
    // The box covers y from -0.5 to 0.5 and the sphere 1.5 to 2.5, which makes 3 in all.
    ExpectBounds(combined, {1, 3, 1}, "box with a sphere on top");
    EXPECT_NE(combined.id, box.id);
    // The box's +x face, turned with the part transform, must still point out of it.
    Mesh turned = Mesh::Combine({{&box, Mat4::TRS({5, 0, 0}, Quat::Euler(0, 90, 0), {1, 1, 2})}});
    for (std::size_t i = 0; i < turned.indices.size(); i += 3) {
        const MeshVertex& a = turned.vertices[turned.indices[i]];
        Vec3 out = a.position - Vec3{5, 0, 0};
        // Measured from the part's centre at x = 5, not from the origin, or the offset would hide
        // a wrong normal.
        EXPECT_GT(Vec3::Dot(a.normal, out), 0.0f);
    }
}

TEST(Mesh, ShapeMeshesAreSharedAndScaled) {
    ShapeMesh a = MeshForShape(MeshShape::Box, {1, 2, 3});
    ShapeMesh b = MeshForShape(MeshShape::Box, {4, 4, 4});
    // Boxes of different sizes share one mesh, and the size lives in the scale alone.
    EXPECT_EQ(a.mesh, b.mesh);
    EXPECT_EQ(a.scale, (Vec3{1, 2, 3}));
    // A capsule keeps round caps: its own proportions, scaled uniformly by the diameter.
    ShapeMesh c = MeshForShape(MeshShape::Capsule, {0.5f, 2.0f, 0.5f});
    EXPECT_EQ(c.scale, (Vec3{0.5f, 0.5f, 0.5f}));
    // At scale 0.5 the shared capsule must itself be 4 tall to come out at 2.
    EXPECT_NEAR((c.mesh->boundsMax.y - c.mesh->boundsMin.y) * c.scale.y, 2.0f, 1e-3f);
    // Height over diameter is 4 above and 2 here, and uniform scaling cannot turn one into the
    // other, so each proportion needs its own mesh.
    EXPECT_NE(c.mesh, MeshForShape(MeshShape::Capsule, {0.5f, 1.0f, 0.5f}).mesh);
    ShapeMesh p = MeshForShape(MeshShape::Plane, {10, 0, 6});
    // The zero height becomes a scale of 1, since a 0 would make the transform impossible to
    // invert.
    EXPECT_EQ(p.scale, (Vec3{10, 1, 6}));
    EXPECT_EQ(ParseMeshShape("Cylinder"), MeshShape::Cylinder);
    EXPECT_EQ(ParseMeshShape("Teapot"), std::nullopt);
    EXPECT_STREQ(MeshShapeName(MeshShape::Sphere), "Sphere");
}
