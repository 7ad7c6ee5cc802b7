// Ray casts, sphere casts and overlaps of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

constexpr float kLongestQuery = 10000;  // m: queries with an infinite reach stop here

// A query filters twice. ProxyPasses rejects whole Bullet objects by their group bit before any
// shape is tested, and Passes then judges the collider that was really hit by its own layer,
// trigger flag and active state.
struct QueryFilter {
    std::uint32_t layerMask;
    QueryTriggerInteraction triggers;

    bool ProxyPasses(const btBroadphaseProxy* proxy) const {
        return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layerMask) != 0;
    }
    bool Passes(const Collider* c) const {
        if (!c || !c->gameObject()->activeInHierarchy()) return false;
        if (c->isTrigger() && triggers == QueryTriggerInteraction::Ignore) return false;
        // The shift binds tighter than the and: layer 3 gives bit 8, which passes a mask of 12
        // (layers 2 and 3) and fails a mask of 4.
        return (1u << c->gameObject()->layer & layerMask) != 0;
    }
};

RaycastHit MakeHit(Collider* c, const Vec3& point, const Vec3& normal, float distance) {
    RaycastHit h;
    h.point = point;
    h.normal = normal.Normalized();
    h.distance = distance;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.transform = c->transform();
    return h;
}

// The result goes to ColliderOf, which needs the child number to pick one collider of a body. It
// is -1 where there is no child to name, including when Bullet passes no shape info at all.
int ChildIndex(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    // Compound bodies report the child shape in the triangle index; meshes report triangles there.
    return info && o->getUserIndex() == PhysicsWorld::kBodyTag ? info->m_triangleIndex : -1;
}

// Serves both Raycast and RaycastAll. What addSingleResult returns is the fraction past which
// Bullet may skip hits: in closest mode it shrinks with each accepted hit, with all set it stays
// put so that hits farther along are still reported. The direction must have unit length, or the
// points and distances would disagree.
struct RayCallback : btCollisionWorld::RayResultCallback {
    using Resolve = std::function<Collider*(const btCollisionObject*, int)>;
    RayCallback(QueryFilter f, Resolve r, bool a, Vec3 o, Vec3 d, float len)
        : filter(f), resolve(std::move(r)), all(a), origin(o), direction(d), length(len) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.ProxyPasses(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = resolve(r.m_collisionObject, ChildIndex(r.m_collisionObject, r.m_localShapeInfo));
        // A rejected hit leaves the fraction alone, so it does not hide a valid collider behind
        // it.
        if (!filter.Passes(c)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The fraction runs from 0 to 1 over the whole ray: 0.25 of a 20 m ray is a hit at 5 m.
        float distance = r.m_hitFraction * length;
        RaycastHit h = MakeHit(c, origin + direction * distance, FromBt(n), distance);
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        // Replaces the earlier hit, so closest mode holds one hit at most.
        hits.assign(1, h);
        return r.m_hitFraction;
    }

    QueryFilter filter;
    Resolve resolve;
    bool all;
    Vec3 origin, direction;
    float length;
    std::vector<RaycastHit> hits;
};

// Keeps the nearest hit only. The distance is how far the sphere's centre travels before it
// touches, not how far away the touched point is: a sphere of radius 0.5 cast straight at a wall 3
// m off reports 2.5.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    using Resolve = std::function<Collider*(const btCollisionObject*, int)>;
    SweepCallback(QueryFilter f, Resolve r, float len) : filter(f), resolve(std::move(r)), length(len) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.ProxyPasses(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = resolve(r.m_hitCollisionObject, ChildIndex(r.m_hitCollisionObject, r.m_localShapeInfo));
        // What the sphere already overlaps where it starts is no hit.
        if (!filter.Passes(c) || r.m_hitFraction <= 0) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_closestHitFraction = r.m_hitFraction;
        hit = MakeHit(c, FromBt(r.m_hitPointLocal), FromBt(n), r.m_hitFraction * length);
        found = true;
        return r.m_hitFraction;
    }

    QueryFilter filter;
    Resolve resolve;
    float length;
    RaycastHit hit;
    bool found = false;
};

// Bullet reports contact points, not objects, so one collider can arrive many times and is listed
// once. The probe must be the very object given to contactTest, since its address tells the two
// sides of a contact apart.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    using Resolve = std::function<Collider*(const btCollisionObject*, int)>;
    OverlapCallback(QueryFilter f, Resolve r, const btCollisionObject* p) : filter(f), resolve(std::move(r)), probe(p) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.ProxyPasses(proxy); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap between the shapes; only touching or penetrating points
        // count as an overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may put the probe on either side of the contact, so the other side's wrapper and
        // index have to be chosen together.
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        int index = other->getCollisionObject()->getUserIndex() == PhysicsWorld::kBodyTag ? (probeFirst ? index1 : index0) : -1;
        Collider* c = resolve(other->getCollisionObject(), index);
        if (filter.Passes(c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }

    QueryFilter filter;
    Resolve resolve;
    const btCollisionObject* probe;
    std::vector<Collider*> found;
};

// A negative reach becomes 0, which the casts answer with no hit; infinity and NaN both become
// kLongestQuery, because Bullet needs a finite end point.
float Reach(float maxDistance) { return std::isfinite(maxDistance) ? std::max(0.0f, maxDistance) : kLongestQuery; }

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Builds whatever was added or marked since the last flush, so that a new collider can be hit
    // before the next step. It does not carry over moved transforms of objects already built;
    // PushTransforms does that in Step.
    Flush();
    Vec3 d = direction.Normalized();
    float length = Reach(maxDistance);
    // With no direction or no reach there is no ray to test. The caller's hit is left untouched
    // whenever the result is false.
    if (d.SqrMagnitude() == 0 || length == 0) return false;
    RayCallback cb({layerMask, triggers}, [this](const btCollisionObject* o, int i) { return ColliderOf(o, i); }, false,
                   origin, d, length);
    bullet_.world->rayTest(ToBt(origin), ToBt(origin + d * length), cb);
    if (cb.hits.empty()) return false;
    hit = cb.hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    Flush();
    Vec3 d = direction.Normalized();
    float length = Reach(maxDistance);
    if (d.SqrMagnitude() == 0 || length == 0) return {};
    RayCallback cb({layerMask, triggers}, [this](const btCollisionObject* o, int i) { return ColliderOf(o, i); }, true,
                   origin, d, length);
    bullet_.world->rayTest(ToBt(origin), ToBt(origin + d * length), cb);
    // Bullet reports hits in the order it visits the objects, not by distance. The stable sort
    // leaves hits at equal distance in that order. Nothing is merged, so a mesh crossed at several
    // triangles can appear more than once.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return cb.hits;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    Flush();
    Vec3 d = direction.Normalized();
    float length = Reach(maxDistance);
    if (d.SqrMagnitude() == 0 || length == 0 || radius <= 0) return false;
    btSphereShape sphere(radius);
    SweepCallback cb({layerMask, triggers}, [this](const btCollisionObject* o, int i) { return ColliderOf(o, i); }, length);
    // A sphere looks the same from every side, so both ends of the sweep use the identity rotation
    // and only the position changes.
    btTransform from(btQuaternion::getIdentity(), ToBt(origin)), to(btQuaternion::getIdentity(), ToBt(origin + d * length));
    bullet_.world->convexSweepTest(&sphere, from, to, cb);
    if (!cb.found) return false;
    hit = cb.hit;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    Flush();
    if (radius <= 0) return {};
    btSphereShape sphere(radius);
    // The probe is never added to the world; contactTest takes it as a temporary object. It points
    // at the sphere above, which therefore has to outlive it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb({layerMask, triggers}, [this](const btCollisionObject* o, int i) { return ColliderOf(o, i); }, &probe);
    bullet_.world->contactTest(&probe, cb);
    // Sorting by serial makes the result independent of the order in which the broadphase finds
    // the objects.
    std::sort(cb.found.begin(), cb.found.end(), [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
    return cb.found;
}

}  // namespace engine
