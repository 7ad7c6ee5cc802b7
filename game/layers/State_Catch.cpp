#include "game/layers/State_Catch.h"

#include "engine/physics/Collider.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/layers/AnimatorStateComponent.h"
#include "game/layers/Transitions.h"

namespace knockabout {
namespace {

// Both arms out on the reach drives, bent by `lift`; the torso keeps its core drive.
void ReachArms(const JointsComponent& j, float lift) {
    for (const JointEntity* arm : {&j.UpperArm_R, &j.LowerArm_R, &j.UpperArm_L, &j.LowerArm_L})
        arm->SetAngularXYZDrive(j.ReachStiffness, j.ReachStiffness);
    j.Body.SetAngularXYZDrive(j.CoreStiffness, j.CoreStiffness);
    j.UpperArm_R.SetTargetRotation({lift + 0.58f, -0.88f - lift, 0.8f, 1});
    j.UpperArm_L.SetTargetRotation({-0.58f - lift, -0.88f - lift, -0.8f, 1});
}

}  // namespace

void State_Catch::Init() {
    UpperStateMachine& m = _animator.Upper();
    AddTransition<Transition_Catch2Catching>(*m.Catching);
    AddTransition<Transition_Catch2UpperIdle>(*m.UpperIdle);
}

void State_Catch::Update() {
    float bow = 0;
    if (!_animator.Params.Catching) {
        if (PlayerCtrl* target = _ctrl.Target()) {
            // The look's pitch alone, as if facing +z: taken from the world-space look, the pitch
            // would fade with the heading and vanish facing -z, leaving the arms too high to grab.
            Vec3 toHead = target->JointComp.Head.trans->position() - _joints.Head.trans->position();
            Vec3 ahead(0, toHead.y, Vec3(toHead.x, 0, toHead.z).Magnitude());
            bow = Quat::Inverse(Quat::LookRotation(ahead)).x;
        }
        _joints.Body.SetTargetRotation({bow - 0.4f, 0, 0, 1});
    }
    ReachArms(_joints, bow);
    UpperLayerState::Update();
}

void State_Catching::Init() {
    UpperStateMachine& m = _animator.Upper();
    AddTransition<Transition_Catching2Throw>(*m.Throw);
    AddTransition<Transition_Catching2UpperIdle>(*m.UpperIdle);
}

void State_Catching::Start() { SetArmCollidersEnabled(false); }

void State_Catching::FixUpdate() {
    float lift = _joints.RaiseUpY;
    _joints.Body.SetTargetRotation({lift, 0, 0, 1});
    ReachArms(_joints, lift);
}

void State_Catching::End() { SetArmCollidersEnabled(true); }

void State_Catching::SetArmCollidersEnabled(bool enabled) {
    for (const JointEntity* part :
         {&_joints.Hand_R, &_joints.UpperArm_R, &_joints.LowerArm_R, &_joints.Hand_L, &_joints.UpperArm_L, &_joints.LowerArm_L})
        if (part->Col) part->Col->SetEnabled(enabled);
}

}  // namespace knockabout
