/*
 * Creates and owns the four leg states and starts in LowerIdle. They must all exist before
 * InitStates, because each state's Init takes references to its siblings from this machine.
 */
#include "game/layers/LowerStateMachine.h"

namespace knockabout {

void LowerStateMachine::Init(AnimatorStateComponent& animator) {
    LowerIdle = std::make_unique<State_LowerIdle>("LowerIdle", animator);
    LowerRun = std::make_unique<State_LowerRun>("LowerRun", animator);
    LowerFastRun = std::make_unique<State_LowerFastRun>("LowerFastRun", animator);
    LowerJumpKick = std::make_unique<State_LowerKick>("LowJumpKick", animator);
    InitStates({LowerIdle.get(), LowerRun.get(), LowerFastRun.get(), LowerJumpKick.get()}, *LowerIdle);
}

}  // namespace knockabout
