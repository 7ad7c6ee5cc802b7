#pragma once
#include "engine/scene/Routine.h"
#include "game/layers/AnimatorState.h"

namespace knockabout {

// Climbing out of the water: the hands grip the ledge, pull, let go while the body is lifted,
// and grip again. An AI fighter climbs on by itself; the player's climbs while the stick points
// at the ledge.
class State_Climb : public UpperLayerState {
public:
    using UpperLayerState::UpperLayerState;

    float _climbOffsetY = 0;  // height of the fighter's middle above the water surface at the last lift
    bool _end = true;         // the state has been left
    bool moveUp = false;      // the lift is on
    bool _climb = false;      // a climb cycle is running

    void Init() override;
    void Start() override;
    void FixUpdate() override;
    void End() override;

    // Starts a climb cycle unless one is running.
    void PlayClimb();
    // Lets go of the wall; torso and arms back to rest.
    void LetGo();

private:
    Routine ClimbCycle();
    void GripPose();
    void PullUpPose();
    float BodyMass() const;
    // The mass-weighted upward speed of the whole body.
    float BodyRiseSpeed() const;
};

}  // namespace knockabout
