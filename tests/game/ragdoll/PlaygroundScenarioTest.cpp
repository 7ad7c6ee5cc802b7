/*
 * Plays whole scenes with the two ragdoll bodies of the Playground (standing, walking and turning,
 * punching, jumping, being knocked out) and checks positions, tilt, heading and balance against
 * tolerances. The Playground loads the scene and lets it settle for half a second before a test
 * gives input. One body listens to key state, the other to the input manager, so tests that cover
 * both bodies branch on which one is driven. Input has to be set before the frames that should
 * react to it, and those frames run inside Seconds and Until.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/ragdoll/PlaygroundScene.h"

using knockabout::StandaloneRagdoll;
using testing_ragdoll::Playground;

namespace {

// Key state is shared and outlasts a test; the Playground destructor releases all keys, so one
// still held when an assertion ends a test does not carry over into the next.
engine::InputState& Keys() { return engine::Input::State(); }

// What the walk saw: whether the body ever went limp, and its lowest root height.
struct Watch {
    bool wentLimp = false;
    // Starts far above the root heights expected here, so the first See replaces it.
    float lowest = 10;
    float steepest = 0;
    void See(const StandaloneRagdoll& b) {
        // Sticky: a body that went limp and got up again still counts as limp.
        wentLimp = wentLimp || b.isRagdoll;
        lowest = std::fmin(lowest, Playground::RootAt(b).y);
        steepest = std::fmax(steepest, Playground::Tilt(b));
    }
};

// Headings come from atan2 and jump between 180 and -180, so plain subtraction would read a turn
// from 170 to -170 as 340 degrees instead of 20.
float HeadingChange(float from, float to) { return std::fabs(engine::Mathf::DeltaAngle(from, to)); }

}  // namespace

TEST(PlaygroundScenario, BothBodiesStandThirtySecondsUpright) {
    Playground p;
    ASSERT_TRUE(p.loaded);
    ASSERT_TRUE(p.core && p.vek);
    Watch core, vek;
    // The condition never holds, so this runs the full 30 seconds and looks at both bodies before
    // each frame.
    p.Until([] { return false; }, 30, [&] {
        core.See(*p.core);
        vek.See(*p.vek);
    });
    EXPECT_LT(core.steepest, 2.0f);
    EXPECT_LT(vek.steepest, 2.0f);
    EXPECT_FALSE(core.wentLimp || vek.wentLimp);
}

TEST(PlaygroundScenario, RagdollCoreWalksTenMetresAndTurnsAround) {
    Playground p;
    ASSERT_TRUE(p.core);
    engine::Vec3 start = Playground::RootAt(*p.core);
    Watch watch;
    Keys().KeyDown("w");
    // Until gives up once the limit is reached, so a timeout returns 6 or more and fails the check
    // below.
    double took = p.Until([&] { return Playground::RootAt(*p.core).z > start.z + 10; }, 6, [&] { watch.See(*p.core); });
    Keys().KeyUp("w");
    EXPECT_LT(took, 6) << "reached z " << Playground::RootAt(*p.core).z;
    EXPECT_NEAR(Playground::RootAt(*p.core).x, start.x, 1.0f);
    float heading = Playground::Heading(*p.core);
    Keys().KeyDown("d");
    p.Until([&] { return HeadingChange(heading, Playground::Heading(*p.core)) > 175; }, 8, [&] { watch.See(*p.core); });
    Keys().KeyUp("d");
    p.Seconds(1);
    // Seconds does not call See, so the settled pose needs a look of its own.
    watch.See(*p.core);
    EXPECT_GT(HeadingChange(heading, Playground::Heading(*p.core)), 170);
    EXPECT_FALSE(watch.wentLimp);
    EXPECT_GT(watch.lowest, 0.45f);
    EXPECT_LT(Playground::Tilt(*p.core), 5);
}

TEST(PlaygroundScenario, VekControllerWalksTenMetresAndTurnsAround) {
    Playground p;
    ASSERT_TRUE(p.vek);
    engine::Vec3 start = Playground::RootAt(*p.vek);
    Watch watch;
    p.Input().SetScriptedStick({0, 1});
    double took = p.Until([&] { return Playground::RootAt(*p.vek).z > start.z + 10; }, 6, [&] { watch.See(*p.vek); });
    EXPECT_LT(took, 6) << "reached z " << Playground::RootAt(*p.vek).z;
    EXPECT_NEAR(Playground::RootAt(*p.vek).x, start.x, 1.0f);
    p.Input().SetScriptedStick({0, -1});
    // Facing -z reads as nearly 180 or nearly -180 depending on the side, hence the absolute
    // value.
    p.Until([&] { return std::fabs(Playground::Heading(*p.vek)) > 175; }, 4, [&] { watch.See(*p.vek); });
    p.Input().SetScriptedStick({});
    p.Seconds(1);
    watch.See(*p.vek);
    EXPECT_GT(std::fabs(Playground::Heading(*p.vek)), 170);
    EXPECT_FALSE(watch.wentLimp);
    EXPECT_GT(watch.lowest, 0.45f);
    EXPECT_LT(Playground::Tilt(*p.vek), 5);
}

// A crate set on another one right in front of the chest moves away when the body punches.
TEST(PlaygroundScenario, PunchesReachACrate) {
    for (bool vek : {false, true}) {
        SCOPED_TRACE(vek ? "VekController" : "RagdollCore");
        Playground p;
        StandaloneRagdoll& body = vek ? static_cast<StandaloneRagdoll&>(*p.vek) : *p.core;
        engine::Vec3 at = Playground::RootAt(body);
        auto* base = p.Find<engine::Rigidbody>("Crate_1");
        auto* target = p.Find<engine::Rigidbody>("Crate_3");
        ASSERT_TRUE(base && target);
        base->transform()->SetPosition({at.x + 0.3f, 0.4f, at.z + 0.75f});
        target->transform()->SetPosition({at.x + 0.3f, 1.2f, at.z + 0.75f});
        // Lets the stacked crates come to rest, so that their settling is not measured as a punch.
        p.Seconds(0.5);
        engine::Vec3 before = target->position();
        if (vek) {
            p.Input()._attack = true;
            p.Seconds(0.5);
        } else {
            // This body strikes on release; holding the key just keeps the wind-up, so the crate
            // gets its time to move after KeyUp.
            Keys().KeyDown("e");
            p.Seconds(0.3);
            Keys().KeyUp("e");
            p.Seconds(0.5);
        }
        engine::Vec3 after = target->position();
        EXPECT_GT(after.z - before.z, 0.05f) << "crate from " << before.z << " to " << after.z;
    }
}

TEST(PlaygroundScenario, JumpsLeaveTheGroundAndLandBalanced) {
    for (bool vek : {false, true}) {
        SCOPED_TRACE(vek ? "VekController" : "RagdollCore");
        Playground p;
        StandaloneRagdoll& body = vek ? static_cast<StandaloneRagdoll&>(*p.vek) : *p.core;
        float standing = Playground::RootAt(body).y;
        auto inAir = [&] { return vek ? p.vek->motionState() != knockabout::MotionState::none : p.core->inAir || p.core->jumping; };
        // The jump key is read every physics step: a press held over a few frames, as fingers do.
        if (vek)
            p.Input()._jump = true;
        else
            Keys().KeyDown("space");
        double pressed = engine::Time::TimeSinceStart();
        float highest = standing;
        bool flew = false;
        // Without flew the condition would already hold before the first frame, while the body
        // still stands.
        p.Until([&] { return flew && !inAir(); }, 6, [&] {
            highest = std::fmax(highest, Playground::RootAt(body).y);
            flew = flew || inAir();
            if (!vek && engine::Time::TimeSinceStart() - pressed > 0.1) Keys().KeyUp("space");
        });
        EXPECT_TRUE(flew);
        EXPECT_FALSE(inAir());
        EXPECT_GT(highest, standing + 0.3f);
        p.Seconds(2);
        EXPECT_TRUE(body.balanced);
        EXPECT_LT(Playground::Tilt(body), 5);
    }
}

// A crate thrown at the head faster than the knock-out speed.
TEST(PlaygroundScenario, KnockedOutBodiesLieLimpAndGetUpOnceStill) {
    for (bool vek : {false, true}) {
        SCOPED_TRACE(vek ? "VekController" : "RagdollCore");
        Playground p;
        StandaloneRagdoll& body = vek ? static_cast<StandaloneRagdoll&>(*p.vek) : *p.core;
        auto* crate = p.Find<engine::Rigidbody>("Crate_5");
        ASSERT_TRUE(crate);
        engine::Vec3 head = body.Head.trans->position() + engine::Vec3(0, 0.25f, 0);
        crate->transform()->SetPosition(head + engine::Vec3(0, 0, 1.2f));
        // Thrown towards -z at 8 above the body's own threshold, so the test follows a change of
        // that setting.
        crate->SetVelocity({0, 0, -body.requiredForceToBeKO - 8});
        double hit = p.Until([&] { return body.knockedOut; }, 1);
        ASSERT_TRUE(body.knockedOut) << "no knock-out within " << hit << " s";
        EXPECT_TRUE(body.isRagdoll);
        p.Seconds(0.5);
        EXPECT_TRUE(body.isRagdoll) << "got up while still moving";
        double up = p.Until([&] { return !body.isRagdoll; }, 10);
        EXPECT_FALSE(body.isRagdoll) << "still down after " << up << " s";
        p.Seconds(3);
        EXPECT_TRUE(body.balanced);
        EXPECT_LT(Playground::Tilt(body), 10);
        // Tilt alone would accept an upright body whose root has sunk, so the height is checked
        // too.
        EXPECT_GT(Playground::RootAt(body).y, 0.7f);
    }
}
