#include "game/layers/UpperStateMachine.h"

namespace knockabout {

void UpperStateMachine::Init(PlayerCtrl& ctrl) {
    UpperIdle = std::make_unique<State_UpperIdle>("UpperIdle", ctrl);
    Punch = std::make_unique<State_Punch>("Punch", ctrl);
    Struggle = std::make_unique<State_Struggle>("Struggle", ctrl);
    Catch = std::make_unique<State_Catch>("Catch", ctrl);
    Catching = std::make_unique<State_Catching>("Catching", ctrl);
    Throw = std::make_unique<State_Throw>("Throw", ctrl);
    SwimIdle = std::make_unique<State_SwimIdle>("Swim", ctrl);
    Climb = std::make_unique<State_Climb>("Climb", ctrl);
    HeadAtk = std::make_unique<State_HeadAtk>("HeadAtk", ctrl);
    KickAtk = std::make_unique<State_JumpKick>("KickAtk", ctrl);
    HeavyPunch = std::make_unique<State_HeavyPunch>("HeavyPunch", ctrl);
    THWponIdle = std::make_unique<State_THWponIdle>("THWponIdle", ctrl);
    THWponAtk = std::make_unique<State_THWponAtk>("THWponAtk", ctrl);
    SHWponIdle = std::make_unique<State_SHWponIdle>("SHWponIdle", ctrl);
    SHWponAtk = std::make_unique<State_SHWponAtk>("SHWponAtk", ctrl);
    SHWponIdle_Finger = std::make_unique<State_SHWponIdle_Finger>("SHWponIdle_Finger", ctrl);
    SHWponAtk_Finger = std::make_unique<State_SHWponAtk_Finger>("SHWponAtk_Finger", ctrl);
    RangedWponIdle = std::make_unique<State_RangedWponIdle>("RangedWponIdle", ctrl);
    RangedWponAtk = std::make_unique<State_RangedWponAtk>("RangedWponAtk", ctrl);

    InitStates({UpperIdle.get(), Punch.get(), Struggle.get(), Catch.get(), Catching.get(), Throw.get(), SwimIdle.get(),
                Climb.get(), HeadAtk.get(), KickAtk.get(), HeavyPunch.get(), THWponIdle.get(), THWponAtk.get(),
                SHWponIdle.get(), SHWponAtk.get(), SHWponIdle_Finger.get(), SHWponAtk_Finger.get(), RangedWponIdle.get(),
                RangedWponAtk.get()},
               *UpperIdle);
}

}  // namespace knockabout
