#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/Quat.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;

// A collision volume on an object. Attached to the nearest Rigidbody up its parent chain it moves
// with that body; without one it is static scene geometry. Triggers report overlaps and never push.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Centre of the volume in the object's local space (scaled with the object).
    Vec3 center() const { return center_; }
    void SetCenter(const Vec3& c);
    PhysicMaterial material;

    // The body this collider moves with; null for static geometry.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // Engine internals.
    // The shape at the given scale, centred on its own origin.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const = 0;
    // Volume in m^3 at the given scale: splits a body's mass between its colliders.
    virtual float Volume(const Vec3& scale) const = 0;
    std::uint64_t serial() const { return serial_; }

protected:
    // A size field changed: the shape is rebuilt before the next step.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    std::uint64_t serial_;
    bool isTrigger_ = false;
    Vec3 center_;
    PhysicsWorld* world_ = nullptr;          // set while registered
    Rigidbody* body_ = nullptr;              // attached body as of the last build
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // static geometry and triggers only
    Vec3 builtScale_{1, 1, 1};
    std::uint64_t poseVersion_ = 0;
    int builtLayer_ = -1;
    bool needsBuild_ = true;
};

class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    void SetSize(const Vec3& s);
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    float Volume(const Vec3& scale) const override;

private:
    Vec3 size_{1, 1, 1};  // metres, full edge lengths
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    float Volume(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;  // metres
};

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    // End to end, caps included.
    float height() const { return height_; }
    void SetHeight(float h);
    // Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void SetDirection(int axis);
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    float Volume(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;  // metres
    float height_ = 2;     // metres
    int direction_ = 1;
};

// Static triangle mesh for arena geometry; on a moving body it would not collide, so it is
// refused there.
class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;  // local space
    std::vector<int> triangles;  // three vertex indices per triangle
    void MeshChanged() { ShapeChanged(); }
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    float Volume(const Vec3& scale) const override { return 0; }
};

}  // namespace engine
