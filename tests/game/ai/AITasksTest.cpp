/*
 * Runs behaviour tree tasks one at a time against a fighter whose state is set by hand. TreeOf
 * wraps a single task as the root of a fresh tree, and root().Run() executes it once and returns
 * its status. The world steps only where a test asks for frames, so hand-set values such as
 * TargetDisSqrt and BehaviourRd hold between runs. Effects are read from the fighter's animator
 * flags, balance values, state and path follower. The last test loads the shipped trees and looks
 * for complaints in the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "AiLab.h"
#include "game/fighter/BalanceState.h"
#include "game/fighter/TargetChoice.h"
#include "game/match/GameModeBasic.h"
#include "game/fighter/TreeVariables.h"

using engine::TaskStatus;
using engine::Vec3;
using knockabout::PlayerCtrl;
using knockabout::PlayerState;
using nlohmann::json;
using testing_ai::AiLab;

namespace {

// One row of the condition table: setUp puts the shared lab into the situation, then the task must
// return the expected status.
struct ConditionCase {
    const char* label;
    json task;
    std::function<void(AiLab&)> setUp;
    TaskStatus expected;
};

}  // namespace

TEST(AITasks, ConditionsHoldExactlyWhenTheirFighterIsSo) {
    auto target = [](AiLab& lab, PlayerState targetState, float distance) {
        lab.dummy->SetTarget(lab.player);
        lab.player->State = targetState;
        // TargetDisSqrt holds the squared distance. For a Region of 3 to 5, distance 4 is stored
        // as 16, between 9 and 25, while distance 2 is stored as 4 and falls short of 9.
        lab.dummy->TargetDisSqrt = distance * distance;
    };
    const std::vector<ConditionCase> cases = {
        {"CanCatch lying target", {{"type", "CanCatch"}}, [&](AiLab& l) { target(l, PlayerState::LieDown, 1); }, TaskStatus::Success},
        {"CanCatch standing target", {{"type", "CanCatch"}}, [&](AiLab& l) { target(l, PlayerState::Balance, 1); }, TaskStatus::Failure},
        {"CanCatch without target", {{"type", "CanCatch"}}, [](AiLab& l) { l.dummy->SetTarget(nullptr); }, TaskStatus::Failure},
        {"CanJumpKick inside", {{"type", "CanJumpKick"}, {"Region", {3, 5}}}, [&](AiLab& l) { target(l, PlayerState::Balance, 4); }, TaskStatus::Success},
        {"CanJumpKick too near", {{"type", "CanJumpKick"}, {"Region", {3, 5}}}, [&](AiLab& l) { target(l, PlayerState::Balance, 2); }, TaskStatus::Failure},
        {"CanPunch standing target", {{"type", "CanPunch"}}, [&](AiLab& l) { target(l, PlayerState::Balance, 1); }, TaskStatus::Success},
        {"CanPunch sprinting target", {{"type", "CanPunch"}}, [&](AiLab& l) { target(l, PlayerState::FastRun, 1); }, TaskStatus::Success},
        {"CanPunch lying target", {{"type", "CanPunch"}}, [&](AiLab& l) { target(l, PlayerState::LieDown, 1); }, TaskStatus::Failure},
        {"CanThrow carrying", {{"type", "CanThrow"}}, [](AiLab& l) { l.dummy->State = PlayerState::Catching; }, TaskStatus::Success},
        {"CheckPlayerState second state", {{"type", "CheckPlayerState"}, {"State", "LieDown"}, {"State2", "Weak"}},
         [](AiLab& l) { l.dummy->State = PlayerState::Weak; }, TaskStatus::Success},
        {"CheckResume counting", {{"type", "CheckResume"}}, [](AiLab& l) { l.dummy->BalanceComp.ResumeTime = 1; }, TaskStatus::Success},
        {"CheckResume idle", {{"type", "CheckResume"}}, [](AiLab& l) { l.dummy->BalanceComp.ResumeTime = 0; }, TaskStatus::Failure},
        {"InUnSafeArea unsafe", {{"type", "InUnSafeArea"}}, [](AiLab& l) { l.dummy->IsSafe = false; }, TaskStatus::Success},
        {"InUnSafeArea safe", {{"type", "InUnSafeArea"}}, [](AiLab&) {}, TaskStatus::Failure},
        {"CheckRd at the percent", {{"type", "CheckRd"}, {"RdPercent", 40}}, [](AiLab& l) { l.dummy->BehaviourRd = 40; }, TaskStatus::Success},
        {"CheckRd above", {{"type", "CheckRd"}, {"RdPercent", 40}}, [](AiLab& l) { l.dummy->BehaviourRd = 41; }, TaskStatus::Failure},
    };
    AiLab lab;
    for (const ConditionCase& c : cases) {
        // All rows share one lab, so both states are put back after each row, and IsSafe too,
        // which the safe-area row relies on. The target, ResumeTime and BehaviourRd carry over, so
        // a row that depends on one of them has to set it itself.
        const PlayerState dummyState = lab.dummy->State, playerState = lab.player->State;
        c.setUp(lab);
        EXPECT_EQ(lab.TreeOf(*lab.dummy, c.task)->root().Run(), c.expected) << c.label;
        lab.dummy->State = dummyState;
        lab.player->State = playerState;
        lab.dummy->IsSafe = true;
    }
}

TEST(AITasks, CheckPlayerStateWithBalanceAloneFailsForEveryOtherState) {
    AiLab lab;
    auto tree = lab.TreeOf(*lab.dummy, {{"type", "CheckPlayerState"}, {"State", "Balance"}});
    // The expected result takes Balance to be value 0 and walks up to Equip; a state numbered
    // after Equip would not be tried. As State2 is left out of the task, its absence must not
    // match some other state.
    for (int s = 0; s <= static_cast<int>(PlayerState::Equip); ++s) {
        lab.dummy->State = static_cast<PlayerState>(s);
        EXPECT_EQ(tree->root().Run(), s == 0 ? TaskStatus::Success : TaskStatus::Failure) << s;
    }
    lab.dummy->State = PlayerState::Balance;
}

TEST(AITasks, HaveTargetInRangeOutOfRangeStopsThePunches) {
    AiLab lab;
    lab.dummy->SetTarget(lab.player);
    // 16 is a distance of 4, outside the Region of 0 to 3. The task must then also clear a Punch
    // flag that is already set, or the fighter would go on punching at nothing.
    lab.dummy->TargetDisSqrt = 16;
    lab.Params(lab.dummy).Punch = true;
    EXPECT_EQ(lab.TreeOf(*lab.dummy, {{"type", "HaveTargetInRange"}, {"Region", {0, 3}}})->root().Run(), TaskStatus::Failure);
    EXPECT_FALSE(lab.Params(lab.dummy).Punch);
}

TEST(AITasks, PlayPunchNeedsItsChanceAndATargetWithinThree) {
    AiLab lab;
    lab.dummy->SetTarget(lab.player);
    lab.dummy->TargetDisSqrt = 4;
    // The draw must be strictly below the percentage: 0 against 0 fails, and so does 50 against
    // 50, while 49 passes. CheckRd differs, as it accepts a draw equal to its percentage.
    lab.dummy->BehaviourRd = 0;
    EXPECT_EQ(lab.TreeOf(*lab.dummy, {{"type", "Behaviour_PlayPunch"}, {"RdPercent", 0}})->root().Run(), TaskStatus::Failure);
    EXPECT_FALSE(lab.Params(lab.dummy).Punch);

    auto punch = lab.TreeOf(*lab.dummy, {{"type", "Behaviour_PlayPunch"}, {"RdPercent", 50}});
    lab.dummy->BehaviourRd = 50;
    EXPECT_EQ(punch->root().Run(), TaskStatus::Failure);
    lab.dummy->BehaviourRd = 49;
    // The limit of three is inclusive and compared as a square: 10 is refused, 9 is accepted.
    lab.dummy->TargetDisSqrt = 10;
    EXPECT_EQ(punch->root().Run(), TaskStatus::Failure);
    lab.dummy->TargetDisSqrt = 9;
    // Catch is set beforehand to show that a punch replaces a grab in progress.
    lab.Params(lab.dummy).Catch = true;
    EXPECT_EQ(punch->root().Run(), TaskStatus::Success);
    EXPECT_TRUE(lab.Params(lab.dummy).Punch);
    EXPECT_FALSE(lab.Params(lab.dummy).Catch);
}

// The target is the player's fighter, whom nobody jump-kicks in the round's opening.
TEST(AITasks, JumpKickRefusesBelowFortyPercentPowerAndInTheOpeningAndKicksTowardsTheTarget) {
    AiLab lab;
    lab.dummy->SetTarget(lab.player);
    auto kick = lab.TreeOf(*lab.dummy, {{"type", "Behaviour_PlayKickAtk"}});
    knockabout::BalanceComponent& power = lab.dummy->BalanceComp;
    power.Power = 0.39f * power.TotalPower;
    knockabout::GameModeBasic& mode = *knockabout::GameModeManager::Instance()->GameMode();
    // Each refusal has a single cause. Here the opening is just over, since kOpening itself no
    // longer counts as part of it, and only the power is short; in the next step the power is
    // exactly enough and the time is one too early.
    mode.GameTime = knockabout::TargetChoice::kOpening;
    EXPECT_EQ(kick->root().Run(), TaskStatus::Failure);
    EXPECT_EQ(lab.dummy->State, PlayerState::Balance);

    power.Power = 0.4f * power.TotalPower;
    mode.GameTime = knockabout::TargetChoice::kOpening - 1;
    EXPECT_EQ(kick->root().Run(), TaskStatus::Failure);
    EXPECT_EQ(lab.dummy->State, PlayerState::Balance);

    mode.GameTime = knockabout::TargetChoice::kOpening;
    // Checked apart from the kick, so that a fighter who is not on the ground shows up as a set-up
    // failure and not as a refused kick.
    ASSERT_TRUE(lab.dummy->StateObjectAs<knockabout::BalanceState>(knockabout::PlayerState::Balance).OnGround);
    EXPECT_EQ(kick->root().Run(), TaskStatus::Success);
    EXPECT_EQ(lab.dummy->State, PlayerState::JumpKick);
}

TEST(AITasks, HeadbuttNeedsTheStandingStatePowerAndNoOtherAction) {
    AiLab lab;
    auto head = lab.TreeOf(*lab.dummy, {{"type", "Behaviour_PlayHeadAtk"}, {"RdPercent", 100}});
    knockabout::AnimatorParam& p = lab.Params(lab.dummy);
    // A grab blocks the headbutt, whereas the Punch set further down does not block it and is
    // cleared instead. BehaviourRd never changes here, so the final success also shows that chance
    // did not cause the earlier failures.
    p.Catch = true;
    EXPECT_EQ(head->root().Run(), TaskStatus::Failure);
    p.Catch = false;
    lab.dummy->BalanceComp.Power = 40;  // not above UsePowerMin + PowerCast_HeadAtk
    EXPECT_EQ(head->root().Run(), TaskStatus::Failure);
    lab.dummy->BalanceComp.Power = 41;
    p.Punch = true;
    EXPECT_EQ(head->root().Run(), TaskStatus::Success);
    EXPECT_TRUE(p.HeadAtk);
    EXPECT_FALSE(p.Punch);
}

TEST(AITasks, StruggleAddsForceOnceItsIntervalHasFilledAndThenEveryTick) {
    AiLab lab;
    auto tree = lab.TreeOf(*lab.dummy, {{"type", "Behaviour_Struggle"}, {"TimesPerSecond", 3}});
    knockabout::BalanceComponent& balance = lab.dummy->BalanceComp;
    balance.StruggleForce = 0;
    // Counts the runs that return Running. A third of a second is 20 frames at 60 Hz, and the run
    // that fills the interval returns Success and is not counted, which leaves 19, give or take
    // one for rounding.
    int ticks = 0;
    while (tree->root().Run() == TaskStatus::Running) ++ticks;
    EXPECT_NEAR(ticks, 19, 1);  // a third of a second of 60 Hz frames
    EXPECT_EQ(balance.StruggleForce, balance.StruggleForcePerTime);
    EXPECT_TRUE(lab.Params(lab.dummy).Struggle);
    // The interval stays filled after the first success, so the very next run adds force again.
    // Only Restart empties it.
    EXPECT_EQ(tree->root().Run(), TaskStatus::Success);
    EXPECT_EQ(balance.StruggleForce, 2 * balance.StruggleForcePerTime);
    tree->Restart();
    EXPECT_EQ(tree->root().Run(), TaskStatus::Running);
}

TEST(AITasks, WakeUpLeavesARunningCountdownAndOtherwiseStandsTheFighterUp) {
    AiLab lab;
    auto tree = lab.TreeOf(*lab.dummy, {{"type", "Behaviour_WakeUp"}});
    knockabout::BalanceComponent& balance = lab.dummy->BalanceComp;
    // A positive ResumeTime means the fighter is already on its way up, so the task succeeds at
    // once and must not alter the countdown.
    balance.ResumeTime = 2;
    EXPECT_EQ(tree->root().Run(), TaskStatus::Success);
    EXPECT_FLOAT_EQ(balance.ResumeTime, 2);

    tree->Restart();
    balance.LieDownTime = 10;
    lab.dummy->SetBalanceState(PlayerState::Weak);
    // Zeroed after the change to Weak, so that whatever entering that state does to the countdown,
    // the task finds none running. Power is emptied as well, so that the refill to TotalPower can
    // be seen.
    balance.ResumeTime = 0;
    balance.Power = 0;
    int ticks = 0;
    while (tree->root().Run() == TaskStatus::Running) ++ticks;
    EXPECT_NEAR(ticks, 19, 1);  // a third of a second of 60 Hz frames
    EXPECT_EQ(lab.dummy->State, PlayerState::Balance);
    EXPECT_EQ(balance.Power, balance.TotalPower);
}

TEST(AITasks, WaitByGameTimeCondSucceedsAtOnceAfterAClimbHasStartedAndClearsTheFlag) {
    AiLab lab;
    lab.StartAI(*lab.dummy);
    engine::BehaviourTree& tree = *lab.dummy->BehaviorTree->tree();
    lab.dummy->SetBalanceState(PlayerState::Climb);
    EXPECT_TRUE(tree.variables().Get<bool>(knockabout::TreeVariables::JustClimb));

    // This tree is separate from the fighter's own and has its own variables, so the flag raised
    // by the climb above is not in it and is set by hand.
    auto wait = lab.TreeOf(*lab.dummy, {{"type", "WaitByGameTimeCond"}, {"StartTime", 0}, {"waitTime", 5}});
    wait->variables().Set(knockabout::TreeVariables::JustClimb, true);
    EXPECT_EQ(wait->root().Run(), TaskStatus::Success);
    EXPECT_FALSE(wait->variables().Get<bool>(knockabout::TreeVariables::JustClimb));
    // Within its CD of 3 s it is skipped; after it, it waits.
    EXPECT_EQ(wait->root().Run(), TaskStatus::Success);
    // 3.1 s is just past the CD of 3 s. With JustClimb already cleared, the task now has to wait
    // out its waitTime and returns Running.
    lab.Seconds(3.1);
    EXPECT_EQ(wait->root().Run(), TaskStatus::Running);
}

TEST(AITasks, MoveToTargetHeadsForTheTargetAndSearchesAgainOnItsInterval) {
    AiLab lab;
    lab.PathOnly(*lab.dummy);
    auto move = lab.TreeOf(*lab.dummy, {{"type", "MoveToTarget"}, {"needPathSearch", false}, {"SearchInterval", 0.5}});
    EXPECT_EQ(move->root().Run(), TaskStatus::Failure);  // no target yet

    lab.dummy->SetTarget(lab.player);
    lab.Params(lab.dummy).Catch = true;
    // The run that sets a destination returns Success. The run one frame later, far short of the
    // 0.5 s SearchInterval, returns Running and leaves the walk to the path follower.
    EXPECT_EQ(move->root().Run(), TaskStatus::Success);
    EXPECT_FALSE(lab.Params(lab.dummy).Catch);
    knockabout::AIPathComponent& path = *lab.dummy->PathFollower;
    EXPECT_TRUE(path.SimpleMove);
    EXPECT_LT(lab.Horizontal(path.destination, lab.player->Trans->position()), 0.1f);
    EXPECT_FLOAT_EQ(path.endReachedDistance, 0.5f);
    lab.Frames(1);
    EXPECT_EQ(move->root().Run(), TaskStatus::Running);

    // Unsafe ground ends the chase with Failure and also drops the straight-line move, so the
    // fighter does not keep walking to the old destination.
    lab.dummy->IsSafe = false;
    EXPECT_EQ(move->root().Run(), TaskStatus::Failure);
    EXPECT_FALSE(path.SimpleMove);
}

TEST(AITasks, MoveToDropPointSucceedsAsSoonAsTheCarriedFighterIsLost) {
    AiLab lab;
    lab.PathOnly(*lab.dummy);
    auto carry = lab.TreeOf(*lab.dummy, {{"type", "Behaviour_MoveToDropPoint"}, {"needPathSearch", false}});
    // The state is assigned directly, with nobody in the fighter's hands: the task goes by
    // Catching alone.
    lab.dummy->State = PlayerState::Catching;
    EXPECT_EQ(carry->root().Run(), TaskStatus::Running);
    EXPECT_FLOAT_EQ(lab.dummy->PathFollower->endReachedDistance, 8);
    EXPECT_EQ(carry->root().Run(), TaskStatus::Running);
    // Losing the load counts as Success, not Failure, and the move is dropped with it.
    lab.dummy->State = PlayerState::Balance;
    EXPECT_EQ(carry->root().Run(), TaskStatus::Success);
    EXPECT_FALSE(lab.dummy->PathFollower->SimpleMove);
}

TEST(AITasks, CommandsSetTheSameFlagsAsInputAndPlayWponRaisesItsEvent) {
    AiLab lab;
    knockabout::AnimatorParam& p = lab.Params(lab.dummy);
    p.Punch = true;
    EXPECT_EQ(lab.TreeOf(*lab.dummy, {{"type", "Behaviour_PlayCatch"}})->root().Run(), TaskStatus::Success);
    EXPECT_TRUE(p.Catch);
    EXPECT_FALSE(p.Punch);
    // Catch is still set from the command before, so UpperNoAction has two flags to clear.
    p.Struggle = true;
    EXPECT_EQ(lab.TreeOf(*lab.dummy, {{"type", "UpperNoAction"}})->root().Run(), TaskStatus::Success);
    EXPECT_FALSE(p.Catch || p.Struggle);
    lab.dummy->SetTarget(lab.player);
    EXPECT_EQ(lab.TreeOf(*lab.dummy, {{"type", "EnemyNotFound"}})->root().Run(), TaskStatus::Failure);

    struct Count {
        int n = 0;
        void Raised() { ++n; }
    } strikes;
    lab.dummy->Notify().add(knockabout::FighterEvent::WeaponStrike, knockabout::Callback<>(&strikes, &Count::Raised));
    EXPECT_EQ(lab.TreeOf(*lab.dummy, {{"type", "Behaviour_PlayWpon"}})->root().Run(), TaskStatus::Success);
    EXPECT_EQ(strikes.n, 1);
    // The callback points at a local, so it is released before that local goes out of scope.
    lab.dummy->Notify().release(knockabout::FighterEvent::WeaponStrike, knockabout::Callback<>(&strikes, &Count::Raised));
}

TEST(AITasks, EveryLevelTreeLoadsWithoutComplaint) {
    // A tree can load and still hold bad nodes that fail only when run, so a non-null asset proves
    // little. Emptying the log first makes the final search cover just these loads.
    engine::Log::Clear();
    for (const std::string& address : knockabout::GameModeManager::JointCfg().Behaviors)
        EXPECT_TRUE(engine::BehaviourTreeAsset::Load(address)) << address;
    EXPECT_TRUE(engine::BehaviourTreeAsset::Load(knockabout::FighterAI::kAutoPlayTree));
    EXPECT_GE(knockabout::GameModeManager::JointCfg().Behaviors.size(), 3u);
    EXPECT_FALSE(engine::Log::Contains("Behaviour tree"));
}
