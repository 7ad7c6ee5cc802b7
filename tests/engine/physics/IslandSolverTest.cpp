// Islands solved side by side must step exactly as one thread does, and as Bullet's own batching
// of the islands into one solve does, bit for bit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "RawRagdoll.h"
#include "engine/physics/detail/WorkerPool.h"

namespace {

using testing_physics::RawGround;
using testing_physics::RawRagdoll;

// A ragdoll and a crate riding a sliding kinematic platform (so that two islands of different
// sizes touch one kinematic body), two ragdolls walking into each other on the ground beside it,
// and one alone.
struct Crowd {
    // threads 0: Bullet's own batching of the islands, solved by one drive solver.
    explicit Crowd(int threads) : world(threads == 0 ? 1 : threads) {
        if (threads == 0) {
            world.world->setConstraintSolver(&batched);
            world.world->getSolverInfo().m_minimumSolverBatchSize = 128;
        }
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &platformShape);
        info.m_startWorldTransform.setOrigin({-3, -0.4f, 0});
        platform = std::make_unique<btRigidBody>(info);
        platform->setCollisionFlags(platform->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        platform->setActivationState(DISABLE_DEACTIVATION);
        world.world->addRigidBody(platform.get());
        ragdolls.push_back(std::make_unique<RawRagdoll>(world, btVector3(-3.6f, 0.1f, 0)));
        btVector3 inertia;
        crateShape.calculateLocalInertia(5, inertia);
        btRigidBody::btRigidBodyConstructionInfo crateInfo(5, nullptr, &crateShape, inertia);
        crateInfo.m_startWorldTransform.setOrigin({-2.3f, 0.3f, 0});
        crate = std::make_unique<btRigidBody>(crateInfo);
        crate->setActivationState(DISABLE_DEACTIVATION);
        world.world->addRigidBody(crate.get());
        for (float x : {3.0f, 4.1f, 8.0f}) ragdolls.push_back(std::make_unique<RawRagdoll>(world, btVector3(x, 0, 0)));
    }
    ~Crowd() {
        ragdolls.clear();
        world.world->removeRigidBody(crate.get());
        world.world->removeRigidBody(platform.get());
    }
    void Run(int steps) {
        const btVector3 slide(0.6f, 0, 0.3f);
        for (int step = 0; step < steps; ++step) {
            for (std::size_t r = 2; r < 4; ++r) {
                btRigidBody& root = ragdolls[r]->Part(RawRagdoll::Root);
                float toMiddle = 3.55f - root.getCenterOfMassPosition().x();
                root.setLinearVelocity({toMiddle > 0 ? 1.5f : -1.5f, root.getLinearVelocity().y(), 0});
            }
            btTransform t = platform->getWorldTransform();
            t.setOrigin(t.getOrigin() + slide * 0.02f);
            platform->setWorldTransform(t);  // Bullet takes its velocity from the move
            world.Step(0.02f);
        }
    }
    engine::DriveSolver batched;  // outlives the world that may use it
    engine::BulletWorld world;
    RawGround ground{world};
    btBoxShape platformShape{{1.5f, 0.5f, 1.5f}};
    std::unique_ptr<btRigidBody> platform;
    btBoxShape crateShape{{0.2f, 0.2f, 0.2f}};
    std::unique_ptr<btRigidBody> crate;
    std::vector<std::unique_ptr<RawRagdoll>> ragdolls;
};

bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(float)) == 0; }

TEST(IslandSolver, StepsAsOneThreadAndAsBulletsBatching) {
    Crowd batched(0), one(1), three(3);
    EXPECT_EQ(three.world.workers->threads(), 3);
    for (Crowd* c : {&batched, &one, &three}) c->Run(200);
    // The platform carried its riders along, and the walkers met.
    EXPECT_GT(one.ragdolls[0]->Part(RawRagdoll::FootL).getCenterOfMassPosition().z(), 0.8f);
    EXPECT_GT(one.crate->getCenterOfMassPosition().z(), 0.8f);
    EXPECT_GT(one.world.dispatcher->getNumManifolds(), 20);
    for (const Crowd* other : {&one, &three}) {
        EXPECT_TRUE(SameBits(batched.crate->getCenterOfMassPosition(), other->crate->getCenterOfMassPosition()) &&
                    SameBits(batched.crate->getLinearVelocity(), other->crate->getLinearVelocity()));
        for (std::size_t r = 0; r < batched.ragdolls.size(); ++r)
            for (int p = 0; p < RawRagdoll::Count; ++p) {
                const btRigidBody& a = batched.ragdolls[r]->Part(p);
                const btRigidBody& b = other->ragdolls[r]->Part(p);
                bool same = SameBits(a.getCenterOfMassPosition(), b.getCenterOfMassPosition()) &&
                            SameBits(a.getLinearVelocity(), b.getLinearVelocity()) &&
                            SameBits(a.getAngularVelocity(), b.getAngularVelocity());
                for (int row = 0; row < 3; ++row) same = same && SameBits(a.getWorldTransform().getBasis()[row], b.getWorldTransform().getBasis()[row]);
                EXPECT_TRUE(same) << (other == &one ? "one thread" : "three threads") << ", ragdoll " << r << " part " << p;
            }
    }
}

TEST(WorkerPool, RunsEveryJobOncePassAfterPass) {
    engine::WorkerPool pool(3);
    std::vector<std::atomic<int>> runs(40);
    std::atomic<int> onWorkers{0};
    // Passes of 1 to 40 jobs of a few microseconds, 20 of each: job i is in the passes of more
    // than i jobs. Every other pass has the calling thread do something else first.
    int firsts = 0, callerJobsTooEarly = 0;
    for (int pass = 0; pass < 800; ++pass) {
        bool firstDone = false;
        auto job = [&](int i, int thread) {
            auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(3);
            while (std::chrono::steady_clock::now() < until) {
            }
            runs[static_cast<std::size_t>(i)].fetch_add(1);
            if (thread != 0) onWorkers.fetch_add(1);
            if (thread == 0 && pass % 2 && !firstDone) ++callerJobsTooEarly;
        };
        if (pass % 2)
            pool.Run(1 + pass % 40, job, [&] {
                ++firsts;
                firstDone = true;
            });
        else
            pool.Run(1 + pass % 40, job);
    }
    for (int i = 0; i < 40; ++i) EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), (40 - i) * 20) << "job " << i;
    EXPECT_GT(onWorkers.load(), 0);
    EXPECT_EQ(firsts, 400);
    EXPECT_EQ(callerJobsTooEarly, 0);
}

}  // namespace
