#pragma once
#include <string>

#include "game/body/PlayerState.h"
#include "game/core/Common.h"

namespace knockabout {

class PlayerCtrl;

// One full-body state object; its fighter calls Init and Start on entry, Update every frame
// while active and End on exit. Any of them may request another state, which runs at once.
class PlayerStateBase {
public:
    PlayerStateBase(PlayerState name, PlayerCtrl& ctrl) : _ctrl(ctrl), Name(name) {}
    virtual ~PlayerStateBase() = default;
    PlayerStateBase(const PlayerStateBase&) = delete;
    PlayerStateBase& operator=(const PlayerStateBase&) = delete;

    virtual void Init(const std::string& param) {}
    virtual void Update() {}
    virtual void Start() {}
    virtual void End() {}
    // Whether joystick movement and path following may move the fighter.
    virtual bool CanMove() const = 0;

protected:
    PlayerCtrl& _ctrl;

public:
    const PlayerState Name;
};

// A state that stands on land: it leaves for swimming in water and recovers power slowly.
class LandState : public PlayerStateBase {
public:
    using PlayerStateBase::PlayerStateBase;

    // False (after requesting SwimBalance) when the fighter is in water.
    bool LandCheck();
    // One second after the last loss of power, regains a tenth of it every 0.05 s.
    void ResumePower();
    bool CheckOnGround();

protected:
    float _resumePowerTime = 0;  // game time before which power does not recover
    float _remainPower = 0;      // the power seen last frame
    float _resumeInterval = 0;   // seconds to the next recovery tick
};

}  // namespace knockabout
