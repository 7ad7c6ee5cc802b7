// How far a punch reaches: the player's heavy punch at a dummy standing squarely ahead, by the
// distance from root to root.
#include <gtest/gtest.h>

#include <cstdio>

#include "CombatLab.h"
#include "engine/scene/Registry.h"
#include "game/body/PlayerHead.h"

using testing_body::CombatLab;

TEST(StrikeReach, AFistThatTouchesTheChestCounts) {
    struct Case {
        float distance;
        bool lands;
    };
    for (Case c : {Case{0.9f, true}, {1.2f, true}, {1.4f, true}, {1.6f, true}, {1.8f, false}, {2.2f, false}}) {
        CombatLab lab;
        lab.DummyAhead(c.distance);
        int hp = lab.dummy->HP();
        lab.Input()._attack = true;
        lab.Frames(1);
        lab.Seconds(0.6);
        bool landed = lab.dummy->HP() < hp;
        std::printf("[feel] heavy punch from %.1f m root to root: %s\n", c.distance, landed ? "lands" : "misses");
        EXPECT_EQ(landed, c.lands) << c.distance;
    }
}

// Fighters pressed together keep their fists on each other's bodies: a fist already resting on
// the dummy when its strike window opens lands, once a window; one a hand's breadth off does not.
TEST(StrikeReach, AFistRestingOnABodyWhenItsWindowOpensLands) {
    struct Case {
        float gap;  // m between the fist's surface and the dummy's chest
        bool lands;
    };
    for (Case c : {Case{0.0f, true}, {0.03f, true}, {0.12f, false}}) {
        CombatLab lab;
        lab.DummyAhead(1.0f);
        const knockabout::JointEntity& chest = lab.dummy->JointComp.Body;
        const knockabout::JointEntity& fist = lab.player->JointComp.Hand_L;
        const engine::Vec3 towards = (lab.player->Trans->position() - chest.trans->position()).Normalized();
        const float chestRadius = static_cast<engine::CapsuleCollider*>(chest.Col.Get())->radius();
        const float fistRadius = static_cast<engine::SphereCollider*>(fist.Col.Get())->radius();
        // The fist held in place against the chest, as a crowd would hold it, before and after its
        // window opens.
        auto hold = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                fist.Rigid->SetPosition(chest.trans->position() + towards * (chestRadius + fistRadius + c.gap));
                fist.Rigid->SetVelocity(engine::Vec3::Zero());
                lab.Frames(1);
            }
        };
        hold(3);
        const float before = lab.dummy->BalanceComp.Power;
        lab.Params().LeftHandCheckingDmg = true;
        hold(6);
        const float taken = before - lab.dummy->BalanceComp.Power;
        std::printf("[feel] fist resting %.2f m off the chest as its window opens: %.1f power taken\n", c.gap, taken);
        EXPECT_EQ(taken > 0, c.lands) << c.gap;
        if (c.lands) {
            EXPECT_FLOAT_EQ(taken, lab.player->DamageHand() * 0.5f) << "once a window";
        }
    }
}

// Templates and the automation driver reach a contact's fighter by its field name.
TEST(StrikeReach, EveryContactNamesItsFighterInItsCtrlField) {
    CombatLab lab;
    const std::string fighter = "/" + lab.player->gameObject()->Path();
    std::vector<engine::Component*> contacts = {lab.player->JointComp.FeetContact.Get(),
                                                lab.player->JointComp.Hand_R_Contact.Get()};
    for (auto* head : lab.player->gameObject()->GetComponentsInChildren<knockabout::PlayerHead>()) contacts.push_back(head);
    ASSERT_EQ(contacts.size(), 3u);
    for (engine::Component* contact : contacts) {
        void* self = contact;
        const engine::FieldInfo* ctrl = engine::Registry::TypeOf(contact)->FindField("Ctrl", self);
        ASSERT_NE(ctrl, nullptr) << contact->gameObject()->name;
        EXPECT_EQ(ctrl->get(self), fighter) << contact->gameObject()->name;
    }
}
