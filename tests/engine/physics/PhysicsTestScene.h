#pragma once
// A small physics scene on the real engine objects: a World, a static floor and helpers to make
// bodies, stepped through the frame loop.
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace testing_physics {

struct PhysicsScene {
    PhysicsScene() { engine::Time::Reset(); }

    engine::World world;

    // A static 40 x 1 x 40 box whose top is y = 0.
    engine::GameObject* Floor(int layer = 14) {
        engine::GameObject* o = engine::GameObject::Create("Floor");
        o->layer = layer;
        o->transform()->SetPosition({0, -0.5f, 0});
        o->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
        return o;
    }
    engine::GameObject* Ball(const std::string& name, const engine::Vec3& at, float radius = 0.25f, float mass = 1) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->transform()->SetPosition(at);
        o->AddComponent<engine::SphereCollider>()->SetRadius(radius);
        o->AddComponent<engine::Rigidbody>()->SetMass(mass);
        return o;
    }
    engine::GameObject* Box(const std::string& name, const engine::Vec3& at, const engine::Vec3& size, bool body) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->transform()->SetPosition(at);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        if (body) o->AddComponent<engine::Rigidbody>();
        return o;
    }
    // Frames of one fixed step each.
    void Steps(int n, float dt = 0.02f) {
        engine::Time::SetFixedDeltaTime(dt);
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
};

}  // namespace testing_physics
