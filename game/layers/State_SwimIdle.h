#pragma once
#include "engine/scene/Routine.h"
#include "game/layers/AnimatorState.h"

namespace knockabout {

// Swimming: head up, torso leaning forward, and the arms in an endless breaststroke. Each stroke
// pulls the swimmer forward along his facing, whether or not he steers.
class State_SwimIdle : public UpperLayerState {
public:
    using UpperLayerState::UpperLayerState;

    static constexpr float kStrokeSurge = 30;  // m/s added to the root along its flat facing at the pull

    bool _wave = false;  // a swim stroke is running

    void Init() override;
    void FixUpdate() override;
    void End() override;

private:
    // One stroke (0.5 s); it runs to its end even when the layer has moved on meanwhile.
    Routine Stroke();
    void ArmPose(float a, Quat upperArmR, float b, Quat upperArmL);
};

}  // namespace knockabout
