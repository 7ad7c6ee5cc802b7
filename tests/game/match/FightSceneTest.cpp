/*
 * Loads whole fight scenes and checks what they set up: fighters, boss, outfits, navigation,
 * canvas order and sinking platforms. Each test goes through Load, which lets it change the
 * round's setup in GM before the scene is built, then steps the world until the start-up or the
 * timed event is past. Results are read from the scene's managers, its components and the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScopedDataDir.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputPump.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTree.h"
#include "game/arena/ClimbPointConfig.h"
#include "game/arena/Config_Fist.h"
#include "game/arena/ThrowPointConfig.h"
#include "game/core/GM.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/match/GameSceneLauncher.h"
#include "game/match/OutfitManager.h"
#include "game/match/PlayerManager.h"
#include "game/match/QuickFight.h"
#include "game/ui/Strings.h"

using namespace engine;
using namespace knockabout;

namespace {

// A fight scene loaded the way --fight loads it, in a world of this test's own.
struct FightScene : ::testing::Test {
    void SetUp() override {
        Time::Reset();
        // A fixed seed, set before anything is drawn, so that the random choices of a round repeat
        // from run to run.
        Random::Seed(4);
        // As the game does before the first scene: navigation, and the UI, which runs the tweens.
        NavSystem::Of(world);
        ui::UiSystem::Install(world);
    }
    // Single tests switch these two flags on through Load; clearing them keeps a boss or a trial
    // outfit from carrying over into a later test.
    void TearDown() override {
        GM& gm = *GM::Instance();
        gm.createBoss = false;
        gm.getSkinHead = false;
    }

    // Loads fight scene `level` after `prepare` has had its say over the round's setup.
    template <class F>
    bool Load(int level, F prepare) {
        // The order matters: Prepare fills in the round's setup, `prepare` then alters it, and the
        // scene load reads the result. Changes made after the load would come too late for the
        // spawning.
        auto scene = QuickFight::Prepare(level);
        if (!scene) return false;
        prepare(*GM::Instance());
        return world.LoadSceneNow(*scene);
    }
    void Seconds(double s) {
        // The small margin in the loop keeps rounding in the summed frame times from adding a
        // frame: 0.4 s is meant to be 24 frames.
        double until = Time::TimeSinceStart() + s;
        while (Time::TimeSinceStart() + 1e-9 < until) world.Frame(1.0f / 60);
    }
    PlayerManager& Players() { return *PlayerManager::Instance(); }
    PlayerCtrl& Fighter(std::size_t i) { return *Players().PlayerList.at(i).Get(); }
    // `since` is a Log::Count() taken earlier, so lines from before that mark don't match.
    bool Logged(std::size_t since, const std::string& text) {
        for (const LogLine& line : Log::Since(since))
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }

    // Members are destroyed in reverse order: the pump goes before the world it refers to, and the
    // data folder goes last.
    ScopedDataDir data{"fight_scene"};
    World world;
    InputPump pump{world, nullptr};
};

}  // namespace

TEST_F(FightScene, TheBossTakesTheFirstOpponentSlotAtTwiceTheSizeAndStatsAfterASecond) {
    ASSERT_TRUE(Load(1, [](GM& gm) { gm.createBoss = true; }));
    // Long enough for the fighters to spawn, short enough to come before the boss grows at one
    // second.
    Seconds(0.4);
    ASSERT_EQ(Players().PlayerList.size(), 6u);
    EXPECT_EQ(Players().mainPlayer.Get(), &Fighter(0));
    EXPECT_EQ(Fighter(0).playerName, Strings::Get("you"));
    EXPECT_EQ(Fighter(0).playerDataID, 1);
    EXPECT_TRUE(OutfitManager::Instance()->RoleOutfits().empty()) << "the stored outfit: none yet";
    EXPECT_EQ(Fighter(1).playerDataID, 5);
    for (std::size_t i = 2; i < 6; ++i) {
        EXPECT_GE(Fighter(i).playerDataID, 1);
        EXPECT_LE(Fighter(i).playerDataID, 3);
        // Opponent i takes name i - 1, so entry 0 belongs to the slot the boss has here.
        EXPECT_EQ(Fighter(i).playerName, GM::Instance()->playerNames[i - 1]);
    }

    PlayerCtrl& boss = Fighter(1);
    // Taken at 0.4 s, while the boss still has its ordinary stats, as the base for the doubling
    // below.
    int totalHp = boss.TotalHP(), hand = boss.DamageHand();
    EXPECT_LT(boss.transform()->localScale().x, 2);
    // Brings the scene to 1.2 s, just past the second after which the boss grows.
    Seconds(0.8);
    EXPECT_FLOAT_EQ(boss.transform()->localScale().x, 2);
    EXPECT_EQ(boss.TotalHP(), 2 * totalHp);
    // Current health is raised along with the total, so the boss starts the fight with a full bar.
    EXPECT_EQ(boss.HP(), boss.TotalHP());
    EXPECT_EQ(boss.DamageHand(), 2 * hand);
    // An ordinary opponent must not grow with the boss.
    EXPECT_LT(Fighter(2).transform()->localScale().x, 2);
}

TEST_F(FightScene, OpponentsWithoutAGeneratedNameStayOutAndTheTrialOutfitIsWorn) {
    std::size_t mark = Log::Count();
    ASSERT_TRUE(Load(3, [](GM& gm) {
        gm.playerNames.resize(3);
        gm.getSkinHead = true;
        gm.trySkinHeadId = 7;
    }));
    Seconds(0.4);
    // Three names serve fighters 1 to 3; with the player that makes four, and fighters 4 and 5
    // find no name.
    EXPECT_EQ(Players().PlayerList.size(), 4u);
    EXPECT_TRUE(Logged(mark, "no generated name for fighter 4"));
    EXPECT_TRUE(Logged(mark, "no generated name for fighter 5"));
    EXPECT_EQ(OutfitManager::Instance()->RoleOutfits(), std::vector<int>{7});
    Transform* hat = OutfitManager::Instance()->playerOutfitContainer[Players().mainPlayer].outfitWore[7]->transform();
    EXPECT_EQ(hat->parent(), Players().mainPlayer->JointComp.Head.trans.Get()) << "a hat sits on the head";

    OutfitManager& outfits = *OutfitManager::Instance();
    PlayerCtrl* player = Players().mainPlayer.Get();
    outfits.WearOutfit(2, player, true);   // a second hat takes the first one's place
    outfits.WearOutfit(9, player, true);   // glasses go with it
    outfits.WearOutfit(-1, player, true);  // no outfit: nothing changes
    // The three calls above run back to back; these frames let the outfits load and the replaced
    // hat disappear before the result is read.
    Seconds(0.1);
    EXPECT_EQ(outfits.RoleOutfits(), (std::vector<int>{2, 9}));
    // The object itself is kept, because wearing the same hat again must leave this very one in
    // place and not make a new copy.
    GameObject* secondHat = outfits.playerOutfitContainer[Players().mainPlayer].outfitWore[2].Get();
    outfits.WearOutfit(2, player, true);
    Seconds(0.1);
    EXPECT_EQ(outfits.playerOutfitContainer[Players().mainPlayer].outfitWore[2].Get(), secondHat) << "worn already";
    EXPECT_EQ(player->JointComp.Head.trans->Find("Hat_7"), nullptr);
}

TEST_F(FightScene, EveryArenaHasWalkableSpawnsLedgesAndWaterExits) {
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("Level_" + std::to_string(level));
        ASSERT_TRUE(Load(level, [](GM&) {}));
        // One frame lets the scene's components start before they are looked up.
        world.Frame(1.0f / 60);
        Transform* born = world.FindByName("born_points")->transform();
        ASSERT_EQ(born->childCount(), 16);  // six for a round, and crowds for the benches
        EXPECT_TRUE(world.FindByName("RevivePoint"));
        EXPECT_FALSE(world.FindWithTag("CanBeGrabbed").empty());
        EXPECT_FALSE(world.FindComponents<ClimbPointConfig>().empty());
        EXPECT_FALSE(world.FindComponents<ThrowPointConfig>().empty());
        const NavMesh& mesh = NavSystem::Current().Mesh();
        ASSERT_GT(mesh.PolygonCount(), 0);
        for (int i = 0; i < born->childCount(); ++i) {
            Vec3 spawn = born->GetChild(i)->position();
            auto walkable = mesh.NearestPoint(spawn);
            ASSERT_TRUE(walkable) << "spawn " << i;
            // Height is left out on purpose: a spawn may float above the floor, but must have
            // walkable ground within half a unit sideways.
            EXPECT_LT(Vec3::Distance(Vec3(walkable->x, 0, walkable->z), Vec3(spawn.x, 0, spawn.z)), 0.5f) << "spawn " << i;
        }
    }
}

TEST_F(FightScene, TheHudAndItsPagesDrawOverTheFightersBars) {
    ASSERT_TRUE(Load(1, [](GM&) {}));
    Seconds(0.4);
    std::vector<std::string> order;
    // Taken in drawing order: a canvas later in the list is drawn over the earlier ones.
    for (ui::Canvas* canvas : ui::RootCanvases(world)) order.push_back(canvas->gameObject()->name);
    auto at = [&](const std::string& name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    // A missing name yields order.size(), which would let the comparison below pass without the
    // HUD, so its presence is asserted first.
    ASSERT_LT(at("UIManager"), static_cast<long>(order.size()));
    EXPECT_LT(at("PlayersHP"), at("UIManager"));
}

TEST_F(FightScene, ThreeFistArenaPlatformsSinkOneDropTimeApartAndTheLastStays) {
    ASSERT_TRUE(Load(2, [](GM&) {}));
    Config_Fist& arena = *world.FindComponents<Config_Fist>().front();
    arena.DropTime = 8;  // s, before the arena starts and remembers it
    GM& gm = *GM::Instance();
    while (!gm.countDownOver && Time::TimeSinceStart() < 10) world.Frame(1.0f / 60);
    ASSERT_TRUE(gm.countDownOver);
    // Platform times count from the end of the countdown, not from the scene's load.
    double fightStart = Time::TimeSinceStart();
    std::size_t climbConfigs = arena.ClimbConfigs.size();
    std::vector<Vec3> centres;
    // Stored before anything sinks, since the platforms' own positions change on the way down.
    for (const Ref<FistGround>& ground : arena.Grounds) centres.push_back(ground->transform()->position());

    std::vector<double> sinking(4, -1);  // s into the fight at which each platform began to sink
    // With 8 s between drops and a second of shaking, platforms sink at 9, 17 and 25 s. A fourth
    // would go at 33 s, so 34 s is long enough to prove that it stays.
    while (Time::TimeSinceStart() - fightStart < 34 && !gm.isGameEnd) {
        // Idle opponents would be counted out after 20 s still; these stay in the round.
        for (const Ref<PlayerCtrl>& fighter : Players().PlayerList)
            if (fighter) engine::Registry::SetField(fighter.Get(), "loseControlTime", 0, {});
        world.Frame(1.0f / 60);
        for (int g = 0; g < 4; ++g)
            if (sinking[g] < 0 && arena.Grounds[g]->_drop) sinking[g] = Time::TimeSinceStart() - fightStart;
    }
    ASSERT_FALSE(gm.isGameEnd);
    // Forwards from platform 0 or backwards from platform 3; each sinks after its second of shaking.
    bool forwards = sinking[0] >= 0 && sinking[0] < 12;
    for (int k = 0; k < 3; ++k) {
        // Backwards, k = 0, 1, 2 gives platforms 3, 2, 1.
        int g = forwards ? k : 3 - k;
        SCOPED_TRACE("platform " + std::to_string(g));
        EXPECT_NEAR(sinking[g], 8.0 * (k + 1) + 1, 0.1);
        EXPECT_TRUE(arena.Grounds[g]->_finish);
    }
    int last = forwards ? 3 : 0;
    EXPECT_LT(sinking[last], 0) << "the last platform stays";
    EXPECT_FALSE(arena.Grounds[last]->_hasRemove);
    // Ledges of sunk platforms leave the arena's list, so nobody can climb them any more.
    EXPECT_LT(arena.ClimbConfigs.size(), climbConfigs);
    // Above the sunk platforms nothing is walkable any more; the last one still is.
    for (int g = 0; g < 4; ++g) {
        // The nearest point may be found on other ground far below, so finding one is not enough:
        // it has to lie within half a unit of the platform's old height.
        auto walkable = NavSystem::Current().Mesh().NearestPoint(centres[g]);
        if (g == last)
            EXPECT_TRUE(walkable && std::abs(walkable->y - centres[g].y) < 0.5f) << "platform " << g;
        else
            EXPECT_FALSE(walkable && std::abs(walkable->y - centres[g].y) < 0.5f) << "platform " << g;
    }
}
