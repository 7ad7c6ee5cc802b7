/*
 * Draws a flat ring that follows one fighter. Attach creates the ring's object and ties it to the
 * fighter, Awake builds the mesh and its renderer, and LateUpdate moves or hides the ring each
 * frame. The ring is an object of its own rather than a child of the fighter, so its position is
 * set in world space and it stays flat when the body tips over.
 */
#include "game/match/PlayerMarker.h"

#include <cmath>

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "game/fighter/PlayerCtrl.h"

namespace knockabout {

using namespace engine;

namespace {

constexpr int kSegments = 40;

// A flat ring facing up, centred on the origin.
std::shared_ptr<const Mesh> RingMesh(float inner, float outer) {
    auto mesh = std::make_shared<Mesh>();
    // Runs one step past the last segment, so the final pair repeats the first position and closes
    // the ring: 41 pairs, 82 vertices.
    for (int i = 0; i <= kSegments; ++i) {
        float a = 2 * Mathf::PI * static_cast<float>(i) / kSegments;
        Vec3 dir{std::cos(a), 0, std::sin(a)};
        mesh->vertices.push_back({dir * outer, Vec3::Up()});
        mesh->vertices.push_back({dir * inner, Vec3::Up()});
    }
    auto add = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3 &pa = mesh->vertices[a].position, &pb = mesh->vertices[b].position, &pc = mesh->vertices[c].position;
        // Outward (upward) triangles run clockwise seen from above.
        if (Vec3::Dot(Vec3::Cross(pb - pa, pc - pa), Vec3::Up()) < 0) std::swap(b, c);
        mesh->indices.insert(mesh->indices.end(), {a, b, c});
    };
    for (std::uint32_t i = 0; i < kSegments; ++i) {
        // Outer vertices have even indices and inner ones odd, so segment 0 joins 0, 1, 2 and 3 in
        // two triangles.
        std::uint32_t o = 2 * i, in = o + 1, o2 = o + 2, in2 = o + 3;
        add(o, in, o2);
        add(in, in2, o2);
    }
    mesh->Finish();
    return mesh;
}

}  // namespace

PlayerMarker* PlayerMarker::Attach(PlayerCtrl& fighter) {
    GameObject* ring = GameObject::Create("PlayerMarker");
    auto* marker = ring->AddComponent<PlayerMarker>();
    // Set after AddComponent, which is fine because Awake does not read it and LateUpdate hides
    // the ring while it is empty.
    marker->fighter = &fighter;
    return marker;
}

void PlayerMarker::Awake() {
    auto* renderer = gameObject()->AddComponent<MeshRenderer>();
    // The radii are read only here; changing them later does not reshape the ring.
    renderer->SetMesh(RingMesh(innerRadius, outerRadius));
    renderer->material().color = colour;
    renderer->castShadows = false;
    renderer->receiveShadows = false;
}

void PlayerMarker::SetShown(bool shown) {
    // Touches the renderer only on a real change, as LateUpdate calls this every frame.
    if (auto* renderer = GetComponent<MeshRenderer>(); renderer && renderer->enabled() != shown) renderer->SetEnabled(shown);
}

void PlayerMarker::LateUpdate() {
    PlayerCtrl* f = fighter.Get();
    if (!f || !f->Trans || f->HasDead() || !f->gameObject()->activeInHierarchy()) {
        SetShown(false);
        return;
    }
    // Under the body's middle, at its lowest part (the feet when standing); read from the body
    // alone, so that the marker never touches the physics world.
    float lowest = f->Trans->position().y;
    for (Rigidbody* part : f->gameObject()->GetComponentsInChildren<Rigidbody>()) lowest = std::min(lowest, part->transform()->position().y);
    Vec3 body = f->Trans->position();
    SetShown(true);
    // With a foot's middle at 0.1 the ring lies at 0.1 - 0.1 + 0.04 = 0.04, just clear of the
    // ground.
    transform()->SetPosition({body.x, lowest - footHeight + lift, body.z});
}

KNOCKABOUT_COMPONENT(PlayerMarker) {
    r.Field("fighter", &PlayerMarker::fighter).Field("colour", &PlayerMarker::colour);
}

}  // namespace knockabout
