/*
 * Pins down, row by row, which state each animation layer of a fighter moves to for a given set of
 * parameters. Check forces a layer's state machine into the starting state, sets exactly the row's
 * parameters, steps that machine once and compares the state it ends in. Since a step is a single
 * update, a row shows one transition and not where the fighter finally settles. The last test
 * instead runs whole lab frames, to fix when the published state name catches up with the machine.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "../fighter/FighterLabScene.h"

using knockabout::AnimatorParam;
using knockabout::AnimatorState;
using knockabout::LayerStateMachine;
using testing_fighter::FighterLab;

namespace {

using Flag = bool AnimatorParam::*;

// The list does not own its flags: they live as long as the rows array it was written in, so a Row
// must not be kept beyond that.
struct Row {
    const char* from;
    std::initializer_list<Flag> set;  // every other parameter is false
    const char* to;
};

// Gives null for a name the machine lacks; Check turns that into a failure, so a misspelt row
// cannot pass unnoticed.
AnimatorState* StateNamed(LayerStateMachine& machine, const std::string& name) {
    for (AnimatorState* s : machine.States())
        if (s->Name == name) return s;
    return nullptr;
}

// Puts the machine in `row.from`, sets exactly the row's parameters and runs one frame of it.
void Check(FighterLab& lab, LayerStateMachine& machine, const Row& row) {
    knockabout::AnimatorStateComponent& animator = lab.Animator();
    AnimatorState* from = StateNamed(machine, row.from);
    // A failed assertion leaves only Check, so the caller's loop still goes on to the remaining
    // rows.
    ASSERT_NE(from, nullptr) << row.from;
    machine.SetCurState(*from);
    // The rows share one lab, and parameters left from the row before would open other
    // transitions.
    animator.Params = AnimatorParam{};
    for (Flag f : row.set) animator.Params.*f = true;
    // Steps this machine directly instead of running a lab frame, so the other layer and the rest
    // of the scene do not get to change the parameters first.
    machine.OnUpdate();
    EXPECT_EQ(machine.CurState()->Name, row.to) << "from " << row.from << " with " << row.set.size() << " parameters set";
}

// Pointers to members let a row name its parameters as data; Check sets each one through them.
constexpr Flag Punch = &AnimatorParam::Punch, Catch = &AnimatorParam::Catch, Catching = &AnimatorParam::Catching,
               Throw = &AnimatorParam::Throw, Struggle = &AnimatorParam::Struggle, Swim = &AnimatorParam::Swim,
               Climb = &AnimatorParam::Climb, HeadAtk = &AnimatorParam::HeadAtk, KickAtk = &AnimatorParam::KickAtk,
               HeavyPunch = &AnimatorParam::HeavyPunch, Move = &AnimatorParam::Move, FastMove = &AnimatorParam::FastMove,
               TH = &AnimatorParam::TwoHandWpon, THAtk = &AnimatorParam::TwoHandWponAtk, SH = &AnimatorParam::SingleHandWpon,
               SHAtk = &AnimatorParam::SingleHandWponAtk, SHF = &AnimatorParam::SingleHandWpon_Finger,
               SHFAtk = &AnimatorParam::SingleHandWponAtk_Finger, RW = &AnimatorParam::RangedWpon,
               RWAtk = &AnimatorParam::RangedWponAtk;

}  // namespace

TEST(TransitionTable, UpperLayerTakesTheFirstTransitionThatHolds) {
    FighterLab lab;
    // Stops before the animator is touched if the lab did not load.
    ASSERT_TRUE(lab.loaded);
    // Rows with several parameters show which one wins: from UpperIdle, Punch beats Catch, and
    // Struggle beats Swim. HeadAtk and KickAtk block each other, so both together leave the
    // fighter idle unless HeavyPunch is set too. A grab goes on from Catch to Catching to Throw
    // only while Catch stays set. Climb without parameters falls back to Swim, not to UpperIdle.
    // An attack with a weapon returns to that weapon's own idle state, and the attack parameter
    // without the weapon's own leads to UpperIdle.
    const Row rows[] = {
        {"UpperIdle", {}, "UpperIdle"},
        {"UpperIdle", {Punch}, "Punch"},
        {"UpperIdle", {Punch, Catch}, "Punch"},
        {"UpperIdle", {Catch}, "Catch"},
        {"UpperIdle", {Struggle}, "Struggle"},
        {"UpperIdle", {Struggle, Swim}, "Struggle"},
        {"UpperIdle", {Swim}, "Swim"},
        {"UpperIdle", {Climb}, "Climb"},
        {"UpperIdle", {HeadAtk}, "HeadAtk"},
        {"UpperIdle", {KickAtk}, "KickAtk"},
        {"UpperIdle", {HeadAtk, KickAtk}, "UpperIdle"},
        {"UpperIdle", {HeadAtk, KickAtk, HeavyPunch}, "HeavyPunch"},
        {"UpperIdle", {KickAtk, Punch}, "Punch"},
        {"UpperIdle", {HeadAtk, Catch}, "Catch"},
        {"UpperIdle", {HeavyPunch}, "HeavyPunch"},
        {"UpperIdle", {TH}, "THWponIdle"},
        {"UpperIdle", {SH}, "SHWponIdle"},
        {"UpperIdle", {SHF}, "SHWponIdle_Finger"},
        {"UpperIdle", {RW}, "RangedWponIdle"},
        {"UpperIdle", {THAtk}, "UpperIdle"},
        {"Punch", {Punch}, "Punch"},
        {"Punch", {Catch}, "UpperIdle"},
        {"Struggle", {Struggle}, "Struggle"},
        {"Struggle", {}, "UpperIdle"},
        {"HeavyPunch", {HeavyPunch}, "HeavyPunch"},
        {"HeavyPunch", {Punch}, "UpperIdle"},
        {"HeadAtk", {HeadAtk}, "HeadAtk"},
        {"HeadAtk", {}, "UpperIdle"},
        {"KickAtk", {KickAtk}, "KickAtk"},
        {"KickAtk", {}, "UpperIdle"},
        {"Catch", {Catch, Catching}, "Catching"},
        {"Catch", {Catch}, "Catch"},
        {"Catch", {Catching}, "UpperIdle"},
        {"Catching", {Catch, Catching, Throw}, "Throw"},
        {"Catching", {Catching, Throw}, "Catching"},
        {"Catching", {Catch}, "UpperIdle"},
        {"Throw", {Throw}, "Throw"},
        {"Throw", {}, "UpperIdle"},
        {"Swim", {Climb}, "Climb"},
        {"Swim", {Swim, Climb}, "Swim"},
        {"Swim", {}, "UpperIdle"},
        {"Climb", {Swim}, "Swim"},
        {"Climb", {}, "Swim"},
        {"Climb", {Climb}, "Climb"},
        {"THWponIdle", {TH, THAtk}, "THWponAtk"},
        {"THWponIdle", {THAtk}, "UpperIdle"},
        {"THWponAtk", {TH, THAtk}, "THWponAtk"},
        {"THWponAtk", {TH}, "THWponIdle"},
        {"SHWponIdle", {SH, SHAtk}, "SHWponAtk"},
        {"SHWponIdle", {}, "UpperIdle"},
        {"SHWponAtk", {SH}, "SHWponIdle"},
        {"SHWponIdle_Finger", {SHF, SHFAtk}, "SHWponAtk_Finger"},
        {"SHWponIdle_Finger", {SHFAtk}, "UpperIdle"},
        {"SHWponAtk_Finger", {SHF}, "SHWponIdle_Finger"},
        {"RangedWponIdle", {RW, RWAtk}, "RangedWponAtk"},
        {"RangedWponIdle", {RWAtk}, "UpperIdle"},
        {"RangedWponAtk", {RW}, "RangedWponIdle"},
    };
    // Each row sets its own state and parameters, so rows can be added or moved without regard to
    // the parameters of their neighbours.
    for (const Row& row : rows) Check(lab, lab.Animator().Upper(), row);
}

TEST(TransitionTable, LowerLayerTakesTheFirstTransitionThatHolds) {
    FighterLab lab;
    ASSERT_TRUE(lab.loaded);
    // Move beats KickAtk from LowerIdle, and the sprint needs Move and FastMove together. A
    // sprinter who loses FastMove but keeps Move goes to LowerIdle first and reaches LowerRun with
    // the next update. The jump kick ends in LowerIdle as well, even with Move set.
    const Row rows[] = {
        {"LowerIdle", {}, "LowerIdle"},
        {"LowerIdle", {Move}, "LowerRun"},
        {"LowerIdle", {KickAtk}, "LowJumpKick"},
        {"LowerIdle", {Move, KickAtk}, "LowerRun"},
        {"LowerRun", {Move}, "LowerRun"},
        {"LowerRun", {}, "LowerIdle"},
        {"LowerRun", {FastMove}, "LowerIdle"},
        {"LowerRun", {Move, FastMove}, "LowerFastRun"},
        {"LowerFastRun", {Move, FastMove}, "LowerFastRun"},
        {"LowerFastRun", {Move}, "LowerIdle"},
        {"LowerFastRun", {FastMove}, "LowerIdle"},
        {"LowJumpKick", {KickAtk}, "LowJumpKick"},
        {"LowJumpKick", {Move}, "LowerIdle"},
    };
    for (const Row& row : rows) Check(lab, lab.Animator().Lower(), row);
}

TEST(TransitionTable, TheUpperNameIsCopiedBeforeTheLayersRun) {
    FighterLab lab;
    // A dummy: the player's standing state clears Punch every frame when nobody is near.
    knockabout::AnimatorStateComponent& a = lab.Animator(lab.Fighter("Dummy1"));
    EXPECT_EQ(a.CurState, "UpperIdle");
    EXPECT_EQ(a.LowerState, "LowerIdle");
    // The request only sets the parameter; the machine acts on it in the next frame.
    a.Punch(true);
    lab.Frames(1);
    // The name is copied before the layers run, so it still reads the state of the last frame.
    EXPECT_EQ(a.Upper().CurState()->Name, "Punch");
    // Code that reads CurState therefore sees a change one frame after the machine has made it.
    EXPECT_EQ(a.CurState, "UpperIdle");
    lab.Frames(1);
    EXPECT_EQ(a.CurState, "Punch");
}
