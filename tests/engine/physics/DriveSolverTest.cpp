// The drive solver runs its own iterations; with every mass scale at 1 they must give exactly what
// Bullet's own solver gives, bit for bit, however the rows are ordered or batched.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "RawRagdoll.h"

namespace {

using testing_physics::RawGround;
using testing_physics::RawRagdoll;

// Ragdolls in a row walking into each other on the ground, so that joints, contacts and friction
// all come into it.
struct Pushing {
    Pushing(bool bulletsOwnSolver, engine::JointDrive limbs, bool tiltedFactors) {
        if (bulletsOwnSolver) world.world->setConstraintSolver(&bullets);
        for (int i = 0; i < 4; ++i) {
            ragdolls.push_back(std::make_unique<RawRagdoll>(world, btVector3(1.1f * static_cast<float>(i), 0, 0)));
            ragdolls.back()->SetDrives({5000, 0}, limbs);
        }
        if (tiltedFactors) ragdolls[1]->Part(RawRagdoll::Head).setAngularFactor({0.5f, 1, 1});
    }
    void Run(int steps) {
        for (int step = 0; step < steps; ++step) {
            for (auto& r : ragdolls) {
                btRigidBody& root = r->Part(RawRagdoll::Root);
                float toMiddle = 1.65f - root.getCenterOfMassPosition().x();
                root.setLinearVelocity({toMiddle > 0 ? 1.5f : -1.5f, root.getLinearVelocity().y(), 0});
            }
            world.Step(0.02f);
        }
    }
    btSequentialImpulseConstraintSolver bullets;  // outlives the world that may use it
    engine::BulletWorld world;
    RawGround ground{world};
    std::vector<std::unique_ptr<RawRagdoll>> ragdolls;
};

bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(float)) == 0; }

TEST(DriveSolver, StepsExactlyAsBulletsOwnSolver) {
    struct Case {
        const char* name;
        engine::JointDrive limbs;
        bool tiltedFactors;
    };
    for (const Case& c : {Case{"stiff", {500, 0}, false}, Case{"soft, falling", {25, 0}, false},
                          Case{"a body with an angular factor", {500, 0}, true}}) {
        SCOPED_TRACE(c.name);
        Pushing ours(false, c.limbs, c.tiltedFactors), theirs(true, c.limbs, c.tiltedFactors);
        ours.Run(150);
        theirs.Run(150);
        EXPECT_GT(ours.world.dispatcher->getNumManifolds(), 20);
        for (std::size_t r = 0; r < ours.ragdolls.size(); ++r)
            for (int p = 0; p < RawRagdoll::Count; ++p) {
                const btRigidBody& a = ours.ragdolls[r]->Part(p);
                const btRigidBody& b = theirs.ragdolls[r]->Part(p);
                bool same = SameBits(a.getCenterOfMassPosition(), b.getCenterOfMassPosition()) &&
                            SameBits(a.getLinearVelocity(), b.getLinearVelocity()) &&
                            SameBits(a.getAngularVelocity(), b.getAngularVelocity());
                for (int row = 0; row < 3; ++row) same = same && SameBits(a.getWorldTransform().getBasis()[row], b.getWorldTransform().getBasis()[row]);
                EXPECT_TRUE(same) << "ragdoll " << r << " part " << p;
            }
    }
}

}  // namespace
