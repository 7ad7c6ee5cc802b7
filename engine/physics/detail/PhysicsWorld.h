#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Quat.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionObject;

namespace engine {

class Collider;
class GameObject;
class Joint;
class Rigidbody;
class Transform;
class World;

// The physics of one engine World: the Bullet world, the registered bodies, colliders and joints,
// the contact bookkeeping and the queries. The scene's settings ("physics": {"gravity": [x, y, z]})
// are applied at every scene load. Stepped by the frame loop's physics stage at the fixed delta.
class PhysicsWorld {
public:
    // The physics of `world`, created (and hooked into its frame loop) on first use.
    static PhysicsWorld& Of(World& world);
    static PhysicsWorld& Current();

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One physics step of `dt` seconds: transforms moved by game code go to the bodies, Bullet
    // steps, bodies go back to their transforms, broken joints are removed, then the collision and
    // trigger callbacks run.
    void Step(float dt);
    // Builds whatever was added or changed since the last step.
    void Flush();

    Vec3 gravity() const;
    void SetGravity(const Vec3& g);

    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 std::uint32_t layerMask, QueryTriggerInteraction triggers);
    // Sorted by distance.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       std::uint32_t layerMask, QueryTriggerInteraction triggers);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                    std::uint32_t layerMask, QueryTriggerInteraction triggers);
    // In collider creation order.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                         QueryTriggerInteraction triggers);

    void IgnoreCollision(Collider* a, Collider* b, bool ignore);
    bool IsIgnoring(const Collider* a, const Collider* b) const;
    // Bullet lists the objects an object does not collide with by their addresses, and the lists
    // are kept on both sides. A Bullet object about to be destroyed is taken off the others' lists,
    // or whatever the heap puts at its address next would pass through them too.
    static void Unlist(btCollisionObject& o);

    BulletWorld& Bullet() { return bullet_; }

    // Registration by the components themselves.
    void Add(Rigidbody* body);
    void Remove(Rigidbody* body);
    void Add(Collider* collider);
    void Remove(Collider* collider);
    void Add(Joint* joint);
    void Remove(Joint* joint);
    void MarkDirty() { dirty_ = true; }

    // What a Bullet object's user index says it belongs to.
    static constexpr int kBodyTag = 1;
    static constexpr int kColliderTag = 2;
    // Grows whenever the transform or one of its parents changes.
    static std::uint64_t TransformVersion(const Transform* t);
    std::uint32_t MaskFor(int layer) const;

private:
    struct Contact {
        Collider* a;
        Collider* b;
        bool trigger;
        std::uint64_t order;  // both colliders' serials: contacts are delivered in creation order
        bool operator==(const Contact& o) const { return order == o.order; }
        bool operator<(const Contact& o) const;
    };
    struct TouchPoint {
        Contact key;
        ContactPoint point;  // seen from key.a
    };
    // Adjacent points of one pair, as found.
    struct Run {
        std::uint64_t order;
        std::uint32_t first, count;
        bool operator<(const Run& o) const;
    };

    void ApplySceneSettings(const nlohmann::json& scene);
    void BuildCollider(Collider* c);
    void BuildBody(Rigidbody* body);
    void PushTransforms(float dt);
    void PushCollider(Collider* c);
    void PullTransforms();
    void RemoveBrokenJoints();
    // Every touching point of the step, grouped by pair in collider creation order.
    void FindContacts();
    void DeliverContacts();
    // The objects that hear of a collider's contacts: its own and its body's (null when the same).
    using ReceiverList = std::array<GameObject*, 2>;
    static ReceiverList Receivers(const Collider* c);
    static bool WantsStay(const Collider* c);
    static bool HearsTriggers(const Collider* c);
    // Tells Bullet which objects' trigger pairs someone listens to, whenever components or
    // colliders changed.
    void MarkWhoHearsTriggers();
    btCollisionObject* ObjectOf(const Collider* c) const;
    Collider* ColliderOf(const btCollisionObject* o, int childIndex) const;
    void ApplyIgnores(Collider* c);
    void SetIgnored(Collider* a, Collider* b, bool ignore);
    void ApplyDragAndCaps(float dt);
    // Velocity of the body's point before the step resolved its contacts.
    static Vec3 StepStartVelocityAt(const Rigidbody* b, const Vec3& point);
    void RefilterIfLayerChanged(btCollisionObject* o, int& builtLayer, int layer);

    World& world_;
    BulletWorld bullet_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Joint*> joints_;
    std::vector<std::pair<const Collider*, const Collider*>> ignored_;
    std::vector<Contact> touching_;  // sorted; as of the last step
    std::vector<Contact> touchingBefore_;
    std::vector<TouchPoint> points_;
    std::vector<Run> runs_;
    std::vector<TouchPoint> sortedPoints_;
    bool dirty_ = false;
    static constexpr std::uint64_t kNotMarked = ~std::uint64_t{0};
    std::uint64_t heardVersion_ = kNotMarked;
};

}  // namespace engine
