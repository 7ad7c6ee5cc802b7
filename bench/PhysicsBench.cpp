// Six fighters of the body lab walking into each other for 1,500 physics steps: the cost of a step
// through the engine's physics layer, and of the very same bodies and joints stepped straight
// through Bullet, so that the layer's overhead shows as a ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/DriveConstraint.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/body/FighterBody.h"

namespace {

using namespace engine;

constexpr int kFighters = 6;
// Per world: 1,500 steps of 0.02 s are 30 s of simulated time, run as 30 blocks. Keep this a
// multiple of kBlock, because the inner loops run whole blocks and would overshoot the total
// otherwise.
constexpr int kSteps = 1500;
constexpr int kBlock = 50;        // steps a world runs before the other takes its turn
constexpr float kStep = 0.02f;
constexpr float kWalkSpeed = 3;  // m/s towards the middle of the ring

double Mean(const std::vector<double>& us) { return std::accumulate(us.begin(), us.end(), 0.0) / static_cast<double>(us.size()); }

// Takes its own copy, since sorting must not reorder the caller's series. With 1,500 samples the
// index is 0.99 * 1499 = 1484.01, cut to 1484. The series must not be empty: size() - 1 would wrap
// around.
double P99(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    return us[static_cast<std::size_t>(0.99 * static_cast<double>(us.size() - 1))];
}

// Microseconds of each call of `f`.
template <class F>
void Measure(std::vector<double>& us, F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
}

// Where fighter i walks: to the middle of the ring, keeping its fall speed.
Vec3 WalkVelocity(const Vec3& at, float fallSpeed) {
    // Only the horizontal part is steered: from (1.6, 0.9, 0) the result is (-3, fallSpeed, 0).
    // Passing the vertical speed through lets gravity go on acting although the velocity is
    // overwritten before every step.
    Vec3 in = Vec3{-at.x, 0, -at.z}.Normalized();
    return in * kWalkSpeed + Vec3{0, fallSpeed, 0};
}

// The same bodies and drive constraints in a Bullet world of their own; triggers that ride on a
// body are carried along the way the engine carries them.
struct BareCopy {
    struct Rider {
        btCollisionObject* trigger;
        const btRigidBody* body;
        btTransform offset;
    };
    // Declared first so that it is destroyed last, after the constraints and objects that were
    // registered with it. The collision shapes are borrowed from the source world, which therefore
    // has to outlive this copy.
    BulletWorld bullet;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<Rider> riders;
    std::vector<std::unique_ptr<DriveConstraint>> constraints;
    std::vector<btRigidBody*> roots;
    std::vector<DriveConstraint*> rootJoints;

    // Works in passes because each needs the map filled by the one before: bodies and triggers
    // first, then the triggers' carriers, then the constraints, then each fighter's root.
    // Velocities are not copied, so the bodies start at rest in the source's current pose.
    BareCopy(PhysicsWorld& source, const std::vector<knockabout::FighterBody*>& fighters) {
        btDiscreteDynamicsWorld& from = *source.Bullet().world;
        std::map<const btCollisionObject*, btRigidBody*> bodies;
        std::vector<std::pair<btCollisionObject*, const btCollisionObject*>> riding;
        for (int i = 0; i < from.getNumCollisionObjects(); ++i) {
            const btCollisionObject* o = from.getCollisionObjectArray()[i];
            const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            if (const btRigidBody* rb = btRigidBody::upcast(o)) {
                // Bullet stores the inverse mass, with 0 for a body that forces cannot move; the
                // constructor expects mass 0 for those. An inverse of 0.5 gives 2 kg.
                btScalar mass = rb->getInvMass() > 0 ? 1 / rb->getInvMass() : 0;
                btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, const_cast<btCollisionShape*>(rb->getCollisionShape()),
                                                              rb->getLocalInertia());
                info.m_startWorldTransform = rb->getWorldTransform();
                info.m_friction = rb->getFriction();
                info.m_restitution = rb->getRestitution();
                auto copy = std::make_unique<btRigidBody>(info);
                copy->setCollisionFlags(rb->getCollisionFlags());
                // Keeps the copies from falling asleep, which would make later steps cheaper and
                // spoil the comparison.
                copy->forceActivationState(DISABLE_DEACTIVATION);
                // Bullet's damping matches the engine's drag to first order in the step.
                auto* engineBody = static_cast<const Rigidbody*>(rb->getUserPointer());
                copy->setDamping(engineBody->drag(), engineBody->angularDrag());
                bullet.world->addRigidBody(copy.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
                bodies[o] = copy.get();
                objects.push_back(std::move(copy));
            } else {
                auto copy = std::make_unique<btCollisionObject>();
                copy->setCollisionShape(const_cast<btCollisionShape*>(o->getCollisionShape()));
                copy->setWorldTransform(o->getWorldTransform());
                copy->setCollisionFlags(o->getCollisionFlags());
                copy->setFriction(o->getFriction());
                copy->forceActivationState(o->getActivationState());
                bullet.world->addCollisionObject(copy.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
                // Only remembered here, as the carrying body may come later in the array and have
                // no copy yet. Objects without the kinematic flag stay where they were put.
                if (o->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) riding.emplace_back(copy.get(), o);
                objects.push_back(std::move(copy));
            }
        }
        for (auto [copy, original] : riding) {
            auto* collider = static_cast<const Collider*>(original->getUserPointer());
            const btRigidBody* carrier = bodies.at(FindBody(from, collider));
            // The trigger's pose in its carrier's frame, so that body * offset gives the trigger
            // back. Without rotation, a body at x = 2 with its trigger at 2.5 stores 0.5; once the
            // body is at 3, the trigger goes to 3.5.
            riders.push_back({copy, carrier, carrier->getWorldTransform().inverse() * original->getWorldTransform()});
        }
        std::map<const btTypedConstraint*, DriveConstraint*> copies;
        for (int i = 0; i < from.getNumConstraints(); ++i) {
            btTypedConstraint* c = from.getConstraint(i);
            // The type tag has to be checked before the static_cast below, which checks nothing
            // itself.
            if (c->getUserConstraintType() != DriveConstraint::kUserType) continue;
            auto* drive = static_cast<DriveConstraint*>(c);
            auto b = bodies.find(&c->getRigidBodyB());
            // Body A must have a copy, or at() throws. Body B may have none, as with a joint to a
            // fixed point in the world, and is then passed as null.
            constraints.push_back(drive->CopyFor(*bodies.at(&c->getRigidBodyA()), b == bodies.end() ? nullptr : b->second));
            // The true turns off collisions between the two bodies the constraint links.
            bullet.world->addConstraint(constraints.back().get(), true);
            copies[c] = constraints.back().get();
        }
        for (knockabout::FighterBody* f : fighters) {
            const auto& root = f->JointComp.Root;
            for (int i = 0; i < from.getNumConstraints(); ++i) {
                btTypedConstraint* c = from.getConstraint(i);
                if (static_cast<Joint*>(c->getUserConstraintPtr()) != root.Joint.Get()) continue;
                // Pushed together with its body, so index i in rootJoints and in roots means the
                // same fighter; the stepping loop relies on that.
                rootJoints.push_back(copies.at(c));
                roots.push_back(bodies.at(&c->getRigidBodyA()));
            }
        }
    }
    // The engine's body that carries a trigger: the Bullet object whose user pointer is it.
    static const btCollisionObject* FindBody(btDiscreteDynamicsWorld& world, const Collider* trigger) {
        const Rigidbody* carrier = trigger->attachedRigidbody();
        for (int i = 0; i < world.getNumCollisionObjects(); ++i)
            if (world.getCollisionObjectArray()[i]->getUserPointer() == carrier) return world.getCollisionObjectArray()[i];
        // A null result is in no map, so the constructor's at() throws instead of attaching the
        // trigger to a wrong body.
        return nullptr;
    }
    void MoveTriggers() {
        for (Rider& r : riders) {
            r.trigger->setWorldTransform(r.body->getWorldTransform() * r.offset);
            // Setting the transform does not move the object's box in the broadphase, so it is
            // refreshed here.
            bullet.world->updateSingleAabb(r.trigger);
        }
    }
    ~BareCopy() {
        // Constraints go first because they refer to the bodies. Everything is taken out of the
        // world while the objects still exist, since the world holds plain pointers to them.
        for (auto& c : constraints) bullet.world->removeConstraint(c.get());
        for (auto& o : objects) bullet.world->removeCollisionObject(o.get());
    }
};

void BM_SixFightersPushing(benchmark::State& state) {
    Log::SetPrintLevel(LogLevel::Error);
    for (auto _ : state) {
        Time::Reset();
        World world;
        world.LoadSceneNow("BodyLab");
        std::vector<knockabout::FighterBody*> fighters{world.FindByName("Fighter")->GetComponent<knockabout::FighterBody>()};
        for (int i = 1; i < kFighters; ++i) {
            // The fight templates carry the fighter hub; the body alone is the lab's template.
            std::string address = "Assets/MyGame/Prefabs/Players/Body/FighterBody";
            fighters.push_back(Templates::Instantiate(std::string_view(address))->GetComponent<knockabout::FighterBody>());
        }
        for (int i = 0; i < kFighters; ++i) {
            float a = 2 * Mathf::PI * static_cast<float>(i) / kFighters;
            // Six fighters stand 60 degrees apart on a 1.6 m circle, which also puts neighbours
            // 1.6 m apart; fighter 1 is at about (1.39, 0, 0.8).
            fighters[i]->transform()->SetPosition({1.6f * std::sin(a), 0, 1.6f * std::cos(a)});
        }
        PhysicsWorld& physics = PhysicsWorld::Of(world);
        physics.Flush();
        // Made once the fighters are placed and before either world steps, so both start from the
        // same pose. Being declared after the world, it is also destroyed before it, as the shared
        // shapes require.
        BareCopy bare(physics, fighters);

        // The worlds take turns in blocks of steps: each stays warm in the caches, and a busy
        // machine slows both alike.
        std::vector<double> layer, direct;
        for (int block = 0; block < kSteps; block += kBlock) {
            for (int step = block; step < block + kBlock; ++step) {
                for (knockabout::FighterBody* f : fighters) {
                    Rigidbody& root = *f->JointComp.Root.Rigid;
                    Vec3 v = WalkVelocity(root.position(), root.velocity().y);
                    root.SetVelocity(v);
                    f->FaceDirection(v);
                }
                // Steering stays outside the timed call, here and in the direct loop, so the
                // samples hold the step alone.
                Measure(layer, [&] { physics.Step(kStep); });
            }
            for (int step = block; step < block + kBlock; ++step) {
                for (std::size_t i = 0; i < bare.roots.size(); ++i) {
                    btRigidBody& root = *bare.roots[i];
                    // Steers by the copy's own position and fall speed, so the two simulations
                    // follow the same rule but need not stay in the same pose.
                    Vec3 v = WalkVelocity(FromBt(root.getCenterOfMassPosition()), root.getLinearVelocity().y());
                    root.setLinearVelocity(ToBt(v));
                    // The drive takes the inverse of the facing wanted. The y part is zeroed so
                    // that a falling fighter is not told to tilt.
                    bare.rootJoints[i]->SetTargetRotation(ToBt(Quat::Inverse(Quat::LookRotation({v.x, 0, v.z}))));
                }
                bare.MoveTriggers();
                Measure(direct, [&] { bare.bullet.Step(kStep); });
            }
        }
        state.counters["layer_mean_us"] = Mean(layer);
        state.counters["layer_p99_us"] = P99(layer);
        state.counters["bullet_mean_us"] = Mean(direct);
        state.counters["bullet_p99_us"] = P99(direct);
        // 1 means the layer costs nothing extra; means of 1,200 and 1,000 us would give 1.2, a
        // fifth more than Bullet alone.
        state.counters["ratio"] = Mean(layer) / Mean(direct);
    }
}

}  // namespace

// One iteration already holds all the steps of both worlds. Its own time includes loading and
// copying, so the counters are the figures to read.
BENCHMARK(BM_SixFightersPushing)->Iterations(1)->Unit(benchmark::kMillisecond);
