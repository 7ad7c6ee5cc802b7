#pragma once
#include "game/layers/AnimatorState.h"

namespace knockabout {

struct JointEntity;

// The legs. All leg work runs once per physics step; the per-frame update only checks the
// transitions.
class LowerLegState : public LowerLayerState {
public:
    using LowerLayerState::LowerLayerState;

protected:
    // Interpolates the joint's target towards `rest` by rate × step time (normalised blend).
    static void LerpToRest(JointEntity& leg, const Quat& rest, float rate);
    // An impulse of `force` (FeetMountForce when none is given) × step time straight down on the foot.
    void PushFootDown(JointEntity& foot, float force = -1) const;
    void PushFeetDown() const;
    // Adds `dx` to the x of the joint's raw target, keeping y, z and w.
    static void AddToTargetX(JointEntity& leg, float dx);
};

// Stance: legs ease back to rest, feet are held down.
class State_LowerIdle : public LowerLegState {
public:
    using LowerLegState::LowerLegState;
    void Init() override;
    void FixUpdate() override;
    void End() override { _planted = false; }

private:
    // A fighter standing on his feet with nowhere to go stops within a step or two instead of
    // sliding on across the floor: his drift dies away at this rate.
    static constexpr float kPlantRate = 10;     // 1/s
    static constexpr float kPlantPull = 10;     // 1/s: how fast a foot is drawn back to its place
    static constexpr float kPlantSlip = 0.25f;  // m: a foot pushed further off its place stands anew
    // Slope lift (1 - normal y) from which the feet hold: 5 degrees; the seams between the lab's
    // floor boxes read up to 4.
    static constexpr float kPlantSlope = 0.0038f;
    void PlantFeet();

    Vec3 _footPlace[2];     // where the right and left foot stand, while planted
    bool _planted = false;  // the feet have their places
};

// Walking step cycle, and the run timer that turns a long run into a sprint.
class State_LowerRun : public LowerLegState {
public:
    using LowerLegState::LowerLegState;

    bool WalkForward = false;  // the step cycle is running
    bool StepRight = false;    // that leg is in its swing
    bool StepLeft = false;
    float Step_R_timer = 0;    // seconds into the current swing of that leg
    float Step_L_timer = 0;
    bool Alert_Leg_Right = false;  // the cycle was started from the feet's positions
    bool Alert_Leg_Left = false;

    void Init() override;
    void Start() override;
    void FixUpdate() override { Walking(); }
    void End() override;

    // Any attack or grab request restarts the sprint build-up.
    void ResetRunTime();
    void ResetWalkCycle();
    float RunTime() const { return _runTime; }

protected:
    // The push on the foot a leg stands on: PlantedFeetMountForce while the fighter runs on the
    // ground on his own drives, else FeetMountForce.
    float StanceMountForce() const;
    virtual void Walking();
    // The swing of one leg: `slope` is 1 - the ground normal's y (0 on flat ground), `duration`
    // the swing length in seconds.
    void SwingLegs(bool right, float slope, float duration);
    // Starts the cycle from whichever foot is behind; `bothAlerts` marks both legs at once.
    void StartCycle(bool bothAlerts);

    float _runTime = 0;  // seconds of uninterrupted running in Balance
};

// Sprint stride: half-length swings, no slope term, full extra speed.
class State_LowerFastRun : public State_LowerRun {
public:
    using State_LowerRun::State_LowerRun;
    void Init() override;
    void Start() override;
    void End() override;

protected:
    void Walking() override;
};

// The legs' pose during a jump kick.
class State_LowerKick : public LowerLayerState {
public:
    using LowerLayerState::LowerLayerState;
    void Init() override;
    void Start() override;
    void End() override {}
};

}  // namespace knockabout
