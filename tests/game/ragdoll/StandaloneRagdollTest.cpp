#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/ragdoll/Move1.h"
#include "game/ragdoll/RagdollContacts.h"
#include "game/ragdoll/StrikeMotions.h"
#include "game/ragdoll/SteeringMotions.h"
#include "game/ragdoll/PlaygroundScene.h"

using knockabout::Extensions;
using knockabout::MotionState;
using testing_ragdoll::Playground;

namespace {

engine::InputState& Keys() { return engine::Input::State(); }

template <class T>
T& Motion(knockabout::VekController& vek) {
    for (const auto& m : vek._motionManager->_motions)
        if (auto* found = dynamic_cast<T*>(m.get())) return *found;
    throw std::runtime_error("no such motion");
}

}  // namespace

TEST(MotionStateFlags, HaveAddDelete) {
    MotionState s = MotionState::none;
    EXPECT_TRUE(Extensions::Have(s, MotionState::none));
    EXPECT_FALSE(Extensions::Have(s, MotionState::inAir));
    Extensions::Add(s, MotionState::isJumping);
    Extensions::Add(s, MotionState::inAir);
    EXPECT_TRUE(Extensions::Have(s, static_cast<MotionState>(3)));
    Extensions::Delete(s, MotionState::isJumping);
    EXPECT_EQ(s, MotionState::inAir);
}

// A step lasts just over StepDuration of physics time and hands over to the other leg while the
// body walks on.
TEST(RagdollCoreSteps, ARightStepHandsOverToALeftStep) {
    Playground p;
    knockabout::RagdollCore& c = *p.core;
    Keys().KeyDown("w");
    p.Until([&] { return c.StepRight; }, 2);
    ASSERT_TRUE(c.StepRight);
    double started = engine::Time::FixedTime();
    p.Until([&] { return !c.StepRight; }, 1);
    double lasted = engine::Time::FixedTime() - started;
    EXPECT_GT(lasted, c.StepDuration - 1e-4);
    EXPECT_LT(lasted, c.StepDuration + 0.05);
    EXPECT_TRUE(c.StepLeft);
}

// Holding the punch key keeps the wind-up; a press again within 0.3 s of a release keeps the arm
// out instead of snapping it back.
TEST(RagdollCorePunch, HeldKeyKeepsTheWindUpAndAQuickSecondPressKeepsTheArm) {
    Playground p;
    knockabout::RagdollCore& c = *p.core;
    Keys().KeyDown("e");
    p.Seconds(1);
    EXPECT_TRUE(c.punchingRight);
    EXPECT_FLOAT_EQ(c.UpperRightArm.Joint->targetRotation().x, -0.62f);
    Keys().KeyUp("e");
    p.Seconds(0.1);
    EXPECT_FALSE(c.punchingRight);
    EXPECT_FLOAT_EQ(c.UpperRightArm.Joint->targetRotation().x, 0.74f);
    Keys().KeyDown("e");
    p.Seconds(0.4);
    EXPECT_FLOAT_EQ(c.UpperRightArm.Joint->targetRotation().x, -0.62f) << "the arm went back to rest while held";
    Keys().KeyUp("e");
    p.Seconds(0.5);
    EXPECT_EQ(c.UpperRightArm.Joint->targetRotation(), c.UpperRightArmTarget);
}

// Lifted off the ground the body goes limp at once; a reaching arm keeps its stiff drive, and
// while it reaches the body does not get up.
TEST(RagdollCoreBalance, LiftedItGoesLimpReachingKeepsTheArmAndBlocksGettingUp) {
    Playground p;
    knockabout::RagdollCore& c = *p.core;
    Keys().KeyDown("left alt");  // reach right
    p.Seconds(0.2);
    ASSERT_TRUE(c.reachRightAxisUsed);
    for (const auto& part : c.Vek_Parts) part.trans->SetPosition(part.trans->position() + engine::Vec3(0, 4, 0));
    for (auto* hand : {c.RightHand.Get(), c.LeftHand.Get()}) hand->transform()->SetPosition(hand->transform()->position() + engine::Vec3(0, 4, 0));
    p.Seconds(0.05);
    EXPECT_TRUE(c.isRagdoll);
    EXPECT_EQ(c.UpperRightArm.Joint->angularXDrive().positionSpring, c.armReachStiffness);
    EXPECT_EQ(c.UpperLeftArm.Joint->angularXDrive().positionSpring, 25);
    p.Seconds(5);
    EXPECT_TRUE(c.isRagdoll) << "got up while reaching";
    Keys().KeyUp("left alt");
    double took = p.Until([&] { return !c.isRagdoll; }, 5);
    EXPECT_FALSE(c.isRagdoll) << "still down " << took << " s after letting go";
}

// One press punches right; a press during it adds a left punch, a third a right one again. The
// strikes show in the arm targets for the frame they land (keep-balance eases idle arms back).
TEST(VekPunch, PressesWithinTheComboChainRightLeftRight) {
    Playground p;
    knockabout::VekController& v = *p.vek;
    auto& punch = Motion<knockabout::OneMotionPunch>(v);
    std::string strikes;
    bool wasRight = false, wasLeft = false;
    double start = engine::Time::TimeSinceStart();
    std::vector<double> presses = {0, 0.15, 0.32};
    p.Until([] { return false; }, 1.2, [&] {
        double t = engine::Time::TimeSinceStart() - start;
        while (!presses.empty() && t + 1e-6 >= presses.front()) {
            p.Input()._attack = true;
            presses.erase(presses.begin());
        }
        bool right = v.UpperRightArm.Joint->targetRotation().x > 0.7f;
        bool left = v.UpperLeftArm.Joint->targetRotation().x < -0.7f;
        if (right && !wasRight) strikes += 'R';
        if (left && !wasLeft) strikes += 'L';
        wasRight = right;
        wasLeft = left;
    });
    EXPECT_EQ(strikes, "RLR");
    EXPECT_FALSE(punch._punching);
}

// The lean grows by 30 degrees a second up to tiltAngel and drops to 0 when the stick lets go; a
// turn from facing +z to -x goes the shorter way, through the left.
TEST(VekSteering, LeanGrowsToTheTiltAngleAndTurnsGoTheShorterWay) {
    Playground p;
    knockabout::VekController& v = *p.vek;
    auto& rotation = Motion<knockabout::OneMotionRotation>(v);
    p.Input().SetScriptedStick({-1, 0});
    float before = Playground::Heading(v);
    p.Seconds(0.25);
    EXPECT_NEAR(rotation.realTiltAngel, 7.5f, 0.6f);
    float early = Playground::Heading(v);
    EXPECT_LT(early, before) << "turned the long way round";
    p.Seconds(1);
    EXPECT_NEAR(rotation.realTiltAngel, v.tiltAngel, 0.6f);
    EXPECT_NEAR(Playground::Heading(v), -90, 15);
    p.Input().SetScriptedStick({});
    p.Seconds(0.05);
    EXPECT_EQ(rotation.realTiltAngel, 0);
}

// With no move input the legs straighten and the arms hang on a soft drive; walking, the arms
// swing on a stronger one.
TEST(VekKeepBalance, IdleLegsStraightenAndArmsRelax) {
    Playground p;
    knockabout::VekController& v = *p.vek;
    p.Seconds(0.1);
    EXPECT_EQ(v.UpperRightLeg.Joint->targetRotation(), engine::Quat::Identity());
    EXPECT_EQ(v.UpperLeftArm.Joint->angularXDrive().positionSpring, 10);
    p.Input().SetScriptedStick({0, 1});
    p.Seconds(0.5);
    EXPECT_EQ(v.UpperLeftArm.Joint->angularXDrive().positionSpring, 100);
}

// A hand touching a grabbable crate while its reach input is held takes hold; letting go drops it.
TEST(VekHandContact, GrabsWhileReachingAndDropsOnRelease) {
    Playground p;
    knockabout::VekController& v = *p.vek;
    v.reachRight = "Fire2";
    auto* hand = v.RightHand->gameObject()->GetComponent<knockabout::HandContact>();
    auto* crate = p.Find<engine::Rigidbody>("Crate_4");
    ASSERT_TRUE(hand && crate);
    Keys().KeyDown("left alt");
    p.Seconds(0.1);
    crate->transform()->SetPosition(v.RightHand->position() + engine::Vec3(0, 0, 0.55f));
    crate->SetVelocity({0, 0, -2});
    p.Until([&] { return hand->hasJoint; }, 1);
    EXPECT_TRUE(hand->hasJoint);
    Keys().KeyUp("left alt");
    p.Seconds(0.1);
    EXPECT_FALSE(hand->hasJoint);
    p.Seconds(0.1);
    EXPECT_FALSE(hand->joint) << "the grab joint outlived its release";
}

TEST(Move1Waypoints, TheGliderGoesRoundItsPointsForEver) {
    Playground p;
    auto* glider = p.Find<knockabout::Move1>("Glider");
    ASSERT_TRUE(glider);
    int laps = 0, last = glider->indexp;
    p.Until([&] { return laps >= 2; }, 60, [&] {
        if (glider->indexp != last && glider->indexp == 0) ++laps;
        last = glider->indexp;
    });
    EXPECT_GE(laps, 2);
}

// Steering by the camera: the body turns to face where the camera looks and walks that way.
TEST(RagdollCoreSteering, CameraModeFacesAndWalksAlongTheCamerasHeading) {
    Playground p;
    knockabout::RagdollCore& c = *p.core;
    c.forwardIsCameraDirection = true;
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    camera->transform()->SetRotation(engine::Quat::Euler(30, 90, 0));
    p.Seconds(1.5);
    EXPECT_NEAR(Playground::Heading(c), 90, 5);
    float x = Playground::RootAt(c).x;
    Keys().KeyDown("w");
    p.Seconds(1);
    Keys().KeyUp("w");
    EXPECT_GT(Playground::RootAt(c).x - x, 2);
    EXPECT_FALSE(c.isRagdoll);
}

// The head-move input (a controller's right stick) bends the torso a little more each frame, up
// to its limit.
TEST(VekSteering, HeadMoveBendsTheTorsoUpToItsLimit) {
    Playground p;
    knockabout::VekController& v = *p.vek;
    p.Until([] { return false; }, 0.2, [&] { p.Input()._headMove = 1; });
    EXPECT_NEAR(v.Body.Joint->targetRotation().x, 12 / 25.0f, 0.05f) << "a 25th of the input a frame, for 12 frames";
    p.Until([] { return false; }, 2, [&] { p.Input()._headMove = 1; });
    EXPECT_NEAR(v.Body.Joint->targetRotation().x, 0.92f, 0.03f);
}
