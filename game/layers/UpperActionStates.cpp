/*
 * Wires the weapon states in pairs: a holding state leads to the upper idle or to its attack, and
 * an attack leads only back to its holding state. The edges refer to states through the upper
 * machine, whose pointers must therefore be filled before an Init runs.
 */
#include "game/layers/UpperActionStates.h"

#include "game/layers/AnimatorStateComponent.h"
#include "game/layers/Transitions.h"

namespace knockabout {

void State_THWponIdle::Init() {
    UpperStateMachine& m = _animator.Upper();
    AddTransition<Transition_THWponIdle2UpperIdle>(*m.UpperIdle);
    AddTransition<Transition_THWponIdle2THWponAtk>(*m.THWponAtk);
}
// Clearing both two-handed parameters in mid-attack still passes through the holding state: attack
// to hold, then hold to upper idle.
void State_THWponAtk::Init() { AddTransition<Transition_THWponAtk2THWponIdle>(*_animator.Upper().THWponIdle); }

void State_SHWponIdle::Init() {
    UpperStateMachine& m = _animator.Upper();
    AddTransition<Transition_SHWponIdle2UpperIdle>(*m.UpperIdle);
    AddTransition<Transition_SHWponIdle2SHWponAtk>(*m.SHWponAtk);
}
void State_SHWponAtk::Init() { AddTransition<Transition_SHWponAtk2SHWponIdle>(*_animator.Upper().SHWponIdle); }

void State_SHWponIdle_Finger::Init() {
    UpperStateMachine& m = _animator.Upper();
    AddTransition<Transition_SHWponIdle_Finger2UpperIdle>(*m.UpperIdle);
    AddTransition<Transition_SHWponIdle_Finger2SHWponAtk_Finger>(*m.SHWponAtk_Finger);
}
// This pair has its own parameters, so the other single-handed style cannot open its edges.
void State_SHWponAtk_Finger::Init() {
    AddTransition<Transition_SHWponAtk_Finger2SHWponIdle_Finger>(*_animator.Upper().SHWponIdle_Finger);
}

void State_RangedWponIdle::Init() {
    UpperStateMachine& m = _animator.Upper();
    AddTransition<Transition_RangedWponIdle2UpperIdle>(*m.UpperIdle);
    AddTransition<Transition_RangedWponIdle2RangedWponAtk>(*m.RangedWponAtk);
}
void State_RangedWponAtk::Init() {
    AddTransition<Transition_RangedWponAtk2RangedWponIdle>(*_animator.Upper().RangedWponIdle);
}

}  // namespace knockabout
