/*
 * Forwards scene queries, gravity and collision-pair settings to the physics of the current World.
 * It keeps no state of its own: PhysicsWorld::Current() is looked up on each call, so results and
 * settings belong to whichever World is current at that moment.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

Vec3 Physics::gravity() { return PhysicsWorld::Current().gravity(); }

void Physics::SetGravity(const Vec3& g) { PhysicsWorld::Current().SetGravity(g); }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    // The full overload needs somewhere to write its hit; this one keeps just the yes or no.
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

// Unlike the casts, whose default mask leaves out layer 2, this query covers all layers by
// default.
std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().OverlapSphere(center, radius, layerMask, triggers);
}

// The setting lives in the current World's physics, so setting and reading it must happen with the
// same World current.
void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) { PhysicsWorld::Current().IgnoreCollision(a, b, ignore); }

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) { return PhysicsWorld::Current().IsIgnoring(a, b); }

}  // namespace engine
