#pragma once
#include <memory>

#include "game/layers/LowerStates.h"

namespace knockabout {

// The legs: stance, walk, sprint and the jump-kick pose.
class LowerStateMachine : public LayerStateMachine {
public:
    std::unique_ptr<State_LowerIdle> LowerIdle;
    std::unique_ptr<State_LowerRun> LowerRun;
    std::unique_ptr<State_LowerFastRun> LowerFastRun;
    std::unique_ptr<State_LowerKick> LowerJumpKick;

    // Builds every state, then their transitions, then enters the stance.
    void Init(AnimatorStateComponent& animator);
};

}  // namespace knockabout
