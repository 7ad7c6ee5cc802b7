#pragma once
#include "game/layers/AnimatorState.h"

namespace knockabout {

// Torso and arms at rest; every upper action starts from here.
class State_UpperIdle : public UpperLayerState {
public:
    using UpperLayerState::UpperLayerState;
    void Init() override;
    void Start() override;
    void FixUpdate() override;
    void End() override {}

private:
    void ArmsToRest();
};

}  // namespace knockabout
