/*
 * Turns the world's solid colliders into world-space triangles for the mesh builder. Each collider
 * passes the state, body and layer filters first, then its pose and scale are baked into the
 * vertices, and its walkable flag goes along with them.
 */
#include "engine/nav/SceneGeometry.h"

#include <cmath>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

Vec3 Abs(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

NavGeometry CollectSceneGeometry(World& world, const NavMeshSettings& settings) {
    NavGeometry geometry;
    for (Collider* c : world.FindComponents<Collider>()) {
        if (!c->enabled() || c->isTrigger()) continue;
        // Kinematic bodies count as scenery where they stand (platforms); dynamic ones are props.
        const Rigidbody* body = c->attachedRigidbody();
        if (body && !body->isKinematic()) continue;
        // Layer 5 gives the value 32; masking with 31 keeps the shift inside the 32-bit mask.
        const std::uint32_t bit = 1u << (c->gameObject()->layer & 31);
        const bool walkable = (settings.walkableLayers & bit) != 0;
        // Walkable wins when a layer is in both masks. With the default walkableLayers every bit
        // is set, so obstacleLayers matters only once that mask is narrowed.
        if (!walkable && !(settings.obstacleLayers & bit)) continue;

        // Posed as the physics poses the shape, so the mesh lies where the bodies collide.
        const Transform* t = c->transform();
        const Vec3 position = t->position();
        const Quat rotation = t->rotation();
        const Vec3 scale = t->lossyScale();
        if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
            // The centre keeps the sign of the scale, the size does not: at x scale -2, a centre
            // of 1 moves to -2 while a size of 3 becomes 6.
            geometry.AddBox(position + rotation * Vec3::Scale(box->center(), scale),
                            Vec3::Scale(Abs(box->size()), Abs(scale)), rotation, walkable);
        } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(c)) {
            std::vector<Vec3> vertices;
            vertices.reserve(mesh->vertices.size());
            for (const Vec3& v : mesh->vertices)
                vertices.push_back(position + rotation * Vec3::Scale(mesh->center() + v, scale));
            geometry.AddTriangles(vertices, mesh->triangles, walkable);
        }
    }
    return geometry;
}

}  // namespace engine
