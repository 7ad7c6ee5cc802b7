/*
 * Launches the body once along the last direction received through the JumpKickDirection event,
 * then times the arm pose and the damage window in the Kick routine. KickSpeed picks the launch
 * speed by looking for a fighter ahead or, failing that, by probing the floor. The routine is over
 * after 1.15 s, and Update ends the kick by force if the state still lasts at 2 s. End may
 * therefore run more than once for one kick.
 */
#include "game/layers/State_JumpKick.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "game/audio/MgrMusic.h"
#include "game/body/FightRules.h"
#include "game/body/FighterBase.h"
#include "game/body/FighterRoster.h"
#include "game/core/LayerManager.h"
#include "game/input/CameraHeading.h"
#include "game/layers/AnimatorStateComponent.h"
#include "game/layers/StrikePose.h"
#include "game/layers/Transitions.h"

namespace knockabout {
namespace {

constexpr float kKickSpeed = 18;     // m/s: the kick's speed along its direction
constexpr float kKickCarry = 2.2f;   // s: how long a kick carries the body on, flight and slide
constexpr float kGroundStep = 0.5f;  // m: spacing of the ground tests ahead
constexpr float kFoeAhead = 8;       // m: a fighter this near in front is kicked at full speed
constexpr float kFoeAngle = 45;      // degrees either side of the kick's direction

// Floor above the water within a few metres below `at`.
bool SolidGroundBelow(const Vec3& at) {
    engine::RaycastHit hit;
    // The ray starts 1 m above `at` and is 4 m long, so it finds floor from 1 m above to 3 m below
    // the point.
    return engine::Physics::Raycast(at + Vec3::Up(), Vec3::Down(), hit, 4, LayerManager::Mask(LayerManager::Ground),
                                    engine::QueryTriggerInteraction::Ignore) &&
           hit.point.y > FightRules::SurfaceY();
}

}  // namespace

float State_JumpKick::KickSpeed() const {
    if (FighterRoster* roster = FighterRoster::Current())
        if (roster->GetNearPlayer<FighterBase>(_joints.COMP.Get(), _joints.Root.trans.Get(), kFoeAhead, true, kFoeAngle)) return kKickSpeed;
    Vec3 from = _joints.COMP->position();
    float reach = 0;
    // Steps outwards and stops at the first gap, even if there is floor beyond it. Floor for 11 m
    // gives 11 / 2.2 = 5 m/s; no floor at the first step gives 0; floor all the way gives 39.5 /
    // 2.2, just under full speed.
    for (float d = kGroundStep; d <= kKickSpeed * kKickCarry && SolidGroundBelow(from + _dir * d); d += kGroundStep) reach = d;
    return std::fmin(kKickSpeed, reach / kKickCarry);
}

void State_JumpKick::Init() {
    AddTransition<Transition_JumpKickAtk2UpperIdle>(*_animator.Upper().UpperIdle);
    _ctrl.Notify().add(FighterEvent::JumpKickDirection, Callback<Vec3>(this, &State_JumpKick::SetKickDir));
}

void State_JumpKick::Start() {
    _time = 0;
    if (!_hasKick) _curYield = _ctrl.StartRoutine(Kick());
}

Routine State_JumpKick::Kick() {
    _ctrl.SetInvinsible(true);
    _hasKick = true;
    // Flattened before KickSpeed reads it, as the ground tests and the launch both follow `_dir`.
    _dir.y = 0;
    _joints.Body.SetAngularXYZDrive(_joints.BalanceOn, _joints.BalanceOn);
    StrikePose::FaceHeading(_joints, CameraYaw() * Quat::LookRotation({_dir.x, 0, _dir.z}));
    // The upward 9 m/s does not depend on KickSpeed, so a kick cut to 0 still hops on the spot.
    _joints.SetVelocity(_dir * KickSpeed() + Vec3::Up() * 9);
    if (_ctrl.IsRole) MgrMusic::Instance()->SoundPlayShot("Clip_JumpKick", MgrMusic::PlayType::Unique, 1);
    co_await WaitForSeconds{0.1f};

    _joints.UpperArm_R.SetTargetRotation({0, 0, -0.3f, 1});
    _joints.LowerArm_R.SetTargetRotation({0, 0, -0.1f, 1});
    _joints.UpperArm_L.SetTargetRotation({-0.5f, -0.5f, -0.3f, 1});
    _joints.LowerArm_L.SetTargetRotation({-0.3f, -0.5f, -1, 1});
    co_await WaitForSeconds{0.05f};

    // Hits count from 0.15 s to 0.95 s after the launch.
    _animator.Params.KickCheckingDmg = true;
    co_await WaitForSeconds{0.8f};

    _animator.Params.KickCheckingDmg = false;
    co_await WaitForSeconds{0.2f};

    _hasKick = false;
    _animator.KickAtk(false);
    _ctrl.Notify().broadcast(FighterEvent::JumpKickOver);
}

void State_JumpKick::Update() {
    UpperLayerState::Update();
    _time += Time::DeltaTime();
    if (_time >= 2) {
        Log::Error("出现错误");
        // Called directly, this does not leave the state, and `_time` is not reset: it repeats
        // every frame until a transition takes over.
        End();
    }
}

void State_JumpKick::End() {
    _ctrl.SetInvinsible(false);
    _joints.Body.SetAngularXYZDrive(_joints.CoreStiffness, _joints.CoreStiffness);
    Quat root = _joints.Root.Joint->targetRotation();
    // Drops the tilt about x and z but keeps the heading, so the body rights itself facing the way
    // it kicked.
    _joints.Root.SetTargetRotation({0, root.y, 0, root.w});
    _hasKick = false;
    _animator.KickAtk(false);
    _animator.Params.KickCheckingDmg = false;
    // After a kick that ran its course the routine has already sent this, so listeners get it
    // twice.
    _ctrl.Notify().broadcast(FighterEvent::JumpKickOver);
    _ctrl.StopRoutine(_curYield);
}

}  // namespace knockabout
