/*
 * Runs ConfigurableJoint and FixedJoint on real game objects through the frame loop, checking
 * where angular drives bring a body, how mass scales divide the turn, when a break force releases
 * a joint and whether a stiff chain holds. DriveScene adds a driven box to PhysicsScene, held
 * against the world or locked to a second box. The drive tests configure the joint before the
 * first call to Steps, then compare rotations with values worked out from the start pose.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"

using namespace engine;
using testing_physics::PhysicsScene;

namespace {

constexpr JointDrive kDrive{500, 10};

// A floating box held by a drive against the world or against a second floating box.
struct DriveScene : PhysicsScene {
    explicit DriveScene(const Quat& start, bool connected = false) {
        body = Box("Body", {0, 2, 0}, {0.4f, 0.2f, 0.6f}, true);
        // The start rotation is in place before the joint is added; the expected results measure
        // the target from it.
        body->transform()->SetRotation(start);
        body->GetComponent<Rigidbody>()->SetUseGravity(false);
        body->GetComponent<Rigidbody>()->SetMass(2);
        joint = body->AddComponent<ConfigurableJoint>();
        if (connected) {
            base = Box("Base", {0, 2.5f, 0}, {0.4f, 0.2f, 0.6f}, true);
            base->GetComponent<Rigidbody>()->SetUseGravity(false);
            base->GetComponent<Rigidbody>()->SetMass(2);
            joint->SetConnectedBody(base->GetComponent<Rigidbody>());
            // With the three linear axes locked the boxes cannot drift apart, and the drives below
            // are left to turn them against each other.
            joint->SetXMotion(JointMotion::Locked);
            joint->SetYMotion(JointMotion::Locked);
            joint->SetZMotion(JointMotion::Locked);
        }
        joint->SetAngularXDrive(kDrive);
        joint->SetAngularYZDrive(kDrive);
    }
    GameObject* body = nullptr;
    // Stays null unless the scene is built with connected set.
    GameObject* base = nullptr;
    ConfigurableJoint* joint = nullptr;
};

}  // namespace

TEST(ConfigurableJointDrive, ReachesEveryTargetInTheJointFrame) {
    const Quat start = Quat::Euler(20, 40, 0);
    struct Axes {
        Vec3 axis, secondary;
    };
    // The third axis is neither unit length nor along a box edge, so it covers both the
    // normalising and an oblique joint frame.
    const Axes frames[] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{1, 1, 0}, {0, 0, 1}}};
    const Quat targets[] = {Quat::Euler(0, 180, 0), Quat::Euler(0, -180, 0), Quat::Euler(90, 0, 0),
                            Quat::Euler(30, -70, 120), {-1.5f, 0, 0, 1}, {0, 0.7f, 0, -0.7f}};
    for (const Axes& f : frames) {
        for (const Quat& target : targets) {
            DriveScene s(start);
            s.joint->SetAxis(f.axis);
            s.joint->SetSecondaryAxis(f.secondary);
            s.joint->SetTargetRotation(target);
            s.Steps(150);
            // The frame exactly as the pose-tuning conversion builds it.
            Vec3 right = f.axis.Normalized();
            // Axis x with secondary y gives forward z and up y, so J is the identity; the other
            // two pairs give a J that really turns the target.
            Vec3 forward = Vec3::Cross(right, f.secondary).Normalized();
            Quat J = Quat::LookRotation(forward, Vec3::Cross(forward, right).Normalized());
            // The same rule as for the bare constraint: the inverted target, carried from the
            // joint frame into the body's, applied after start.
            Quat expected = start * J * Quat::Inverse(target.Normalized()) * Quat::Inverse(J);
            EXPECT_LT(Quat::Angle(s.body->transform()->rotation(), expected), 0.5f)
                << "axis " << f.axis.x << f.axis.y << f.axis.z << " target " << target.x << " " << target.y << " "
                << target.z << " " << target.w;
        }
    }
}

TEST(ConfigurableJointDrive, MassScaleDecidesWhichSideTurns) {
    // The drive turns Body against Base; with Base seen ten times heavier, Base barely moves.
    auto baseTurn = [](float connectedMassScale) {
        DriveScene s(Quat::Identity(), true);
        s.joint->SetConnectedMassScale(connectedMassScale);
        s.joint->SetTargetRotation(Quat::Inverse(Quat::Euler(0, 90, 0)));
        s.Steps(10);
        // Base starts at the identity, so its angle from the identity is the whole turn it has
        // made.
        return Quat::Angle(s.base->transform()->rotation(), Quat::Identity());
    };
    float even = baseTurn(1), heavy = baseTurn(10);
    EXPECT_GT(even, 20.0f);
    // Both boxes have the same mass and shape. If Base counts as ten times heavier it should take
    // about 1/11 of the turn instead of half, a ratio near 0.18, which leaves room below 0.3.
    EXPECT_LT(heavy, even * 0.3f);
    // Equal scales on both sides keep the split but slow the drive: a heavier-seeming pair.
    auto bodyTurn = [](float scale) {
        DriveScene s(Quat::Identity(), true);
        s.joint->SetMassScale(scale);
        s.joint->SetConnectedMassScale(scale);
        s.joint->SetTargetRotation(Quat::Inverse(Quat::Euler(0, 90, 0)));
        // Two steps catch the pair while it is still turning. Once settled, both scales would show
        // the same relative angle and the comparison would say nothing.
        s.Steps(2);
        // Both boxes turn, so the drive's progress is Body's rotation as seen from Base.
        Quat relative = Quat::Inverse(s.base->transform()->rotation()) * s.body->transform()->rotation();
        return Quat::Angle(relative, Quat::Identity());
    };
    EXPECT_LT(bodyTurn(3), bodyTurn(1));
}

TEST(FixedJointBreak, BreakForceZeroReleasesAfterTheNextStep) {
    PhysicsScene s;
    GameObject* held = s.Ball("Held", {0, 2, 0});
    // No connected body is set, so the joint holds the ball against the world.
    auto* joint = held->AddComponent<FixedJoint>();
    s.Steps(20);
    EXPECT_NEAR(held->transform()->position().y, 2, 0.02f);
    // Watches the joint through a Ref, because the plain pointer must not be used once the joint
    // has broken and is gone.
    Ref<FixedJoint> handle(joint);
    // With a limit of zero the ball's weight alone is enough to break the joint.
    joint->SetBreakForce(0);
    s.Steps(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(held->GetComponent<FixedJoint>(), nullptr);
    s.Steps(10);
    // Ten steps are 0.2 s of free fall, about 0.2 m, which puts the ball near 1.8.
    EXPECT_LT(held->transform()->position().y, 1.9f);
}

TEST(FixedJointBreak, ExceededBreakForceReleasesAndSmallerLoadsHold) {
    // The two limits lie on either side of the ball's weight: 20 has to hold and 5 has to let go.
    for (float breakForce : {20.0f, 5.0f}) {
        PhysicsScene s;
        GameObject* anchor = s.Ball("Anchor", {0, 3, 0});
        anchor->GetComponent<Rigidbody>()->SetIsKinematic(true);
        // The centres are 0.6 apart and the radii add up to 0.5, so the balls do not touch and the
        // joint alone carries the load.
        GameObject* held = s.Ball("Held", {0, 2.4f, 0});
        auto* joint = held->AddComponent<FixedJoint>();
        joint->SetConnectedBody(anchor->GetComponent<Rigidbody>());
        joint->SetBreakForce(breakForce);
        Ref<FixedJoint> handle(joint);
        s.Steps(20);
        // A 1 kg ball pulls with 9.81 N.
        EXPECT_EQ(static_cast<bool>(handle), breakForce > 9.81f) << breakForce;
    }
}

TEST(ConfigurableJointDrive, StiffChainStaysTogetherAtShortAndAlternatingSteps) {
    for (bool alternate : {false, true}) {
        PhysicsScene s;
        s.Floor();
        GameObject* previous = nullptr;
        std::vector<GameObject*> links;
        for (int i = 0; i < 6; ++i) {
            // Centres are 0.4 apart and links 0.4 tall, so the links meet end to end; the lowest
            // starts 0.1 above the floor.
            GameObject* link = s.Box("Link" + std::to_string(i), {0, 0.3f + i * 0.4f, 0}, {0.2f, 0.4f, 0.2f}, true);
            auto* j = link->AddComponent<ConfigurableJoint>();
            // Puts each joint at the lower end of its link, which is where the link below it ends.
            j->SetAnchor({0, -0.2f, 0});
            if (previous) {
                j->SetConnectedBody(previous->GetComponent<Rigidbody>());
                j->SetXMotion(JointMotion::Locked);
                j->SetYMotion(JointMotion::Locked);
                j->SetZMotion(JointMotion::Locked);
            }
            JointDrive d{previous ? 500.0f : 5000.0f, 0};
            j->SetAngularXDrive(d);
            j->SetAngularYZDrive(d);
            links.push_back(link);
            previous = link;
        }
        // Odd steps take the long interval when alternating. A thousand steps are 2 s at the short
        // interval and 11 s when alternating.
        for (int i = 0; i < 1000; ++i) s.Steps(1, alternate && i % 2 ? 0.02f : 0.002f);
        for (std::size_t i = 1; i < links.size(); ++i) {
            // Both centres lie 0.2 from their shared joint, so the distance is 0.4 only while the
            // joint is closed and the links are in line; a stretch lengthens it and a bend
            // shortens it.
            float gap = Vec3::Distance(links[i]->transform()->position(), links[i - 1]->transform()->position());
            EXPECT_NEAR(gap, 0.4f, 0.01f) << "alternate " << alternate;
        }
        Vec3 top = links.back()->transform()->position();
        EXPECT_TRUE(std::isfinite(top.y));
        EXPECT_NEAR(top.x, 0, 0.05f) << "alternate " << alternate;
        EXPECT_LT(links.back()->GetComponent<Rigidbody>()->velocity().Magnitude(), 0.5f);
    }
}
