#include <gtest/gtest.h>

#include "CombatLab.h"
#include "game/core/EventCenter.h"
#include "game/body/PlayerHead.h"
#include "game/core/GM.h"
#include "game/fighter/CameraHeading.h"

using namespace engine;
using knockabout::PlayerCtrl;
using knockabout::PlayerState;
using testing_body::CombatLab;
using testing_fighter::StateLog;

namespace {

// The player sprinting, the dummy's states logged.
struct SprintLab : CombatLab {
    SprintLab() {
        sprinting = SprintToFastRun();
        log.Listen(*dummy);
        hp = dummy->HP;
    }
    bool KnockedFlying() const { return !log.entered.empty() && log.entered.front() == PlayerState::HitFly; }

    bool sprinting = false;
    StateLog log;
    int hp = 0;  // the dummy's health before the strike
};

struct RankCount {
    int count = 0;
    void Changed() { ++count; }
};

}  // namespace

TEST(CombatScenario, OnePressGivesOneHeavyPunchThatLandsOnce) {
    CombatLab lab;
    lab.DummyAhead(0.9f);
    int hp = lab.dummy->HP;
    float power = lab.dummy->BalanceComp.Power;
    lab.Input()._attack = true;
    lab.Frames(1);
    lab.Seconds(0.6);
    EXPECT_EQ(lab.dummy->HP, hp - lab.player->DamageHand);
    EXPECT_FLOAT_EQ(lab.dummy->BalanceComp.Power, power - lab.player->DamageHand);
    EXPECT_FALSE(lab.Params().HeavyPunch);
    EXPECT_EQ(lab.Animator().CurState, "UpperIdle");
}

TEST(CombatScenario, EachHandHitsAVictimOncePerCooldown) {
    CombatLab lab;
    int hand = lab.player->DamageHand;
    lab.Params().HeavyLeftCheckingDmg = lab.Params().HeavyRightCheckingDmg = true;
    const knockabout::JointEntity& arm = lab.dummy->JointComp.UpperArm_L;
    int hp = lab.dummy->HP;
    lab.HandTouches(true, arm);
    EXPECT_EQ(lab.dummy->HP, hp - hand);
    lab.Seconds(0.3);
    lab.HandTouches(true, arm);
    EXPECT_EQ(lab.dummy->HP, hp - hand) << "0.3 s later the left hand is still cooling down";
    lab.HandTouches(false, arm);
    EXPECT_EQ(lab.dummy->HP, hp - 2 * hand) << "the right hand keeps its own cooldown";
    lab.Seconds(0.2);
    lab.HandTouches(true, arm);
    EXPECT_EQ(lab.dummy->HP, hp - 3 * hand) << "0.5 s after its first hit the left hand hits again";
}

TEST(CombatScenario, PunchPushesTheRootWhenItDrainsAndTheLimbWhenNot) {
    CombatLab lab;
    lab.DummyAhead(1.5f);
    lab.Params().LeftHandCheckingDmg = true;
    knockabout::JointsComponent& victim = lab.dummy->JointComp;
    Vec3 relative{0, 0, -2};
    Vec3 limbBefore = victim.UpperArm_R.Rigid->velocity();
    lab.HandTouches(true, victim.UpperArm_R, relative);
    Vec3 limbPush = (victim.UpperArm_R.Rigid->velocity() - limbBefore) * victim.UpperArm_R.Rigid->mass();
    EXPECT_NEAR(Vec3::Distance(limbPush, relative * 3), 0, 0.01f);
    EXPECT_EQ(lab.dummy->State, PlayerState::Balance);

    lab.Seconds(0.5);
    lab.dummy->BalanceComp.Power = lab.player->DamageHand * 0.5f;
    Vec3 rootBefore = victim.Root.Rigid->velocity();
    lab.HandTouches(true, victim.UpperArm_R, relative);
    EXPECT_EQ(lab.dummy->State, PlayerState::Weak);
    Vec3 direction = lab.dummy->Trans->position() - lab.player->Trans->position();
    direction.y = 0;
    Vec3 rootPush = (victim.Root.Rigid->velocity() - rootBefore) * victim.Root.Rigid->mass();
    EXPECT_NEAR(Vec3::Distance(rootPush, direction.Normalized() * 20), 0, 0.01f);
}

TEST(CombatScenario, CriticalHitAddsCritDamageToHealthOnly) {
    CombatLab lab;
    lab.player->Critical = 1000;
    lab.Params().HeavyLeftCheckingDmg = true;
    int hp = lab.dummy->HP;
    float power = lab.dummy->BalanceComp.Power;
    lab.HandTouches(true, lab.dummy->JointComp.Body);
    EXPECT_EQ(lab.dummy->HP, hp - lab.player->DamageHand - lab.player->CritDamage);
    EXPECT_FLOAT_EQ(lab.dummy->BalanceComp.Power, power - lab.player->DamageHand);
}

TEST(CombatScenario, HeadbuttKnocksAFighterWithPowerFlyingAndHeGetsUp) {
    CombatLab lab;
    lab.DummyAhead(1.2f);
    StateLog log;
    log.Listen(*lab.dummy);
    lab.Params().HeadCheckingDmg = true;
    knockabout::PlayerHead* head = lab.player->JointComp.Head.trans->gameObject()->GetComponent<knockabout::PlayerHead>();
    ASSERT_NE(head, nullptr);
    head->OnCollisionEnter(CombatLab::Touching(lab.dummy->JointComp.Body));
    lab.Params().HeadCheckingDmg = false;
    EXPECT_EQ(lab.dummy->State, PlayerState::HitFly);
    EXPECT_EQ(lab.dummy->HP, lab.dummy->TotalHP - lab.player->DamageHand - lab.player->DamageHead);
    lab.Until([&] { return lab.dummy->State == PlayerState::Balance; }, 5);
    EXPECT_EQ(log.entered, (std::vector<PlayerState>{PlayerState::HitFly, PlayerState::StandUp, PlayerState::Balance}));
    lab.Seconds(2);
    EXPECT_TRUE(CombatLab::Upright(*lab.dummy));
}

TEST(CombatScenario, KickOnAFighterWithoutPowerPushesButLeavesHimDown) {
    CombatLab lab;
    lab.DummyAhead(1.2f);
    ASSERT_TRUE(lab.KnockDummyDown());
    lab.Params().KickCheckingDmg = true;
    float y = lab.dummy->JointComp.Root.Rigid->velocity().y;
    lab.player->JointComp.FeetContact->OnTriggerEnter(lab.dummy->JointComp.LowerLeg_L.Col.Get());
    EXPECT_EQ(lab.dummy->State, PlayerState::LieDown);
    EXPECT_NEAR(lab.dummy->JointComp.Root.Rigid->velocity().y - y, 150 / lab.dummy->JointComp.Root.Rigid->mass(), 0.01f);
}

TEST(CombatScenario, DrainedFighterGoesWeakLiesDownAndGetsUpAfterThreeSeconds) {
    CombatLab lab;
    lab.Survive();
    lab.DummyAhead(1.2f);
    StateLog log;
    log.Listen(*lab.dummy);
    lab.dummy->BalanceComp.Power = lab.player->DamageHand;
    lab.Params().HeavyLeftCheckingDmg = true;
    lab.HandTouches(true, lab.dummy->JointComp.Body);
    EXPECT_EQ(lab.dummy->State, PlayerState::Weak);
    EXPECT_NEAR(lab.Until([&] { return lab.dummy->State == PlayerState::LieDown; }, 2), 0.5, 0.03);
    lab.Seconds(2.5);
    // Lying still: no twitching while the countdown runs.
    float speed = 0;
    for (const knockabout::JointEntity& part : lab.dummy->JointComp._jointList) speed += part.Rigid->velocity().Magnitude() / 15;
    EXPECT_LT(speed, 0.3f);
    EXPECT_LT(lab.dummy->Trans->position().y, 0.5f);
    EXPECT_NEAR(lab.Until([&] { return lab.dummy->State != PlayerState::LieDown; }, 3) + 2.5, 3.0, 0.05);
    EXPECT_EQ(log.entered, (std::vector<PlayerState>{PlayerState::Weak, PlayerState::LieDown, PlayerState::Balance}));
    lab.Seconds(2);
    EXPECT_TRUE(CombatLab::Upright(*lab.dummy));
}

TEST(CombatScenario, KnockOutIsCreditedToTheAttackerAndReRanks) {
    CombatLab lab;
    RankCount ranks;
    knockabout::EventCenter::AddListener(knockabout::CustomEventType::OnRankChange,
                                         knockabout::CallBack<>(&ranks, &RankCount::Changed));
    lab.dummy->HP = 3;
    lab.Params().HeavyLeftCheckingDmg = true;
    lab.HandTouches(true, lab.dummy->JointComp.Body);
    knockabout::EventCenter::RemoveListener(knockabout::CustomEventType::OnRankChange,
                                            knockabout::CallBack<>(&ranks, &RankCount::Changed));
    EXPECT_EQ(lab.dummy->State, PlayerState::Die);
    EXPECT_EQ(lab.dummy->HP, 0);
    EXPECT_EQ(ranks.count, 1);
    EXPECT_EQ(knockabout::GM::Instance()->_playerScore[lab.player], 1);
    EXPECT_EQ(lab.dummy->Attacker(), lab.player);
}

TEST(CombatScenario, InvulnerableFighterIsNotStruck) {
    CombatLab lab;
    lab.player->SetInvinsible(true);
    lab.Params(lab.dummy).HeavyLeftCheckingDmg = true;
    int hp = lab.player->HP;
    lab.dummy->JointComp.Hand_L_Contact->OnCollisionEnter(CombatLab::Touching(lab.player->JointComp.Body));
    EXPECT_EQ(lab.player->HP, hp);
    EXPECT_EQ(lab.player->BalanceComp.Power, lab.player->BalanceComp.TotalPower);
}

TEST(CombatScenario, HandsOnALyingFighterGrabHimAndLetGoByBreakForce) {
    CombatLab lab;
    lab.DummyAhead(1.2f);
    ASSERT_TRUE(lab.KnockDummyDown());
    lab.Params().Catch = true;
    knockabout::JointsComponent& hands = lab.player->JointComp;
    lab.HandTouches(true, lab.dummy->JointComp.Body);
    EXPECT_EQ(lab.dummy->State, PlayerState::BeCatching);
    EXPECT_EQ(lab.player->State, PlayerState::Catching);
    ASSERT_TRUE(hands.Hand_L_Contact->FixedJoint && hands.Hand_R_Contact->FixedJoint);
    EXPECT_EQ(hands.Hand_L_Contact->FixedJoint->connectedBody(), lab.dummy->JointComp.Body.Rigid.Get());
    EXPECT_EQ(hands.Hand_R_Contact->FixedJoint->connectedBody(), lab.dummy->JointComp.LowerLeg_L.Rigid.Get());
    // A second touch while holding takes nothing more.
    lab.HandTouches(false, lab.dummy->JointComp.Head);
    EXPECT_EQ(hands.Hand_R_Contact->FixedJoint->connectedBody(), lab.dummy->JointComp.LowerLeg_L.Rigid.Get());
    lab.Seconds(0.5);
    EXPECT_TRUE(hands.Hand_L_Contact->hasJoint && hands.Hand_R_Contact->hasJoint);

    hands.ClearHand();
    lab.Frames(3);
    EXPECT_FALSE(hands.Hand_L_Contact->FixedJoint || hands.Hand_R_Contact->FixedJoint);
    EXPECT_FALSE(hands.Hand_L_Contact->hasJoint || hands.Hand_R_Contact->hasJoint);
}

TEST(CombatScenario, SprintHeadbuttLandsAndEndsTheSprint) {
    SprintLab lab;
    ASSERT_TRUE(lab.sprinting);
    lab.Input()._attack = true;
    bool invulnerable = false, placed = false;
    // The dummy steps into the lunge as it begins.
    double took = lab.Until(
        [&] {
            invulnerable |= lab.player->Invinsible;
            if (lab.Params().HeadCheckingDmg && !placed) {
                lab.DummyOnCourse(1.5f);
                placed = true;
            }
            return lab.player->State == PlayerState::Balance;
        },
        2);
    EXPECT_NEAR(took, 0.45, 0.05);
    EXPECT_TRUE(invulnerable);
    lab.Frames(1);  // the upper layer leaves its headbutt on its next update
    EXPECT_FALSE(lab.player->Invinsible);
    EXPECT_EQ(lab.dummy->HP, lab.hp - lab.player->DamageHand - lab.player->DamageHead);
    EXPECT_TRUE(lab.KnockedFlying());
}

TEST(CombatScenario, SprintJumpKickLandsWhileTheKickerCannotBeStruck) {
    SprintLab lab;
    ASSERT_TRUE(lab.sprinting);
    lab.DummyOnCourse(4);
    lab.Input()._kick = true;
    lab.Frames(1);
    ASSERT_EQ(lab.player->State, PlayerState::JumpKick);
    lab.Seconds(0.3);
    EXPECT_TRUE(lab.player->Invinsible);
    PlayerCtrl* other = lab.Fighter("Dummy2");
    lab.Params(other).HeavyLeftCheckingDmg = true;
    int ownHp = lab.player->HP;
    other->JointComp.Hand_L_Contact->OnCollisionEnter(CombatLab::Touching(lab.player->JointComp.Body));
    EXPECT_EQ(lab.player->HP, ownHp);
    double took = lab.Until([&] { return lab.player->State == PlayerState::Balance; }, 3);
    EXPECT_NEAR(took + 0.3, 1.15, 0.05);
    EXPECT_FALSE(lab.player->Invinsible);
    EXPECT_EQ(lab.dummy->HP, lab.hp - lab.player->DamageHand - lab.player->DamageKick);
    EXPECT_TRUE(lab.KnockedFlying());
}

TEST(CombatScenario, WalkingUpToALyingFighterGrabsHimWithBothHandsAndBreakForceLetsGo) {
    // From his feet, his side and his head: the reach brings both hands down onto him.
    for (float heading : {0.0f, 90.0f, 180.0f}) {
        SCOPED_TRACE(heading);
        CombatLab lab;
        ASSERT_TRUE(lab.KnockDummyDown());
        knockabout::JointsComponent& victim = lab.dummy->JointComp;
        Vec3 axis = victim.Head.trans->position() - victim.Root.trans->position();
        axis.y = 0;
        Vec3 towards = Quat::Euler(0, heading, 0) * axis.Normalized();
        CombatLab::Place(*lab.player, victim.Body.trans->position() - towards * 3);
        lab.player->JointComp.Root.SetTargetRotation(Quat::Inverse(Quat::LookRotation(towards)));
        lab.Seconds(0.5);
        Vec3 stick = Quat::Inverse(knockabout::CameraYaw()) * towards;
        lab.Input().SetScriptedStick(Vec2(stick.x, stick.z));
        lab.Until([&] { return lab.dummy->State != PlayerState::LieDown; }, 1.5);
        lab.Input().SetScriptedStick({0, 0});
        ASSERT_EQ(lab.dummy->State, PlayerState::BeCatching);
        EXPECT_EQ(lab.player->State, PlayerState::Catching);

        knockabout::JointsComponent& hands = lab.player->JointComp;
        lab.Seconds(0.5);
        for (const knockabout::PlayerHand* hand : {hands.Hand_L_Contact.Get(), hands.Hand_R_Contact.Get()}) {
            ASSERT_TRUE(hand->hasJoint && hand->FixedJoint);
            EXPECT_EQ(hand->FixedJoint->connectedBody()->transform()->root(), lab.dummy->gameObject()->transform());
        }
        EXPECT_EQ(lab.Animator().CurState, "Catching");
        EXPECT_FALSE(hands.LowerArm_L.Col->enabled()) << "the carried body passes through the carrier's arms";

        // Drained, the carrier lets go: the break force goes to 0 and the joints are removed.
        lab.player->OnDamage(nullptr, 1000, 0);
        lab.Frames(3);
        for (const knockabout::PlayerHand* hand : {hands.Hand_L_Contact.Get(), hands.Hand_R_Contact.Get()})
            EXPECT_FALSE(hand->hasJoint || hand->FixedJoint);
        EXPECT_EQ(lab.dummy->State, PlayerState::ThrowInAir);
        EXPECT_TRUE(hands.LowerArm_L.Col->enabled());
    }
}
