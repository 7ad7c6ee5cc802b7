#include <gtest/gtest.h>

#include "BodyLabScene.h"
#include "engine/scene/Template.h"

using namespace engine;
using testing_body::BodyLab;

// A second body lying next to the lab's fighter, its left lower leg held by the fighter's right
// hand, the way a catch holds a lying opponent.
struct HeldBody : BodyLab {
    HeldBody() {
        other = Templates::Instantiate(std::string_view("Assets/MyGame/Prefabs/Players/Body/FighterBody"));
        other->transform()->SetPosition({1.2f, 0, 0});
        held = &other->GetComponent<knockabout::FighterBody>()->JointComp;
        held->ActivateRagdoll(held->LieDownOff);
        Run(1);
        hand = Joints().Hand_R_Contact.Get();
        Rigidbody* leg = held->LowerLeg_L.Rigid.Get();
        leg->SetPosition(Joints().Hand_R.trans->position());
        hand->Hold(leg);
    }
    float LegToHand() { return Vec3::Distance(held->LowerLeg_L.trans->position(), Joints().Hand_R.trans->position()); }

    GameObject* other = nullptr;
    knockabout::JointsComponent* held = nullptr;
    knockabout::PlayerHand* hand = nullptr;
};

TEST(HandGrab, HoldsTheBodyUntilItsBreakForceIsZeroed) {
    HeldBody lab;
    ASSERT_NE(lab.hand, nullptr);
    EXPECT_TRUE(lab.hand->hasJoint);
    EXPECT_EQ(lab.hand->FixedJoint->breakForce(), Mathf::Infinity);
    EXPECT_FALSE(std::isinf(lab.Run(2)));
    EXPECT_LT(lab.LegToHand(), 0.2f);

    lab.hand->FixedJoint->SetBreakForce(0);
    lab.Run(0.04f);
    EXPECT_FALSE(lab.hand->FixedJoint);
    EXPECT_FALSE(lab.hand->hasJoint);
    // Dropped: the leg falls back to the floor and stays apart from the hand.
    lab.Run(1.5f);
    EXPECT_LT(lab.held->LowerLeg_L.trans->position().y, 0.4f);
}

TEST(HandGrab, ClearHandLetsGoAndTheNextHoldMakesANewJoint) {
    HeldBody lab;
    lab.Run(0.5f);
    lab.Joints().ClearHand();
    lab.Run(0.04f);
    EXPECT_FALSE(lab.hand->hasJoint);
    lab.hand->Hold(lab.held->Head.Rigid.Get());
    ASSERT_TRUE(lab.hand->FixedJoint);
    EXPECT_EQ(lab.hand->FixedJoint->connectedBody(), lab.held->Head.Rigid.Get());
    EXPECT_FALSE(std::isinf(lab.Run(1)));
    EXPECT_TRUE(lab.hand->hasJoint);
}
