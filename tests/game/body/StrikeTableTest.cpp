/*
 * Checks the strike table, the cooldown kept for each target and the ground distance by plain
 * calls, with no scene or physics.
 */
#include <gtest/gtest.h>

#include "game/body/FightTool.h"
#include "game/body/StrikeTable.h"

using namespace knockabout;

TEST(StrikeTable, PowerAndDamageFromTheAttackersAttributes) {
    struct Case {
        StrikeKind kind;
        int hand;
        float power;
        int damage;
        float cooldown;
    } cases[] = {
        {StrikeKind::Punch, 30, 15, 15, 0.4f},
        {StrikeKind::Punch, 31, 15.5f, 16, 0.4f},  // 15.5 rounds to the even 16
        {StrikeKind::Punch, 29, 14.5f, 14, 0.4f},  // 14.5 rounds to the even 14
        {StrikeKind::Punch, 1, 0.5f, 0, 0.4f},
        {StrikeKind::HeavyPunch, 31, 31, 31, 0.4f},
        {StrikeKind::Headbutt, 30, 70, 70, 0.4f},
        {StrikeKind::Kick, 30, 85, 85, 0.8f},
    };
    for (const Case& c : cases) {
        // A punch has half the hand value as its power and a heavy punch all of it. The headbutt
        // and kick rows come out 30 above the 40 and 55 passed here.
        Strike s = StrikeOf(c.kind, c.hand, 40, 55);
        EXPECT_FLOAT_EQ(s.power, c.power) << c.hand;
        EXPECT_EQ(s.damage, c.damage) << c.hand;
        EXPECT_FLOAT_EQ(s.cooldown, c.cooldown) << c.hand;
    }
    EXPECT_FALSE(StrikeOf(StrikeKind::HeavyPunch, 30, 30, 30).soundWhenHit);
    EXPECT_EQ(StrikeOf(StrikeKind::Kick, 30, 30, 30).sound, StrikeSound::JumpKick);
    EXPECT_TRUE(StrikeOf(StrikeKind::Headbutt, 30, 30, 30).soundWhenHit);
}

TEST(StrikeTable, CooldownBlocksEachTargetOnItsOwn) {
    HitCooldowns hand;
    EXPECT_TRUE(hand.TryHit("Dummy1", 1.0f, 0.4f));
    EXPECT_FALSE(hand.TryHit("Dummy1", 1.3f, 0.4f));
    EXPECT_TRUE(hand.TryHit("Dummy2", 1.3f, 0.4f));
    // 0.5 s after the hit at 1.0. Had the refused try at 1.3 restarted the cooldown, only 0.2 s
    // would have passed and this one would fail.
    EXPECT_TRUE(hand.TryHit("Dummy1", 1.5f, 0.4f));
    EXPECT_EQ(hand.dic.size(), 2u);
}

TEST(FightTool, DistanceIgnoresHeight) {
    // 3 squared plus 4 squared is 25, left as a square. The height difference of 8 would have
    // added 64.
    EXPECT_FLOAT_EQ(FightTool::GetDisSqrXZ({1, 5, 2}, {4, -3, 6}), 25);
}
