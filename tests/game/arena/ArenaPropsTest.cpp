/*
 * Steps a small ArenaWorld frame by frame and reads component state back to check three arena
 * props: bounce pads that pop in turn, fists that strike fighters, and platforms that drop one
 * after another. AddPad builds a pad on a trigger box. HitOn fills in the collision record for a
 * fighter's body, so a strike can be dealt by calling OnCollisionEnter directly instead of waiting
 * for a real contact. Every test has its own world and runs some frames before it measures, so
 * that components are set up and fighters have come to rest.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "game/arena/BlockManager.h"
#include "game/arena/Config_Fist.h"
#include "game/arena/FistGround.h"
#include "game/arena/FistItem.h"
#include "game/match/ArenaWorld.h"

using namespace engine;
using namespace knockabout;
using testing_match::ArenaWorld;

namespace {

// The box reaches from y = -0.05 to 1.25 above the pad's origin (0.6 minus and plus half of 1.3),
// so it overlaps the legs of a fighter standing there.
ElasticBlock* AddPad(World& world, Transform* parent, Vec3 at) {
    GameObject* pad = world.CreateObject("Pad", parent);
    pad->transform()->SetPosition(at);
    auto* box = pad->AddComponent<BoxCollider>();
    box->SetSize({2, 1.3f, 2});
    box->SetCenter({0, 0.6f, 0});
    box->SetIsTrigger(true);
    return pad->AddComponent<ElasticBlock>();
}

// Only these four fields are filled, all from the same body part so that they agree with each
// other. The collider is used without a null check, so the fighter's joints must be set up before
// this is called.
Collision HitOn(PlayerCtrl* f) {
    Collision c;
    c.collider = f->JointComp.Body.Col.Get();
    c.gameObject = c.collider->gameObject();
    c.transform = c.collider->transform();
    c.rigidbody = f->JointComp.Body.Rigid.Get();
    return c;
}

}  // namespace

TEST(ArenaPropsTest, BouncePadsPopEveryThirdOfASecondAndNeverTwiceInARow) {
    ArenaWorld arena;
    GameObject* group = arena.world.CreateObject("Pads");
    auto* pads = group->AddComponent<BlockManager>();
    pads->force = 150;
    for (int i = 0; i < 3; ++i) AddPad(arena.world, group->transform(), {i * 3.0f, 0, 0});
    arena.Frames(1);
    // The pads were added with no force of their own, so the manager must have handed its value on
    // by the end of the first frame.
    for (const auto& pad : pads->allBlocks) EXPECT_FLOAT_EQ(pad->force, 150);

    std::vector<int> pops;
    std::vector<double> times;
    float cd = pads->cdTime;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        arena.Frames(1);
        // A new cdTime marks a pop, and blockNow is read in the same frame to tell which pad it
        // was. Two equal waits in a row would merge into one gap of at least 0.6 s, which the
        // upper bound below rejects.
        if (pads->cdTime != cd) {
            cd = pads->cdTime;
            pops.push_back(pads->blockNow);
            times.push_back(Time::TimeSinceStart());
        }
    }
    // 720 frames are 12 s at 60 a second; with gaps of at most half a second and a frame, that
    // holds about 23 pops.
    ASSERT_GT(pops.size(), 20u);
    for (std::size_t i = 1; i < pops.size(); ++i) {
        EXPECT_NE(pops[i], pops[i - 1]);
        EXPECT_GE(times[i] - times[i - 1], 0.3 - 1e-6);
        // Pops are only seen at the end of a frame, so a wait of 0.5 s can show up to one frame
        // late.
        EXPECT_LE(times[i] - times[i - 1], 0.5 + ArenaWorld::kFrame + 1e-6);
    }
    // Two pads taking turns would pass the checks above; this one needs all three to take part.
    EXPECT_EQ(std::set<int>(pops.begin(), pops.end()).size(), 3u);
}

TEST(ArenaPropsTest, APoppingPadThrowsTheFighterOnItUpwards) {
    ArenaWorld arena;
    PlayerCtrl* f = arena.Fighter("Fighter_0", {0, 0.05f, 0});
    ElasticBlock* pad = AddPad(arena.world, nullptr, {0, 0, 0});
    pad->force = 200;
    arena.Seconds(1);
    float rest = f->JointComp.Root.trans->position().y;
    pad->ActiveBlock();
    // The peak is tracked over the second because the fighter may be back down by its last frame.
    float highest = rest;
    for (int i = 0; i < 60; ++i) {
        arena.Frames(1);
        highest = std::max(highest, f->JointComp.Root.trans->position().y);
    }
    EXPECT_GT(highest, rest + 0.3f);
    EXPECT_FALSE(pad->col->enabled()) << "the trigger is off again after the pop";
}

TEST(ArenaPropsTest, AFistStrikesAFighterAtMostOnceASecondAndOnlyWhileTheRoundRuns) {
    // With false the countdown stays on, until the test ends it below through countDownOver.
    ArenaWorld arena(false);
    PlayerCtrl* f = arena.Fighter("Fighter_0", {0, 0.05f, 0});
    GameObject* o = arena.world.CreateObject("Fist");
    o->transform()->SetPosition({-1.5f, 1, 0});
    auto* fist = o->AddComponent<FistItem>();
    arena.Seconds(0.5);
    fist->_clockTime = 0;
    arena.Frames(5);
    EXPECT_EQ(fist->FistEnum, FistState::Wait) << "the countdown is still on";

    fist->Playing = false;  // strikes below are dealt by hand
    GM::Instance()->countDownOver = true;
    arena.Seconds(1);
    fist->HitFly = true;
    Rigidbody* root = f->JointComp.Root.Rigid.Get();
    // No frame runs between the two velocity readings, so the difference is the strike's alone.
    // The fist stands at x = -1.5 and the fighter at 0, so away from it is +x.
    Vec3 before = root->velocity();
    fist->OnCollisionEnter(HitOn(f));
    EXPECT_EQ(f->State, PlayerState::HitFly);
    EXPECT_GT(root->velocity().x - before.x, 1) << "knocked away from the fist";
    float firstHit = fist->dic.at("Fighter_0");
    arena.Seconds(0.5);
    // HitFly is set again before each strike, so that a refusal can only come from the one-second
    // limit.
    fist->HitFly = true;
    fist->OnCollisionEnter(HitOn(f));
    EXPECT_EQ(fist->dic.at("Fighter_0"), firstHit) << "within a second of the last hit";
    // 0.5 s and 0.6 s put this strike 1.1 s after the first, so it counts. Had the refused strike
    // restarted the wait, only 0.6 s would have passed and the stored time would not move.
    arena.Seconds(0.6);
    fist->HitFly = true;
    fist->OnCollisionEnter(HitOn(f));
    EXPECT_GT(fist->dic.at("Fighter_0"), firstHit);
}

TEST(ArenaPropsTest, ALyingFighterIsPushedButStaysDown) {
    ArenaWorld arena;
    PlayerCtrl* f = arena.Fighter("Fighter_0", {0, 0.05f, 0});
    auto* fist = arena.world.CreateObject("Fist")->AddComponent<FistItem>();
    fist->transform()->SetPosition({-1.5f, 1, 0});
    arena.Seconds(0.5);
    // The strike that puts a standing fighter into HitFly must here change only the velocity and
    // leave the state alone.
    f->SetBalanceState(PlayerState::LieDown);
    arena.Frames(1);
    fist->HitFly = true;
    Vec3 before = f->JointComp.Root.Rigid->velocity();
    fist->OnCollisionEnter(HitOn(f));
    EXPECT_EQ(f->State, PlayerState::LieDown);
    EXPECT_GT(f->JointComp.Root.Rigid->velocity().x - before.x, 1);
}

TEST(ArenaPropsTest, ThreePlatformsDropOneDropTimeApartAndTheLastStays) {
    ArenaWorld arena;
    auto* config = arena.manager->gameObject()->AddComponent<Config_Fist>();
    config->DropTime = 4;
    std::vector<FistGround*> grounds;
    for (int i = 0; i < 4; ++i) {
        GameObject* g = arena.world.CreateObject("Ground_" + std::to_string(i));
        auto* ground = g->AddComponent<FistGround>();
        ground->Item = arena.world.CreateObject("Fist", g->transform())->AddComponent<FistItem>();
        ground->ThrowPoints.emplace_back(arena.world.CreateObject("Throw", g->transform())->AddComponent<ThrowPointConfig>());
        ground->ClimbPoints.emplace_back(arena.world.CreateObject("Climb", g->transform())->AddComponent<ClimbPointConfig>());
        config->Grounds.emplace_back(ground);
        grounds.push_back(ground);
    }
    arena.Frames(2);
    ASSERT_EQ(config->ThrowConfigs.size(), 4u);
    // The config chooses the direction itself, so the flag is read after its first frames;
    // order[3] is the survivor either way.
    std::vector<int> order = config->_groundSequencePositive ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{3, 2, 1, 0};
    double start = arena.manager->GameMode()->GameTime;
    // -1 marks a platform that has not dropped, and only the first drop time is kept.
    std::vector<double> fell(4, -1);
    // A fourth drop would come at 4 * 4 + 1 = 17 s, so 30 s is long enough to show that it never
    // does.
    while (arena.manager->GameMode()->GameTime - start < 30) {
        arena.Frames(1);
        for (int i = 0; i < 4; ++i)
            if (fell[i] < 0 && grounds[i]->_drop) fell[i] = arena.manager->GameMode()->GameTime - start;
    }
    // The drops are due at 5, 9 and 13 s: one DropTime apart, plus one second.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(fell[order[k]], 4.0 * (k + 1) + 1, 0.05) << "platform " << order[k];
    EXPECT_LT(fell[order[3]], 0) << "the last platform stays";
    EXPECT_TRUE(grounds[order[3]]->Item->Playing);
    EXPECT_FALSE(grounds[order[0]]->Item->Playing) << "a sinking platform's fist stops";

    FistGround* first = grounds[order[0]];
    EXPECT_TRUE(first->_hasRemove);
    EXPECT_TRUE(first->_finish);
    // This platform dropped at about 5 s and has had some 25 s to sink.
    EXPECT_LT(first->transform()->position().y, -20);
    EXPECT_EQ(config->ThrowConfigs.size(), 1u) << "the three sunk platforms' points are withdrawn";
    EXPECT_EQ(config->ClimbConfigs.size(), 1u);
    // A count of one could also be a leftover of a sunk platform, so the remaining point is
    // matched to its owner.
    EXPECT_EQ(config->ThrowConfigs.front().Get(), grounds[order[3]]->ThrowPoints.front().Get());
}
