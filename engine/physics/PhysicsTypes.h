#pragma once
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vec.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// How AddForce and AddTorque treat their vector.
enum class ForceMode {
    Force,           // N, continuous over the step, mass-dependent
    Impulse,         // N s, at once, mass-dependent
    VelocityChange,  // m/s, at once, ignores mass
    Acceleration,    // m/s^2, continuous over the step, ignores mass
};

// Friction and bounce of a collider's surface; two touching colliders use the mean of each value.
struct PhysicMaterial {
    float dynamicFriction = 0.6f;  // friction coefficient while sliding
    float staticFriction = 0.6f;   // kept for templates; the solver uses one coefficient
    float bounciness = 0;          // 0 = no bounce, 1 = no energy lost
};

struct ContactPoint {
    Vec3 point;                   // world space
    Vec3 normal;                  // world space, pointing from the other collider towards this one
    float separation = 0;         // metres, negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a component learns about a contact with another collider, seen from its own side.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's body; null for static geometry
    Transform* transform = nullptr;
    // Velocity of this side's body relative to the other's at the first contact point, taken before
    // the step resolved the contact (m/s).
    Vec3 relativeVelocity;
    std::vector<ContactPoint> contacts;
};

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;  // metres from the query's origin (along the sweep for sphere casts)
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};

// Whether queries see trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

}  // namespace engine
