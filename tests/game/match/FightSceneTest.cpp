#include <gtest/gtest.h>

#include <string>

#include "ScopedDataDir.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputPump.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/body/ClimbPointConfig.h"
#include "game/body/ThrowPointConfig.h"
#include "game/core/GM.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/match/GameSceneLauncher.h"
#include "game/match/PlayerManager.h"
#include "game/match/QuickFight.h"

using namespace engine;
using namespace knockabout;

namespace {

// A fight scene loaded the way --fight loads it, in a world of this test's own.
struct FightScene : ::testing::Test {
    void SetUp() override {
        Time::Reset();
        Random::Seed(4);
        NavSystem::Of(world);  // as the game does, before the scene loads
    }
    void TearDown() override {
        GM& gm = *GM::Instance();
        gm.createBoss = false;
        gm.getSkinHead = false;
        GameSceneLauncher::wearOutfit = nullptr;
    }

    // Loads fight scene `level` after `prepare` has had its say over the round's setup.
    template <class F>
    bool Load(int level, F prepare) {
        auto scene = QuickFight::Prepare(level);
        if (!scene) return false;
        prepare(*GM::Instance());
        return world.LoadSceneNow(*scene);
    }
    void Seconds(double s) {
        double until = Time::TimeSinceStart() + s;
        while (Time::TimeSinceStart() + 1e-9 < until) world.Frame(1.0f / 60);
    }
    PlayerManager& Players() { return *PlayerManager::Instance(); }
    PlayerCtrl& Fighter(std::size_t i) { return *Players().PlayerList.at(i).Get(); }
    bool Logged(std::size_t since, const std::string& text) {
        for (const LogLine& line : Log::Since(since))
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }

    ScopedDataDir data{"fight_scene"};
    World world;
    InputPump pump{world, nullptr};
};

}  // namespace

TEST_F(FightScene, TheBossTakesTheFirstOpponentSlotAtTwiceTheSizeAndStatsAfterASecond) {
    int outfitWorn = -2;
    GameSceneLauncher::wearOutfit = [&](PlayerCtrl& player, int id) {
        EXPECT_TRUE(player.IsRole);
        outfitWorn = id;
    };
    ASSERT_TRUE(Load(1, [](GM& gm) { gm.createBoss = true; }));
    Seconds(0.4);
    ASSERT_EQ(Players().PlayerList.size(), 6u);
    EXPECT_EQ(Players().mainPlayer.Get(), &Fighter(0));
    EXPECT_EQ(Fighter(0).playerName, "你");
    EXPECT_EQ(Fighter(0).playerDataID, 1);
    EXPECT_EQ(outfitWorn, -1) << "the stored outfit: none yet";
    EXPECT_EQ(Fighter(1).playerDataID, 5);
    for (std::size_t i = 2; i < 6; ++i) {
        EXPECT_GE(Fighter(i).playerDataID, 1);
        EXPECT_LE(Fighter(i).playerDataID, 3);
        EXPECT_EQ(Fighter(i).playerName, GM::Instance()->playerNames[i - 1]);
    }

    PlayerCtrl& boss = Fighter(1);
    int totalHp = boss.TotalHP, hand = boss.DamageHand;
    EXPECT_LT(boss.transform()->localScale().x, 2);
    Seconds(0.8);
    EXPECT_FLOAT_EQ(boss.transform()->localScale().x, 2);
    EXPECT_EQ(boss.TotalHP, 2 * totalHp);
    EXPECT_EQ(boss.HP, boss.TotalHP);
    EXPECT_EQ(boss.DamageHand, 2 * hand);
    EXPECT_LT(Fighter(2).transform()->localScale().x, 2);
}

TEST_F(FightScene, OpponentsWithoutAGeneratedNameStayOutAndTheTrialOutfitIsWorn) {
    int outfitWorn = -2;
    GameSceneLauncher::wearOutfit = [&](PlayerCtrl&, int id) { outfitWorn = id; };
    std::size_t mark = Log::Count();
    ASSERT_TRUE(Load(3, [](GM& gm) {
        gm.playerNames.resize(3);
        gm.getSkinHead = true;
        gm.trySkinHeadId = 7;
    }));
    Seconds(0.4);
    EXPECT_EQ(Players().PlayerList.size(), 4u);
    EXPECT_TRUE(Logged(mark, "no generated name for fighter 4"));
    EXPECT_TRUE(Logged(mark, "no generated name for fighter 5"));
    EXPECT_EQ(outfitWorn, 7);
}

TEST_F(FightScene, EveryArenaHasWalkableSpawnsLedgesAndWaterExits) {
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("Level_" + std::to_string(level));
        ASSERT_TRUE(Load(level, [](GM&) {}));
        world.Frame(1.0f / 60);
        Transform* born = world.FindByName("born_points")->transform();
        ASSERT_EQ(born->childCount(), 6);
        EXPECT_TRUE(world.FindByName("RevivePoint"));
        EXPECT_FALSE(world.FindWithTag("CanBeGrabbed").empty());
        EXPECT_FALSE(world.FindComponents<ClimbPointConfig>().empty());
        EXPECT_FALSE(world.FindComponents<ThrowPointConfig>().empty());
        const NavMesh& mesh = NavSystem::Current().Mesh();
        ASSERT_GT(mesh.PolygonCount(), 0);
        for (int i = 0; i < 6; ++i) {
            Vec3 spawn = born->GetChild(i)->position();
            auto walkable = mesh.NearestPoint(spawn);
            ASSERT_TRUE(walkable) << "spawn " << i;
            EXPECT_LT(Vec3::Distance(Vec3(walkable->x, 0, walkable->z), Vec3(spawn.x, 0, spawn.z)), 0.5f) << "spawn " << i;
        }
    }
}
