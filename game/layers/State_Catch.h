#pragma once
#include "engine/scene/Routine.h"
#include "game/layers/AnimatorState.h"

namespace knockabout {

// Reaching for a lying fighter: the torso bows towards the target's head and both arms stretch
// out on the reach drives, so the hands come down onto the body and take hold of it.
class State_Catch : public UpperLayerState {
public:
    using UpperLayerState::UpperLayerState;
    void Init() override;
    void Update() override;
    void FixUpdate() override;
    void End() override {}
};

// Carrying a caught fighter up in both arms; the arms pass through the carried body.
class State_Catching : public UpperLayerState {
public:
    using UpperLayerState::UpperLayerState;
    void Init() override;
    void Start() override;
    void FixUpdate() override;
    void End() override;

private:
    void SetArmCollidersEnabled(bool enabled);
};

// Throwing the carried fighter: the hands let go, and one physics step later every fighter they
// held flies off along the thrower's torso.
class State_Throw : public UpperLayerState {
public:
    using UpperLayerState::UpperLayerState;
    void Init() override;
    void Start() override;
    void End() override {}

private:
    Routine ThrowHeld();
};

}  // namespace knockabout
