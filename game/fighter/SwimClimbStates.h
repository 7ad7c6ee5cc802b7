#pragma once
#include "engine/math/Vec.h"
#include "game/fighter/HealthDrain.h"
#include "game/fighter/PlayerStateBase.h"

namespace knockabout {

// Swimming: deadly unless the fighter climbs out onto a grabbable ledge.
class SwimState : public PlayerStateBase {
public:
    using PlayerStateBase::PlayerStateBase;
    void Start() override;
    void Update() override;
    void End() override;
    bool CanMove() const override { return true; }

    void CheckGround();
    void SetArmsRagdoll();

private:
    HealthDrain _drowning;
};

// Climbing out of the water up a grabbable wall; drains power while on it.
class ClimbState : public PlayerStateBase {
public:
    using PlayerStateBase::PlayerStateBase;
    void Start() override;
    void Update() override;
    void End() override;
    bool CanMove() const override;

    void Climb(engine::Vec2 direction);
    void DecreasePower();

    engine::Vec3 Direction;  // the last stick direction turned by the camera's heading

private:
    float _decreasePowerTime = 0;  // seconds to the next power tick
};

}  // namespace knockabout
