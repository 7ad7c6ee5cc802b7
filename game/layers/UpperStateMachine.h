#pragma once
#include <memory>

#include "game/layers/State_Catch.h"
#include "game/layers/State_HeadAtk.h"
#include "game/layers/State_HeavyPunch.h"
#include "game/layers/State_JumpKick.h"
#include "game/layers/State_Punch.h"
#include "game/layers/State_UpperIdle.h"
#include "game/layers/State_Climb.h"
#include "game/layers/State_SwimIdle.h"
#include "game/layers/WponStates.h"

namespace knockabout {

// Arms, torso and head: idle, strikes, grab and carry, swim and climb, the four weapon styles.
class UpperStateMachine : public LayerStateMachine {
public:
    std::unique_ptr<State_UpperIdle> UpperIdle;
    std::unique_ptr<State_Punch> Punch;
    std::unique_ptr<State_Struggle> Struggle;
    std::unique_ptr<State_Catch> Catch;
    std::unique_ptr<State_Catching> Catching;
    std::unique_ptr<State_Throw> Throw;
    std::unique_ptr<State_SwimIdle> SwimIdle;
    std::unique_ptr<State_Climb> Climb;
    std::unique_ptr<State_HeadAtk> HeadAtk;
    std::unique_ptr<State_JumpKick> KickAtk;
    std::unique_ptr<State_HeavyPunch> HeavyPunch;
    std::unique_ptr<State_THWponIdle> THWponIdle;
    std::unique_ptr<State_THWponAtk> THWponAtk;
    std::unique_ptr<State_SHWponIdle> SHWponIdle;
    std::unique_ptr<State_SHWponAtk> SHWponAtk;
    std::unique_ptr<State_SHWponIdle_Finger> SHWponIdle_Finger;
    std::unique_ptr<State_SHWponAtk_Finger> SHWponAtk_Finger;
    std::unique_ptr<State_RangedWponIdle> RangedWponIdle;
    std::unique_ptr<State_RangedWponAtk> RangedWponAtk;

    // Builds every state, then their transitions, then enters the idle state.
    void Init(AnimatorStateComponent& animator);
};

}  // namespace knockabout
