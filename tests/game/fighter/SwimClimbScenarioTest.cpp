#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/bt/BehaviourTreeComponent.h"
#include "engine/physics/Physics.h"
#include "game/ai/ArenaFight.h"
#include "game/ai/AIPathComponent.h"
#include "game/core/LayerManager.h"
#include "game/layers/State_SwimIdle.h"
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
