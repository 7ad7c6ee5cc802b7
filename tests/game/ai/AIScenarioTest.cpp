/*
 * Lets AI fighters run on their own trees and checks what comes of it rather than single
 * decisions. One scenario has a knocked-down fighter grabbed and counts the struggles until it is
 * free; the other lets three fighters brawl and compares their health and the states they entered.
 * Listeners are attached before StartAI, so nothing the AI does goes unrecorded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "AiLab.h"

using engine::Vec3;
using knockabout::PlayerCtrl;
using knockabout::PlayerState;
using testing_ai::AiLab;

namespace {

// Counts the struggles a fighter adds while it stands in its carrier's hands.
struct StruggleCount {
    PlayerCtrl* fighter = nullptr;
    int count = 0;
    // Progress events can carry other maxima, so one counts as a struggle only when its maximum is
    // StruggleMaxForce and the fighter is in the carried state.
    void Progress(float, float maximum) {
        if (fighter->State == PlayerState::BalanceButBeCatching && maximum == fighter->BalanceComp.StruggleMaxForce) ++count;
    }
};

}  // namespace

TEST(AIScenario, ACarriedAIFighterBreaksFreeAfterSixStruggles) {
    AiLab lab;
    lab.DummyAhead(3);  // out of the player's reach: the touch below makes the grab
    ASSERT_TRUE(lab.KnockDummyDown());
    lab.Params().Catch = true;
    lab.HandTouches(true, lab.dummy->JointComp.Body);
    ASSERT_EQ(lab.dummy->State, PlayerState::BeCatching);
    StruggleCount struggles{lab.dummy};
    lab.dummy->Notify().add(knockabout::FighterEvent::Progress, knockabout::Callback<float, float>(&struggles, &StruggleCount::Progress));
    lab.StartAI(*lab.dummy);

    lab.Until([&] { return lab.dummy->State == PlayerState::BalanceButBeCatching; }, 5);
    ASSERT_EQ(lab.dummy->State, PlayerState::BalanceButBeCatching);
    lab.Until([&] { return lab.dummy->State != PlayerState::BalanceButBeCatching; }, 10);
    EXPECT_EQ(lab.dummy->State, PlayerState::Balance);
    EXPECT_EQ(struggles.count, 6);
    EXPECT_NE(lab.player->State, PlayerState::Catching);
    // The listener points at a local that is destroyed before the lab, so it is released while
    // both still exist.
    lab.dummy->Notify().release(knockabout::FighterEvent::Progress, knockabout::Callback<float, float>(&struggles, &StruggleCount::Progress));
}

TEST(AIScenario, AIFightersChaseStrikeAndKnockEachOtherDown) {
    AiLab lab;
    testing_fighter::StateLog logs[3];
    PlayerCtrl* fighters[3] = {lab.Fighter("Dummy1"), lab.Fighter("Dummy2"), lab.Fighter("Dummy3")};
    int hpBefore = 0;
    for (int i = 0; i < 3; ++i) {
        fighters[i]->AILevel = 3;
        logs[i].Listen(*fighters[i]);
        hpBefore += fighters[i]->HP();
        lab.StartAI(*fighters[i]);
    }
    lab.Seconds(40);
    int hpAfter = 0;
    std::set<PlayerState> entered;
    for (int i = 0; i < 3; ++i) {
        hpAfter += fighters[i]->HP();
        entered.insert(logs[i].entered.begin(), logs[i].entered.end());
        const Vec3 p = fighters[i]->Trans->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    // Only totals are compared, since who hits whom is left to the fight.
    EXPECT_LT(hpAfter, hpBefore);
    EXPECT_TRUE(entered.count(PlayerState::LieDown) || entered.count(PlayerState::Die));
}
