/*
 * Puts a fighter's jointed body in the physics lab and checks what its group operations write to
 * the joints, rigidbodies and hand contacts. Each test builds its own BodyLab, so nothing carries
 * over between them. Settings can be read back at once, but anything physics decides, such as a
 * joint breaking or a limb turning, shows only after the lab has run. Grabs are put together by
 * hand from a FixedJoint and the hand's contact, and letting go means setting that joint's break
 * force to zero.
 */
#include <gtest/gtest.h>

#include "BodyLabScene.h"
#include "engine/core/Log.h"
#include "engine/physics/FixedJoint.h"
#include "game/body/ConfigurableJointExtensions.h"

using namespace engine;
using knockabout::JointEntity;
using knockabout::JointsComponent;
using testing_body::BodyLab;

namespace {

// A joint keeps its twist (X) and swing (YZ) drives apart, so each needs its own reader.
JointDrive Twist(const JointEntity& e) { return e.Joint->angularXDrive(); }
JointDrive Swing(const JointEntity& e) { return e.Joint->angularYZDrive(); }

// Records what the body asks of its owner.
struct RecordingOwner : knockabout::BodyOwner {
    // Counters rather than flags, so an unwanted second call shows up as well.
    int climbEnds = 0, releases = 0;
    void EndClimbing() override { ++climbEnds; }
    void ReleasedFromHand() override { ++releases; }
};

}  // namespace

TEST(JointsComponent, SwitchingOperationsWriteTheirDriveTable) {
    BodyLab lab;
    JointsComponent& j = lab.Joints();
    EXPECT_EQ(j.BalanceOn, (JointDrive{5000, 0, Mathf::Infinity}));
    EXPECT_EQ(j.Wpon, (JointDrive{5000, 40, Mathf::Infinity}));
    EXPECT_EQ(j.ClimbStiffness, (JointDrive{100, 10, Mathf::Infinity}));
    // Written to Body and the hands before each case. Where a row expects the marker, the
    // operation must have left that part alone.
    const JointDrive marker{123, 4, Mathf::Infinity};
    struct Case {
        const char* name;
        std::function<void()> run;
        JointDrive cur, root, body, arms, legs;
    };
    // The columns are the current drive, then what the root, Body, the head and arms, and the legs
    // and feet must hold. DeactivateRagdoll_Climb, for example, makes ClimbStiffness current and
    // gives it to the legs, puts BalanceOn on the root and PoseOn on the arms, and does not touch
    // Body.
    const Case cases[] = {
        {"ActivateRagdoll(DriveOff)", [&] { j.ActivateRagdoll(j.DriveOff); }, j.DriveOff, j.DriveOff, marker, j.DriveOff, j.DriveOff},
        {"ActivateRagdoll(Die)", [&] { j.ActivateRagdoll(j.Die); }, j.Die, j.Die, j.Die, j.Die, j.Die},
        {"ActivateRagdoll(LieDownOff)", [&] { j.ActivateRagdoll(j.LieDownOff); }, j.LieDownOff, j.LieDownOff, marker, j.LieDownOff, j.LieDownOff},
        {"DeactivateRagdoll", [&] { j.DeactivateRagdoll(); }, j.BalanceOn, j.BalanceOn, j.PoseOn, j.PoseOn, j.PoseOn},
        {"DeactivateRagdoll_Climb", [&] { j.DeactivateRagdoll_Climb(); }, j.ClimbStiffness, j.BalanceOn, marker, j.PoseOn, j.ClimbStiffness},
        {"DeactivateRagdoll_Swim", [&] { j.DeactivateRagdoll_Swim(); }, j.DiveStiffness, j.BalanceOn, marker, j.DiveStiffness, j.LieDownOff},
    };
    for (const Case& c : cases) {
        // The cases share one body, so the marker is set again each time. Otherwise the drive that
        // the Die case writes to Body would still be there when the LieDownOff row expects the
        // marker.
        for (const JointEntity* p : {&j.Body, &j.Hand_R, &j.Hand_L}) p->SetAngularXYZDrive(marker, marker);
        c.run();
        EXPECT_EQ(j.CurDrive(), c.cur) << c.name;
        EXPECT_EQ(Twist(j.Root), c.root) << c.name;
        EXPECT_EQ(Swing(j.Root), c.root) << c.name;
        EXPECT_EQ(Twist(j.Body), c.body) << c.name;
        for (const JointEntity* p : {&j.Head, &j.UpperArm_R, &j.LowerArm_R, &j.UpperArm_L, &j.LowerArm_L})
            EXPECT_EQ(Swing(*p), c.arms) << c.name;
        for (const JointEntity* p : {&j.UpperLeg_R, &j.LowerLeg_R, &j.UpperLeg_L, &j.LowerLeg_L, &j.Foot_R, &j.Foot_L})
            EXPECT_EQ(Twist(*p), c.legs) << c.name;
        EXPECT_EQ(Twist(j.Hand_R), marker) << c.name << ": hands are never switched";
    }
}

TEST(JointsComponent, SetUpCapturesTheRestPoseAndTheListOrder) {
    BodyLab lab;
    JointsComponent& j = lab.Joints();
    // The order is a rule, not a detail: the centre of mass test below takes the first 13 entries
    // and relies on the two hands being last.
    const char* order[] = {"Vek_Root", "Body", "Head", "UpperArm_R", "LowerArm_R", "UpperArm_L", "LowerArm_L", "UpperLeg_R",
                           "LowerLeg_R", "UpperLeg_L", "LowerLeg_L", "Foot_R", "Foot_L", "Hand_R", "Hand_L"};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(j._jointList[i].trans->gameObject()->name, order[i]);
    // Changes two targets that the reset restores to the captured rest pose and one that it must
    // not touch.
    j.UpperArm_R.SetTargetRotation({0.74f, 0, 0, 1});
    j.Body.SetTargetRotation({-0.15f, 0.15f, 0, 1});
    j.UpperLeg_L.SetTargetRotation({0.2f, 0, 0, 1});
    j.ResetPlayerPose();
    EXPECT_EQ(j.UpperArm_R.Joint->targetRotation(), j.UpperRightArmTarget);
    EXPECT_EQ(j.Body.Joint->targetRotation(), j.BodyTarget);
    EXPECT_EQ(j.UpperLeg_L.Joint->targetRotation(), (Quat{0.2f, 0, 0, 1})) << "legs are left alone";
}

TEST(JointsComponent, NearestJointFollowsItsListRule) {
    BodyLab lab;
    JointsComponent& j = lab.Joints();
    // The hand is closest to the right hand's own parts, yet the walk keeps the last eligible part.
    EXPECT_EQ(j.GetNearestJoint(j.Hand_R, j.Hand_L).trans->gameObject()->name, "LowerLeg_L");
    // Both arguments are passed over. Without LowerLeg_L and UpperLeg_L, the last eligible entry
    // is the one listed before them, LowerLeg_R.
    EXPECT_EQ(j.GetNearestJoint(j.LowerLeg_L, j.UpperLeg_L).trans->gameObject()->name, "LowerLeg_R");
    EXPECT_EQ(j.GetNearestJoint(j.Head.trans->position()).trans->gameObject()->name, "LowerLeg_L");
    // Beyond the bound of 99999 (squared): Root, even when Root is excluded.
    EXPECT_EQ(j.GetNearestJoint(Vec3{400, 0, 0}).trans->gameObject()->name, "Vek_Root");
    // Moves the body 300 m from the origin. A search that starts at one of its own parts must not
    // notice, because distances run from that part and not from the origin.
    lab.fighter->transform()->SetPosition({0, 0, 300});
    lab.Run(0.02f);
    EXPECT_EQ(j.GetNearestJoint(j.Root, j.Body).trans->gameObject()->name, "LowerLeg_L");
    // Seen from z = -20 the body is about 320 m off. 320 squared is 102400, over the bound of
    // 99999, so the answer falls back to Root.
    EXPECT_EQ(j.GetNearestJoint(Vec3{0, 0, -20}).trans->gameObject()->name, "Vek_Root");
}

TEST(JointsComponent, VelocityClampActsPerAxisAtTheNextStep) {
    BodyLab lab;
    JointsComponent& j = lab.Joints();
    lab.Run(0.2f);
    // Two axes are over the limit of 20 and one is under it. 30 becomes 20 and -45 becomes -20
    // with its sign kept, while 3 stays; scaling the whole vector down would have changed the 3
    // too.
    j.Hand_R.Rigid->SetVelocity({30, 3, -45});
    j.OnFixedUpdate();
    Vec3 v = j.Hand_R.Rigid->velocity();
    EXPECT_FLOAT_EQ(v.x, 20);
    EXPECT_FLOAT_EQ(v.y, 3);
    EXPECT_FLOAT_EQ(v.z, -20);
    // Gives the whole group 30 upwards. One step later no part may rise faster than the limit of
    // 20, with 0.5 allowed as slack.
    j.SetVelocity({0, 30, 0});
    lab.Run(0.02f);
    for (const JointEntity& p : j._jointList) EXPECT_LE(p.Rigid->velocity().y, 20.5f) << p.trans->gameObject()->name;
}

TEST(JointsComponent, GrabFlagsClearTheStepAfterTheJointIsReleased) {
    BodyLab lab;
    JointsComponent& j = lab.Joints();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition(j.Hand_R.trans->position() + Vec3{0, -0.1f, 0.2f});
    crate->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    crate->AddComponent<Rigidbody>()->SetMass(0.5f);
    // A grab has two halves that must agree: the physical joint on the hand, and the contact's
    // FixedJoint and hasJoint, which are filled in here by hand.
    auto* grab = j.Hand_R.trans->gameObject()->AddComponent<FixedJoint>();
    grab->SetConnectedBody(crate->GetComponent<Rigidbody>());
    j.Hand_R_Contact->FixedJoint = grab;
    j.Hand_R_Contact->hasJoint = true;
    lab.Run(0.5f);
    EXPECT_TRUE(j.Hand_R_Contact->hasJoint);
    EXPECT_LT(Vec3::Distance(crate->transform()->position(), j.Hand_R.trans->position()), 0.35f) << "the crate is held";
    j.ClearHand();
    lab.Run(0.02f);  // the physics step removes the released joint
    EXPECT_FALSE(j.Hand_R_Contact->FixedJoint);
    lab.Run(0.02f);  // the next step's upkeep frees the hand
    EXPECT_FALSE(j.Hand_R_Contact->hasJoint);
}

TEST(JointsComponent, ClearHandTellsTheHeldFighterAndEndsClimbing) {
    BodyLab lab;
    JointsComponent& j = lab.Joints();
    auto* owner = lab.fighter->AddComponent<RecordingOwner>();
    // The component reports through _ctrl, so the recorder goes there to count the calls.
    j._ctrl = owner;
    j.ClearHand();
    EXPECT_EQ(owner->climbEnds, 1) << "with empty hands it only ends climbing";
    EXPECT_EQ(owner->releases, 0);
    // Holding a part of another fighter: that fighter hears it was let go.
    GameObject* other = GameObject::Create("Other");
    // The owner sits on the parent, not on the limb that is held. The release is only counted if
    // the lookup climbs from the held rigidbody to the object above it.
    auto* otherOwner = other->AddComponent<RecordingOwner>();
    GameObject* limb = GameObject::Create("Limb", other->transform());
    limb->transform()->SetPosition(j.Hand_L.trans->position());
    limb->AddComponent<SphereCollider>()->SetRadius(0.05f);
    auto* limbBody = limb->AddComponent<Rigidbody>();
    auto* grab = j.Hand_L.trans->gameObject()->AddComponent<FixedJoint>();
    grab->SetConnectedBody(limbBody);
    j.Hand_L_Contact->FixedJoint = grab;
    j.ClearHand();
    EXPECT_EQ(otherOwner->releases, 1);
    // Letting go only zeroes the break force. The joint object still exists at this point and goes
    // away in a later physics step.
    EXPECT_EQ(grab->breakForce(), 0);
    // A fixed joint on the root (a carried fighter's) is released the same way.
    auto* rootJoint = j.Root.trans->gameObject()->AddComponent<FixedJoint>();
    j.ClearRootJoint();
    EXPECT_EQ(rootJoint->breakForce(), 0);
}

TEST(JointsComponent, GroupOperationsAndCentreOfMass) {
    BodyLab lab;
    JointsComponent& j = lab.Joints();
    lab.Run(0.1f);
    // The expected centre is the sum of position times mass over the total mass. Only the first 13
    // list entries count, which leaves out the hands.
    Vec3 weighted;
    float total = 0;
    for (int i = 0; i < 13; ++i) {
        weighted += j._jointList[i].Rigid->position() * j._jointList[i].Rigid->mass();
        total += j._jointList[i].Rigid->mass();
    }
    j.OnUpdate();
    EXPECT_LT(Vec3::Distance(j.COMP->position(), weighted / total), 1e-4f);

    // The mass scale reaches the arms and Body, on both sides of each joint; the head is checked
    // below to still have 1.
    j.SetMassScale(3);
    for (const JointEntity* p : {&j.UpperArm_L, &j.UpperArm_R, &j.LowerArm_L, &j.LowerArm_R, &j.Body}) {
        EXPECT_EQ(p->Joint->massScale(), 3);
        EXPECT_EQ(p->Joint->connectedMassScale(), 3);
    }
    EXPECT_EQ(j.Head.Joint->massScale(), 1);
    j.SetDrag(2);
    for (const JointEntity& p : j._jointList) EXPECT_EQ(p.Rigid->drag(), 2);
    // Adding the torque also lifts the angular speed limit to infinity on the eight parts listed.
    // The head is outside that group and keeps a finite limit.
    j.AddTorqueGroup({0, 5, 0}, ForceMode::Impulse);
    for (const JointEntity* p : {&j.Root, &j.Body, &j.UpperArm_R, &j.UpperArm_L, &j.UpperLeg_L, &j.UpperLeg_R, &j.LowerLeg_R, &j.LowerLeg_L})
        EXPECT_TRUE(std::isinf(p->Rigid->maxAngularVelocity()));
    EXPECT_FALSE(std::isinf(j.Head.Rigid->maxAngularVelocity()));
}

TEST(ConfigurableJointExtensions, ConvertsWantedRotationsAndWarnsOnTheWrongSpace) {
    BodyLab lab;
    JointsComponent& j = lab.Joints();
    lab.Run(0.5f);
    ConfigurableJoint* elbow = j.LowerArm_R.Joint.Get();
    Quat start = j.LowerArm_R.trans->localRotation();
    Quat wanted = Quat::Euler(-60, 0, 0) * start;
    Log::Clear();
    knockabout::ConfigurableJointExtensions::SetTargetRotationLocal(elbow, wanted, start);
    EXPECT_FALSE(Log::Contains("SetTargetRotationLocal should not be used"));
    knockabout::ConfigurableJointExtensions::SetTargetRotation(elbow, wanted, start);
    EXPECT_TRUE(Log::Contains("SetTargetRotation must be used with joints that are configured in world space. For local "
                              "space joints, use SetTargetRotationLocal."));
    // The elbow is configured in local space, so the call before this one was the wrong kind. The
    // right call is repeated so that the bend measured below does not depend on the target the
    // wrong one left behind.
    knockabout::ConfigurableJointExtensions::SetTargetRotationLocal(elbow, wanted, start);
    // The elbow bends to the wanted rotation relative to the upper arm.
    lab.Run(1);
    // Taking out the upper arm's world rotation leaves just the bend of the elbow, however the arm
    // swung in that second. An error of up to 8 degrees is accepted.
    Quat relative = Quat::Inverse(j.UpperArm_R.trans->rotation()) * j.LowerArm_R.trans->rotation();
    EXPECT_LT(Quat::Angle(relative, Quat::Euler(-60, 0, 0)), 8.0f);
}
