/*
 * Keeps a joint's settings apart from the Bullet constraint made from them, so they can be set
 * before the bodies exist. Later changes take one of two routes: anchors and drive settings are
 * written to the live constraint, while a new connected body or collision flag requests a rebuild.
 * Release undoes Build but leaves the settings and the rest rotation for the next one.
 */
#include "engine/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/DriveConstraint.h"
#include "engine/physics/PhysicsJson.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine {

Joint::Joint() : breakForce_(Mathf::Infinity) {}

Joint::~Joint() {
    if (world_) world_->Remove(this);
}

void Joint::OnEnable() { PhysicsWorld::Of(*gameObject()->world()).Add(this); }

void Joint::OnDisable() {
    if (world_) world_->Remove(this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    if (body == connectedBody_.Get()) return;
    connectedBody_ = body;
    // The stored rotation was relative to the previous body, so the next Build must capture a new
    // one.
    hasRest_ = false;
    Rebuild();
}

void Joint::SetAnchor(const Vec3& a) {
    anchor_ = a;
    UpdateAnchors();
}

// With autoConfigureConnectedAnchor set, this value lasts only until the next Build computes its
// own.
void Joint::SetConnectedAnchor(const Vec3& a) {
    connectedAnchor_ = a;
    UpdateAnchors();
}

void Joint::SetEnableCollision(bool collide) {
    if (collide == enableCollision_) return;
    enableCollision_ = collide;
    Rebuild();
}

void Joint::Reconfigure() {
    if (constraint_) Configure(*constraint_);
}

void Joint::Rebuild() {
    needsBuild_ = true;
    if (world_) world_->MarkDirty();
}

void Joint::UpdateAnchors() {
    if (!constraint_) return;
    Rigidbody* own = builtBody_;
    Rigidbody* other = builtConnected_;
    // Bullet measures from the centre of mass, not the object's origin. Anchor (0, 1, 0) at scale
    // 2 with the centre of mass at (0, 0.5, 0) gives (0, 1.5, 0).
    Vec3 a = Vec3::Scale(own->transform()->lossyScale(), anchor_) - own->centerOfMass();
    Vec3 b = other ? connectedAnchor_ - other->centerOfMass() : connectedAnchor_;
    constraint_->SetAnchors(ToBt(a), ToBt(b));
}

bool Joint::Build(PhysicsWorld& world) {
    Rigidbody* own = GetComponent<Rigidbody>();
    Rigidbody* other = connectedBody_.Get();
    if (!own || !own->Ready() || (other && !other->Ready())) return false;
    // An earlier constraint goes only once both bodies are ready; a failed attempt leaves it
    // untouched.
    Release(world);
    Transform* t = transform();
    Vec3 worldAnchor = t->position() + t->rotation() * Vec3::Scale(t->lossyScale(), anchor_);
    if (autoConfigureConnectedAnchor) {
        Transform* ot = other ? other->transform() : nullptr;
        connectedAnchor_ = ot ? Quat::Inverse(ot->rotation()) * (worldAnchor - ot->position()) : worldAnchor;
    }
    Quat frame = JointFrame();
    // World axes are turned into the body's own frame.
    if (WorldSpaceFrame()) frame = Quat::Inverse(t->rotation()) * frame;
    // The zero anchors are placeholders until UpdateAnchors below, which needs constraint_ and
    // both built bodies set.
    constraint_ = std::make_unique<DriveConstraint>(*own->Body(), other ? other->Body() : nullptr, btVector3(0, 0, 0),
                                                    btVector3(0, 0, 0), ToBt(frame), WorldSpaceFrame());
    // A rebuild restores the first rest rotation, so drive targets keep their meaning even if the
    // bodies have turned since.
    if (hasRest_) constraint_->SetRest(ToBt(rest_));
    rest_ = FromBt(constraint_->Rest());
    hasRest_ = true;
    builtBody_ = own;
    builtConnected_ = other;
    UpdateAnchors();
    Configure(*constraint_);
    constraint_->setUserConstraintPtr(this);
    world.Bullet().world->addConstraint(constraint_.get(), !enableCollision_);
    needsBuild_ = false;
    return true;
}

void Joint::Release(PhysicsWorld& world) {
    // Bullet holds a raw pointer, so the constraint leaves its world before it is destroyed.
    if (constraint_) world.Bullet().world->removeConstraint(constraint_.get());
    constraint_.reset();
    builtBody_ = builtConnected_ = nullptr;
    needsBuild_ = true;
}

KNOCKABOUT_COMPONENT(Joint) {
    r.Property("connectedBody", [](Joint& j) { return Ref<Rigidbody>(j.connectedBody()); },
               [](Joint& j, const Ref<Rigidbody>& b) { j.SetConnectedBody(b.Get()); })
        .Property("anchor", &Joint::anchor, &Joint::SetAnchor)
        .Property("connectedAnchor", &Joint::connectedAnchor, &Joint::SetConnectedAnchor)
        .Field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor)
        .Property("breakForce", [](Joint& j) { return FloatToJson(j.breakForce()); },
                  [](Joint& j, const nlohmann::json& v) { j.SetBreakForce(FloatFromJson(v)); })
        .Property("enableCollision", &Joint::enableCollision, &Joint::SetEnableCollision);
}

}  // namespace engine
