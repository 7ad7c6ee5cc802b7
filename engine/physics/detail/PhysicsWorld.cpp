/*
 * Mirrors the engine's rigidbodies, colliders and joints into a Bullet world, steps it and reports
 * contacts back to components. Add, Remove and changes of scale only mark things and set dirty_;
 * Flush later builds colliders, then bodies, then joints, each stage relying on the one before.
 * Step flushes, pushes moved transforms into Bullet, simulates, writes the poses back, removes
 * broken joints and delivers contact events. Those events come from comparing this step's touching
 * pairs with the last step's, both sorted by the serials of their colliders.
 */
#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/math/MathJson.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/DriveConstraint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// A manifold point this close counts as touching (m); Bullet keeps points a little apart too.
constexpr float kTouchDistance = 0.01f;

// The weak pointers keep this map from prolonging a physics world's life. An entry outlives its
// world, so a later World at the same address can find an expired one, which Of then replaces.
std::map<World*, std::weak_ptr<PhysicsWorld>>& Worlds() {
    static std::map<World*, std::weak_ptr<PhysicsWorld>> worlds;
    return worlds;
}

template <class T>
void Erase(std::vector<T*>& v, T* item) {
    v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

// The one order used for colliders: it sorts colliders_ and decides which collider comes first in
// a pair, so (a, b) and (b, a) count as the same pair.
bool BySerial(const Collider* a, const Collider* b) { return a->serial() < b->serial(); }

// Runs f on the components of an active object while f may change that very object. The loop goes
// by index and reads the size anew each time, because a callback that adds or removes components
// would invalidate iterators; the Ref ends it if the object is destroyed.
template <class F>
void ForEachComponent(GameObject* o, F&& f) {
    if (!o->IsAlive() || !o->activeInHierarchy()) return;
    Ref<GameObject> alive(o);
    for (std::size_t i = 0; alive && i < o->Components().size(); ++i) {
        Component* c = o->Components()[i].get();
        o->world()->Invoke(c, "collision callback", [&] { f(c); });
    }
}

}  // namespace

PhysicsWorld& PhysicsWorld::Of(World& world) {
    auto& worlds = Worlds();
    if (auto it = worlds.find(&world); it != worlds.end())
        if (auto live = it->second.lock()) return *live;
    auto physics = std::make_shared<PhysicsWorld>(world);
    worlds[&world] = physics;
    // The world's own hook keeps the physics alive exactly as long as the world.
    world.AddHook(World::Stage::Physics, [physics] { physics->Step(Time::FixedDeltaTime()); });
    PhysicsWorld* raw = physics.get();
    // A raw pointer is enough here, since the hook above owns the physics.
    world.AddSceneLoadedHook([raw](const std::string&, const nlohmann::json& scene) { raw->ApplySceneSettings(scene); });
    return *physics;
}

PhysicsWorld& PhysicsWorld::Current() { return Of(World::Current()); }

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    PhysicsLayers::Load();
    bullet_.beforeIntegrate = [this](float dt) { ApplyDragAndCaps(dt); };
}

// Components may outlive the physics, so each has its world_ cleared. Joints go first because
// their constraints refer to the bodies, and everything leaves the Bullet world before that world
// is destroyed with the members.
PhysicsWorld::~PhysicsWorld() {
    for (Joint* j : joints_) {
        j->Release(*this);
        j->world_ = nullptr;
    }
    for (Collider* c : colliders_) {
        if (c->object_) bullet_.world->removeCollisionObject(c->object_.get());
        c->world_ = nullptr;
    }
    for (Rigidbody* b : bodies_) {
        b->Release(*this);
        b->world_ = nullptr;
    }
}

// Sums the change counts up to the root, so moving any ancestor changes the result too. With
// counts 3 and 5 the version is 8, and a move of the parent makes it 9. Comparing it with a stored
// version tells whether a pose has to be pushed.
std::uint64_t PhysicsWorld::TransformVersion(const Transform* t) {
    std::uint64_t v = 0;
    for (; t; t = t->parent()) v += t->changeCount();
    return v;
}

std::uint32_t PhysicsWorld::MaskFor(int layer) const { return PhysicsLayers::CollisionMask(layer); }

Vec3 PhysicsWorld::gravity() const { return FromBt(bullet_.world->getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& g) { bullet_.world->setGravity(ToBt(g)); }

void PhysicsWorld::ApplySceneSettings(const nlohmann::json& scene) {
    PhysicsLayers::Load();
    // Forgets the old scene's pairs, so they cause no exit events; a pair that still touches is
    // reported as entering again.
    touching_.clear();
    Vec3 g{0, -9.81f, 0};
    if (auto p = scene.find("physics"); p != scene.end() && p->is_object() && p->contains("gravity")) {
        try {
            // Assigned only if the conversion succeeds, so a malformed value is logged and leaves
            // the default of -9.81 along y.
            g = (*p)["gravity"].get<Vec3>();
        } catch (const std::exception& e) {
            Log::Error("Scene physics settings: \"gravity\" is not [x, y, z]: ", e.what());
        }
    }
    SetGravity(g);
}

void PhysicsWorld::Add(Rigidbody* body) {
    body->world_ = this;
    body->needsBuild_ = true;
    bodies_.push_back(body);
    // The colliders below may now belong to this body rather than stand alone or hang on a body
    // higher up. BuildCollider finds the owner again for each.
    for (Collider* c : body->gameObject()->GetComponentsInChildren<Collider>(true)) c->needsBuild_ = true;
    dirty_ = true;
}

// Constraints must go before the body they refer to, so the joints at either end are released
// first. The body's colliders are kept and marked: the next Flush attaches them to a body higher
// up or makes them static.
void PhysicsWorld::Remove(Rigidbody* body) {
    for (Joint* j : joints_)
        if (j->builtBody_ == body || j->builtConnected_ == body) j->Release(*this);
    body->Release(*this);
    body->world_ = nullptr;
    Erase(bodies_, body);
    for (Collider* c : colliders_)
        if (c->body_ == body) {
            c->body_ = nullptr;
            c->needsBuild_ = true;
        }
    dirty_ = true;
}

void PhysicsWorld::Add(Collider* c) {
    c->world_ = this;
    c->needsBuild_ = true;
    // Inserting by serial keeps colliders_ sorted whatever the order of adding, and with it the
    // order in which shapes are handed to a body.
    colliders_.insert(std::upper_bound(colliders_.begin(), colliders_.end(), c, BySerial), c);
    dirty_ = true;
}

// Takes effect in Bullet at once for a collider with its own object; one that is part of a body
// has that body rebuilt without it at the next Flush. Its touching pairs are dropped without an
// exit event, and its ignored pairs are forgotten, so they do not return if it is added again.
void PhysicsWorld::Remove(Collider* c) {
    if (c->object_) {
        bullet_.world->removeCollisionObject(c->object_.get());
        // Other objects hold this one's address in their ignore lists, so it has to be taken out
        // of them before it is freed.
        Unlist(*c->object_);
    }
    c->object_.reset();
    if (c->body_) c->body_->needsBuild_ = true;
    c->body_ = nullptr;
    c->world_ = nullptr;
    Erase(colliders_, c);
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [c](const Contact& t) { return t.a == c || t.b == c; }),
                    touching_.end());
    ignored_.erase(std::remove_if(ignored_.begin(), ignored_.end(),
                                  [c](const auto& p) { return p.first == c || p.second == c; }),
                   ignored_.end());
    dirty_ = true;
}

void PhysicsWorld::Add(Joint* j) {
    j->world_ = this;
    j->needsBuild_ = true;
    joints_.push_back(j);
    dirty_ = true;
}

void PhysicsWorld::Remove(Joint* j) {
    j->Release(*this);
    j->world_ = nullptr;
    Erase(joints_, j);
}

// Brings Bullet up to date with all pending marks; cheap when nothing is dirty. The order matters:
// BuildCollider creates the shapes and marks the bodies that need them, BuildBody gathers those
// shapes, and joints need finished bodies at their ends.
void PhysicsWorld::Flush() {
    if (!dirty_) return;
    // Cleared before the work rather than after, because a joint that cannot be built yet sets it
    // again below and so gets another try at the next Flush.
    dirty_ = false;
    // Newly built objects do not carry the trigger flags yet, so MarkWhoHearsTriggers must run in
    // full again.
    heardVersion_ = kNotMarked;
    for (Collider* c : colliders_)
        if (c->needsBuild_) BuildCollider(c);
    for (Rigidbody* b : bodies_)
        if (b->needsBuild_) BuildBody(b);
    for (Joint* j : joints_)
        if (j->needsBuild_ && !j->Build(*this)) dirty_ = true;
    // Parents come before children, so a body's pose is written after that of any body above it.
    // Bodies of equal depth keep their order.
    std::stable_sort(bodies_.begin(), bodies_.end(), [](const Rigidbody* a, const Rigidbody* b) { return a->depth_ < b->depth_; });
}

void PhysicsWorld::BuildCollider(Collider* c) {
    Rigidbody* body = nullptr;
    // The search starts at the collider's own object and goes up, so the nearest body of this
    // world owns the collider.
    for (Transform* t = c->transform(); t && !body; t = t->parent())
        if (Rigidbody* b = t->gameObject()->GetComponent<Rigidbody>(); b && b->world_ == this) body = b;
    // The previous owner still has this shape built in and must be rebuilt without it.
    if (c->body_ && c->body_ != body) c->body_->needsBuild_ = true;
    if (body && !c->isTrigger() && dynamic_cast<MeshCollider*>(c)) {
        Log::Error("MeshCollider on ", c->gameObject()->Path(), " is on a moving body; triangle meshes are static only");
        // Without a body the mesh goes on below as a static object.
        body = nullptr;
    }
    c->body_ = body;
    if (c->object_) {
        bullet_.world->removeCollisionObject(c->object_.get());
        Unlist(*c->object_);
    }
    c->object_.reset();
    // The scale is baked into the shape, so a later change of scale calls for a rebuild and not
    // just a new pose.
    c->builtScale_ = c->transform()->lossyScale();
    c->shape_ = c->CreateShape(c->builtScale_);
    c->needsBuild_ = false;
    c->poseVersion_ = TransformVersion(c->transform());
    // A solid collider on a body gets no Bullet object of its own: BuildBody puts its shape into
    // the body's. Static colliders and all triggers go on to get one.
    if (body && !c->isTrigger()) {
        body->needsBuild_ = true;
        return;
    }
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(c->shape_.get());
    o->setUserPointer(c);
    o->setUserIndex(kColliderTag);
    o->setFriction(c->material.dynamicFriction);
    o->setRestitution(c->material.bounciness);
    int flags = c->isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (body) {
        // A trigger riding on a body: it follows its transform and overlaps static geometry too.
        o->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        o->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        o->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        o->forceActivationState(ISLAND_SLEEPING);
    }
    c->object_ = std::move(o);
    // The pose must be set before the object is added, so that the broadphase first sees it in the
    // right place.
    PushCollider(c);
    c->builtLayer_ = c->gameObject()->layer;
    // The layer becomes a single group bit, so layer 5 is group 32, and the mask holds the layers
    // it may collide with.
    bullet_.world->addCollisionObject(c->object_.get(), static_cast<int>(1u << c->builtLayer_),
                                      static_cast<int>(MaskFor(c->builtLayer_)));
    ApplyIgnores(c);
}

void PhysicsWorld::BuildBody(Rigidbody* body) {
    std::vector<Collider*> attached;
    for (Collider* c : colliders_)
        if (c->body_ == body && !c->isTrigger() && c->shape_) attached.push_back(c);
    // The attached colliders come in serial order; triggers are left out because they have objects
    // of their own, and so are colliders without a shape. Ignored pairs and joint anchors are set
    // again afterwards, as both depend on what Build has just made.
    body->Build(*this, attached);
    for (Collider* c : attached) ApplyIgnores(c);
    for (Joint* j : joints_)
        if (j->builtBody_ == body || j->builtConnected_ == body) j->UpdateAnchors();
}

void PhysicsWorld::PushCollider(Collider* c) {
    Transform* t = c->transform();
    Quat rot = t->rotation();
    // The centre is given in local space, so it is scaled, then rotated, then moved. At position
    // (3, 0, 0) with scale (1, 2, 1), no rotation and centre (0, 1, 0), the object sits at (3, 2,
    // 0).
    btTransform pose(ToBt(rot), ToBt(t->position() + rot * Vec3::Scale(c->center(), c->builtScale_)));
    c->object_->setWorldTransform(pose);
    c->object_->setInterpolationWorldTransform(pose);
    // During BuildCollider the object is not in the world yet and has no broadphase handle, so
    // there are no bounds to update.
    if (c->object_->getBroadphaseHandle()) bullet_.world->updateSingleAabb(c->object_.get());
    c->poseVersion_ = TransformVersion(t);
}

// The filter bits live on the broadphase proxy, so a change of layer needs no rebuild. An object
// without a proxy returns before builtLayer is touched, so the change is still noticed later.
void PhysicsWorld::RefilterIfLayerChanged(btCollisionObject* o, int& builtLayer, int layer) {
    if (layer == builtLayer || !o->getBroadphaseHandle()) return;
    builtLayer = layer;
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    proxy->m_collisionFilterGroup = static_cast<int>(1u << layer);
    proxy->m_collisionFilterMask = static_cast<int>(MaskFor(layer));
    bullet_.broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, bullet_.dispatcher.get());
}

// Carries over what game code did to the transforms since the last step. A changed pose is copied,
// while a changed scale only marks a rebuild, which the second Flush in Step carries out. dt turns
// kinematic targets into velocities.
void PhysicsWorld::PushTransforms(float dt) {
    for (Rigidbody* b : bodies_) {
        if (!b->body_) continue;
        RefilterIfLayerChanged(b->body_.get(), b->builtLayer_, b->gameObject()->layer);
        if (TransformVersion(b->transform()) != b->poseVersion_) {
            if (b->transform()->lossyScale() != b->builtScale_) {
                for (Collider* c : colliders_)
                    if (c->body_ == b) c->needsBuild_ = true;
                b->needsBuild_ = true;
                dirty_ = true;
                // A kinematic target stays pending here and is used in the next step.
                continue;
            }
            b->PlaceAtTransform();
            b->poseVersion_ = TransformVersion(b->transform());
        }
        if (b->isKinematic_ && b->hasKinematicTarget_) {
            b->hasKinematicTarget_ = false;
            const btTransform& from = b->body_->getWorldTransform();
            Quat rot = b->kinematicRotation_;
            btVector3 to = ToBt(b->kinematicPosition_ + rot * b->centerOfMass_);
            btVector3 linear, angular;
            // The velocity must be taken before the body is placed at its target, because from
            // refers to the body's live transform. A move of 0.1 m in a step of 0.02 s gives 5
            // m/s, which Bullet can use in contacts although the pose itself is simply set.
            btTransformUtil::calculateVelocity(from, btTransform(ToBt(rot), to), dt, linear, angular);
            b->body_->setLinearVelocity(linear);
            b->body_->setAngularVelocity(angular);
            b->transform()->SetPositionAndRotation(b->kinematicPosition_, rot);
            b->PlaceAtTransform();
            // Moving the transform raised its version; without this the next step would take the
            // move for one made by game code.
            b->poseVersion_ = TransformVersion(b->transform());
        } else if (b->isKinematic_) {
            // A kinematic body without a new target stands still; otherwise the velocity of its
            // last move would remain.
            b->body_->setLinearVelocity({0, 0, 0});
            b->body_->setAngularVelocity({0, 0, 0});
        }
    }
    for (Collider* c : colliders_) {
        // Solid colliders of a body have no object and move with the body.
        if (!c->object_) continue;
        RefilterIfLayerChanged(c->object_.get(), c->builtLayer_, c->gameObject()->layer);
        if (TransformVersion(c->transform()) == c->poseVersion_) continue;
        if (c->transform()->lossyScale() != c->builtScale_) {
            c->needsBuild_ = true;
            dirty_ = true;
            continue;
        }
        PushCollider(c);
    }
}

void PhysicsWorld::PullTransforms() {
    for (Rigidbody* b : bodies_)
        if (b->body_ && !b->isKinematic_) b->WriteTransform();
    // A second loop, because writing one body's transform also changes the version of bodies below
    // it. Versions stored during the first loop could be out of date, and the next step would push
    // those poses back.
    for (Rigidbody* b : bodies_) b->poseVersion_ = TransformVersion(b->transform());
}

void PhysicsWorld::ApplyDragAndCaps(float dt) {
    for (Rigidbody* b : bodies_) {
        btRigidBody* r = b->body_.get();
        if (!r || b->isKinematic_) continue;
        // Dividing, unlike subtracting a share, can never turn the velocity round, however large
        // the drag or the step. Drag 2 at 0.02 s divides by 1.04.
        if (b->drag_ > 0) r->setLinearVelocity(r->getLinearVelocity() / (1 + b->drag_ * dt));
        btVector3 w = r->getAngularVelocity();
        if (b->angularDrag_ > 0) w /= 1 + b->angularDrag_ * dt;
        btScalar speed = w.length();
        // Scales the whole vector, so the axis stays the same: a spin of 14 with a cap of 7 is
        // halved. A spin of zero normally fails the test and so is not divided by.
        if (speed > b->maxAngularVelocity_) w *= b->maxAngularVelocity_ / speed;
        r->setAngularVelocity(w);
    }
}

void PhysicsWorld::Step(float dt) {
    Flush();
    PushTransforms(dt);
    // Builds what PushTransforms marked because of a changed scale, so the simulation does not run
    // with old shapes.
    Flush();
    MarkWhoHearsTriggers();
    // Bullet compares impulses, not forces, so the limit is multiplied by the step: 500 N at 0.02
    // s is an impulse of 10. An infinite limit is passed as Bullet's own largest value.
    for (Joint* j : joints_)
        if (j->constraint_) j->constraint_->setBreakingImpulseThreshold(std::isinf(j->breakForce_) ? SIMD_INFINITY : j->breakForce_ * dt);
    // The solver changes velocities when bodies collide, so those from before the step are kept
    // for the relative velocity in the collision events.
    for (Rigidbody* b : bodies_) {
        if (!b->body_) continue;
        b->stepStartVelocity_ = FromBt(b->body_->getLinearVelocity());
        b->stepStartAngularVelocity_ = FromBt(b->body_->getAngularVelocity());
    }
    bullet_.Step(dt);
    PullTransforms();
    RemoveBrokenJoints();
    DeliverContacts();
}

// Bullet disables a constraint whose impulse exceeded its threshold, and that is the sign looked
// for here. The joints are collected first because Remove changes joints_ while it would be looped
// over.
void PhysicsWorld::RemoveBrokenJoints() {
    std::vector<Joint*> broken;
    for (Joint* j : joints_)
        if (j->constraint_ && !j->constraint_->isEnabled()) broken.push_back(j);
    for (Joint* j : broken) {
        Remove(j);
        world_.DestroyImmediate(j);
    }
}

// Colliders on the same body all give the same object. Null means nothing has been built yet.
btCollisionObject* PhysicsWorld::ObjectOf(const Collider* c) const {
    if (c->object_) return c->object_.get();
    if (c->body_ && c->body_->body_) return c->body_->body_.get();
    return nullptr;
}

// The reverse of ObjectOf. The user index says what type the user pointer holds, so the two must
// be set together. An object with neither tag, such as the probe of an overlap query, gives null.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == kColliderTag) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyTag) return static_cast<Rigidbody*>(o->getUserPointer())->ColliderAt(childIndex);
    return nullptr;
}

bool PhysicsWorld::Contact::operator<(const Contact& o) const { return order < o.order; }

bool PhysicsWorld::Run::operator<(const Run& o) const { return order != o.order ? order < o.order : first < o.first; }

// Fills points_ with this step's touching points, sorted by pair. Within a pair, the collider with
// the lower serial is always a, whichever side Bullet put it on.
void PhysicsWorld::FindContacts() {
    points_.clear();
    runs_.clear();
    btCollisionDispatcher& d = *bullet_.dispatcher;
    btPersistentManifold* const* manifolds = d.getInternalManifoldPointer();
    for (int i = 0, count = d.getNumManifolds(); i < count; ++i) {
        const btPersistentManifold* m = manifolds[i];
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.getDistance() > kTouchDistance) continue;
            Collider* a = ColliderOf(m->getBody0(), p.m_index0);
            Collider* b = ColliderOf(m->getBody1(), p.m_index1);
            // Drops points that belong to no two distinct colliders, pairs in which neither
            // collider has a body, and ignored pairs.
            if (!a || !b || a == b || (!a->body_ && !b->body_) || IsIgnoring(a, b)) continue;
            bool flip = b->serial() < a->serial();
            // Bullet's normal points from its B towards its A. After a swap it is negated and the
            // point taken from the other side, so the normal always points towards a and the point
            // lies on a.
            Vec3 normal = FromBt(p.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
            Vec3 point = FromBt(flip ? p.getPositionWorldOnB() : p.getPositionWorldOnA());
            if (flip) std::swap(a, b);
            // The pair as one sortable number: serials 2 and 5 give 2 * 2^32 + 5. It is unique
            // only while serials fit in 32 bits.
            std::uint64_t order = a->serial() << 32 | (b->serial() & 0xFFFFFFFFu);
            // A pair can have several runs if its points are found apart. Runs of pairs 7, 3, 7
            // with 2, 1 and 1 points sort to 3, 7, 7, and the points are then copied in the order
            // 2, 0, 1, 3.
            if (runs_.empty() || runs_.back().order != order) runs_.push_back({order, static_cast<std::uint32_t>(points_.size()), 0});
            ++runs_.back().count;
            points_.push_back({{a, b, a->isTrigger() || b->isTrigger(), order}, {point, normal, p.getDistance(), a, b}});
        }
    }
    // A run's points are adjacent in found order, so sorting the runs by pair and then by their first
    // point sorts every point by pair with found order breaking ties, and sorts far fewer items.
    std::sort(runs_.begin(), runs_.end());
    sortedPoints_.clear();
    for (const Run& r : runs_) sortedPoints_.insert(sortedPoints_.end(), points_.begin() + r.first, points_.begin() + r.first + r.count);
    points_.swap(sortedPoints_);
}

namespace {

Collision MakeCollision(Collider* self, Collider* other, std::vector<ContactPoint> points, const Vec3& relative) {
    Collision c;
    c.collider = other;
    c.gameObject = other->gameObject();
    c.rigidbody = other->attachedRigidbody();
    c.transform = other->transform();
    c.relativeVelocity = relative;
    c.contacts = std::move(points);
    return c;
}

}  // namespace

// The velocity of a point on a turning body is that of its centre plus the spin crossed with the
// arm to the point. Without a body it is zero, as for static geometry.
Vec3 PhysicsWorld::StepStartVelocityAt(const Rigidbody* b, const Vec3& point) {
    if (!b || !b->body_) return {};
    return b->stepStartVelocity_ + Vec3::Cross(b->stepStartAngularVelocity_, point - FromBt(b->body_->getCenterOfMassPosition()));
}

// Works in two phases: first it merges the old and new pairs, both sorted, into a list of events,
// then it calls the components. A callback may remove colliders, which edits touching_, so none
// may run during the merge.
void PhysicsWorld::DeliverContacts() {
    FindContacts();
    // Both lists keep their storage from step to step.
    std::vector<Contact>& before = touchingBefore_;
    before.swap(touching_);
    touching_.clear();
    struct Pending {
        // Refs rather than pointers, because a callback for one event may destroy a collider that
        // a later event names.
        Ref<Collider> a, b;
        bool trigger;
        enum { Enter, Stay, Exit } kind;
        std::vector<ContactPoint> points;
        Vec3 relative;
    };
    std::vector<Pending> events;
    events.reserve(points_.size() + before.size());  // at most one per pair found or lost
    auto old = before.begin();
    // Old pairs that sort before the current one are no longer touching. With pairs 2, 5, 9 before
    // and 5, 7 now, the result is exit 2, stay 5, enter 7, exit 9.
    auto exitUpTo = [&](auto stop) {
        for (; old != before.end() && stop(*old); ++old) events.push_back({old->a, old->b, old->trigger, Pending::Exit, {}, {}});
    };
    for (auto first = points_.begin(); first != points_.end();) {
        const Contact key = first->key;
        auto last = std::find_if(first, points_.end(), [&](const TouchPoint& p) { return !(p.key == key); });
        exitUpTo([&](const Contact& c) { return c < key; });
        bool stay = old != before.end() && *old == key;
        if (stay) ++old;
        touching_.push_back(key);
        // Triggers have no stay event, and for solid pairs the points are copied only if some
        // component asks for it. The pair is recorded in touching_ either way, or it would seem to
        // enter again.
        bool wanted = !stay || (!key.trigger && (WantsStay(key.a) || WantsStay(key.b)));
        if (wanted) {
            Vec3 at = first->point.point;
            Vec3 relative = StepStartVelocityAt(key.a->body_, at) - StepStartVelocityAt(key.b->body_, at);
            Pending e{key.a, key.b, key.trigger, stay ? Pending::Stay : Pending::Enter, {}, relative};
            for (auto p = first; p != last; ++p) e.points.push_back(p->point);
            events.push_back(std::move(e));
        }
        first = last;
    }
    exitUpTo([](const Contact&) { return true; });

    for (Pending& e : events) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        if (e.trigger) {
            bool enter = e.kind == Pending::Enter;
            for (auto pair : {std::pair{a, b}, std::pair{b, a}}) {
                Collider* self = pair.first;
                Collider* other = pair.second;
                // An earlier receiver may destroy the other collider, so this is checked again
                // before each call.
                Ref<Collider> otherRef(other);
                for (GameObject* o : Receivers(self))
                    if (o) ForEachComponent(o, [&](Component* c) {
                        if (!otherRef) return;
                        if (enter)
                            c->OnTriggerEnter(other);
                        else
                            c->OnTriggerExit(other);
                    });
            }
            continue;
        }
        // b gets the same contact from its own side: normals negated and the two colliders
        // swapped. The relative velocity is negated as well, so each side sees its own velocity
        // minus the other's.
        std::vector<ContactPoint> flipped = e.points;
        for (ContactPoint& p : flipped) {
            p.normal = -p.normal;
            std::swap(p.thisCollider, p.otherCollider);
        }
        Collision forA = MakeCollision(a, b, e.points, e.relative);
        Collision forB = MakeCollision(b, a, std::move(flipped), -e.relative);
        for (auto [self, collision] : {std::pair{a, &forA}, std::pair{b, &forB}}) {
            for (GameObject* o : Receivers(self))
                if (o) ForEachComponent(o, [&, collision = collision](Component* c) {
                    if (e.kind == Pending::Enter)
                        c->OnCollisionEnter(*collision);
                    else if (e.kind == Pending::Stay && c->wantsCollisionStay)
                        c->OnCollisionStay(*collision);
                    else if (e.kind == Pending::Exit)
                        c->OnCollisionExit(*collision);
                });
        }
    }
}

// Events go to the collider's own object and, if that is a different one, to the object of its
// body. The second slot is null otherwise, so callers must test it.
PhysicsWorld::ReceiverList PhysicsWorld::Receivers(const Collider* c) {
    ReceiverList out{{c->gameObject(), nullptr}};
    if (c->body_ && c->body_->gameObject() != c->gameObject()) out[1] = c->body_->gameObject();
    return out;
}

bool PhysicsWorld::HearsTriggers(const Collider* c) {
    for (GameObject* o : Receivers(c))
        if (o)
            for (const auto& component : o->Components())
                if (component->Overrides(Component::kTriggerHooks)) return true;
    return false;
}

// Does nothing until a component set changes or Flush resets the version. All flags are cleared
// before any is set, because colliders on one body share an object: in a single pass, a collider
// without listeners could wipe out the flag set for its sibling.
void PhysicsWorld::MarkWhoHearsTriggers() {
    if (heardVersion_ == GameObject::ComponentSetVersion()) return;
    heardVersion_ = GameObject::ComponentSetVersion();
    for (Collider* c : colliders_)
        if (btCollisionObject* o = ObjectOf(c)) BulletWorld::SetTriggerEventsHeard(*o, false);
    for (Collider* c : colliders_)
        if (btCollisionObject* o = ObjectOf(c); o && HearsTriggers(c)) BulletWorld::SetTriggerEventsHeard(*o, true);
}

bool PhysicsWorld::WantsStay(const Collider* c) {
    for (GameObject* o : Receivers(c))
        if (o)
            for (const auto& component : o->Components())
                if (component->wantsCollisionStay) return true;
    return false;
}

// Bullet keeps an ignore list on each object, so both are changed. Unbuilt colliders are passed
// over here, and ApplyIgnores catches up once they are built. Removing the cached pair also drops
// the contact it holds.
void PhysicsWorld::SetIgnored(Collider* a, Collider* b, bool ignore) {
    btCollisionObject* oa = ObjectOf(a);
    btCollisionObject* ob = ObjectOf(b);
    if (!oa || !ob || oa == ob) return;
    oa->setIgnoreCollisionCheck(ob, ignore);
    ob->setIgnoreCollisionCheck(oa, ignore);
    if (oa->getBroadphaseHandle() && ob->getBroadphaseHandle())
        bullet_.broadphase->getOverlappingPairCache()->removeOverlappingPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle(),
                                                                          bullet_.dispatcher.get());
}

// Entries are made in both directions, so this object's list names all objects that list it. Each
// turn takes out one entry on both sides, which shortens the list until the loop ends.
void PhysicsWorld::Unlist(btCollisionObject& o) {
    while (o.getNumObjectsWithoutCollision() > 0) {
        auto* other = const_cast<btCollisionObject*>(o.getObjectWithoutCollision(0));
        other->setIgnoreCollisionCheck(&o, false);
        o.setIgnoreCollisionCheck(other, false);
    }
}

void PhysicsWorld::ApplyIgnores(Collider* c) {
    for (const auto& [a, b] : ignored_)
        if (a == c || b == c) SetIgnored(const_cast<Collider*>(a), const_cast<Collider*>(b), true);
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    // Both colliders need their Bullet objects before SetIgnored can act on them.
    Flush();
    // Stored with the lower serial first, so the order of the arguments does not matter and
    // ignoring a pair twice adds one entry. IsIgnoring sorts the same way before it searches.
    if (BySerial(b, a)) std::swap(a, b);
    auto it = std::find(ignored_.begin(), ignored_.end(), std::pair<const Collider*, const Collider*>{a, b});
    if (ignore && it == ignored_.end()) ignored_.emplace_back(a, b);
    if (!ignore && it != ignored_.end()) ignored_.erase(it);
    SetIgnored(a, b, ignore);
}

bool PhysicsWorld::IsIgnoring(const Collider* a, const Collider* b) const {
    if (BySerial(b, a)) std::swap(a, b);
    return std::find(ignored_.begin(), ignored_.end(), std::pair<const Collider*, const Collider*>{a, b}) != ignored_.end();
}

}  // namespace engine
