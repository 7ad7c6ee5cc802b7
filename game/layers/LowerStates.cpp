/*
 * Poses the legs by writing hip and knee joint targets, and presses the feet down with small
 * impulses. LowerIdle eases the legs to rest, brakes the body and holds the feet on slopes.
 * LowerRun swings the legs in turn and builds up to a sprint, and LowerFastRun reuses that stride
 * at half the step time. Joint targets carry over from state to state, so each one continues from
 * the pose the last left behind.
 */
#include "game/layers/LowerStates.h"

#include <cmath>

#include "engine/scene/Time.h"
#include "game/body/FighterBase.h"
#include "game/body/JointConfig.h"
#include "game/body/PlayerMoveComponent.h"
#include "game/layers/AnimatorStateComponent.h"
#include "game/layers/Transitions.h"

namespace knockabout {
namespace {

const JointConfig& Cfg() { return JointCfg(); }

}  // namespace

// Each call closes a share of the remaining gap: rate 8 with a 0.02 s step gives 16%, so the leg
// slows down as it nears the rest pose.
void LowerLegState::LerpToRest(JointEntity& leg, const Quat& rest, float rate) {
    leg.SetTargetRotation(Quat::Lerp(leg.Joint->targetRotation(), rest, rate * Time::DeltaTime()));
}

void LowerLegState::PushFootDown(JointEntity& foot, float force) const {
    // A negative force stands for the configured FeetMountForce. The product with the time step
    // below makes the push independent of the step length.
    if (force < 0) force = Cfg().FeetMountForce;
    foot.Rigid->AddForce(Vec3::Down() * (force * Time::DeltaTime()), ForceMode::Impulse);
}

void LowerLegState::PushFeetDown() const {
    PushFootDown(_joints.Foot_R);
    PushFootDown(_joints.Foot_L);
}

// Shifts the raw x component of the quaternion, not an angle. Repeated calls add up until
// LerpToRest draws the leg back.
void LowerLegState::AddToTargetX(JointEntity& leg, float dx) {
    Quat q = leg.Joint->targetRotation();
    leg.SetTargetRotation(Quat(q.x + dx, q.y, q.z, q.w));
}

void State_LowerIdle::Init() {
    LowerStateMachine& m = _animator.Lower();
    // Order is priority: if both conditions hold, running wins over the jump kick.
    AddTransition<Transition_LowerIdle2Run>(*m.LowerRun);
    AddTransition<Transition_LowerIdle2JumpKick>(*m.LowerJumpKick);
}

void State_LowerIdle::FixUpdate() {
    // A fighter getting up has his legs posed by the get-up.
    const bool gettingUp = _ctrl.State == PlayerState::LieDown && _ctrl.BalanceComp.InGetUp();
    if (!gettingUp) {
        LerpToRest(_joints.UpperLeg_R, _joints.UpperRightLegTarget, 8);
        LerpToRest(_joints.LowerLeg_R, _joints.LowerRightLegTarget, 17);
    }
    // Once with the frame time and once with the step time: inside a step both are the step.
    PushFeetDown();
    PushFeetDown();
    if (!gettingUp) {
        LerpToRest(_joints.UpperLeg_L, _joints.UpperLeftLegTarget, 7);
        LerpToRest(_joints.LowerLeg_L, _joints.LowerLeftLegTarget, 18);
    }
    PlantFeet();
}

// _planted says whether _footPlace holds valid places. Every exit that skips planting clears it,
// so the next planting takes fresh places instead of dragging the feet back to old ones.
void State_LowerIdle::PlantFeet() {
    PlayerState s = _ctrl.State;
    bool standing = s == PlayerState::Balance || s == PlayerState::Catching || s == PlayerState::Equip;
    if (!standing || !_ctrl.CanMove()) {
        _planted = false;
        return;
    }
    // Exponential decay brakes equally at any step length: two steps of 0.01 s keep as much speed
    // as one of 0.02 s. Vertical speed is left alone so that falling is not slowed.
    float keep = std::exp(-kPlantRate * Time::FixedDeltaTime());
    for (const JointEntity& part : _joints._jointList) {
        if (!part.Rigid) continue;
        Vec3 v = part.Rigid->velocity();
        part.Rigid->SetVelocity({v.x * keep, v.y, v.z * keep});
    }
    // On a slope the feet hold their places: damping alone let a fighter creep down the lab's
    // ramp at a steady 0.1 m/s. A foot shoved off its place takes the new one.
    if (PlayerMoveComponent::SlopeLift(_ctrl.SlopeDir) < kPlantSlope) {
        _planted = false;
        return;
    }
    const JointEntity* feet[] = {&_joints.Foot_R, &_joints.Foot_L};
    for (int i = 0; i < 2; ++i) {
        Rigidbody& foot = *feet[i]->Rigid;
        Vec3 off = _footPlace[i] - foot.position();
        // Height is ignored, so the foot can still settle onto the ground.
        off.y = 0;
        if (!_planted || off.SqrMagnitude() > kPlantSlip * kPlantSlip) {
            _footPlace[i] = foot.position();
            off = Vec3::Zero();
        }
        // Replaces the damped speed with one proportional to the offset: a pull of 10 on a foot
        // 0.02 off its place would give 0.2 back towards it. A place taken just now gives zero.
        foot.SetVelocity({off.x * kPlantPull, foot.velocity().y, off.z * kPlantPull});
    }
    _planted = true;
}

void State_LowerRun::Init() {
    LowerStateMachine& m = _animator.Lower();
    AddTransition<Transition_Run2Idle>(*m.LowerIdle);
    AddTransition<Transition_Run2FastRun>(*m.LowerFastRun);
    // The callback is not bound to Start and End, so an attack request resets the build-up and the
    // speed even while another leg state is current.
    _ctrl.Notify().add(FighterEvent::AttackRequested, Callback<>(this, &State_LowerRun::ResetRunTime));
}

void State_LowerRun::Start() { WalkForward = true; }

void State_LowerRun::End() {
    WalkForward = false;
    ResetWalkCycle();
    ResetRunTime();
}

void State_LowerRun::ResetRunTime() {
    _runTime = 0;
    _ctrl.AddSpeedPercent = 0;
    // The sprint's doubled speed stays: this stride hands over to the sprint stride right after
    // the sprint has doubled it, and the sprint restores the land speed itself when it ends.
    if (!_animator.Params.FastMove) _ctrl.CurSpeed = _ctrl.BalanceSpeed();
}

void State_LowerRun::ResetWalkCycle() {
    StepRight = StepLeft = false;
    Alert_Leg_Right = Alert_Leg_Left = false;
    Step_R_timer = Step_L_timer = 0;
}

// Builds up to a sprint while the fighter is in Balance, then swings the legs. With a
// FastRunReadyTime of 2 s, a fighter with IsRole set needs 1 s, and halfway there AddSpeedPercent
// is 0.35. Others need the full time and an AILevel above 2; for the rest readyTime stays 0, which
// skips the build-up and the division. On the step that reaches the sprint the legs are not swung.
void State_LowerRun::Walking() {
    if (_ctrl.State != PlayerState::Balance) {
        ResetRunTime();
    } else {
        _runTime += Time::DeltaTime();
        float readyTime = 0;
        if (_ctrl.IsRole)
            readyTime = Cfg().FastRunReadyTime * 0.5f;
        else if (_ctrl.AILevel > 2)
            readyTime = Cfg().FastRunReadyTime;
        if (readyTime > 0) {
            _ctrl.AddSpeedPercent = Mathf::Lerp(0, 0.7f, _runTime / readyTime);
            if (_runTime >= readyTime) {
                _ctrl.SetBalanceState(PlayerState::FastRun);
                return;
            }
        }
    }
    StartCycle(false);
    float slope = PlayerMoveComponent::SlopeLift(_ctrl.SlopeDir);
    SwingLegs(true, slope, Cfg().StepDuration);
    SwingLegs(false, slope, Cfg().StepDuration);
}

float State_LowerRun::StanceMountForce() const {
    PlayerState s = _ctrl.State;
    bool standing = s == PlayerState::Balance || s == PlayerState::FastRun || s == PlayerState::Catching ||
                    s == PlayerState::Equip;
    return standing && _ctrl.CanMove() ? Cfg().PlantedFeetMountForce : Cfg().FeetMountForce;
}

// Only starts the alternation; SwingLegs then passes the step from leg to leg. The foot with the
// smaller world z goes first, and equal values start nothing. Alert_Leg_Right is raised in both
// branches, so the right leg is not started here again until ResetWalkCycle; bothAlerts bars the
// left one too.
void State_LowerRun::StartCycle(bool bothAlerts) {
    if (!WalkForward) return;
    float rightZ = _joints.Foot_R.trans->position().z;
    float leftZ = _joints.Foot_L.trans->position().z;
    if (rightZ < leftZ && !StepLeft && !Alert_Leg_Right) {
        StepRight = true;
        Alert_Leg_Right = true;
        Alert_Leg_Left = bothAlerts;
    }
    if (rightZ > leftZ && !StepRight && !Alert_Leg_Left) {
        StepLeft = true;
        Alert_Leg_Right = true;
        Alert_Leg_Left = bothAlerts;
    }
}

void State_LowerRun::SwingLegs(bool right, float slope, float duration) {
    bool& stepping = right ? StepRight : StepLeft;
    float& timer = right ? Step_R_timer : Step_L_timer;
    JointEntity& upper = right ? _joints.UpperLeg_R : _joints.UpperLeg_L;
    JointEntity& lower = right ? _joints.LowerLeg_R : _joints.LowerLeg_L;
    JointEntity& otherUpper = right ? _joints.UpperLeg_L : _joints.UpperLeg_R;
    // A leg that is not stepping eases back to rest, which also undoes the push the other leg's
    // swing gives its hip.
    if (!stepping) {
        if (right) {
            LerpToRest(_joints.UpperLeg_R, _joints.UpperRightLegTarget, 8);
            LerpToRest(_joints.LowerLeg_R, _joints.LowerRightLegTarget, 17);
        } else {
            LerpToRest(_joints.UpperLeg_L, _joints.UpperLeftLegTarget, 7);
            LerpToRest(_joints.LowerLeg_L, _joints.LowerLeftLegTarget, 18);
        }
        // Both feet, the one this leg stands on held down harder.
        PushFootDown(right ? _joints.Foot_R : _joints.Foot_L, StanceMountForce());
        PushFootDown(right ? _joints.Foot_L : _joints.Foot_R);
        return;
    }
    timer += Time::DeltaTime();
    PushFootDown(right ? _joints.Foot_R : _joints.Foot_L);
    if (WalkForward) {
        float h = Cfg().StepHeight;
        // With StepHeight 1 and slope 0, each call adds 0.09 to this hip and -0.18 to this knee,
        // and -0.06 to the other hip. The amounts are not scaled by time, so the swing depends on
        // how often this runs.
        AddToTargetX(upper, slope + h * 0.09f);
        AddToTargetX(lower, -slope + 2 * (h * -0.09f));
        AddToTargetX(otherUpper, slope + h * -0.12f * 0.5f);
    }
    if (timer > duration) {
        // Subtracting keeps the overrun for this leg's next step: 0.21 s against a duration of 0.2
        // s leaves 0.01 s. The other leg takes over; as the right leg is handled first, the left
        // can start within the same step.
        timer -= duration;
        stepping = false;
        if (WalkForward) (right ? StepLeft : StepRight) = true;
    }
}

void State_LowerFastRun::Init() {
    LowerStateMachine& m = _animator.Lower();
    AddTransition<Transition_FastRun2Idle>(*m.LowerIdle);
    AddTransition<Transition_FastRun2Run>(*m.LowerRun);
}

void State_LowerFastRun::Start() {
    WalkForward = true;
    // Must follow the previous state's End, where the walking stride zeroes this value. 0.7 is the
    // level its build-up reaches, so the speed bonus carries on without a jump.
    _ctrl.AddSpeedPercent = 0.7f;
}

void State_LowerFastRun::Walking() {
    StartCycle(true);
    float halfStep = Cfg().StepDuration * 0.5f;
    SwingLegs(true, 0, halfStep);
    SwingLegs(false, 0, halfStep);
}

void State_LowerFastRun::End() {
    // The base End comes first: it clears the stride and, unless FastMove is still set, restores
    // the land speed. Balance is then entered only with Power left and outside the four listed
    // states, so whatever cut the sprint short keeps its own state.
    State_LowerRun::End();
    PlayerState s = _ctrl.State;
    if (_ctrl.BalanceComp.Power > 0 && s != PlayerState::Die && s != PlayerState::JumpKick && s != PlayerState::HitFly &&
        s != PlayerState::Equip)
        _ctrl.SetBalanceState(PlayerState::Balance);
}

void State_LowerKick::Init() { AddTransition<Transition_JumpKickAtk2LowerIdle>(*_animator.Lower().LowerIdle); }

// The pose is set at once rather than eased. Read as rotations, the right hip and knee turn about
// 11 and 33 degrees around x, while the left leg's targets are the identity.
void State_LowerKick::Start() {
    _joints.UpperLeg_L.SetTargetRotation(Quat(0, 0, 0, 1));
    _joints.LowerLeg_L.SetTargetRotation(Quat(0, 0, 0, 1));
    _joints.UpperLeg_R.SetTargetRotation(Quat(-0.1f, 0, 0, 1));
    _joints.LowerLeg_R.SetTargetRotation(Quat(-0.3f, 0, 0, 1));
}

}  // namespace knockabout
