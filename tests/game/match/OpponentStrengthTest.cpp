#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

#include "../ai/ArenaFight.h"
#include "engine/bt/BehaviourTreeComponent.h"
#include "game/arena/BlockManager.h"
#include "game/core/GameData.h"
#include "game/fighter/TargetChoice.h"
#include "game/match/GameModeManager.h"
#include "game/match/OpponentRoster.h"
#include "game/weapons/WponLogicBase.h"

using knockabout::GameData;
using knockabout::GameDataStruct;
using knockabout::PlayerCtrl;
using knockabout::PlayerState;
namespace OpponentRoster = knockabout::OpponentRoster;

namespace {

constexpr int kDraws = 4000;

// How many of `kDraws` draws at `pressure` give fighters 1, 2 and 3.
std::array<int, 3> Mix(float pressure) {
    engine::Random::Seed(11);
    std::array<int, 3> count{};
    for (int i = 0; i < kDraws; ++i) ++count.at(OpponentRoster::DrawId(pressure) - 1);
    return count;
}

// A round at half pressure (level 21), the tutorial done.
struct HalfPressureFight {
    explicit HalfPressureFight(unsigned seed) : fight(Saved(), seed) {}
    ~HalfPressureFight() { GameData::Instance().data = GameDataStruct{}; }
    static int Saved() {
        GameDataStruct& save = GameData::Instance().data;
        save = GameDataStruct{};
        save.guideIsOk = true;
        save.level = 21;
        return 1;  // the arena
    }
    testing_ai::ArenaFight fight;
};

}  // namespace

TEST(OpponentStrength, ThePressureRisesWithLevelAndDifficultyAndShiftsTheMixFromEasyToHard) {
    struct Case {
        int level;
        float difficulty;
        float pressure;
    };
    for (Case c : {Case{0, 1.0f, 0}, {1, 1.0f, 0}, {1, 0.5f, 0}, {11, 1.0f, 0.25f}, {1, 1.65f, 0.25f},
                   {21, 1.0f, 0.5f}, {1, 2.3f, 0.5f}, {21, 2.3f, 1}, {41, 1.0f, 1}, {60, 2.3f, 1}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " difficulty " + std::to_string(c.difficulty));
        EXPECT_NEAR(OpponentRoster::Pressure(c.level, c.difficulty), c.pressure, 1e-4f);
    }
    EXPECT_EQ(Mix(0)[0], kDraws) << "the first rounds: every opponent plays level 1";
    EXPECT_EQ(Mix(1)[2], kDraws) << "full pressure: every opponent plays level 3";
    std::array<int, 3> half = Mix(0.5f);
    EXPECT_NEAR(half[0], kDraws / 4, kDraws / 30);
    EXPECT_NEAR(half[1], kDraws / 2, kDraws / 30);
    EXPECT_NEAR(half[2], kDraws / 4, kDraws / 30);
}

// Opponents drawn at half pressure over a few seeds each play their template's AI level, with that
// level's tree and their own stats row.
TEST(OpponentStrength, EachOpponentRunsTheTreeOfItsTemplatesLevel) {
    std::set<std::string> trees;
    for (unsigned seed : {21u, 22u, 23u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        HalfPressureFight round(seed);
        testing_ai::ArenaFight& fight = round.fight;
        ASSERT_TRUE(fight.loaded);
        ASSERT_TRUE(fight.Fighting());
        const std::vector<std::string>& behaviors = knockabout::GameModeManager::JointCfg().Behaviors;
        ASSERT_EQ(behaviors.size(), 3u);
        for (std::size_t i = 1; i < fight.Players().PlayerList.size(); ++i) {
            PlayerCtrl& f = fight.Fighter(i);
            ASSERT_GE(f.AILevel, 1);
            ASSERT_LE(f.AILevel, 3);
            EXPECT_EQ(f.playerDataID, f.AILevel) << "fighter " << i << ": its template's level and stats row";
            auto* tree = f.gameObject()->GetComponent<engine::BehaviourTreeComponent>();
            ASSERT_TRUE(tree);
            EXPECT_EQ(tree->treeAsset, behaviors.at(f.AILevel - 1)) << "fighter " << i;
            EXPECT_TRUE(tree->enabled());
            trees.insert(tree->treeAsset);
        }
    }
    EXPECT_EQ(trees.size(), 3u) << "half pressure fields all three levels";
}

// One opponent of each level chases the standing player, who is moved away whenever it comes
// close, so it runs on without a punch: only the level-3 opponent breaks into a sprint, after 6 s.
// Each level's chaser comes from the first seed from 21 on that fields one.
TEST(OpponentStrength, OnlyALevelThreeOpponentSprintsAfterSixSecondsOfChasing) {
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("AI level " + std::to_string(level));
        std::optional<HalfPressureFight> round;
        PlayerCtrl* chaser = nullptr;
        for (unsigned seed = 21; seed < 31 && !chaser; ++seed) {
            round.reset();
            round.emplace(seed);
            testing_ai::ArenaFight& fight = round->fight;
            knockabout::FighterAI::AutoPlay = false;  // the player stands still
            ASSERT_TRUE(fight.loaded);
            // The chase is run unarmed: the weapons handed out at spawn are taken away as they come.
            fight.Until([&] {
                for (knockabout::WponLogicBase* weapon : fight.world.FindComponents<knockabout::WponLogicBase>(true))
                    if (!weapon->Container) fight.world.DestroyImmediate(weapon->gameObject());
                return knockabout::GM::Instance()->countDownOver;
            }, 10);
            ASSERT_TRUE(fight.Fighting());
            auto& fielded = fight.Players().PlayerList;
            auto chosen = std::find_if(fielded.begin() + 1, fielded.end(), [&](const auto& f) { return f->AILevel == level; });
            if (chosen != fielded.end()) chaser = chosen->Get();
        }
        ASSERT_TRUE(chaser) << "seeds 21-30 field no opponent of this level";
        testing_ai::ArenaFight& fight = round->fight;
        auto& list = fight.Players().PlayerList;
        for (std::size_t i = 1; i < list.size(); ++i)
            if (list[i].Get() != chaser) list[i]->gameObject()->SetActive(false);
        list.erase(std::remove_if(list.begin() + 1, list.end(), [&](const auto& f) { return f.Get() != chaser; }), list.end());
        // The arena's bounce pads pop at random and may throw the chaser into the water mid-chase.
        if (engine::GameObject* pads = engine::GameObject::Find("Pads"))
            pads->GetComponent<knockabout::BlockManager>()->SetEnabled(false);
        // Past the round's opening, in which turns on the player's fighter are short; the chase
        // starts from a stand (the run's count starts again, as after a strike).
        fight.Seconds(knockabout::TargetChoice::kOpening);
        chaser->SetBalanceState(PlayerState::Balance);
        chaser->Notify().broadcast(knockabout::FighterEvent::AttackRequested);
        PlayerCtrl& player = fight.Fighter(0);
        engine::Transform* born = fight.world.FindByName("born_points")->transform();
        double start = engine::Time::TimeSinceStart(), sprintAt = -1;
        fight.Until([&] {
            engine::Vec3 gap = player.Trans->position() - chaser->Trans->position();
            if (engine::Vec3(gap.x, 0, gap.z).Magnitude() < 5) {
                engine::Vec3 far = born->GetChild(0)->position();
                for (int k = 1; k < born->childCount(); ++k)
                    if (engine::Vec3::Distance(born->GetChild(k)->position(), chaser->Trans->position()) >
                        engine::Vec3::Distance(far, chaser->Trans->position()))
                        far = born->GetChild(k)->position();
                testing_ai::Teleport(player, far + engine::Vec3(0, 1, 0));
            }
            if (chaser->State == PlayerState::FastRun) sprintAt = engine::Time::TimeSinceStart() - start;
            return sprintAt >= 0;
        }, 14);
        if (level < 3) {
            EXPECT_LT(sprintAt, 0);
        } else {
            EXPECT_NEAR(sprintAt, 6, 0.3) << "counted from just after the countdown, when the run began";
        }
    }
}
