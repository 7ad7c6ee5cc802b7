/*
 * Throws left and right heavy punches in turn, the first on entry and each further one when the
 * HeavyPunchAgain event calls ChoosePunch. A punch is two chained routines: HeavyPunch winds up
 * and strikes, then Recover closes the damage window, rests the arm and frees it. The two arms may
 * overlap, so each has its own busy flag and routine ids. End stops whatever still runs and undoes
 * the tripled mass and the event listener.
 */
#include "game/layers/State_HeavyPunch.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "game/body/FighterBase.h"
#include "game/body/FighterRoster.h"
#include "game/body/JointConfig.h"
#include "game/layers/AnimatorStateComponent.h"
#include "game/layers/StrikePose.h"
#include "game/layers/Transitions.h"

namespace knockabout {
namespace {

struct HeavyPose {
    Quat windUpBody, strikeBody, upperArm_L, lowerArm_L, upperArm_R, lowerArm_R;
    // For the left punch only w differs from the wind-up, 1 against 0.44: scaled to unit length,
    // the bend grows from about 53 to 97 degrees around the same axis.
    Quat strikeLowerArm;  // the punching forearm at the strike
};

// Index 0 is the left punch, 1 the right; the arms hold the same pose from wind-up to strike
// except the punching forearm.
constexpr HeavyPose kHeavy[2] = {
    {{-0.05f, -0.2f, 0, 1}, {-0.05f, -0.5f, 0, 1}, {-0.6f, 0, 0, 1}, {-0.3f, -0.4f, 0, 1}, {-0.2f, 0, 0.2f, 1},
     {1, 0, 0, 1}, {-0.3f, -0.4f, 0, 0.44f}},
    {{-0.05f, 0.2f, 0, 1}, {-0.05f, 0.5f, 0, 1}, {0.2f, 0, -0.2f, 1}, {-1, 0, 0, 1}, {0.6f, 0, 0, 1},
     {0.3f, -0.4f, 0, 1}, {0.3f, -0.4f, 0, 1}},
};

float Now() { return static_cast<float>(Time::TimeSinceStart()); }

}  // namespace

void State_HeavyPunch::Init() { AddTransition<Transition_HeavyPunch2UpperIdle>(*_animator.Upper().UpperIdle); }

void State_HeavyPunch::Start() {
    ChoosePunch();
    _ctrl.Notify().add(FighterEvent::HeavyPunchAgain, Callback<>(this, &State_HeavyPunch::ChoosePunch));
    _joints.SetMassScale(3);
}

void State_HeavyPunch::ChoosePunch() {
    FighterRoster* fighters = FighterRoster::Current();
    _target = fighters ? fighters->GetNearPlayer<FighterBase>(_joints.COMP.Get(), _ctrl.Trans, 12, false, 0) : nullptr;
    // A press that comes too early, or whose arm is still busy, is dropped and not queued.
    if (Now() < _nextPunchTime) return;
    // `_preLeft` enforces the alternation: with presses at 0, 0.1 and 0.2 s the left arm goes,
    // then the right, and the third is refused because the left arm stays busy for 0.3 s (0.1
    // wind-up, 0.2 recovery). End leaves `_preLeft` alone, so the next entry carries on with the
    // other arm.
    if (!_preLeft && !_punchingLeft) {
        _preLeft = true;
        _leftYield = _ctrl.StartRoutine(HeavyPunch(true));
    } else if (_preLeft && !_punchingRight) {
        _preLeft = false;
        _rightYield = _ctrl.StartRoutine(HeavyPunch(false));
    } else {
        return;
    }
    if (_ctrl.IsRole) _ctrl.PlayerAttackClip(StrikeSound::Swing);
}

Routine State_HeavyPunch::HeavyPunch(bool left) {
    // A reference to the member, not a copy, so that the check after the wind-up sees a flag that
    // End has cleared meanwhile.
    bool& punching = left ? _punchingLeft : _punchingRight;
    if (punching) co_return;
    punching = true;
    _nextPunchTime = Now() + 0.1f;
    const HeavyPose& pose = kHeavy[left ? 0 : 1];
    if (controlBody) _joints.Body.SetTargetRotation(pose.windUpBody);
    _joints.UpperArm_L.SetTargetRotation(pose.upperArm_L);
    _joints.LowerArm_L.SetTargetRotation(pose.lowerArm_L);
    _joints.UpperArm_R.SetTargetRotation(pose.upperArm_R);
    _joints.LowerArm_R.SetTargetRotation(pose.lowerArm_R);
    if (FighterBase* target = _target.Get()) {
        Vec3 d = (target->Trans->position() - _ctrl.Trans->position()).Normalized();
        // The height difference is left out of the heading, so a target higher or lower does not
        // tilt the facing.
        StrikePose::FaceHeading(_joints, Quat::LookRotation({d.x, 0, d.z}));
    }
    co_await WaitForSeconds{_waitPunch};

    if (!punching) co_return;
    if (controlBody) _joints.Body.SetTargetRotation(pose.strikeBody);
    (left ? _joints.LowerArm_L : _joints.LowerArm_R).SetTargetRotation(pose.strikeLowerArm);
    AnimatorParam& params = _animator.Params;
    // With move input the punch keeps its pose and damage window but gets no impulse. Otherwise
    // the torso takes ten times the hand's push, so the whole body lunges with the fist.
    if (_ctrl.State != PlayerState::BalanceButBeCatching && !params.Move) {
        float force = JointCfg().PunchForce;
        const JointEntity& hand = left ? _joints.Hand_L : _joints.Hand_R;
        hand.Rigid->AddForce(StrikePose::FlatForward(_joints) * force, ForceMode::Impulse);
        _joints.Body.Rigid->AddForce(_joints.Root.trans->forward() * (force * 10), ForceMode::Impulse);
    }
    (left ? params.HeavyLeftCheckingDmg : params.HeavyRightCheckingDmg) = true;
    (left ? _delayLeftYield : _delayRightYield) = _ctrl.StartRoutine(Recover(left));
}

Routine State_HeavyPunch::Recover(bool left) {
    AnimatorParam& params = _animator.Params;
    // The window stays open until the arm goes back to rest: closed after 0.1 s it shut before the
    // fist reached a chest 1.4 m away, so only punches from 1.2 m or nearer landed.
    co_await WaitForSeconds{0.2f};
    (left ? params.HeavyLeftCheckingDmg : params.HeavyRightCheckingDmg) = false;
    if (left) {
        StrikePose::LeftArmToRest(_joints);
        _punchingLeft = false;
        // The parameter must outlast the other arm's punch: with the left begun at 0 s and the
        // right at 0.1 s, the left recovers at 0.3 s and leaves it set, and the right clears it at
        // 0.4 s.
        params.HeavyPunch = _punchingRight;
    } else {
        StrikePose::RightArmToRest(_joints);
        _punchingRight = false;
        params.HeavyPunch = _punchingLeft;
    }
}

void State_HeavyPunch::End() {
    _punchingLeft = _punchingRight = false;
    for (RoutineId id : {_leftYield, _rightYield, _delayLeftYield, _delayRightYield}) _ctrl.StopRoutine(id);
    // Has to name the same object and method as the add in Start; a listener left behind would
    // start punches from outside the state.
    _ctrl.Notify().release(FighterEvent::HeavyPunchAgain, Callback<>(this, &State_HeavyPunch::ChoosePunch));
    _ctrl.Notify().broadcast(FighterEvent::HeavyPunchOver);
    _joints.SetMassScale(1);
}

}  // namespace knockabout
