#include "game/layers/LowerStateMachine.h"

namespace knockabout {

void LowerStateMachine::Init(PlayerCtrl& ctrl) {
    LowerIdle = std::make_unique<State_LowerIdle>("LowerIdle", ctrl);
    LowerRun = std::make_unique<State_LowerRun>("LowerRun", ctrl);
    LowerFastRun = std::make_unique<State_LowerFastRun>("LowerFastRun", ctrl);
    LowerJumpKick = std::make_unique<State_LowerKick>("LowJumpKick", ctrl);
    InitStates({LowerIdle.get(), LowerRun.get(), LowerFastRun.get(), LowerJumpKick.get()}, *LowerIdle);
}

}  // namespace knockabout
