#include "game/layers/State_Catch.h"

#include <algorithm>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/body/FighterBase.h"
#include "game/body/PlayerHand.h"
#include "game/layers/AnimatorStateComponent.h"
#include "game/layers/Transitions.h"

namespace knockabout {
namespace {

constexpr float kNoRegrabTime = 2.5f;  // s from a throw before anybody may grab the thrown fighter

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
        if (FighterBase* target = _ctrl.Target()) {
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

void State_Catch::FixUpdate() {
    for (PlayerHand* hand : {_joints.Hand_L_Contact.Get(), _joints.Hand_R_Contact.Get()})
        if (hand && !_animator.Params.Catching) hand->ReachFor();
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

void State_Throw::Init() { AddTransition<Transition_Throw2UpperIdle>(*_animator.Upper().UpperIdle); }

void State_Throw::Start() {
    _animator.Catch(false);
    _animator.Catching(false);
    _ctrl.StartRoutine(ThrowHeld());
}

Routine State_Throw::ThrowHeld() {
    // A fighter held in both hands is listed, and thrown, twice.
    std::vector<Ref<FighterBase>> held;
    for (PlayerHand* hand : {_joints.Hand_L_Contact.Get(), _joints.Hand_R_Contact.Get()}) {
        if (!hand || !hand->hasJoint) continue;
        if (FighterBase* fighter = HeldFighter(hand)) held.emplace_back(fighter);
        if (engine::FixedJoint* joint = HeldJoint(hand)) joint->SetBreakForce(0);
    }
    co_await WaitForFixedUpdate{};

    // Level: a torso bent over its load pointed the horizontal push into the floor.
    Vec3 forward = _joints.Body.trans->forward();
    forward.y = 0;
    forward = forward.Normalized();
    for (const Ref<FighterBase>& fighter : held) {
        if (!fighter) continue;
        fighter->SetBalanceState(PlayerState::ThrowInAir);
        fighter->TakeStrike(_ctrl, 0, 0);
    }
    for (const Ref<FighterBase>& fighter : held) {
        if (!fighter) continue;
        float up = std::max(_joints.ThrowForcePowerY - static_cast<float>(fighter->Weight()), 40.0f);
        // The whole body takes the impulse: pushed by the root alone, the limp rest dragged the
        // throw down to 2-5 m and 0.2-0.5 m high.
        JointsComponent& thrown = fighter->JointComp;
        thrown.AddForceGroup((forward * _joints.ThrowForcePowerXZ + Vec3::Up() * up) / thrown.TotalMass(),
                             ForceMode::VelocityChange);
        fighter->BalanceComp.KeepFromGrabs(kNoRegrabTime);
    }

    Quat body = _joints.Body.Joint ? _joints.Body.Joint->targetRotation() : Quat::Identity();
    _joints.Body.SetTargetRotation({-0.05f, body.y, body.z, body.w});
    _joints.UpperArm_L.SetTargetRotation(_joints.UpperLeftArmTarget);
    _joints.UpperArm_R.SetTargetRotation(_joints.UpperRightArmTarget);
    _animator.Catch(false);
    _animator.Catching(false);
    _animator.Throw(false);
    for (const JointEntity* part : {&_joints.UpperArm_L, &_joints.LowerArm_L, &_joints.UpperArm_R, &_joints.LowerArm_R, &_joints.Body})
        part->SetAngularXYZDrive(_joints.PoseOn, _joints.PoseOn);
}

}  // namespace knockabout
