/*
 * Plays out whole fights in the real arenas and checks that the AI copes with water, opponents,
 * turned spawn points and sinking ground. Each test builds an ArenaFight, which loads the level,
 * then calls Fighting to wait out the countdown before it touches a fighter. Every frame run
 * through the fight adds newly entered states to its counters, full-body ones in entered and
 * upper-layer ones in upperEntered. Tests about one fighter switch the others off, so that nobody
 * knocks it off course.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "ArenaFight.h"
#include "engine/bt/BehaviourTreeComponent.h"
#include "game/ai/AIPathComponent.h"
#include "game/arena/Config_Fist.h"
#include "game/input/CameraHeading.h"
#include "game/input/InputManager.h"
#include "game/layers/StrikePose.h"
#include "game/match/GameModeManager.h"

using engine::Vec3;
using knockabout::PlayerCtrl;
using knockabout::PlayerState;
using testing_ai::ArenaFight;
using testing_ai::Teleport;

TEST(ArenaAI, AFighterInTheWaterOfEveryArenaSwimsToAClimbPointAndClimbsOut) {
    for (const testing_ai::WaterSpot& c : testing_ai::kWaterOffALedge) {
        SCOPED_TRACE("Level_" + std::to_string(c.level));
        ArenaFight fight(c.level);
        ASSERT_TRUE(fight.loaded);
        ASSERT_TRUE(fight.Fighting());
        PlayerCtrl& swimmer = fight.Fighter(1);
        for (const auto& ref : fight.Players().PlayerList)
            if (ref.Get() != &swimmer) ref->gameObject()->SetActive(false);
        Teleport(swimmer, c.water);
        // Climb passes quickly, so it is remembered once seen. The wait ends only when the body is
        // also more than a metre above the surface, which rules out a climb that slips back into
        // the water.
        bool climbed = false;
        fight.Until([&] {
            climbed = climbed || swimmer.State == PlayerState::Climb;
            return climbed && swimmer.JointComp.COMP->position().y > knockabout::GameModeManager::SurfaceY() + 1;
        }, 6);
        EXPECT_TRUE(climbed);
        EXPECT_GT(swimmer.JointComp.COMP->position().y, knockabout::GameModeManager::SurfaceY() + 1);
        EXPECT_GT(swimmer.HP(), 0);
    }
}

TEST(ArenaAI, InEveryArenaTheAIFightersStrikeAndKnockDownAndAcrossThemGrabCarryAndThrow) {
    // Sums the entries over the three arenas. Strikes and knockdowns must happen in each arena,
    // but grabs, throws and climbs are rarer and need to turn up only once across all three.
    std::map<PlayerState, int> everywhere;
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("Level_" + std::to_string(level));
        ArenaFight fight(level);
        ASSERT_TRUE(fight.loaded);
        ASSERT_TRUE(fight.Fighting());
        fight.Seconds(60);
        EXPECT_GT(fight.upperEntered["Punch"], 0);
        // The headbutt is an upper-layer state and the jump kick a full-body one, so they are
        // counted in different maps. Either will do.
        EXPECT_GT(fight.upperEntered["HeadAtk"] + fight.entered[PlayerState::JumpKick], 0);
        EXPECT_GT(fight.entered[PlayerState::HitFly] + fight.entered[PlayerState::LieDown], 0);
        for (const auto& ref : fight.Players().PlayerList) {
            const Vec3 p = ref->Trans->position();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
        for (const auto& [state, n] : fight.entered) everywhere[state] += n;
    }
    // Who falls in and climbs out in a given arena's minute is up to the fight; climbing out of
    // every arena's water is shown above.
    EXPECT_GT(everywhere[PlayerState::Climb], 0);
    EXPECT_GT(everywhere[PlayerState::Catching], 0);
    EXPECT_GT(everywhere[PlayerState::ThrowEnemy], 0);
    EXPECT_GT(everywhere[PlayerState::BeCatching], 0);
    // Carriers now throw before most carried fighters' countdowns run out, so a break-free need
    // not turn up here (AIScenario covers it); the throws land their fighters in flight.
    EXPECT_GT(everywhere[PlayerState::ThrowInAir], 0);
    EXPECT_GT(everywhere[PlayerState::StandUp], 0);
}

TEST(ArenaAI, FightersSpawnedTurnedFaceTheWorldDirectionTheyAreSteeredTo) {
    for (int level = 1; level <= 2; ++level) {  // spawn points turned towards the arena's middle
        SCOPED_TRACE("Level_" + std::to_string(level));
        ArenaFight fight(level);
        // The ArenaFight constructor turns AutoPlay on. It goes off here, before the countdown
        // ends and the fighters wake, so that the player's fighter follows the input sent below.
        knockabout::FighterAI::AutoPlay = false;
        ASSERT_TRUE(fight.Fighting());
        PlayerCtrl& player = fight.Fighter(0);
        PlayerCtrl& opponent = fight.Fighter(2);
        // Without its tree the opponent gets no orders but the ones given here, while its path
        // follower stays on to carry them out.
        opponent.BehaviorTree->SetEnabled(false);
        for (const auto& ref : fight.Players().PlayerList)
            if (ref.Get() != &player && ref.Get() != &opponent) ref->gameObject()->SetActive(false);
        // Worked out once, as a fixed point 5 m towards -x. Taken afresh every frame, it would
        // move along with the fighter.
        const Vec3 opponentTurnsTo = opponent.Trans->position() + Vec3(-5, 0, 0);
        for (int i = 0; i < 60; ++i) {
            knockabout::InputManager::Instance()->onMove.Invoke({1, 0});
            opponent.PathFollower->Hold();
            opponent.PathFollower->FaceTowards(opponentTurnsTo);
            fight.Frame();
        }
        auto flatForward = [](const PlayerCtrl& f) {
            Vec3 forward = f.Trans->forward();
            forward.y = 0;
            return forward;
        };
        // Input is relative to the camera, so a push to the right is turned by the camera's yaw
        // before comparing. The opponent was given a world direction, which is compared as it is.
        // Both may be up to 10 degrees off.
        EXPECT_LT(Vec3::Angle(flatForward(player), knockabout::CameraYaw() * Vec3(1, 0, 0)), 10);
        EXPECT_LT(Vec3::Angle(flatForward(opponent), Vec3(-1, 0, 0)), 10);

        // A strike's turn towards its target faces the world heading too.
        for (int i = 0; i < 60; ++i) {
            knockabout::StrikePose::FaceHeading(opponent.JointComp, engine::Quat::LookRotation({0, 0, -1}));
            opponent.PathFollower->Hold();
            fight.Frame();
        }
        EXPECT_LT(Vec3::Angle(flatForward(opponent), Vec3(0, 0, -1)), 10);
    }
}

TEST(ArenaAI, AFighterOnASinkingFistArenaPlatformSwimsToAnotherAndClimbsOnto) {
    ArenaFight fight(2);
    ASSERT_TRUE(fight.loaded);
    knockabout::Config_Fist& arena = *fight.world.FindComponents<knockabout::Config_Fist>().front();
    arena.DropTime = 3;  // s, before the arena starts and remembers it
    ASSERT_TRUE(fight.Fighting());
    PlayerCtrl& fighter = fight.Fighter(1);
    for (const auto& ref : fight.Players().PlayerList)
        if (ref.Get() != &fighter) ref->gameObject()->SetActive(false);
    // The arena drops its platforms from either end, so the first to sink is index 0 or 3
    // depending on the direction of the sequence.
    const int first = arena._groundSequencePositive ? 0 : 3;
    knockabout::FistGround& sinking = *arena.Grounds[first];
    Teleport(fighter, sinking.transform()->position() + Vec3(0, 1, 0));
    fight.Until([&] { return sinking._drop; }, 8);
    ASSERT_TRUE(sinking._drop);
    arena.DropTime = 100;  // the next platform stays put meanwhile
    // The counter covers all fighters since the fight began, so only an increase from here on
    // shows that the sinking platform put him in the water.
    const int swimsBefore = fight.entered[PlayerState::SwimBalance];
    fight.Until([&] {
        // Death ends the wait early, and the HP check below then reports it.
        return fighter.HP() <= 0 || (fight.entered[PlayerState::SwimBalance] > swimsBefore &&
               fighter.JointComp.COMP->position().y > knockabout::GameModeManager::SurfaceY() + 1);
    }, 15);
    EXPECT_GT(fight.entered[PlayerState::SwimBalance], swimsBefore) << "the platform went from under him";
    EXPECT_GT(fighter.HP(), 0);
    // Out on a platform that stays: the sinking one is metres under water by now.
    EXPECT_GT(fighter.JointComp.COMP->position().y, knockabout::GameModeManager::SurfaceY() + 1);
    EXPECT_LT(sinking.transform()->position().y, knockabout::GameModeManager::SurfaceY() - 2);
}
