/*
 * Holds torso and arms at the rest targets kept in the joints component and owns the edges to the
 * actions that start from rest. The targets are read again on each physics step, so a changed rest
 * target takes effect without re-entering the state.
 */
#include "game/layers/State_UpperIdle.h"

#include "game/body/JointsComponent.h"
#include "game/layers/Transitions.h"
#include "game/layers/AnimatorStateComponent.h"

namespace knockabout {

void State_UpperIdle::Init() {
    UpperStateMachine& m = _animator.Upper();
    AddTransition<Transition_UpperIdle2Punch>(*m.Punch);
    AddTransition<Transition_UpperIdle2Catch>(*m.Catch);
    AddTransition<Transition_UpperIdle2Struggle>(*m.Struggle);
    AddTransition<Transition_UpperIdle2SwimIdle>(*m.SwimIdle);
    AddTransition<Transition_UpperIdle2Climb>(*m.Climb);
    // Head and kick attacks exclude each other: with both parameters set, neither edge opens and
    // the state stays put unless another edge holds.
    AddTransition<Transition_UpperIdle2HeadAtk>(*m.HeadAtk);
    AddTransition<Transition_UpperIdle2JumpKickAtk>(*m.KickAtk);
    AddTransition<Transition_UpperIdle2HeavyPunch>(*m.HeavyPunch);
    AddTransition<Transition_UpperIdle2THWponIdle>(*m.THWponIdle);
    AddTransition<Transition_UpperIdle2SHWponIdle>(*m.SHWponIdle);
    AddTransition<Transition_UpperIdle2SHWponIdle_Finger>(*m.SHWponIdle_Finger);
    AddTransition<Transition_UpperIdle2RangedWponIdle>(*m.RangedWponIdle);
}

// Entry moves the arms at once; the torso follows in the first FixUpdate.
void State_UpperIdle::Start() { ArmsToRest(); }

void State_UpperIdle::FixUpdate() {
    _joints.Body.SetTargetRotation(_joints.BodyTarget);
    ArmsToRest();
}

void State_UpperIdle::ArmsToRest() {
    _joints.UpperArm_R.SetTargetRotation(_joints.UpperRightArmTarget);
    _joints.LowerArm_R.SetTargetRotation(_joints.LowerRightArmTarget);
    _joints.UpperArm_L.SetTargetRotation(_joints.UpperLeftArmTarget);
    _joints.LowerArm_L.SetTargetRotation(_joints.LowerLeftArmTarget);
}

}  // namespace knockabout
