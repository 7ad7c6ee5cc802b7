/*
 * Implements the collision volumes and their link to the physics world. Enabling a collider
 * registers it, and disabling or destroying it takes it out again. Setters only store the value
 * and mark the collider and its world dirty; the shape is made later through CreateShape, with the
 * scale passed in, so several changes in a row can share one rebuild. CreateShape and Volume apply
 * the same scaling rules, which keeps mass shares in line with the shapes.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/PhysicsJson.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

std::uint64_t g_nextSerial = 1;

Vec3 Abs(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Bullet keeps a reference to the triangles: the shape owns them, filled before the tree is built.
struct TriangleStore {
    explicit TriangleStore(const std::vector<btVector3>& corners) {
        // Corners come in threes and an incomplete last group is ignored: 7 corners make 2
        // triangles.
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3) triangles.addTriangle(corners[i], corners[i + 1], corners[i + 2]);
    }
    btTriangleMesh triangles;
};

// TriangleStore must stay the first base. Bases are constructed in the order listed, so the
// triangles are complete when the second base builds its tree over them, and they outlive that
// base on destruction.
class OwnedMeshShape : private TriangleStore, public btBvhTriangleMeshShape {
public:
    explicit OwnedMeshShape(const std::vector<btVector3>& corners)
        : TriangleStore(corners), btBvhTriangleMeshShape(&triangles, true) {}
};

}  // namespace

Collider::Collider() : serial_(g_nextSerial++) {}

Collider::~Collider() {
    if (world_) world_->Remove(this);
}

void Collider::SetIsTrigger(bool trigger) {
    // Writing the same value again costs no rebuild, unlike the size and centre setters.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& c) {
    center_ = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Set even while unregistered, so values changed before the collider is enabled still lead to
    // a build.
    needsBuild_ = true;
    if (world_) world_->MarkDirty();
}

Rigidbody* Collider::attachedRigidbody() const {
    // body_ dates from the last build, so pending changes are applied before it is read. This
    // getter can therefore trigger physics work.
    if (world_) world_->Flush();
    return body_;
}

void Collider::OnEnable() { PhysicsWorld::Of(*gameObject()->world()).Add(this); }

void Collider::OnDisable() {
    if (world_) world_->Remove(this);
}

void BoxCollider::SetSize(const Vec3& s) {
    size_ = s;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) const {
    // btBoxShape takes half extents: a size of 2 at scale -3 is 6 across, passed as 3.
    return std::make_unique<btBoxShape>(ToBt(Vec3::Scale(Abs(size_), Abs(scale)) * 0.5f));
}

float BoxCollider::Volume(const Vec3& scale) const {
    Vec3 s = Vec3::Scale(Abs(size_), Abs(scale));
    return s.x * s.y * s.z;
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

namespace {
// A sphere stays a sphere under uneven scale, so the largest axis decides: radius 0.5 at scale (1,
// -3, 2) becomes 1.5.
float LargestAxis(const Vec3& s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }
}  // namespace

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale) const {
    return std::make_unique<btSphereShape>(std::fabs(radius_) * LargestAxis(scale));
}

float SphereCollider::Volume(const Vec3& scale) const {
    float r = std::fabs(radius_) * LargestAxis(scale);
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // ScaledCapsule indexes a vector with this value, so it has to stay within 0 to 2; 5 becomes
    // 2.
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

namespace {

// Radius and cylinder length of a capsule after scaling: the radius follows the larger of the two
// cross axes, the length the capsule's own axis.
std::pair<float, float> ScaledCapsule(float radius, float height, int direction, const Vec3& scale) {
    Vec3 s = Abs(scale);
    float along = s[direction];
    // The modulo picks the other two axes: for direction 2 (z) these are 0 and 1.
    float across = std::max(s[(direction + 1) % 3], s[(direction + 2) % 3]);
    float r = std::fabs(radius) * across;
    // Bullet's capsule length leaves out the caps, so both radii come off: height 2 and radius 0.5
    // leave 1. A height of 0.6 would leave -0.4 and is held at 0, which makes a sphere of radius
    // 0.5, taller than the height asked for.
    return {r, std::max(0.0f, std::fabs(height) * along - 2 * r)};
}

}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) const {
    auto [r, length] = ScaledCapsule(radius_, height_, direction_, scale);
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, length);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, length);
    return std::make_unique<btCapsuleShape>(r, length);
}

float CapsuleCollider::Volume(const Vec3& scale) const {
    auto [r, length] = ScaledCapsule(radius_, height_, direction_, scale);
    // Cylinder and sphere volumes with the common factor taken out: r 0.5 and length 1 give about
    // 1.31.
    return Mathf::PI * r * r * (length + 4.0f / 3.0f * r);
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale) const {
    std::vector<btVector3> corners;
    int count = static_cast<int>(vertices.size());
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // A bad index drops only its own triangle; the rest of the mesh still collides.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            Log::Error("MeshCollider on ", gameObject()->Path(), ": triangle ", i / 3, " names a vertex that does not exist");
            continue;
        }
        // Shared vertices are written out once per triangle, giving the flat list that
        // TriangleStore reads. The scale is baked in here with its sign, so a mirrored object gets
        // a mirrored mesh.
        for (int v : {a, b, c}) corners.push_back(ToBt(Vec3::Scale(vertices[v], scale)));
    }
    // With no usable triangle there is nothing to build a tree over, so a shape that touches
    // nothing takes its place.
    if (corners.empty()) return std::make_unique<btEmptyShape>();
    return std::make_unique<OwnedMeshShape>(corners);
}

KNOCKABOUT_COMPONENT(Collider) {
    r.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger)
        .Property("center", &Collider::center, &Collider::SetCenter)
        .Field("material", &Collider::material);
}

KNOCKABOUT_COMPONENT(BoxCollider) { r.Base<Collider>().Property("size", &BoxCollider::size, &BoxCollider::SetSize); }

KNOCKABOUT_COMPONENT(SphereCollider) {
    r.Base<Collider>().Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
}

KNOCKABOUT_COMPONENT(CapsuleCollider) {
    r.Base<Collider>()
        .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
        .Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
        .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

KNOCKABOUT_COMPONENT(MeshCollider) {
    r.Base<Collider>()
        .Property("vertices", [](MeshCollider& m) { return m.vertices; },
                  [](MeshCollider& m, const std::vector<Vec3>& v) {
                      m.vertices = v;
                      // The vectors are public fields, and assigning them marks nothing. Code that
                      // edits them directly has to call MeshChanged as well.
                      m.MeshChanged();
                  })
        .Property("triangles", [](MeshCollider& m) { return m.triangles; },
                  [](MeshCollider& m, const std::vector<int>& t) {
                      m.triangles = t;
                      m.MeshChanged();
                  });
}

}  // namespace engine
