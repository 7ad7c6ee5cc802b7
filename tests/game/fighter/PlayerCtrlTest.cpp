/*
 * Checks how a fighter takes hits, dies and gets its attributes, using the fighters of a
 * FighterLab that each test builds afresh. Hits go straight into OnDamage, which takes the
 * attacker or null, the power to drain and the health to take. The results are read back from the
 * fighter, from GM's coin and score tables and from the events a HitLog counts. A hit shows its
 * effect at once, while the stuck check and the countdown tests need lab time to pass. Mode and
 * countdown belong to shared singletons, so a test sets them after it has built its lab.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FighterLabScene.h"
#include "engine/scene/Registry.h"
#include "game/core/GM.h"
#include "game/match/GameModeManager.h"

namespace FighterEvent = knockabout::FighterEvent;
using knockabout::PlayerCtrl;
using knockabout::PlayerState;
using testing_fighter::FighterLab;

namespace {

// lastDamage starts at -1, so that "no event yet" differs from a hit of 0.
struct HitLog {
    int damaged = 0, powerChanged = 0, lastDamage = -1;
    bool lastCritical = false;
    void Damaged(PlayerCtrl*, int damage, bool critical) {
        ++damaged;
        lastDamage = damage;
        lastCritical = critical;
    }
    void Power(knockabout::FighterBase*) { ++powerChanged; }
    // Both callbacks hold a pointer to this object, so it must stay in place for as long as the
    // fighter can raise events.
    void Listen(PlayerCtrl& f) {
        f.Notify().add(FighterEvent::Damaged, knockabout::Callback<PlayerCtrl*, int, bool>(this, &HitLog::Damaged));
        f.Notify().add(FighterEvent::PowerChanged, knockabout::Callback<knockabout::FighterBase*>(this, &HitLog::Power));
    }
};

}  // namespace

TEST(PlayerCtrl, HitPaysTheAttackerATenthOfTheHealthItTookAndNeverGoesBelowZero) {
    FighterLab lab;
    PlayerCtrl& victim = *lab.Fighter("Dummy1");
    PlayerCtrl& attacker = *lab.player;
    // With Critical at 0 no bonus is added, which keeps the sums below exact.
    engine::Registry::SetField(&attacker, "Critical", 0, {});
    victim.SetHealth(12);
    knockabout::GM::Instance()->playerCoin[&attacker] = 0;
    victim.OnDamage(&attacker, 0, 30);
    EXPECT_EQ(victim.HP(), 0);
    // The pay follows the health really lost: the victim had 12, and a tenth of that rounded down
    // is 1. Paying by the 30 damage dealt would give 3.
    EXPECT_EQ(knockabout::GM::Instance()->playerCoin[&attacker], 1);
    EXPECT_EQ(victim.State, PlayerState::Die);
    EXPECT_EQ(knockabout::GM::Instance()->_playerScore[&attacker], 1);
    // A dead victim has no health left to take, so this hit adds nothing to the coins.
    victim.OnDamage(&attacker, 10, 30);
    EXPECT_EQ(knockabout::GM::Instance()->playerCoin[&attacker], 1);
}

TEST(PlayerCtrl, CriticalBonusComesBeforeRevivalImmunityZeroesTheDamage) {
    FighterLab lab;
    PlayerCtrl& victim = *lab.Fighter("Dummy1");
    PlayerCtrl& attacker = *lab.Fighter("Dummy2");
    engine::Registry::SetField(&attacker, "Critical", 1000, {});
    engine::Registry::SetField(&attacker, "CritDamage", 7, {});
    HitLog log;
    log.Listen(victim);
    int hp = victim.HP();
    victim.OnDamage(&attacker, 0, 3);
    // 3 damage plus the critical bonus of 7.
    EXPECT_EQ(victim.HP(), hp - 10);
    EXPECT_TRUE(log.lastCritical);
    victim.SetImmuneState(3);
    // Were the bonus added after the immunity had zeroed the damage, this hit would still cost 7.
    // It raises no Damaged event either, so the log stays at 1.
    victim.OnDamage(&attacker, 0, 3);
    EXPECT_EQ(victim.HP(), hp - 10);
    EXPECT_EQ(log.damaged, 1);
    EXPECT_EQ(victim.Attacker(), &attacker);
}

TEST(PlayerCtrl, PowerOnlyHitDrainsAndReportsPowerButNoDamage) {
    FighterLab lab;
    PlayerCtrl& f = *lab.Fighter("Dummy1");
    HitLog log;
    log.Listen(f);
    float power = f.BalanceComp.Power;
    f.OnDamage(nullptr, 5, 0);
    // No frame runs between the two readings, so nothing that changes power over time can upset
    // the exact comparison.
    EXPECT_EQ(f.BalanceComp.Power, power - 5);
    EXPECT_EQ(log.damaged, 0);
    EXPECT_EQ(log.powerChanged, 1);
}

TEST(PlayerCtrl, StillAiFighterIsKilledByTheStuckCheckAndDisappearsTwoSecondsLater) {
    FighterLab lab;
    knockabout::GameModeManager::Instance()->Mode = knockabout::GameModeType::Survive;
    PlayerCtrl& f = *lab.Fighter("Dummy2");
    // The other dummies sit this one out: the last opponent's knock-out would end the round.
    lab.Fighter("Dummy1")->gameObject()->SetActive(false);
    lab.Fighter("Dummy3")->gameObject()->SetActive(false);
    double took = lab.Until([&] { return f.State == PlayerState::Die; }, 25);
    EXPECT_GE(took, 20);  // counted from when it stopped settling after the load
    EXPECT_LT(took, 21.5);
    EXPECT_EQ(f.HP(), 0);
    // 1.9 s and then 0.2 s more place the two checks on either side of the 2 s mark.
    lab.Seconds(1.9);
    EXPECT_TRUE(f.gameObject()->activeSelf());
    lab.Seconds(0.2);
    EXPECT_FALSE(f.gameObject()->activeSelf());
    // The player got no input for the same 22 s and more, yet the stuck check spares him.
    EXPECT_EQ(lab.player->State, PlayerState::Balance);
}

// A slow machine loads the fighters of a round over many seconds while the first ones stand
// waiting: the stuck check counts only once the countdown is over.
TEST(PlayerCtrl, TheStuckCheckWaitsForTheCountdown) {
    FighterLab lab;
    knockabout::GameModeManager::Instance()->Mode = knockabout::GameModeType::Survive;
    knockabout::GM::Instance()->countDownOver = false;
    PlayerCtrl& f = *lab.Fighter("Dummy2");
    lab.Fighter("Dummy1")->gameObject()->SetActive(false);
    lab.Fighter("Dummy3")->gameObject()->SetActive(false);
    // Longer than the 20 s that kill a still fighter once the check is counting.
    lab.Seconds(21);
    EXPECT_GT(f.HP(), 0) << "still waiting for the countdown";
    knockabout::GM::Instance()->countDownOver = true;
    // The wait before the countdown's end earns no credit: the full 20 s must still pass.
    EXPECT_GE(lab.Until([&] { return f.State == PlayerState::Die; }, 25), 20);
}

TEST(PlayerCtrl, NothingButTheBodyRunsBeforeTheCountdownEnds) {
    FighterLab lab;
    knockabout::GM::Instance()->countDownOver = false;
    PlayerCtrl& f = *lab.Fighter("Dummy1");
    f.OnDamage(nullptr, 1000, 0);
    lab.Seconds(1);
    // The drained fighter stays Weak for a whole second here; the step on to LieDown comes only
    // after the flag is set.
    EXPECT_EQ(f.State, PlayerState::Weak);
    knockabout::GM::Instance()->countDownOver = true;
    lab.Seconds(1);
    EXPECT_EQ(f.State, PlayerState::LieDown);
}

TEST(PlayerCtrl, AttributesComeFromTheTablesAndTheTutorialWeakensEveryoneButThePlayer) {
    FighterLab lab;
    PlayerCtrl& p = *lab.player;
    EXPECT_EQ(p.HP(), p.TotalHP());
    EXPECT_EQ(p.BalanceComp.TotalPower, 70);
    EXPECT_GT(p.DamageHand(), 1);
    PlayerCtrl& d = *lab.Fighter("Dummy1");
    // One shared value of 1 for the five attributes shows the weakening; the player's hand damage
    // above stays over 1.
    for (int v : {d.DamageHand(), d.DamageHead(), d.DamageKick(), d.Critical(), d.CritDamage()}) EXPECT_EQ(v, 1);
    EXPECT_EQ(PlayerCtrl::Role(), &p);
}
