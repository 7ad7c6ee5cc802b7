/*
 * Follows coins from a hit to the player through the arena's game-mode manager. A hit asks for
 * coins by its damage, the pool hands them out or grows, and each coin passes from drop to
 * flyToPlayer to disable, after which it is inactive again. The last test calls the coin code
 * directly, with no template loaded.
 */
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "game/match/ArenaWorld.h"
#include "game/match/CoinMove.h"

using namespace engine;
using namespace knockabout;
using testing_match::ArenaWorld;

TEST(CoinMoveTest, OneCoinPerTenDamageFromAPoolOfTenThatGrowsWithoutTheSpin) {
    ArenaWorld arena;
    PlayerCtrl* player = arena.Fighter("Fighter_0", {0, 0.05f, 0});
    // Ten frames let the manager load the coin template and fill its pool, which the asserts below
    // rely on.
    arena.Frames(10);
    CoinMove& coins = *arena.manager->coinMove();
    ASSERT_TRUE(coins.coinTemplate);
    ASSERT_EQ(coins.coinList.size(), 10u);
    EXPECT_EQ(coins.InFlight(), 0);

    arena.manager->GenerateCoinAndMove(player, {4, 1, 0}, 9);
    EXPECT_EQ(coins.InFlight(), 0) << "under ten damage makes no coin";
    // 25 damage makes two coins, the remainder of 5 being dropped.
    arena.manager->GenerateCoinAndMove(player, {4, 1, 0}, 25);
    EXPECT_EQ(coins.InFlight(), 2);
    // Nine more coins on top of the two make 11, one beyond the pool of ten, so the list has to
    // grow by one.
    for (int i = 0; i < 9; ++i) arena.manager->GenerateCoinAndMove(player, {4, 1, 0}, 10);
    EXPECT_EQ(coins.InFlight(), 11);
    ASSERT_EQ(coins.coinList.size(), 11u);
    EXPECT_EQ(coins.player.Get(), player);

    GameObject* pooled = coins.coinList.front().Get();
    GameObject* extra = coins.coinList.back().Get();
    EXPECT_FLOAT_EQ(coins.coinFlyingSpeed[extra], coins.startSpeed);
    EXPECT_EQ(coins.StateOf(pooled), CoinState::drop);
    // Kill returns how many tweens it ended, which tells a spinning coin from a still one; it also
    // stops the spin, so it comes last.
    EXPECT_EQ(Tweens::Kill(extra->transform()), 0) << "the eleventh coin does not spin";
    EXPECT_EQ(Tweens::Kill(pooled->transform()), 1);
}

TEST(CoinMoveTest, ACoinPopsOutThenHomesIntoThePlayerAndReturnsToThePool) {
    ArenaWorld arena;
    PlayerCtrl* player = arena.Fighter("Fighter_0", {0, 0.05f, 0});
    arena.Frames(10);
    CoinMove& coins = *arena.manager->coinMove();
    Vec3 start{3, 1.2f, 0};
    arena.manager->GenerateCoinAndMove(player, start, 10);
    GameObject* coin = coins.coinList.front().Get();
    arena.Seconds(0.5);
    EXPECT_EQ(coins.StateOf(coin), CoinState::drop);
    EXPECT_GT(coin->transform()->position().x, start.x) << "thrown away from the player";
    arena.Seconds(0.6);
    EXPECT_EQ(coins.StateOf(coin), CoinState::flyToPlayer);
    // 1.95 s after the hit the coin is almost at the player's root, and by 2.15 s it must be back
    // in the pool.
    arena.Seconds(0.85);
    float distance = Vec3::Distance(coin->transform()->position(), player->JointComp.Root.trans->position());
    EXPECT_LT(distance, 0.5f);
    arena.Seconds(0.2);
    EXPECT_EQ(coins.StateOf(coin), CoinState::disable);
    EXPECT_FALSE(coin->activeSelf());
}

TEST(CoinMoveTest, ACoinAskedForBeforeTheTemplateLoadedDoesNothing) {
    // Declared before the world and so destroyed after it: a routine still held by the host never
    // outlives the coins it works on.
    CoinMove coins;
    World world;
    auto* host = world.CreateObject("Host")->AddComponent<PlayerManager>();
    host->StartRoutine(coins.GenerateCoinAndMove(nullptr, {}));
    EXPECT_EQ(coins.GetCoinObject(), nullptr);
    EXPECT_TRUE(coins.coinList.empty());
}
