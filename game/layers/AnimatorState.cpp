/*
 * Runs one layer's states: the machine forwards frame and physics updates to its current state,
 * and the state's base Update tests its transitions in the order they were added, then has its own
 * layer's machine switch.
 */
#include "game/layers/AnimatorState.h"

#include "game/body/FighterBase.h"
#include "game/layers/AnimatorStateComponent.h"

namespace knockabout {

// Dereferences the animator's fighter, which must therefore be set before any state is built.
AnimatorState::AnimatorState(std::string name, AnimatorStateComponent& animator)
    : Name(std::move(name)),
      _joints(animator.Ctrl()->JointComp),
      _animator(animator),
      _ctrl(*animator.Ctrl()),
      params_(&animator.Params) {}

void AnimatorState::Update() {
    for (const auto& transition : _transitionList) {
        if (!transition->CheckCondition()) continue;
        LayerStateMachine& machine = animLayer() == AnimatorLayer::Upper ? static_cast<LayerStateMachine&>(_animator.Upper())
                                                                          : static_cast<LayerStateMachine&>(_animator.Lower());
        machine.SetCurState(transition->To());
        // This state has already ended, so no further transition may be tested.
        return;
    }
}

void LayerStateMachine::SetCurState(AnimatorState& state) {
    // Re-entering the current state is not filtered out: it ends and starts again.
    if (_curState) _curState->End();
    _curState = &state;
    state.Start();
}

void LayerStateMachine::InitStates(std::vector<AnimatorState*> states, AnimatorState& first) {
    states_ = std::move(states);
    for (AnimatorState* state : states_) state->Init();
    SetCurState(first);
}

void LayerStateMachine::OnUpdate() {
    if (_curState) _curState->Update();
}

void LayerStateMachine::OnFixedUpdate() {
    if (_curState) _curState->FixUpdate();
}

}  // namespace knockabout
