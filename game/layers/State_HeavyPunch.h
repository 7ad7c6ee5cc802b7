#pragma once
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "game/layers/AnimatorState.h"

namespace knockabout {

// The player's punch: alternating heavy punches, one per press of the attack button, at least
// 0.1 s apart; the parameter clears once neither arm punches.
class State_HeavyPunch : public UpperLayerState {
public:
    using UpperLayerState::UpperLayerState;
    void Init() override;
    void Start() override;
    void End() override;

    // Starts the next heavy punch if its arm is free and its time has come.
    void ChoosePunch();

private:
    Routine HeavyPunch(bool left);
    Routine Recover(bool left);

    bool _punchingLeft = false;   // that arm is in a punch
    bool _punchingRight = false;
    float _waitPunch = 0.1f;      // s of wind-up
    bool controlBody = true;      // the torso joins the punch
    float _nextPunchTime = 0;     // game time before which no new punch starts
    bool _preLeft = false;        // the next punch is the right one
    Ref<FighterBase> _target;      // the fighter the punch turns to
    RoutineId _leftYield, _rightYield, _delayLeftYield, _delayRightYield;
};

}  // namespace knockabout
