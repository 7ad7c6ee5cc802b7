/*
 * Sets the player against a dummy in the physics lab and checks what strikes, knock-downs,
 * drowning, grabs and a lost round do to health, power and state. Many tests open a damage window
 * by setting an animator flag and then call the hand, feet or head contact directly, so that the
 * outcome does not hang on aim; the others press a scripted button and let the frames run. A state
 * log has to listen before the blow, and the window has to be open before the touch. Cases in a
 * loop build a lab each, so no cooldown, health or game time carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CombatLab.h"
#include "engine/scene/Registry.h"
#include "game/body/PlayerHP.h"
#include "game/body/FightRules.h"
#include "game/body/PlayerHead.h"
#include "game/core/EventCenter.h"
#include "game/core/GM.h"
#include "game/fighter/PlayerStateCheck.h"
#include "game/fighter/HealthDrain.h"
#include "game/fighter/TargetChoice.h"
#include "game/input/CameraHeading.h"
#include "game/ui/UIManager.h"

using namespace engine;
using knockabout::PlayerCtrl;
using knockabout::PlayerState;
using testing_body::CombatLab;
using testing_fighter::StateLog;

namespace {

// The player sprinting, the dummy's states logged.
struct SprintLab : CombatLab {
    // The log starts after the run-up, so its first entry is what the strike did to the dummy; his
    // health is read at the same point for the later comparison.
    SprintLab() {
        sprinting = SprintToFastRun();
        log.Listen(*dummy);
        hp = dummy->HP();
    }
    // Looks at the first state only: by the time a test asks, the dummy may have landed and begun
    // to get up. An empty log counts as not knocked.
    bool KnockedFlying() const { return !log.entered.empty() && log.entered.front() == PlayerState::HitFly; }
    // Another fighter going for the player, its heavy punch touching him: whether it took health
    // or power.
    bool PlayerStruck() {
        PlayerCtrl* other = Fighter("Dummy2");
        // During the opening a punch hurts the player only if its thrower has chosen him. The
        // choice therefore comes before the touch, or an unhurt player would say nothing about his
        // invulnerability.
        other->Targeting().Choose(*other, true);
        Params(other).HeavyLeftCheckingDmg = true;
        int ownHp = player->HP();
        float power = player->BalanceComp.Power;
        other->JointComp.Hand_L_Contact->OnCollisionEnter(Touching(player->JointComp.Body));
        // Closed again at once, so that a chance contact of this hand in later frames costs the
        // player nothing.
        Params(other).HeavyLeftCheckingDmg = false;
        return player->HP() != ownHp || player->BalanceComp.Power != power;
    }

    // Whether the run reached a sprint within its time limit; the tests assert it first, since
    // without a sprint the buttons would not give the sprint attacks.
    bool sprinting = false;
    StateLog log;
    int hp = 0;  // the dummy's health before the strike
};

// Target of the rank-change callback, which is bound to the object's address; the object has to
// outlive its registration.
struct RankCount {
    int count = 0;
    void Changed() { ++count; }
};

}  // namespace

TEST(CombatScenario, OnePressGivesOneHeavyPunchThatLandsOnce) {
    CombatLab lab;
    lab.DummyAhead(0.9f);
    int hp = lab.dummy->HP();
    float power = lab.dummy->BalanceComp.Power;
    lab.Input()._attack = true;
    // The press is taken in this frame, and the 0.6 s after it let the punch run to its end.
    lab.Frames(1);
    lab.Seconds(0.6);
    // An exact difference, so it also proves the single hit: a second one would take twice the
    // hand's damage.
    EXPECT_EQ(lab.dummy->HP(), hp - lab.player->DamageHand());
    EXPECT_FLOAT_EQ(lab.dummy->BalanceComp.Power, power - lab.player->DamageHand());
    EXPECT_FALSE(lab.Params().HeavyPunch);
    EXPECT_EQ(lab.Animator().CurState, "UpperIdle");
}

TEST(CombatScenario, EachHandHitsAVictimOncePerCooldown) {
    CombatLab lab;
    int hand = lab.player->DamageHand();
    // Both windows stay open for the whole test, which leaves the cooldown as the only thing that
    // can refuse a touch.
    lab.Params().HeavyLeftCheckingDmg = lab.Params().HeavyRightCheckingDmg = true;
    const knockabout::JointEntity& arm = lab.dummy->JointComp.UpperArm_L;
    int hp = lab.dummy->HP();
    lab.HandTouches(true, arm);
    EXPECT_EQ(lab.dummy->HP(), hp - hand);
    lab.Seconds(0.3);
    lab.HandTouches(true, arm);
    EXPECT_EQ(lab.dummy->HP(), hp - hand) << "0.3 s later the left hand is still cooling down";
    lab.HandTouches(false, arm);
    EXPECT_EQ(lab.dummy->HP(), hp - 2 * hand) << "the right hand keeps its own cooldown";
    lab.Seconds(0.2);
    // This comes 0.3 + 0.2 = 0.5 s after the hand's first hit but only 0.2 s after the refused
    // touch. It counts only if a refused touch does not start the cooldown again.
    lab.HandTouches(true, arm);
    EXPECT_EQ(lab.dummy->HP(), hp - 3 * hand) << "0.5 s after its first hit the left hand hits again";
}

TEST(CombatScenario, PunchPushesTheRootWhenItDrainsAndTheLimbWhenNot) {
    CombatLab lab;
    lab.DummyAhead(1.5f);
    lab.Params().LeftHandCheckingDmg = true;
    knockabout::JointsComponent& victim = lab.dummy->JointComp;
    Vec3 relative{0, 0, -2};
    Vec3 limbBefore = victim.UpperArm_R.Rigid->velocity();
    lab.HandTouches(true, victim.UpperArm_R, relative);
    // Velocity change times mass gives the impulse, whatever the limb weighs. Here it should be
    // three times the relative velocity: -2 along z becomes -6.
    Vec3 limbPush = (victim.UpperArm_R.Rigid->velocity() - limbBefore) * victim.UpperArm_R.Rigid->mass();
    EXPECT_NEAR(Vec3::Distance(limbPush, relative * 3), 0, 0.01f);
    EXPECT_EQ(lab.dummy->State, PlayerState::Balance);

    // Waits out the left hand's cooldown from the first touch; otherwise the second would be
    // ignored.
    lab.Seconds(0.5);
    // Half a punch's worth of power is left, so the next hit drains him and takes the other
    // branch: a push on the root and the Weak state.
    lab.dummy->BalanceComp.Power = lab.player->DamageHand() * 0.5f;
    Vec3 rootBefore = victim.Root.Rigid->velocity();
    lab.HandTouches(true, victim.UpperArm_R, relative);
    EXPECT_EQ(lab.dummy->State, PlayerState::Weak);
    // Away from the player, level with the ground. No frame has run since the touch, so the
    // positions are still those the push was worked out from.
    Vec3 direction = lab.dummy->Trans->position() - lab.player->Trans->position();
    direction.y = 0;
    Vec3 rootPush = (victim.Root.Rigid->velocity() - rootBefore) * victim.Root.Rigid->mass();
    // The push on the root has a fixed strength of 20 and ignores the relative velocity. The whole
    // vector is compared, so an upward part would fail too.
    EXPECT_NEAR(Vec3::Distance(rootPush, direction.Normalized() * 20), 0, 0.01f);
}

TEST(CombatScenario, CriticalHitAddsCritDamageToHealthOnly) {
    CombatLab lab;
    // Overrides the 0 with which the lab rules critical rolls out, so that the test can count on
    // this hit being critical.
    engine::Registry::SetField(lab.player, "Critical", 1000, {});
    lab.Params().HeavyLeftCheckingDmg = true;
    int hp = lab.dummy->HP();
    float power = lab.dummy->BalanceComp.Power;
    lab.HandTouches(true, lab.dummy->JointComp.Body);
    EXPECT_EQ(lab.dummy->HP(), hp - lab.player->DamageHand() - lab.player->CritDamage());
    // The critical's extra damage must not show here: power falls by the plain hand damage while
    // health loses both amounts.
    EXPECT_FLOAT_EQ(lab.dummy->BalanceComp.Power, power - lab.player->DamageHand());
}

TEST(CombatScenario, KickOrHeadbuttOnAFighterWithPowerKnocksHimFlyingAndHeGetsUp) {
    for (bool kick : {false, true}) {
        SCOPED_TRACE(kick ? "kick" : "headbutt");
        CombatLab lab;
        lab.DummyAhead(1.2f);
        StateLog log;
        log.Listen(*lab.dummy);
        knockabout::JointsComponent& own = lab.player->JointComp;
        knockabout::AnimatorParam& windows = lab.Params();
        if (kick) {
            windows.KickCheckingDmg = true;
            // A kick is reported as a trigger with the bare collider, a headbutt as a collision on
            // the head's own component, so the two branches enter the damage code at different
            // places.
            own.FeetContact->OnTriggerEnter(lab.dummy->JointComp.Body.Col.Get());
        } else {
            windows.HeadCheckingDmg = true;
            own.Head.trans->gameObject()->GetComponent<knockabout::PlayerHead>()->OnCollisionEnter(
                CombatLab::Touching(lab.dummy->JointComp.Body));
        }
        // Both windows close before any time runs; the fighters stand close, and a later contact
        // could strike again and spoil the health and the state sequence.
        windows.KickCheckingDmg = windows.HeadCheckingDmg = false;
        // Kick and headbutt add their own damage to the hand's instead of replacing it.
        int strike = lab.player->DamageHand() + (kick ? lab.player->DamageKick() : lab.player->DamageHead());
        EXPECT_EQ(lab.dummy->HP(), lab.dummy->TotalHP() - strike);
        EXPECT_EQ(lab.dummy->State, PlayerState::HitFly);
        // The wait gives back the seconds it took. The dummy is still in HitFly while he lies on
        // the ground, so flight and rest are both in this time.
        double landed = lab.Until([&] { return lab.dummy->State == PlayerState::StandUp; }, 4);
        EXPECT_GT(landed, 0.5) << "flies, lands, then lies 0.5 s before getting up";
        EXPECT_NEAR(lab.Until([&] { return lab.dummy->State == PlayerState::Balance; }, 2), 0.6, 0.03);
        // The full sequence is compared: a fighter who still has power goes from HitFly straight
        // to StandUp and never through LieDown.
        EXPECT_EQ(log.entered, (std::vector<PlayerState>{PlayerState::HitFly, PlayerState::StandUp, PlayerState::Balance}));
        lab.Seconds(2);
        EXPECT_TRUE(CombatLab::Upright(*lab.dummy));
    }
}

TEST(CombatScenario, FighterKnockedFlyingIntoTheWaterSwimsInsteadOfGettingUp) {
    CombatLab lab;
    StateLog log;
    log.Listen(*lab.dummy);
    // The state is set directly, without a blow, so he keeps his health and power and only the
    // landing place decides what follows.
    lab.dummy->SetBalanceState(PlayerState::HitFly);
    CombatLab::Place(*lab.dummy, {-10, 0, 8});  // over the middle of the pool
    lab.Seconds(3);
    // His strokes may carry him up the pool's ramp and out meanwhile; he never gets up in the water.
    ASSERT_GE(log.entered.size(), 2u);
    // Only the first two entries are fixed, since he may climb out and change state again. The
    // size check above keeps the range inside the log.
    EXPECT_EQ(std::vector<PlayerState>(log.entered.begin(), log.entered.begin() + 2),
              (std::vector<PlayerState>{PlayerState::HitFly, PlayerState::SwimBalance}));
    EXPECT_EQ(std::count(log.entered.begin(), log.entered.end(), PlayerState::StandUp), 0);
}

TEST(CombatScenario, KickOnAFighterWithoutPowerPushesButLeavesHimDown) {
    CombatLab lab;
    lab.DummyAhead(3);  // out of the player's reach, or he would pick the lying dummy up
    ASSERT_TRUE(lab.KnockDummyDown());
    lab.Params().KickCheckingDmg = true;
    // Read just before the kick, so that the comparison below holds the kick's own push and not a
    // leftover movement.
    float y = lab.dummy->JointComp.Root.Rigid->velocity().y;
    lab.player->JointComp.FeetContact->OnTriggerEnter(lab.dummy->JointComp.LowerLeg_L.Col.Get());
    EXPECT_EQ(lab.dummy->State, PlayerState::LieDown);
    // An upward impulse of 150 changes the speed by 150 divided by the root's mass. With no power
    // left he is pushed like this but does not enter HitFly.
    EXPECT_NEAR(lab.dummy->JointComp.Root.Rigid->velocity().y - y, 150 / lab.dummy->JointComp.Root.Rigid->mass(), 0.01f);
}

TEST(CombatScenario, DrainedFighterGoesWeakLiesDownAndGetsUpAfterThreeSeconds) {
    CombatLab lab;
    // In the tutorial mode a downed fighter stays down, so the get-up countdown can only be timed
    // in this mode.
    lab.Survive();
    // Past the round's first seconds, in which the dummy would not square up to the player.
    lab.Seconds(knockabout::TargetChoice::kOpeningGrace);
    lab.DummyAhead(1.2f);
    StateLog log;
    log.Listen(*lab.dummy);
    // Exactly one punch's worth, so the hit brings his power to zero: reaching zero is enough to
    // make him Weak.
    lab.dummy->BalanceComp.Power = lab.player->DamageHand();
    lab.Params().HeavyLeftCheckingDmg = true;
    lab.HandTouches(true, lab.dummy->JointComp.Body);
    EXPECT_EQ(lab.dummy->State, PlayerState::Weak);
    EXPECT_NEAR(lab.Until([&] { return lab.dummy->State == PlayerState::LieDown; }, 2), 0.5, 0.03);
    // Lying still: once the tumble of the knock-down has spent itself, no twitching until the
    // get-up in the countdown's last 1.5 s.
    auto meanSpeed = [&] {
        float speed = 0;
        // Dividing each speed by 15 makes the sum a mean only as long as the joint list has
        // fifteen parts.
        for (const knockabout::JointEntity& part : lab.dummy->JointComp._jointList) speed += part.Rigid->velocity().Magnitude() / 15;
        return speed;
    };
    lab.Seconds(1);
    // Allows up to 0.3 s more for the tumble and keeps the time used, which the countdown below
    // needs.
    double settled = lab.Until([&] { return meanSpeed() < 0.3f; }, 0.3);
    // A moment later he must still be slow, so a single quiet frame in the tumble does not pass
    // for lying still.
    lab.Seconds(0.1);
    EXPECT_LT(meanSpeed(), 0.3f);
    EXPECT_LT(lab.dummy->Trans->position().y, 0.5f);
    // Adds up all the time since he lay down: the 1 s and 0.1 s waits, the settling and the rest.
    // If he settled in 0.1 s, some 1.8 s should remain of the 3 s.
    EXPECT_NEAR(lab.Until([&] { return lab.dummy->State != PlayerState::LieDown; }, 3) + 1.1 + settled, 3.0, 0.05);
    EXPECT_EQ(log.entered, (std::vector<PlayerState>{PlayerState::Weak, PlayerState::LieDown, PlayerState::Balance}));
    lab.Seconds(2);
    EXPECT_TRUE(CombatLab::Upright(*lab.dummy));
}

// By health: whole-point ticks rounded up once drowned 101-200 health in 2.5-3.75 s, before the 3 s
// get-up could lift a knocked-in fighter out; carried fractions drown everyone in the designed 5 s.
TEST(CombatScenario, FighterLyingInWaterDrownsInFiveSecondsWhateverHisHealthAndHisLastAttackerGetsTheKill) {
    for (int health : {100, 101, 150, 200}) {
        CombatLab lab;
        lab.dummy->SetHealth(health, health);
        ASSERT_TRUE(lab.KnockDummyDown());  // the tutorial's countdown never lifts him out
        // Costs him nothing but makes the player his last attacker; the knock-down before it named
        // nobody.
        lab.dummy->OnDamage(lab.player, 0, 0);
        CombatLab::Place(*lab.dummy, {-10, 0, 8});  // over the middle of the pool
        lab.Until([&] { return knockabout::PlayerStateCheck::IsInWater(*lab.dummy); }, 2);
        int hp = lab.dummy->HP();
        lab.Seconds(0.5);
        // The share lost per 0.05 s if the whole health lasts 5 s. With 150 health it is 1.5, so
        // the half second above should take about 15; the tolerance of 2.5 leaves room for one
        // tick more or less and for rounding to whole points.
        float tick = 0.05f * health / 5;
        EXPECT_NEAR(hp - lab.dummy->HP(), 10 * tick, tick + 1) << health;
        EXPECT_EQ(lab.dummy->State, PlayerState::LieDown);
        EXPECT_TRUE(lab.Params(lab.dummy).Swim) << "the arms swim while he lies in the water";
        // His arms' strokes push him about; kept over the deep middle, only drowning ends it.
        double drowned = lab.Until([&] {
            CombatLab::Place(*lab.dummy, {-10, 0, 8});
            return lab.dummy->State == PlayerState::Die;
        }, 6) + 0.5;
        // The half second already spent in the water is part of the drowning time, so the printed
        // and checked figure counts from his first moment in it.
        std::printf("[feel] %d health drowns in %.2f s lying in the water (get-up 3 s)\n", health, drowned);
        EXPECT_NEAR(drowned, 5, 0.1) << health;
        EXPECT_EQ(knockabout::GM::Instance()->_playerScore[lab.player], 1);
    }
}

TEST(CombatScenario, KnockOutIsCreditedToTheAttackerAndReRanks) {
    CombatLab lab;
    RankCount ranks;
    knockabout::EventCenter::AddListener(knockabout::CustomEventType::OnRankChange,
                                         knockabout::CallBack<>(&ranks, &RankCount::Changed));
    // Little enough for one punch to finish him; the health must then read 0 and not go below.
    lab.dummy->SetHealth(3);
    lab.Params().HeavyLeftCheckingDmg = true;
    lab.HandTouches(true, lab.dummy->JointComp.Body);
    // Unregistered with the same object and method it was registered with. Left in place, the
    // callback would point at a local that is gone when the test ends.
    knockabout::EventCenter::RemoveListener(knockabout::CustomEventType::OnRankChange,
                                            knockabout::CallBack<>(&ranks, &RankCount::Changed));
    EXPECT_EQ(lab.dummy->State, PlayerState::Die);
    EXPECT_EQ(lab.dummy->HP(), 0);
    EXPECT_EQ(ranks.count, 1);
    EXPECT_EQ(knockabout::GM::Instance()->_playerScore[lab.player], 1);
    EXPECT_EQ(lab.dummy->Attacker(), lab.player);
}

TEST(CombatScenario, KnockedOutPlayerLosesTheRoundTwoSecondsLaterAndHisBarShrinksAway) {
    CombatLab lab;
    lab.Survive();  // the tutorial would spare the player
    lab.player->OnDamage(nullptr, 0, lab.player->HP());  // an opponent's blow would be cut in the opening
    ASSERT_EQ(lab.player->State, PlayerState::Die);
    knockabout::PlayerHP& bars = *knockabout::PlayerHP::InScene();
    // Taken while the round still runs, so both looks at the scale below are at the same bar; the
    // check that follows makes sure the first entry is the player's.
    Transform* bar = bars.hpData.front().HPTransform.Get();
    ASSERT_EQ(bars.hpData.front().linkedCtrl.Get(), lab.player);
    // The looks at 1.9 s and 2.4 s lie on either side of the two seconds, so a page that opens too
    // early fails as surely as one that never does.
    lab.Seconds(1.9);
    EXPECT_FALSE(knockabout::UIManager::instance()->isOpen(knockabout::PageType::lose));
    EXPECT_GT(bar->localScale().x, 0.9f);
    lab.Seconds(0.5);
    EXPECT_TRUE(knockabout::UIManager::instance()->isOpen(knockabout::PageType::lose));
    EXPECT_LT(bar->localScale().x, 0.01f);
    EXPECT_TRUE(lab.player->gameObject()->activeSelf()) << "the player's body stays for the revival";
}

TEST(CombatScenario, InvulnerableFighterIsNotStruck) {
    CombatLab lab;
    lab.player->SetInvinsible(true);
    lab.Params(lab.dummy).HeavyLeftCheckingDmg = true;
    int hp = lab.player->HP();
    lab.dummy->JointComp.Hand_L_Contact->OnCollisionEnter(CombatLab::Touching(lab.player->JointComp.Body));
    EXPECT_EQ(lab.player->HP(), hp);
    EXPECT_EQ(lab.player->BalanceComp.Power, lab.player->BalanceComp.TotalPower);
}

TEST(CombatScenario, InTheOpeningOnlyAnOpponentGoingForThePlayerHurtsHim) {
    CombatLab lab;
    // Past the first seconds, in which nobody goes for the player, yet still inside the opening,
    // in which a stray punch is spared him.
    lab.Seconds(knockabout::TargetChoice::kOpeningGrace);
    lab.Params(lab.dummy).HeavyLeftCheckingDmg = true;
    const float power = lab.player->BalanceComp.Power;
    auto punch = [&] { lab.dummy->JointComp.Hand_L_Contact->OnCollisionEnter(CombatLab::Touching(lab.player->JointComp.Body)); };
    punch();
    EXPECT_EQ(lab.player->BalanceComp.Power, power) << "a punch meant for someone else";
    // No time passes between the two punches, so the second can count only if the spared one did
    // not start the hand's cooldown.
    ASSERT_EQ(lab.dummy->Targeting().Choose(*lab.dummy, true), lab.player);
    punch();
    EXPECT_EQ(lab.player->BalanceComp.Power, power - lab.dummy->DamageHand()) << "a punch of his turn on the player";
}

// A boss's critical would take all his health and balance at once: in the opening it takes a
// quarter of each, and the drain of lying or swimming stops at the opening's pace; after the
// opening both take all.
TEST(CombatScenario, InTheOpeningNoBlowOrDrainKnocksThePlayerOut) {
    CombatLab lab;
    lab.Survive();  // not the tutorial, in which he takes no damage
    lab.Seconds(knockabout::TargetChoice::kOpeningGrace);
    knockabout::PlayerCtrl& player = *lab.player;
    const int hp = player.HP();
    const float power = player.BalanceComp.Power;
    const int total = player.TotalHP();
    // Power is the second argument and health the third; both are ten times what he has, so only
    // the opening's limit can keep him up.
    player.OnDamage(lab.dummy, 10.0f * power, 10 * total);
    // Whole-number division: of a total of 150 he would lose 37. The power below is divided as a
    // fraction.
    EXPECT_EQ(player.HP(), hp - total / 4);
    EXPECT_FLOAT_EQ(player.BalanceComp.Power, power - player.BalanceComp.TotalPower / 4.0f);
    EXPECT_EQ(player.State, PlayerState::Balance) << "still on his feet";
    knockabout::HealthDrain drain;
    drain.Run(player);
    EXPECT_EQ(player.HP(), hp - total / 4) << "a quarter lost by 4 s is past the pace: no drain";
    // The same health loss dealt to the dummy at the same moment kills him, which shows that the
    // limit goes with the player and not with the time alone.
    lab.dummy->OnDamage(lab.player, 0, 10 * total);
    EXPECT_TRUE(lab.dummy->HasDead()) << "only the player's fighter is spared";

    // Waiting the opening's full length again puts the clock past its end, whatever had gone by
    // before.
    lab.Seconds(knockabout::TargetChoice::kOpening);
    drain.Restart();
    drain.Run(player);
    EXPECT_LT(player.HP(), hp - total / 4) << "after the opening he drowns";
    player.OnDamage(lab.dummy, 10.0f * power, 10 * total);
    EXPECT_TRUE(player.HasDead());
}

TEST(CombatScenario, AnOpponentOfLevelTwoOrMoreAnswersThePlayersBlowEvenWhenHeIsSpared) {
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        CombatLab lab;
        lab.dummy->AILevel = level;
        // Checked because the next line means nothing later on: only in these first seconds is the
        // player left alone by every opponent.
        ASSERT_LT(knockabout::FightRules::Current()->GameTime(), knockabout::TargetChoice::kOpeningGrace);
        EXPECT_NE(lab.dummy->Targeting().Choose(*lab.dummy, true), lab.player) << "nobody goes for him in the first seconds";
        lab.Params().HeavyLeftCheckingDmg = true;
        lab.HandTouches(true, lab.dummy->JointComp.Body);
        // No frame has run since the first choice, so the blow alone can have changed it. Level 1
        // still leaves the player be; levels 2 and 3 turn on him.
        EXPECT_EQ(lab.dummy->Targeting().Choose(*lab.dummy, false) == lab.player, level >= 2) << "unless he struck first";
    }
}

TEST(CombatScenario, HandsOnALyingFighterGrabHimAndLetGoByBreakForce) {
    CombatLab lab;
    lab.DummyAhead(3);  // out of reach: the touches below are all the grab sees
    ASSERT_TRUE(lab.KnockDummyDown());
    lab.Params().Catch = true;
    knockabout::JointsComponent& hands = lab.player->JointComp;
    // One touch is enough for both hands: the left joins the part it met, the right is given the
    // lower left leg without touching it.
    lab.HandTouches(true, lab.dummy->JointComp.Body);
    EXPECT_EQ(lab.dummy->State, PlayerState::BeCatching);
    EXPECT_EQ(lab.player->State, PlayerState::Catching);
    // Stops the test here if a joint is missing, as the lines below reach through both.
    ASSERT_TRUE(hands.Hand_L_Contact->FixedJoint && hands.Hand_R_Contact->FixedJoint);
    EXPECT_EQ(hands.Hand_L_Contact->FixedJoint->connectedBody(), lab.dummy->JointComp.Body.Rigid.Get());
    EXPECT_EQ(hands.Hand_R_Contact->FixedJoint->connectedBody(), lab.dummy->JointComp.LowerLeg_L.Rigid.Get());
    // A second touch while holding takes nothing more.
    lab.HandTouches(false, lab.dummy->JointComp.Head);
    EXPECT_EQ(hands.Hand_R_Contact->FixedJoint->connectedBody(), lab.dummy->JointComp.LowerLeg_L.Rigid.Get());
    lab.Seconds(0.5);
    EXPECT_TRUE(hands.Hand_L_Contact->hasJoint && hands.Hand_R_Contact->hasJoint);

    hands.ClearHand();
    // The joints are looked at a few frames after the release, not straight after the call.
    lab.Frames(3);
    EXPECT_FALSE(hands.Hand_L_Contact->FixedJoint || hands.Hand_R_Contact->FixedJoint);
    EXPECT_FALSE(hands.Hand_L_Contact->hasJoint || hands.Hand_R_Contact->hasJoint);
}

TEST(CombatScenario, SprintHeadbuttLandsAndEndsTheSprint) {
    SprintLab lab;
    ASSERT_TRUE(lab.sprinting);
    lab.Input()._attack = true;
    bool invulnerable = false, placed = false, struck = false;
    // The dummy steps into the lunge as it begins, and another fighter's punch meets the player.
    double took = lab.Until(
        [&] {
            // Gathers over all frames, since the invulnerability is over again by the time the
            // wait ends.
            invulnerable |= lab.player->Invinsible();
            // The window can stay open for several frames; the flag makes sure the dummy is placed
            // and the player struck only once.
            if (lab.Params().HeadCheckingDmg && !placed) {
                lab.DummyOnCourse(1.5f);
                placed = true;
                struck = lab.PlayerStruck();
            }
            return lab.player->State == PlayerState::Balance;
        },
        2);
    EXPECT_NEAR(took, 0.45, 0.05);
    EXPECT_TRUE(invulnerable);
    EXPECT_FALSE(struck);
    lab.Frames(1);  // the upper layer leaves its headbutt on its next update
    EXPECT_FALSE(lab.player->Invinsible());
    EXPECT_EQ(lab.dummy->HP(), lab.hp - lab.player->DamageHand() - lab.player->DamageHead());
    EXPECT_TRUE(lab.KnockedFlying());
    // The counter-check: the same punch that cost him nothing in the lunge now counts, so it was
    // the invulnerability that stopped it.
    EXPECT_TRUE(lab.PlayerStruck()) << "struck again once the headbutt is over";
}

TEST(CombatScenario, SprintJumpKickLandsWhileTheKickerCannotBeStruck) {
    SprintLab lab;
    ASSERT_TRUE(lab.sprinting);
    lab.DummyOnCourse(4);
    lab.Input()._kick = true;
    lab.Frames(1);
    ASSERT_EQ(lab.player->State, PlayerState::JumpKick);
    lab.Seconds(0.3);
    EXPECT_TRUE(lab.player->Invinsible());
    EXPECT_FALSE(lab.PlayerStruck());
    double took = lab.Until([&] { return lab.player->State == PlayerState::Balance; }, 3);
    // The 0.3 s waited before the strike belongs to the kick, which lasts about 1.15 s in all.
    EXPECT_NEAR(took + 0.3, 1.15, 0.05);
    EXPECT_FALSE(lab.player->Invinsible());
    EXPECT_EQ(lab.dummy->HP(), lab.hp - lab.player->DamageHand() - lab.player->DamageKick());
    EXPECT_TRUE(lab.KnockedFlying());
    EXPECT_TRUE(lab.PlayerStruck()) << "struck again once the kick is over";
}

TEST(CombatScenario, WalkingUpToALyingFighterGrabsHimWithBothHandsAndBreakForceLetsGo) {
    // From his feet, his side and his head: the reach brings both hands down onto him.
    for (float heading : {0.0f, 90.0f, 180.0f}) {
        SCOPED_TRACE(heading);
        CombatLab lab;
        ASSERT_TRUE(lab.KnockDummyDown());
        knockabout::JointsComponent& victim = lab.dummy->JointComp;
        // From root to head along the ground. Heading 0 walks this way, so it comes from his feet;
        // 90 comes from a side and 180 from his head.
        Vec3 axis = victim.Head.trans->position() - victim.Root.trans->position();
        axis.y = 0;
        Vec3 towards = Quat::Euler(0, heading, 0) * axis.Normalized();
        CombatLab::Place(*lab.player, victim.Body.trans->position() - towards * 3);
        // The root's drive is given the inverse of the rotation the fighter should face.
        lab.player->JointComp.Root.SetTargetRotation(Quat::Inverse(Quat::LookRotation(towards)));
        lab.Seconds(0.5);
        // The stick is read relative to the camera, so the camera's yaw is taken out of the world
        // direction first; ground x and z become the stick's x and y.
        Vec3 stick = Quat::Inverse(knockabout::CameraYaw()) * towards;
        lab.Input().SetScriptedStick(Vec2(stick.x, stick.z));
        lab.Until([&] { return lab.dummy->State != PlayerState::LieDown; }, 1.5);
        lab.Input().SetScriptedStick({0, 0});
        ASSERT_EQ(lab.dummy->State, PlayerState::BeCatching);
        EXPECT_EQ(lab.player->State, PlayerState::Catching);

        knockabout::JointsComponent& hands = lab.player->JointComp;
        // The run's momentum spends itself, then the pair stands calmly: no jitter in the hold
        // (the carried fighter's limp limbs may still swing).
        lab.Seconds(3);
        // The highest speed of any watched part in 30 frames, so one jerk in one frame is enough
        // to fail.
        float fastest = 0;
        for (int f = 0; f < 30; ++f) {
            lab.Frames(1);
            for (const knockabout::JointEntity& part : hands._jointList)
                fastest = std::max(fastest, part.Rigid->velocity().Magnitude());
            for (const knockabout::JointEntity* part : {&victim.Root, &victim.Body, &victim.Head})
                fastest = std::max(fastest, part->Rigid->velocity().Magnitude());
        }
        EXPECT_LT(fastest, 1.5f);
        for (const knockabout::PlayerHand* hand : {hands.Hand_L_Contact.Get(), hands.Hand_R_Contact.Get()}) {
            ASSERT_TRUE(hand->hasJoint && hand->FixedJoint);
            // Which part each hand holds depends on the side he came from, so only the owner is
            // checked, through the top of the part's hierarchy.
            EXPECT_EQ(hand->FixedJoint->connectedBody()->transform()->root(), lab.dummy->gameObject()->transform());
        }
        EXPECT_EQ(lab.Animator().CurState, "Catching");
        EXPECT_FALSE(hands.LowerArm_L.Col->enabled()) << "the carried body passes through the carrier's arms";

        // Drained, the carrier lets go: the break force goes to 0 and the joints are removed.
        lab.player->OnDamage(nullptr, 1000, 0);
        lab.Frames(3);
        for (const knockabout::PlayerHand* hand : {hands.Hand_L_Contact.Get(), hands.Hand_R_Contact.Get()})
            EXPECT_FALSE(hand->hasJoint || hand->FixedJoint);
        // Being dropped by a drained carrier puts the dummy in the same state as being thrown.
        EXPECT_EQ(lab.dummy->State, PlayerState::ThrowInAir);
        EXPECT_TRUE(hands.LowerArm_L.Col->enabled());
    }
}
