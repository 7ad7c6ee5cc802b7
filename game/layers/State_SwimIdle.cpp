/*
 * Runs the swim as back-to-back arm strokes under a fixed head and torso pose. FixUpdate starts a
 * stroke whenever _wave is false, and Stroke clears that flag in its last step, so strokes follow
 * one another without overlapping. Both edges added in Init need the swim parameter to be clear
 * before the state can be left.
 */
#include "game/layers/State_SwimIdle.h"

#include "engine/physics/Rigidbody.h"
#include "game/body/FighterBase.h"
#include "game/body/JointsComponent.h"
#include "game/layers/AnimatorStateComponent.h"
#include "game/layers/StrikePose.h"
#include "game/layers/Transitions.h"

namespace knockabout {

void State_SwimIdle::Init() {
    UpperStateMachine& m = _animator.Upper();
    AddTransition<Transition_SwimIdle2Climb>(*m.Climb);
    AddTransition<Transition_SwimIdle2UpperIdle>(*m.UpperIdle);
}

void State_SwimIdle::FixUpdate() {
    if (!_wave) _ctrl.StartRoutine(Stroke());
    _joints.Head.SetTargetRotation({0.5f, 0, 0, 1});
    _joints.Body.SetTargetRotation({-0.5f, 0, 0, 1});
}

// The forearm values are mirrored: `a` goes negated into the left forearm's z, `b` unchanged into
// the right's.
void State_SwimIdle::ArmPose(float a, Quat upperArmR, float b, Quat upperArmL) {
    _joints.LowerArm_L.SetTargetRotation({-0.15f, 0, -a, 1});
    _joints.UpperArm_R.SetTargetRotation(upperArmR);
    _joints.LowerArm_R.SetTargetRotation({0.15f, 0, b, 1});
    _joints.UpperArm_L.SetTargetRotation(upperArmL);
}

Routine State_SwimIdle::Stroke() {
    auto reach = [this] { ArmPose(1.32f, {0.81f, -0.82f, 0.46f, 1}, 1.31f, {-0.65f, -0.92f, -0.46f, 1}); };
    _wave = true;
    reach();
    co_await WaitForSeconds{0.05f};
    reach();
    co_await WaitForSeconds{0.05f};
    ArmPose(0.09f, {-0.14f, -0.87f, -0.04f, 1}, 0.21f, {0.1f, -0.92f, 0.14f, 1});  // pull
    Rigidbody& root = *_joints.Root.Rigid;
    // The surge comes once per stroke, 0.1 s in, and is added to the current velocity, so existing
    // motion is kept.
    root.SetVelocity(root.velocity() + StrikePose::FlatForward(_joints) * kStrokeSurge);
    co_await WaitForSeconds{0.05f};
    ArmPose(0.09f, {-0.39f, -0.87f, -0.04f, 1}, 0.21f, {0.37f, -0.92f, 0.14f, 1});  // push
    co_await WaitForSeconds{0.15f};
    ArmPose(0.72f, {1.76f, -0.77f, 0.76f, 1}, 0.35f, {0.32f, -1.07f, -0.71f, 1});  // recover
    co_await WaitForSeconds{0.1f};
    reach();
    co_await WaitForSeconds{0.1f};
    _wave = false;
}

void State_SwimIdle::End() {
    // Only head and torso are reset; the arms are left to a stroke still running or to the next
    // state.
    _joints.Head.SetTargetRotation(Quat::Identity());
    _joints.Body.SetTargetRotation(Quat::Identity());
}

}  // namespace knockabout
