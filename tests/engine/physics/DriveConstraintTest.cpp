/*
 * Steps a ragdoll and a lone floating box directly on a BulletWorld to check that driven joints
 * hold together, settle, and come to rest at the rotation they are given. The ragdoll tests share
 * RawScene, whose Run advances the world and reports the widest joint gap; the box tests share
 * FloatingBox, where no gravity or contact disturbs the drive. Wanted turns are passed to the
 * drive inverted, so a target of inverse(R) brings the part to R.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RawRagdoll.h"
#include "engine/physics/detail/BulletMath.h"

using namespace engine;
using testing_physics::RawGround;
using testing_physics::RawRagdoll;

namespace {

// The ground and the ragdoll are built on the world, so the world must stay the first member: it
// is then constructed before them and destroyed after them.
struct RawScene {
    BulletWorld world;
    RawGround ground{world};
    RawRagdoll ragdoll{world};

    // Steps `seconds` at `dt`; returns the widest joint gap seen, in metres (infinity after a NaN).
    float Run(float seconds, float dt) {
        float widest = 0;
        // Rounding matters because a quotient just under a whole number would lose a step in a
        // plain cast; 0.3 s at 0.02 s must give 15 steps.
        int steps = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < steps; ++i) {
            world.Step(dt);
            // Infinity fails every upper bound the callers test. Without this exit a NaN gap could
            // go unseen, since std::max(widest, NaN) returns widest.
            if (ragdoll.AnyNaN()) return INFINITY;
            widest = std::max(widest, ragdoll.LargestJointGap());
        }
        return widest;
    }
    // Heading of the root's z axis in the ground plane, in degrees: 0 facing +z, 90 facing +x. A
    // half turn may read as 179 or -179, so callers compare the absolute value.
    float Yaw() {
        btVector3 f = quatRotate(ragdoll.Part(RawRagdoll::Root).getOrientation(), {0, 0, 1});
        return std::atan2(f.x(), f.z()) * SIMD_DEGS_PER_RAD;
    }
};

}  // namespace

TEST(DriveConstraint, RagdollStandsThirtySeconds) {
    RawScene s;
    float worstTilt = 0;
    for (int i = 0; i < 1500; ++i) {
        s.world.Step(0.02f);
        ASSERT_FALSE(s.ragdoll.AnyNaN());
        // The first 51 steps, about a second, are left out of the tilt while the ragdoll settles;
        // the joint gap is checked from the first step on.
        worstTilt = std::max(worstTilt, i > 50 ? s.ragdoll.RootTilt() : 0.0f);
        ASSERT_LT(s.ragdoll.LargestJointGap(), 0.01f);
    }
    EXPECT_LT(worstTilt, 2.0f);
    EXPECT_GT(s.ragdoll.Part(RawRagdoll::Root).getCenterOfMassPosition().y(), 0.9f);
    EXPECT_LT(s.ragdoll.LargestSpeed(), 0.05f);
}

TEST(DriveConstraint, RagdollTurnsHalfWayRound) {
    RawScene s;
    EXPECT_LT(s.Run(1, 0.02f), 0.01f);
    s.ragdoll.Joint(RawRagdoll::Root).SetTargetRotation(ToBt(Quat::Inverse(Quat::Euler(0, 180, 0))));
    // The snap turn whips the outstretched arms; the sockets close again within a few steps.
    EXPECT_LT(s.Run(0.3f, 0.02f), 0.3f);
    // The bounds tighten with time: within 10 degrees of the half turn after 0.3 s, within 2
    // degrees after 3 s more.
    EXPECT_GT(std::fabs(s.Yaw()), 170.0f);
    EXPECT_LT(s.Run(3, 0.02f), 0.3f);
    EXPECT_GT(std::fabs(s.Yaw()), 178.0f);
    EXPECT_LT(s.ragdoll.RootTilt(), 2.0f);
    EXPECT_LT(s.ragdoll.LargestJointGap(), 0.01f);
}

TEST(DriveConstraint, SoftDrivesCollapseIntoAStillHeap) {
    RawScene s;
    s.Run(0.5f, 0.02f);
    // Going limp comes with a hit in play.
    s.ragdoll.SetDrives({25, 0}, {25, 0});
    s.ragdoll.Part(RawRagdoll::Body).applyCentralImpulse({0, 0, 30});
    EXPECT_LT(s.Run(2.8f, 0.02f), 0.03f);
    float speedSum = 0;
    // Averages ten single steps, so that jitter in one step does not decide whether the heap
    // counts as still.
    for (int i = 0; i < 10; ++i) {
        s.Run(0.02f, 0.02f);
        speedSum += s.ragdoll.MeanSpeed();
    }
    EXPECT_LT(s.ragdoll.Part(RawRagdoll::Root).getCenterOfMassPosition().y(), 0.5f);
    EXPECT_LT(speedSum / 10, 0.05f);
    // Stiffens the drives again while the ragdoll lies folded. The loose bounds below only ask
    // that it does not fly apart, not that it stands up.
    s.ragdoll.SetDrives({5000, 0}, {500, 0});
    EXPECT_LT(s.Run(2, 0.02f), 0.1f);
    EXPECT_LT(s.ragdoll.LargestSpeed(), 20.0f);
}

TEST(DriveConstraint, StableAtShortAndAlternatingSteps) {
    for (bool alternate : {false, true}) {
        RawScene s;
        float widest = 0;
        for (int i = 0; i < 2000; ++i) {
            // Even steps take the long interval, so the step size changes tenfold every step.
            // Run(dt, dt) is exactly one step.
            float dt = alternate && i % 2 == 0 ? 0.02f : 0.002f;
            widest = std::max(widest, s.Run(dt, dt));
        }
        EXPECT_LT(widest, 0.01f) << "alternate " << alternate;
        EXPECT_LT(s.ragdoll.RootTilt(), 2.0f) << "alternate " << alternate;
        // Undamped drives barely lose energy at 0.002 s, so the settling sway lingers; it stays small.
        EXPECT_LT(s.ragdoll.LargestSpeed(), 1.0f) << "alternate " << alternate;
    }
}

namespace {

// One box floating without gravity, held by the drive at its centre.
struct FloatingBox {
    BulletWorld world;
    // Bullet takes half extents, so the box measures 0.4 x 0.2 x 0.6; unequal sides give each axis
    // a different inertia.
    btBoxShape shape{{0.2f, 0.1f, 0.3f}};
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<DriveConstraint> joint;

    FloatingBox(const Quat& start, const Quat& frame) {
        world.world->setGravity({0, 0, 0});
        btVector3 inertia;
        shape.calculateLocalInertia(2, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(2, nullptr, &shape, inertia);
        info.m_startWorldTransform.setRotation(ToBt(start));
        body = std::make_unique<btRigidBody>(info);
        // Bullet could otherwise put the slow box to sleep before it reaches its target.
        body->setActivationState(DISABLE_DEACTIVATION);
        world.world->addRigidBody(body.get());
        joint = std::make_unique<DriveConstraint>(*body, nullptr, btVector3(0, 0, 0), btVector3(0, 0, 0), ToBt(frame));
        joint->SetTwistDrive({500, 10});
        joint->SetSwingDrive({500, 10});
        world.world->addConstraint(joint.get());
    }
    // The world is declared first and so dies last, and it holds plain pointers: joint and body
    // must be taken out before their owners free them, the joint first because it refers to the
    // body.
    ~FloatingBox() {
        world.world->removeConstraint(joint.get());
        world.world->removeRigidBody(body.get());
    }
    Quat Rotation() const { return FromBt(body->getOrientation()); }
};

}  // namespace

TEST(DriveConstraint, ReachesEveryTarget) {
    const Quat start = Quat::Euler(20, 40, 0);
    const Quat frames[] = {Quat::Identity(), Quat::LookRotation({0, 1, 0}, {1, 0, 0}), Quat::Euler(0, 30, 60)};
    // The last three targets are not unit length, hence the Normalized() in the expectation. {0,
    // 0.7, 0, -0.7} also has a negative w: it is the same rotation as -90 degrees about y.
    const Quat targets[] = {Quat::Identity(),          Quat::Euler(0, 180, 0),     Quat::Euler(0, -180, 0),
                            Quat::Euler(90, 0, 0),     Quat::Euler(30, -70, 120),  {-1.5f, 0, 0, 1},
                            {0, 0.7f, 0, -0.7f},       {0.3f, 0.3f, 0.3f, 0.2f}};
    for (const Quat& frame : frames) {
        for (const Quat& target : targets) {
            FloatingBox box(start, frame);
            box.joint->SetTargetRotation(ToBt(target));
            for (int i = 0; i < 150; ++i) box.world.Step(0.02f);
            // The target acts in the joint frame, relative to the start rotation. An identity
            // target cancels out and leaves the box at start.
            Quat expected = start * frame * Quat::Inverse(target.Normalized()) * Quat::Inverse(frame);
            EXPECT_LT(Quat::Angle(box.Rotation(), expected), 0.5f)
                << "target " << target.x << " " << target.y << " " << target.z << " " << target.w;
        }
    }
}

TEST(DriveConstraint, WorldSpaceTargetsTurnInTheWorldFrame) {
    FloatingBox box(Quat::Euler(0, 90, 0), Quat::Identity());
    // The assignment below destroys the old joint, so the world has to let go of it first.
    box.world.world->removeConstraint(box.joint.get());
    // The joint frame is given in body space: the world axes seen from the turned box.
    box.joint = std::make_unique<DriveConstraint>(*box.body, nullptr, btVector3(0, 0, 0), btVector3(0, 0, 0),
                                                  ToBt(Quat::Inverse(Quat::Euler(0, 90, 0))), true);
    box.joint->SetSwingDrive({500, 10});
    box.joint->SetTwistDrive({500, 10});
    box.world.world->addConstraint(box.joint.get());
    Quat turn = Quat::Euler(30, 0, 0);
    box.joint->SetTargetRotation(ToBt(Quat::Inverse(turn)));
    for (int i = 0; i < 150; ++i) box.world.Step(0.02f);
    // The turn stands to the left of the start rotation, which makes it a turn about the world's x
    // axis; on the right it would be about the box's own.
    EXPECT_LT(Quat::Angle(box.Rotation(), turn * Quat::Euler(0, 90, 0)), 0.5f);
}
