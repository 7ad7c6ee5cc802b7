#pragma once
#include "engine/scene/Routine.h"
#include "game/layers/AnimatorState.h"

namespace knockabout {

// The sprint headbutt: the torso rears back, then the body lunges forward head first.
class State_HeadAtk : public UpperLayerState {
public:
    using UpperLayerState::UpperLayerState;
    void Init() override;
    void Start() override;
    void FixUpdate() override;
    void End() override;

private:
    Routine Headbutt();

    bool _headHit = false;  // a headbutt is running
    RoutineId _curYield;
    bool _sprint = false;   // the lunge impulse is on
};

}  // namespace knockabout
