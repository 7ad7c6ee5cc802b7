/*
 * Generates one small class per edge of the upper and lower layers, each answering from the
 * parameter record alone whether its edge is open. The base class keeps a pointer to that record,
 * so a check sees the values of the moment, and being const it changes nothing itself. A state
 * adds the edges it needs in its Init and supplies the target there, so the class name does not
 * decide where an edge leads. The macro is undefined at the end and cannot leak into files that
 * include this one.
 */
#pragma once
#include "game/layers/TransitionBase.h"

namespace knockabout {

// Each transition is only its condition; `p` is the parameter record.
#define KNOCKABOUT_TRANSITION(Name, condition)                        \
    class Name final : public TransitionBase {                        \
    public:                                                           \
        using TransitionBase::TransitionBase;                         \
        bool CheckCondition() const override {                        \
            const AnimatorParam& p = *_param;                         \
            return condition;                                         \
        }                                                             \
    };

// The guards settle which action wins when several parameters are set. With Punch and Catch both
// true, the punch edge is open and the catch edge closed; with HeadAtk and KickAtk both true,
// neither of those two opens. Edges without guards, such as Struggle, Swim or Climb, can be open
// at the same time as others. Swim and Climb set together keep a swimmer swimming, since both of
// his edges need Swim to be false. Catching2Throw needs all three grab parameters, so setting
// Throw alone does not start a throw.
KNOCKABOUT_TRANSITION(Transition_UpperIdle2Punch, p.Punch)
KNOCKABOUT_TRANSITION(Transition_UpperIdle2Catch, !p.Punch && p.Catch)
KNOCKABOUT_TRANSITION(Transition_UpperIdle2Struggle, p.Struggle)
KNOCKABOUT_TRANSITION(Transition_UpperIdle2SwimIdle, p.Swim)
KNOCKABOUT_TRANSITION(Transition_UpperIdle2Climb, p.Climb)
KNOCKABOUT_TRANSITION(Transition_UpperIdle2HeadAtk, p.HeadAtk && !p.KickAtk && !p.Catch && !p.Punch)
KNOCKABOUT_TRANSITION(Transition_UpperIdle2JumpKickAtk, p.KickAtk && !p.HeadAtk && !p.Catch && !p.Punch)
KNOCKABOUT_TRANSITION(Transition_UpperIdle2HeavyPunch, p.HeavyPunch)
KNOCKABOUT_TRANSITION(Transition_UpperIdle2THWponIdle, p.TwoHandWpon)
KNOCKABOUT_TRANSITION(Transition_UpperIdle2SHWponIdle, p.SingleHandWpon)
KNOCKABOUT_TRANSITION(Transition_UpperIdle2SHWponIdle_Finger, p.SingleHandWpon_Finger)
KNOCKABOUT_TRANSITION(Transition_UpperIdle2RangedWponIdle, p.RangedWpon)
KNOCKABOUT_TRANSITION(Transition_Punch2UpperIdle, !p.Punch)
KNOCKABOUT_TRANSITION(Transition_Struggle2UpperIdle, !p.Struggle)
KNOCKABOUT_TRANSITION(Transition_HeavyPunch2UpperIdle, !p.HeavyPunch)
KNOCKABOUT_TRANSITION(Transition_HeadAtk2UpperIdle, !p.HeadAtk)
KNOCKABOUT_TRANSITION(Transition_JumpKickAtk2UpperIdle, !p.KickAtk)
KNOCKABOUT_TRANSITION(Transition_Catch2Catching, p.Catch && p.Catching)
KNOCKABOUT_TRANSITION(Transition_Catch2UpperIdle, !p.Catch)
KNOCKABOUT_TRANSITION(Transition_Catching2Throw, p.Catch && p.Catching && p.Throw)
KNOCKABOUT_TRANSITION(Transition_Catching2UpperIdle, !p.Catching)
KNOCKABOUT_TRANSITION(Transition_Throw2UpperIdle, !p.Throw)
KNOCKABOUT_TRANSITION(Transition_SwimIdle2Climb, p.Climb && !p.Swim)
KNOCKABOUT_TRANSITION(Transition_SwimIdle2UpperIdle, !p.Swim && !p.Climb)
KNOCKABOUT_TRANSITION(Transition_Climb2SwimIdle, p.Swim && !p.Climb)
// Leads to the swim idle, which passes on to the upper idle by its own rule the next frame.
KNOCKABOUT_TRANSITION(Transition_Climb2UpperIdle, !p.Swim && !p.Climb)
KNOCKABOUT_TRANSITION(Transition_THWponIdle2UpperIdle, !p.TwoHandWpon)
KNOCKABOUT_TRANSITION(Transition_THWponIdle2THWponAtk, p.TwoHandWponAtk)
KNOCKABOUT_TRANSITION(Transition_THWponAtk2THWponIdle, !p.TwoHandWponAtk)
KNOCKABOUT_TRANSITION(Transition_SHWponIdle2UpperIdle, !p.SingleHandWpon)
KNOCKABOUT_TRANSITION(Transition_SHWponIdle2SHWponAtk, p.SingleHandWponAtk)
KNOCKABOUT_TRANSITION(Transition_SHWponAtk2SHWponIdle, !p.SingleHandWponAtk)
KNOCKABOUT_TRANSITION(Transition_SHWponIdle_Finger2UpperIdle, !p.SingleHandWpon_Finger)
KNOCKABOUT_TRANSITION(Transition_SHWponIdle_Finger2SHWponAtk_Finger, p.SingleHandWponAtk_Finger)
KNOCKABOUT_TRANSITION(Transition_SHWponAtk_Finger2SHWponIdle_Finger, !p.SingleHandWponAtk_Finger)
KNOCKABOUT_TRANSITION(Transition_RangedWponIdle2UpperIdle, !p.RangedWpon)
KNOCKABOUT_TRANSITION(Transition_RangedWponIdle2RangedWponAtk, p.RangedWponAtk)
KNOCKABOUT_TRANSITION(Transition_RangedWponAtk2RangedWponIdle, !p.RangedWponAtk)

KNOCKABOUT_TRANSITION(Transition_LowerIdle2Run, p.Move)
KNOCKABOUT_TRANSITION(Transition_LowerIdle2JumpKick, p.KickAtk)
KNOCKABOUT_TRANSITION(Transition_Run2Idle, !p.Move)
KNOCKABOUT_TRANSITION(Transition_Run2FastRun, p.Move && p.FastMove)
KNOCKABOUT_TRANSITION(Transition_FastRun2Idle, !p.FastMove || !p.Move)
KNOCKABOUT_TRANSITION(Transition_FastRun2Run, !p.FastMove && p.Move)
KNOCKABOUT_TRANSITION(Transition_JumpKickAtk2LowerIdle, !p.KickAtk)

#undef KNOCKABOUT_TRANSITION

}  // namespace knockabout
