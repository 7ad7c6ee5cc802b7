// A jump kick with nobody in front, from two spawn points of every arena in four directions:
// where it lands. At full speed whatever lay ahead, 21 or more of the 24 kicks flew into the water.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/bt/BehaviourTreeComponent.h"
#include "game/ai/AIPathComponent.h"
#include "game/ai/ArenaFight.h"
#include "game/fighter/PlayerStateCheck.h"

using engine::Vec3;
using knockabout::PlayerCtrl;
using knockabout::PlayerState;
using testing_ai::ArenaFight;

TEST(JumpKickFeel, ALoneJumpKickLandsInsideTheArena) {
    // kicks counts the attempts actually launched, which may be fewer than the combinations tried.
    int kicks = 0, wet = 0;
    for (int level = 1; level <= 3; ++level) {
        for (int spawn : {0, 3}) {
            for (Vec3 dir : {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(-1, 0, 0)}) {
                ArenaFight fight(level);
                ASSERT_TRUE(fight.Fighting());
                PlayerCtrl& kicker = fight.Fighter(1);
                auto& list = fight.Players().PlayerList;
                // The others are switched off while the list still refers to them, then erased
                // from the game's own list, which is held by reference. The kicker stays as its
                // sole entry.
                for (const auto& ref : list)
                    if (ref.Get() != &kicker) ref->gameObject()->SetActive(false);
                list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& f) { return f.Get() != &kicker; }), list.end());
                // With its behaviour tree and path following off, the AI cannot move the kicker or
                // start another action.
                kicker.BehaviorTree->SetEnabled(false);
                kicker.PathFollower->SetEnabled(false);
                engine::Transform* born = fight.world.FindByName("born_points")->transform();
                // Placed 1 m above the spawn point, then given 1.5 s to drop and settle.
                testing_ai::Teleport(kicker, born->GetChild(spawn)->position() + Vec3(0, 1, 0));
                fight.Seconds(1.5);
                // A fighter not standing by now is skipped, and the minimum of 20 kicks below
                // keeps skips from hollowing out the result.
                if (kicker.State != PlayerState::Balance) continue;
                // The direction travels as text: (1, 0, 0) becomes "1.000000|0|0.000000".
                kicker.SetBalanceState(PlayerState::JumpKick, std::to_string(dir.x) + "|0|" + std::to_string(dir.z));
                fight.Seconds(3);
                ++kicks;
                bool inWater = knockabout::PlayerStateCheck::IsInWater(kicker) || kicker.State == PlayerState::SwimBalance;
                wet += inWater;
                if (inWater) std::printf("[feel] arena %d spawn %d kick (%.0f, %.0f) lands in the water\n", level, spawn, dir.x, dir.z);
            }
        }
    }
    std::printf("[feel] lone jump kicks in the water: %d of %d\n", wet, kicks);
    EXPECT_GE(kicks, 20);
    EXPECT_EQ(wet, 0);
}
