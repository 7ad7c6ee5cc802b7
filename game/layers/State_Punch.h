#pragma once
#include "engine/scene/Routine.h"
#include "game/layers/AnimatorState.h"

namespace knockabout {

// Alternating light punches (the AI's punch): each arm punches again as soon as its last punch
// is over, the right following the left by at least 0.2 s.
class State_Punch : public UpperLayerState {
public:
    using UpperLayerState::UpperLayerState;
    void Init() override;
    void FixUpdate() override;
    void End() override;

protected:
    void PunchCycle();

    bool _punchingLeft = false;   // that arm is in a punch
    bool _punchingRight = false;
    float _waitPunch = 0.15f;     // s of wind-up
    bool controlBody = true;      // the torso joins the punch
    float _nextPunchTime = 0;     // game time before which no new punch starts
    RoutineId _leftYield, _rightYield, _delayLeftYield, _delayRightYield;

private:
    // Wind-up and strike of one arm; the recovery runs as its own routine.
    Routine Punch(bool left);
    Routine Recover(bool left);
};

// Flailing in a carrier's hands: head and torso twitch while both fists keep punching.
class State_Struggle : public State_Punch {
public:
    State_Struggle(std::string name, AnimatorStateComponent& animator);
    void Init() override;
    void Update() override;
    // Running punches are left to finish.
    void End() override;

private:
    Routine Twitch();

    bool _struggle = false;      // a twitch is running
    float _waitStruggle = 0.4f;  // s one twitch lasts
};

}  // namespace knockabout
