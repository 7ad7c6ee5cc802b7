#pragma once
#include "game/fighter/PlayerStateBase.h"

namespace knockabout {

// The player's punch request: sets the heavy-punch parameter and hands back at once.
class HeavyPunchState : public LandState {
public:
    using LandState::LandState;
    void Start() override;
    void End() override;
    bool CanMove() const override { return OnGround; }

    void Punch();

    bool OnGround = false;
};

// The flying kick: the body tips into the kick until the kick layer reports its end.
class JumpKickState : public LandState {
public:
    using LandState::LandState;
    void Init(const std::string& param) override;
    void Start() override;
    void Update() override;
    void End() override;
    bool CanMove() const override { return false; }

    void JumpKickEnd() { _playing = false; }

private:
    Quat _qua;             // the flight pose target of the root joint
    bool _playing = false;  // the kick layer state has not reported its end yet
    float _time = 0;       // seconds in the state
};

// The sprint after a long run; the sprint headbutt and the running jump kick start from it.
class FastRunState : public LandState {
public:
    using LandState::LandState;
    void Start() override;
    void Update() override;
    void End() override;
    bool CanMove() const override { return !_fire; }

    void HeadAtk();
    void Kick();

    bool OnGround = false;
    float HeadAtkDistance = 4;
    float HeadAtkAngle = 60;  // degrees

private:
    bool _fire = false;
};

}  // namespace knockabout
