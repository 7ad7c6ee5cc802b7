#pragma once
#include "game/layers/AnimatorState.h"

namespace knockabout {

// The upper layer's action states. Each is entered from the idle state by its parameter and left
// when the parameter clears; the strike, weapon and grab work that poses the arms meanwhile
// belongs to those states' own features.
#define KNOCKABOUT_UPPER_STATE(Name, Base)   \
    class Name : public Base {               \
    public:                                  \
        using Base::Base;                    \
        void Init() override;                \
        void End() override {}               \
    };

KNOCKABOUT_UPPER_STATE(State_THWponIdle, UpperLayerState)
KNOCKABOUT_UPPER_STATE(State_THWponAtk, UpperLayerState)
KNOCKABOUT_UPPER_STATE(State_SHWponIdle, UpperLayerState)
KNOCKABOUT_UPPER_STATE(State_SHWponAtk, UpperLayerState)
KNOCKABOUT_UPPER_STATE(State_SHWponIdle_Finger, UpperLayerState)
KNOCKABOUT_UPPER_STATE(State_SHWponAtk_Finger, UpperLayerState)
KNOCKABOUT_UPPER_STATE(State_RangedWponIdle, UpperLayerState)
KNOCKABOUT_UPPER_STATE(State_RangedWponAtk, UpperLayerState)

#undef KNOCKABOUT_UPPER_STATE

}  // namespace knockabout
