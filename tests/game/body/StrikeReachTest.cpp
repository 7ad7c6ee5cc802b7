// How far a punch reaches: the player's heavy punch at a dummy standing squarely ahead, by the
// distance from root to root.
#include <gtest/gtest.h>

#include <cstdio>

#include "CombatLab.h"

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
