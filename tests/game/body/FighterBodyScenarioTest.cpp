/*
 * Checks that a fighter's jointed body stands, turns, goes limp and stiffens again without its
 * joints pulling apart. The first three tests run one body in the body lab, where running for some
 * seconds also returns the widest joint gap met on the way; the last steps a world of its own with
 * each of the seven fight templates.
 */
#include <gtest/gtest.h>

#include "BodyLabScene.h"
#include "engine/physics/FixedJoint.h"
#include "engine/scene/Template.h"
#include "game/fighter/PlayerCtrl.h"

using namespace engine;
using testing_body::BodyLab;

TEST(FighterBodyScenario, StandsThirtySecondsOnItsDrives) {
    BodyLab lab;
    ASSERT_TRUE(lab.loaded);
    ASSERT_NE(lab.body, nullptr);
    EXPECT_EQ(lab.Joints().Root.trans->gameObject()->name, "Vek_Root");
    float widest = lab.Run(1);
    EXPECT_LT(widest, 0.01f);
    float worstTilt = 0;
    for (int i = 0; i < 29; ++i) {
        // Gap and tilt keep their worst value over the seconds, so a wobble that recovers before
        // the end still fails.
        widest = std::fmax(widest, lab.Run(1));
        worstTilt = std::fmax(worstTilt, lab.RootTilt());
    }
    EXPECT_LT(worstTilt, 2.0f);
    EXPECT_LT(widest, 0.01f);
    EXPECT_GT(lab.Joints().Root.trans->position().y, 0.85f);
    EXPECT_LT(lab.LargestSpeed(), 0.05f);
}

TEST(FighterBodyScenario, TurnsToANewFacingWithinAFewSteps) {
    for (float heading : {90.0f, 180.0f, -135.0f}) {
        BodyLab lab;
        lab.Run(1);
        Vec3 direction = Quat::Euler(0, heading, 0) * Vec3::Forward();
        lab.body->FaceDirection(direction);
        lab.Run(0.3f);
        // The difference is taken the short way round, so a heading of -135 read back as 225
        // counts as 0.
        EXPECT_LT(std::fabs(Mathf::DeltaAngle(lab.RootHeading(), heading)), 5.0f) << heading;
        lab.Run(2);
        EXPECT_LT(std::fabs(Mathf::DeltaAngle(lab.RootHeading(), heading)), 2.0f) << heading;
        EXPECT_LT(lab.RootTilt(), 2.0f);
        EXPECT_LT(lab.WidestGap(), 0.01f);
    }
}

TEST(FighterBodyScenario, GoesLimpLiesStillAndGetsItsStiffnessBack) {
    BodyLab lab;
    lab.Run(0.5f);
    auto& joints = lab.Joints();
    joints.ActivateRagdoll(joints.DriveOff);
    EXPECT_LT(lab.Run(3.3f), 0.03f);
    float speed = 0;
    // Ten short runs of 0.02 s bring the time limp to 3.5 s; the mean over them smooths out a
    // single quiet or jerky step.
    for (int i = 0; i < 10; ++i) {
        lab.Run(0.02f);
        speed += lab.MeanSpeed() / 10;
    }
    EXPECT_LT(joints.Root.trans->position().y, 0.5f);
    // Still: the heap settles to a few centimetres per second within three and a half seconds.
    EXPECT_LT(speed, 0.1f);
    joints.DeactivateRagdoll();
    // A wider gap is allowed than while limp, as the returning drives pull the heap upright.
    EXPECT_LT(lab.Run(2), 0.1f);
    EXPECT_LT(lab.LargestSpeed(), 20.0f);
}

// The fight templates carry the fighter hub, which leaves the template drives as they are
// until the round begins.
TEST(FighterBodyScenario, EverySizedFighterStands) {
    for (int id = 1; id <= 7; ++id) {
        // The clock is shared, so it is reset before each world is built.
        Time::Reset();
        World world;
        GameObject* floor = GameObject::Create("Floor");
        // Half its 1 m thickness below zero, which puts the top of the floor at height 0.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        std::string address = "Assets/MyGame/Prefabs/Players/Player_" + std::to_string(id);
        GameObject* fighter = Templates::Instantiate(std::string_view(address));
        ASSERT_NE(fighter, nullptr) << id;
        auto* body = fighter->GetComponent<knockabout::PlayerCtrl>();
        ASSERT_NE(body, nullptr) << id;
        // 150 steps of 0.02 s, 3 s in all.
        for (int i = 0; i < 150; ++i) world.Frame(0.02f);
        Transform* root = body->JointComp.Root.trans.Get();
        EXPECT_LT(Vec3::Angle(root->up(), Vec3::Up()), 2.0f) << id;
        // The height limit grows with the fighter: at a scale of 1.5 the root must be above 1.2.
        EXPECT_GT(root->position().y, 0.8f * fighter->transform()->localScale().y) << id;
    }
}
