#pragma once
#include "engine/physics/JointTypes.h"
#include "engine/scene/Routine.h"
#include "game/layers/AnimatorState.h"

namespace knockabout {

class HeldWpon;

// The upper layer's weapon states, one idle and one attack state per weapon style. An idle state
// holds the weapon every frame; an attack state performs one swing, thrust, spin or shot per stay
// and counts at most one used hit, however many fighters it strikes.

// What the four attack states share: the one attack per stay, the hit counting and the exit.
class WponAtkState : public UpperLayerState {
public:
    using UpperLayerState::UpperLayerState;
    void Start() override;
    void End() override;

protected:
    // The attack sequence; it ends with FinishAttack.
    virtual Routine Attack() = 0;
    // The style's attack parameter.
    virtual void SetAttackParam(bool on) = 0;
    // The style's own exit work.
    virtual void Exit() {}
    // The attack is over: back to the style's idle state, or unarmed when the weapon is spent.
    void FinishAttack();
    HeldWpon* Weapon() const;
    // The five bodies the wind-ups and the aim hold still with linear drag.
    void SetArmsDrag(float drag) const;

    bool _play = false;     // an attack has started in this stay
    bool _needCal = false;  // this attack has not yet counted a hit

private:
    void CalculateWponCount();
    void Stop();

    RoutineId _curYield;
};

// What the idle states share: the style's hold, set on entry and every frame before the
// transitions are checked.
class WponIdleState : public UpperLayerState {
public:
    using UpperLayerState::UpperLayerState;
    void Start() override { Hold(); }
    void Update() override;
    void End() override {}

protected:
    virtual void Hold() = 0;
};

class State_SHWponIdle : public WponIdleState {
public:
    using WponIdleState::WponIdleState;
    void Init() override;
    void End() override;

protected:
    void Hold() override;
};

// The overhead swing, 0.6 s.
class State_SHWponAtk : public WponAtkState {
public:
    using WponAtkState::WponAtkState;
    void Init() override;

protected:
    Routine Attack() override;
    void SetAttackParam(bool on) override;
    void Exit() override;

private:
    // The elbow and wrist held rigid through the swing, and given back their own motions after.
    void LockSwingJoints();
    void FreeSwingJoints();

    bool _locked = false;
    JointMotion _saved[2][3] = {};  // lower arm, hand: x, y, z
};

class State_SHWponIdle_Finger : public WponIdleState {
public:
    using WponIdleState::WponIdleState;
    void Init() override;
    void End() override;

protected:
    void Hold() override;
};

// The lunging thrust, about 0.6 s.
class State_SHWponAtk_Finger : public WponAtkState {
public:
    using WponAtkState::WponAtkState;
    void Init() override;

protected:
    Routine Attack() override;
    void SetAttackParam(bool on) override;
    void Exit() override;
};

class State_THWponIdle : public WponIdleState {
public:
    using WponIdleState::WponIdleState;
    void Init() override;

protected:
    void Hold() override;
};

// The spinning sweep, 0.8 s.
class State_THWponAtk : public WponAtkState {
public:
    using WponAtkState::WponAtkState;
    void Init() override;

protected:
    Routine Attack() override;
    void SetAttackParam(bool on) override;
    void Exit() override;
};

class State_RangedWponIdle : public WponIdleState {
public:
    using WponIdleState::WponIdleState;
    void Init() override;
    void End() override;

protected:
    void Hold() override;
};

// One shot, 0.2 s; a spent gun is tossed aside.
class State_RangedWponAtk : public WponAtkState {
public:
    using WponAtkState::WponAtkState;
    void Init() override;

protected:
    Routine Attack() override;
    void SetAttackParam(bool on) override;
    void Exit() override;
};

}  // namespace knockabout
