#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/bt/BehaviourTreeComponent.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/ai/ArenaFight.h"
#include "game/ai/AIPathComponent.h"
#include "game/arena/BlockManager.h"
#include "game/core/LayerManager.h"
#include "game/layers/State_SwimIdle.h"
#include "game/layers/State_Climb.h"
#include "game/match/GameModeManager.h"

using engine::Vec3;
using knockabout::PlayerCtrl;
using knockabout::PlayerState;
using testing_ai::ArenaFight;
using testing_ai::Teleport;

namespace {

PlayerCtrl& Alone(ArenaFight& fight, std::size_t i) {
    PlayerCtrl& f = fight.Fighter(i);
    for (const auto& ref : fight.Players().PlayerList)
        if (ref.Get() != &f) ref->gameObject()->SetActive(false);
    return f;
}

}  // namespace

TEST(SwimClimb, ASwimmerWhoLeavesTheStickAloneStillSurgesForwardWithEveryStroke) {
    ArenaFight fight(1);
    ASSERT_TRUE(fight.Fighting());
    PlayerCtrl& swimmer = Alone(fight, 1);
    // Nothing steers him: no tree, no path follower, no stick.
    swimmer.BehaviorTree->SetEnabled(false);
    swimmer.PathFollower->SetEnabled(false);
    swimmer.AnimatorComp->Move(false);
    Teleport(swimmer, {0, -2, -20});
    fight.Until([&] { return swimmer.AnimatorComp->CurState == "Swim"; }, 1);
    ASSERT_EQ(swimmer.State, PlayerState::SwimBalance);
    knockabout::State_SwimIdle& swim = *swimmer.AnimatorComp->Upper().SwimIdle;
    std::vector<Vec3> strokeStarts;
    std::vector<double> times;
    std::vector<Vec3> facings;
    bool waving = swim._wave;
    fight.Until([&] {
        if (swim._wave && !waving) {
            strokeStarts.push_back(swimmer.JointComp.COMP->position());
            times.push_back(engine::Time::TimeSinceStart());
            Vec3 facing = swimmer.Trans->forward();
            facings.push_back(Vec3(facing.x, 0, facing.z).Normalized());
        }
        waving = swim._wave;
        return strokeStarts.size() == 5;
    }, 3);
    ASSERT_EQ(strokeStarts.size(), 5u);
    for (std::size_t i = 1; i < strokeStarts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(times[i] - times[i - 1], 0.5, 0.05);
        EXPECT_GT(Vec3::Dot(strokeStarts[i] - strokeStarts[i - 1], facings[i - 1]), 0.8f) << "each stroke glides him on";
    }
    EXPECT_EQ(swimmer.State, PlayerState::SwimBalance);
}

namespace {

// One swimmer alone a few metres off a ledge of arena `spot.level`, left to the AI until he has
// stood on land for a second, or 10 s; with `stillPads` the first arena's bounce pads keep still.
struct ClimbOut {
    bool climbed = false;   // he took hold of the ledge
    bool stood = false;     // he stood on it for a second
    float thrown = 0;       // how high over the ledge his root rose, m
    void Try(const testing_ai::WaterSpot& spot, unsigned seed, bool stillPads) {
        ArenaFight fight(spot.level, seed);
        if (!fight.Fighting()) return;
        // The first arena's bounce pads pop at random; one lies a few steps in from the ledge and
        // throws a climber who stands up next to it 4 to 6 m high, which is the pad's doing.
        engine::GameObject* pads = engine::GameObject::Find("Pads");
        if (stillPads && pads) pads->GetComponent<knockabout::BlockManager>()->SetEnabled(false);
        PlayerCtrl& climber = Alone(fight, 1);
        Teleport(climber, spot.water);
        const float surface = knockabout::GameModeManager::SurfaceY();
        float highest = -1e9f;
        engine::RaycastHit ledge;
        double standing = 0;  // seconds standing on land since the climb
        fight.Until([&] {
            climbed = climbed || climber.State == PlayerState::Climb;
            if (!climbed) return false;
            highest = std::max(highest, climber.JointComp.Root.Rigid->position().y);
            const bool onLand = climber.State == PlayerState::Balance &&
                                engine::Physics::Raycast(climber.JointComp.COMP->position(), Vec3::Down(), ledge, 1.6f,
                                                         knockabout::LayerManager::GroundMask(),
                                                         engine::QueryTriggerInteraction::Ignore) &&
                                ledge.point.y > surface;
            standing = onLand ? standing + 1.0 / 60 : 0;
            return standing > 1;
        }, 10);
        stood = standing > 1;
        thrown = stood ? highest - ledge.point.y : 0;
    }
};

}  // namespace

TEST(SwimClimb, ASwimmerAtALedgeOfEveryArenaClimbsOutOntoItWithoutBeingThrownHigh) {
    // Each seed changes how the strokes, grips and pulls fall against the ledge.
    for (unsigned seed : {1u, 2u, 3u, 5u, 6u, 9u, 10u, 11u, 12u, 14u, 15u})
        for (const testing_ai::WaterSpot& c : testing_ai::kWaterOffALedge) {
            SCOPED_TRACE("Level_" + std::to_string(c.level) + " seed " + std::to_string(seed));
            ClimbOut out;
            out.Try(c, seed, true);
            ASSERT_TRUE(out.climbed);
            EXPECT_TRUE(out.stood) << "he stands on the ledge";
            EXPECT_LT(out.thrown, 2.5f) << "thrown into the air";
        }
}

// Seeds 20-34 (drawn once) in the three arenas as they play, pads and all: out of the water and
// standing on the ledge.
TEST(SwimClimb, ClimbsThatReachTheLipEndStandingOnTheLedge) {
    int tries = 0, climbs = 0, out = 0;
    for (const testing_ai::WaterSpot& c : testing_ai::kWaterOffALedge)
        for (unsigned seed = 20; seed <= 34; ++seed) {
            ClimbOut one;
            one.Try(c, seed, false);
            ++tries;
            climbs += one.climbed;
            out += one.stood;
            if (!one.stood) std::printf("[feel] Level_%d seed %u: %s\n", c.level, seed, one.climbed ? "slid back" : "never took hold");
        }
    std::printf("[feel] climb-outs: %d of %d tries stand on the ledge (%d took hold of it)\n", out, tries, climbs);
    EXPECT_GE(out, tries - 2);
}
