#pragma once
#include "engine/scene/Object.h"
#include "game/fighter/HealthDrain.h"
#include "game/fighter/PlayerStateBase.h"

namespace knockabout {

class FighterBase;
class PlayerHand;

// Carrying a caught fighter held by the hands' fixed joints.
class CatchingState : public LandState {
public:
    using LandState::LandState;
    void Start() override;
    void Update() override;
    void End() override;
    bool CanMove() const override { return _onGround; }

    // The fighter held by the right hand's joint, else by the left's; unchanged when neither holds.
    void GetBeCatcher();
    void Throw();
    void PutDown();
    void CatchingFailed();
    void CheckBeCatcherState();

protected:
    bool _onGround = false;
    engine::Ref<FighterBase> _beCatcher;

private:
    void ReleaseToStruggler(PlayerHand* hand, FighterBase& victim);
};

// Throwing the carried fighter: the throw layer state releases and launches him.
class ThrowState : public CatchingState {
public:
    using CatchingState::CatchingState;
    void Start() override;
    void End() override {}
};

// Back on the feet while still held; struggling.
class BalanceButBeCatching : public LandState {
public:
    using LandState::LandState;
    void Start() override;
    void Update() override;
    void End() override;
    bool CanMove() const override { return false; }
};

// Being carried; the recovery countdown keeps running.
class BeCatchingState : public LandState {
public:
    using LandState::LandState;
    void Start() override;
    void Update() override;
    bool CanMove() const override { return false; }

private:
    HealthDrain _countOut;  // a tutorial opponent carried is counted out as one lying is
};

// Flying limp after a throw or a release; lies down soon after landing.
class ThrowInAirState : public LandState {
public:
    using LandState::LandState;
    void Start() override;
    void Update() override;
    bool CanMove() const override { return false; }

private:
    bool _delayChange = false;  // the landing timer has started
};

}  // namespace knockabout
