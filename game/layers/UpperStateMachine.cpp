/*
 * Creates the upper layer's states, hands them to the shared layer logic and names the idle state
 * as the one to begin in. The machine owns the states; the list and the transitions refer to them
 * without owning them.
 */
#include "game/layers/UpperStateMachine.h"

namespace knockabout {

void UpperStateMachine::Init(AnimatorStateComponent& animator) {
    // All states must exist before InitStates runs, because their Init methods dereference these
    // pointers to name transition targets. Replacing one later would leave edges pointing at the
    // destroyed object.
    UpperIdle = std::make_unique<State_UpperIdle>("UpperIdle", animator);
    Punch = std::make_unique<State_Punch>("Punch", animator);
    Struggle = std::make_unique<State_Struggle>("Struggle", animator);
    Catch = std::make_unique<State_Catch>("Catch", animator);
    Catching = std::make_unique<State_Catching>("Catching", animator);
    Throw = std::make_unique<State_Throw>("Throw", animator);
    SwimIdle = std::make_unique<State_SwimIdle>("Swim", animator);
    Climb = std::make_unique<State_Climb>("Climb", animator);
    HeadAtk = std::make_unique<State_HeadAtk>("HeadAtk", animator);
    KickAtk = std::make_unique<State_JumpKick>("KickAtk", animator);
    HeavyPunch = std::make_unique<State_HeavyPunch>("HeavyPunch", animator);
    THWponIdle = std::make_unique<State_THWponIdle>("THWponIdle", animator);
    THWponAtk = std::make_unique<State_THWponAtk>("THWponAtk", animator);
    SHWponIdle = std::make_unique<State_SHWponIdle>("SHWponIdle", animator);
    SHWponAtk = std::make_unique<State_SHWponAtk>("SHWponAtk", animator);
    SHWponIdle_Finger = std::make_unique<State_SHWponIdle_Finger>("SHWponIdle_Finger", animator);
    SHWponAtk_Finger = std::make_unique<State_SHWponAtk_Finger>("SHWponAtk_Finger", animator);
    RangedWponIdle = std::make_unique<State_RangedWponIdle>("RangedWponIdle", animator);
    RangedWponAtk = std::make_unique<State_RangedWponAtk>("RangedWponAtk", animator);

    // A new state has to be added to this list as well as created above. The last argument is the
    // starting state, which is also in the list.
    InitStates({UpperIdle.get(), Punch.get(), Struggle.get(), Catch.get(), Catching.get(), Throw.get(), SwimIdle.get(),
                Climb.get(), HeadAtk.get(), KickAtk.get(), HeavyPunch.get(), THWponIdle.get(), THWponAtk.get(),
                SHWponIdle.get(), SHWponAtk.get(), SHWponIdle_Finger.get(), SHWponAtk_Finger.get(), RangedWponIdle.get(),
                RangedWponAtk.get()},
               *UpperIdle);
}

}  // namespace knockabout
