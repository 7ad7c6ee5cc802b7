#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

// Scene queries and settings of the current World's physics. Layer masks have bit i set for
// layer i; triggers are left out unless asked for.
class Physics {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    // Every layer but "Ignore Raycast" (2).
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);

    static Vec3 gravity();
    static void SetGravity(const Vec3& g);

    // The first hit along the ray within `maxDistance` metres.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Mathf::Infinity,
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = Mathf::Infinity,
                                              std::uint32_t layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // A sphere swept along the ray; colliders it overlaps at the start are not hits.
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, std::uint32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // The colliders touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Stops (or restarts) contacts between two colliders. Colliders that are parts of one
    // multi-collider body share its contacts, so ignoring one ignores the body.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);
};

}  // namespace engine
