#pragma once
#include "engine/scene/Routine.h"
#include "game/layers/AnimatorState.h"

namespace knockabout {

// The upper body and the launch of a jump kick; the full-body state tips the body into the kick.
class State_JumpKick : public UpperLayerState {
public:
    using UpperLayerState::UpperLayerState;
    // Also listens for the kick direction for the fighter's whole life.
    void Init() override;
    void Start() override;
    void Update() override;
    void End() override;

    void SetKickDir(Vec3 direction) { _dir = direction; }

private:
    Routine Kick();
    // The kick's speed along its direction: full at a fighter in front, else cut so that the kick
    // comes down on the floor ahead (at full speed a lone kick flew off every arena into the water).
    float KickSpeed() const;

    bool _hasKick = false;  // a kick is running
    Vec3 _dir;              // kick direction
    float _time = 0;        // s since entry
    RoutineId _curYield;
};

}  // namespace knockabout
