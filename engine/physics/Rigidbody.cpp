/*
 * Mirrors an object's transform and physics settings into a Bullet rigid body. Build derives mass
 * distribution and shape from the colliders and adds the body to the world; Release takes it out
 * but keeps its velocities for the next Build. Until a body exists, velocities wait in pending
 * fields. Bullet places a body by its centre of mass, so PlaceAtTransform adds that offset on the
 * way in and WriteTransform removes it on the way out.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsJson.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Mass-free inertia of a body without colliders: a 0.1 m ball.
constexpr float kBareInertiaPerKg = 0.4f * 0.1f * 0.1f;

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(*gameObject()->world()).Add(this); }

void Rigidbody::OnDisable() {
    if (world_) world_->Remove(this);
}

void Rigidbody::SetMass(float kg) {
    // The floor keeps the mass above zero, which Bullet would take to mean an immovable body.
    mass_ = std::max(kg, 1e-7f);
    if (body_) ApplyMassProperties();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    ApplyGravityFlag();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    // Mass, flags and how Bullet files the body all depend on this, so the body is built again.
    needsBuild_ = true;
    if (world_) world_->MarkDirty();
}

void Rigidbody::Activate() const {
    if (body_) body_->activate(true);
}

Vec3 Rigidbody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::SetVelocity(const Vec3& v) {
    // Stored even while a body exists; Build uses it only when creating a new body. A kinematic
    // body's velocity is not touched.
    pendingVelocity_ = v;
    if (body_ && !isKinematic_) body_->setLinearVelocity(ToBt(v));
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    pendingAngularVelocity_ = w;
    if (body_ && !isKinematic_) body_->setAngularVelocity(ToBt(w));
}

Vec3 Rigidbody::position() const { return transform()->position(); }

Quat Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::SetPosition(const Vec3& p) {
    transform()->SetPosition(p);
    if (Ready()) {
        PlaceAtTransform();
        // Records the transform version that the body now matches.
        poseVersion_ = PhysicsWorld::TransformVersion(transform());
    }
}

void Rigidbody::SetRotation(const Quat& q) {
    transform()->SetRotation(q);
    if (Ready()) {
        PlaceAtTransform();
        poseVersion_ = PhysicsWorld::TransformVersion(transform());
    }
}

void Rigidbody::MovePosition(const Vec3& p) {
    if (!isKinematic_) return SetPosition(p);
    // The first Move call fills the other half of the target with the current pose, so moving
    // alone does not turn the body. A later MoveRotation then keeps this position. Nothing moves
    // yet: the target is only stored.
    if (!hasKinematicTarget_) kinematicRotation_ = rotation();
    kinematicPosition_ = p;
    hasKinematicTarget_ = true;
}

void Rigidbody::MoveRotation(const Quat& q) {
    if (!isKinematic_) return SetRotation(q);
    if (!hasKinematicTarget_) kinematicPosition_ = position();
    kinematicRotation_ = q.Normalized();
    hasKinematicTarget_ = true;
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (body_) return FromBt(body_->getCenterOfMassPosition());
    return position() + rotation() * centerOfMass_;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    // A force may arrive before the body is built, so pending work is flushed first. If there is
    // still no body, the force is dropped.
    if (world_ && !body_) world_->Flush();
    if (!body_ || isKinematic_) return;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        // Bullet divides by mass, so multiplying first cancels it: 3 m/s^2 on 2 kg becomes 6 N,
        // which again yields 3 m/s^2.
        case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + f); break;
    }
    Activate();
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& at, ForceMode mode) {
    if (world_ && !body_) world_->Flush();
    if (!body_ || isKinematic_) return;
    // Bullet expects the point relative to the centre of mass.
    btVector3 f = ToBt(force), arm = ToBt(at) - body_->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: body_->applyForce(f, arm); break;
        case ForceMode::Acceleration: body_->applyForce(f * mass_, arm); break;
        case ForceMode::Impulse: body_->applyImpulse(f, arm); break;
        // Going through an impulse instead of setting the velocity also lets the off-centre arm
        // spin the body.
        case ForceMode::VelocityChange: body_->applyImpulse(f * mass_, arm); break;
    }
    Activate();
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (world_ && !body_) world_->Flush();
    if (!body_ || isKinematic_) return;
    btVector3 t = ToBt(torque);
    // Kinematic bodies returned above; their inverse inertia is zero and could not be inverted.
    btMatrix3x3 inertia = body_->getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        // Multiplying by the inertia cancels Bullet's division by it, leaving the requested
        // angular acceleration.
        case ForceMode::Acceleration: body_->applyTorque(inertia * t); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body_->setAngularVelocity(body_->getAngularVelocity() + t); break;
    }
    Activate();
}

Collider* Rigidbody::ColliderAt(int childIndex) const {
    // A lone collider may be the body's shape itself, with no child index to go by, so any index
    // gives that collider. With several, indices follow the order in which Build adds the
    // children.
    if (colliders_.size() == 1) return colliders_[0];
    if (childIndex >= 0 && childIndex < static_cast<int>(colliders_.size())) return colliders_[childIndex];
    return nullptr;
}

// Creates the body or refreshes an existing one in place, which keeps its velocity unless it is
// kinematic. The order matters: the centre of mass comes before shape and inertia, and the body is
// fully set up before it enters the world.
void Rigidbody::Build(PhysicsWorld& world, const std::vector<Collider*>& colliders) {
    btDiscreteDynamicsWorld& bullet = *world.Bullet().world;
    colliders_ = colliders;
    builtScale_ = transform()->lossyScale();
    Vec3 pos = transform()->position();
    Quat inverse = Quat::Inverse(transform()->rotation());

    // Each collider's centre and turn in the body's frame (metres along the object's axes).
    struct Part {
        Collider* collider;
        Vec3 centre;
        Quat turn;
        float volume;
    };
    std::vector<Part> parts;
    float totalVolume = 0;
    for (Collider* c : colliders_) {
        Transform* t = c->transform();
        Vec3 scale = t->lossyScale();
        // Undoes the body's position and rotation but not its scale, so offsets stay in metres.
        Vec3 centre = inverse * (t->position() + t->rotation() * Vec3::Scale(c->center(), scale) - pos);
        parts.push_back({c, centre, inverse * t->rotation(), c->Volume(scale)});
        totalVolume += parts.back().volume;
    }
    // Mass is spread by volume, or equally when the volumes sum to zero. Volumes 1 and 3 get
    // shares 0.25 and 0.75; with centres at x = 0 and x = 4, the centre of mass lies at x = 3.
    auto share = [&](const Part& p) {
        return totalVolume > 0 ? p.volume / totalVolume : 1.0f / static_cast<float>(parts.size());
    };
    centerOfMass_ = {};
    for (const Part& p : parts) centerOfMass_ += p.centre * share(p);

    btCollisionShape* shape = nullptr;
    // A single unturned collider needs no wrapper, because its centre is the centre of mass and
    // thus the body's origin.
    if (parts.size() == 1 && Quat::Angle(parts[0].turn, Quat::Identity()) < 0.01f) {
        ownShape_.reset();
        shape = parts[0].collider->shape_.get();
    } else if (parts.empty()) {
        ownShape_ = std::make_unique<btEmptyShape>();
        shape = ownShape_.get();
    } else {
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
        // Children are held by raw pointer, so the colliders keep ownership of their shapes.
        for (const Part& p : parts)
            compound->addChildShape(btTransform(ToBt(p.turn), ToBt(p.centre - centerOfMass_)), p.collider->shape_.get());
        ownShape_ = std::move(compound);
        shape = ownShape_.get();
    }

    // Inertia per kilogram about the centre of mass, on the object's axes.
    localInertia_ = parts.empty() ? Vec3{1, 1, 1} * kBareInertiaPerKg : Vec3{};
    for (const Part& p : parts) {
        float m = share(p);
        btVector3 own;
        p.collider->shape_->calculateLocalInertia(m, own);
        btMatrix3x3 turn(ToBt(p.turn));
        Vec3 d = p.centre - centerOfMass_;
        // Parallel-axis term: a part with share 0.25 lying 3 m away along x adds nothing about x
        // and 0.25 * 9 = 2.25 about y and z.
        Vec3 offset{d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y};
        for (int k = 0; k < 3; ++k) {
            float turned = 0;
            // Takes the diagonal of the turned inertia tensor; the off-diagonal terms are dropped,
            // so the principal axes are treated as the object's own.
            for (int j = 0; j < 3; ++j) turned += turn[k][j] * turn[k][j] * own[j];
            localInertia_[k] += turned + m * offset[k];
        }
    }

    if (!body_) {
        // Mass 0 is provisional; ApplyMassProperties sets the real one below.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        body_ = std::make_unique<btRigidBody>(info);
        body_->setUserPointer(this);
        body_->setUserIndex(PhysicsWorld::kBodyTag);
        body_->setLinearVelocity(ToBt(pendingVelocity_));
        body_->setAngularVelocity(ToBt(pendingAngularVelocity_));
    } else {
        // Taken out before its shape, flags and layer change, and added again below so that Bullet
        // registers the new ones.
        bullet.removeRigidBody(body_.get());
        body_->setCollisionShape(shape);
    }
    int flags = body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body_->setCollisionFlags(isKinematic_ ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
    if (isKinematic_) {
        body_->setLinearVelocity({0, 0, 0});
        body_->setAngularVelocity({0, 0, 0});
    }
    // Must precede addRigidBody, which sorts bodies into static and moving ones by the flags set
    // here.
    ApplyMassProperties();
    body_->setDamping(0, 0);
    // Keeps Bullet from putting the body to sleep when it comes to rest.
    body_->forceActivationState(DISABLE_DEACTIVATION);
    if (!colliders_.empty()) {
        // A Bullet body has one friction and one restitution value, so the first collider's
        // material stands for all of them.
        body_->setFriction(colliders_[0]->material.dynamicFriction);
        body_->setRestitution(colliders_[0]->material.bounciness);
    }
    PlaceAtTransform();
    int layer = gameObject()->layer;
    builtLayer_ = layer;
    // The group is the single bit of the object's layer; the mask holds the layers it may touch.
    bullet.addRigidBody(body_.get(), static_cast<int>(1u << layer), static_cast<int>(world.MaskFor(layer)));
    // Follows addRigidBody, which can assign the world's gravity itself.
    ApplyGravityFlag();
    needsBuild_ = false;
    poseVersion_ = PhysicsWorld::TransformVersion(transform());
    // Counts the ancestors: 0 for a root object, 2 for a grandchild.
    depth_ = 0;
    for (Transform* t = transform()->parent(); t; t = t->parent()) ++depth_;
}

void Rigidbody::Release(PhysicsWorld& world) {
    if (body_) {
        // Read while the body still exists, so that a later Build starts with the same motion.
        pendingVelocity_ = velocity();
        pendingAngularVelocity_ = angularVelocity();
        world.Bullet().world->removeRigidBody(body_.get());
        PhysicsWorld::Unlist(*body_);
    }
    body_.reset();
    ownShape_.reset();
    colliders_.clear();
    needsBuild_ = true;
}

void Rigidbody::ApplyMassProperties() {
    if (isKinematic_) {
        body_->setMassProps(0, {0, 0, 0});
    } else {
        // localInertia_ is per kilogram, so a new mass only rescales it and needs no rebuild.
        body_->setMassProps(mass_, ToBt(localInertia_ * mass_));
    }
    // setMassProps changes only the local inertia; this refreshes the world-space tensor that
    // impulses use.
    body_->updateInertiaTensor();
}

void Rigidbody::ApplyGravityFlag() {
    if (!body_ || !world_) return;
    int flags = body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    // The flag keeps the body's own gravity from being replaced when gravity is set on the whole
    // Bullet world.
    body_->setFlags(useGravity_ ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(useGravity_ ? ToBt(world_->gravity()) : btVector3(0, 0, 0));
}

void Rigidbody::PlaceAtTransform() {
    Quat rot = transform()->rotation();
    // With no rotation, an object at y = 5 whose centre of mass is 1 m up puts the body at y = 6;
    // WriteTransform subtracts the same 1 m.
    btTransform t(ToBt(rot), ToBt(transform()->position() + rot * centerOfMass_));
    body_->setWorldTransform(t);
    // Bullet keeps a second pose for interpolation; setting both avoids blending from the old
    // place after a jump.
    body_->setInterpolationWorldTransform(t);
}

void Rigidbody::WriteTransform() {
    const btTransform& t = body_->getWorldTransform();
    Quat rot = FromBt(t.getRotation());
    transform()->SetPositionAndRotation(FromBt(t.getOrigin()) - rot * centerOfMass_, rot);
}

KNOCKABOUT_COMPONENT(Rigidbody) {
    // Values go through the setters, so loading them also updates a live body. The angular
    // velocity limit uses the JSON float helpers because it may be infinite.
    r.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass)
        .Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag)
        .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag)
        .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
        .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic)
        .Property("maxAngularVelocity", [](Rigidbody& b) { return FloatToJson(b.maxAngularVelocity()); },
                  [](Rigidbody& b, const nlohmann::json& j) { b.SetMaxAngularVelocity(FloatFromJson(j)); })
        .Property("maxDepenetrationVelocity", &Rigidbody::maxDepenetrationVelocity,
                  &Rigidbody::SetMaxDepenetrationVelocity)
        .Property("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity)
        .Property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::SetAngularVelocity)
        .Property("position", &Rigidbody::position, &Rigidbody::SetPosition)
        .Property("rotation", &Rigidbody::rotation, &Rigidbody::SetRotation)
        .ReadOnly("worldCenterOfMass", &Rigidbody::worldCenterOfMass);
}

}  // namespace engine
