#pragma once
#include "engine/scene/Routine.h"
#include "game/fighter/GetUpMotion.h"
#include "game/fighter/HealthDrain.h"
#include "game/fighter/PlayerStateBase.h"

namespace knockabout {

// Balance power gone: limp for a moment, then lying down.
class WeakState : public LandState {
public:
    using LandState::LandState;
    void Start() override;
    void Update() override;
    bool CanMove() const override { return false; }
};

// Lying on the ground until the recovery countdown ends, getting up in its last part on land;
// others may grab him meanwhile.
class LieDownState : public LandState {
public:
    using LandState::LandState;
    void Start() override;
    void Update() override;
    void End() override;
    bool CanMove() const override { return false; }

private:
    HealthDrain _drowning;  // kept between stays
    GetUpMotion _getUp;
};

// Knocked flying by a kick or headbutt; gets up by himself after landing.
class HitFlyState : public LandState {
public:
    using LandState::LandState;
    void Start() override;
    void Update() override;
    bool CanMove() const override { return false; }

private:
    bool _delayChange = false;  // the landing timer has started
};

// Getting up after flying.
class StandUpState : public LandState {
public:
    using LandState::LandState;
    void Start() override;
    void Update() override;
    bool CanMove() const override { return false; }
};

// Knocked out; left only by a revival.
class DieState : public PlayerStateBase {
public:
    using PlayerStateBase::PlayerStateBase;
    void Start() override;
    void Update() override;
    bool CanMove() const override { return false; }

private:
    engine::Routine Removal();

    bool _calculate = false;  // the drift towards the water surface runs
};

}  // namespace knockabout
