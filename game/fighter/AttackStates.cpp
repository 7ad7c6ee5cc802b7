/*
 * Three attack states run a fighter's heavy punch, flying kick and sprint. The punch state sets
 * its parameter and requests a balance state from its own Start, while the kick blends the root
 * joint towards a pose until an event or a time limit ends it. The sprint turns the punch button
 * into a headbutt and the kick button into the Balance state's jump kick request. Input listeners
 * are added for the player alone, and each End removes them under the same `IsRole` test, so the
 * two sides have to be changed together.
 */
#include "game/fighter/AttackStates.h"

#include <sstream>

#include "engine/core/Random.h"
#include "engine/scene/Time.h"
#include "game/audio/MgrMusic.h"
#include "game/body/FighterRoster.h"
#include "game/body/JointConfig.h"
#include "game/fighter/BalanceState.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/fighter/PlayerStateCheck.h"
#include "game/fighter/StateTimes.h"
#include "game/input/CameraHeading.h"
#include "game/input/InputManager.h"
#include "game/layers/AnimatorStateComponent.h"

namespace knockabout {
namespace {

const char* const kRunningClip = "Clip_Running";

// "x|y|z"; missing or broken numbers read as 0.
Vec3 ParseDirection(const std::string& text) {
    Vec3 v;
    std::istringstream in(text);
    std::string part;
    for (int i = 0; i < 3 && std::getline(in, part, '|'); ++i) {
        // The try sits inside the loop, so one bad part does not cost the others: "1|a|3" gives
        // (1, 0, 3).
        try {
            v[i] = std::stof(part);
        } catch (const std::exception&) {
            Log::Error("bad jump-kick direction \"", text, "\"");
        }
    }
    return v;
}

}  // namespace

void HeavyPunchState::Start() {
    Punch();
    if (_ctrl.IsRole) InputManager::Instance()->onPunch.Add(Callback<>(this, &HeavyPunchState::Punch));
    // Requested last, once the parameter is set and the listener added, so that End finds the
    // listener to remove.
    _ctrl.SetBalanceState(PlayerStateCheck::IsInWater(_ctrl) ? PlayerState::SwimBalance : PlayerState::Balance);
}

void HeavyPunchState::End() {
    if (_ctrl.IsRole) InputManager::Instance()->onPunch.Remove(Callback<>(this, &HeavyPunchState::Punch));
}

void HeavyPunchState::Punch() {
    _ctrl.AnimatorComp->HeavyPunch(true);
    _ctrl.Notify().broadcast(FighterEvent::HeavyPunchAgain);
}

void JumpKickState::Init(const std::string& param) {
    Vec3 f = ParseDirection(param);
    Quat look = Quat::LookRotation(f);
    const Quat spawnFacing = _ctrl.JointComp.Root.RestRotation();
    _ctrl.JointComp.Root.SetTargetRotation((_ctrl.IsRole ? Quat::Inverse(CameraYaw() * look) : look) * spawnFacing);
    float r = static_cast<float>(engine::Random::RangeInclusive(65, 89));
    // The end pose of the flight: the kick heading tipped 90 degrees about the right axis, then
    // turned by a random whole number of degrees from 65 to 89 about up, inverted and applied to
    // the rest rotation. The target set above is only where Update starts blending from.
    _qua = Quat::Inverse(look * Quat::AngleAxis(-90, Vec3::Right()) * Quat::AngleAxis(r, Vec3::Up())) * spawnFacing;
    _ctrl.Notify().broadcast(FighterEvent::JumpKickDirection, f);
    // End leaves `_playing` false, so without this reset a second kick would go back to balance on
    // its first Update.
    _time = 0;
    _playing = true;
}

void JumpKickState::Start() {
    _ctrl.Notify().add(FighterEvent::JumpKickOver, Callback<>(this, &JumpKickState::JumpKickEnd));
    _ctrl.StopPathFollowing();
    AnimatorStateComponent& animator = *_ctrl.AnimatorComp;
    animator.NoAction();
    animator.KickAtk(true);
    JointsComponent& j = _ctrl.JointComp;
    for (JointEntity* part : {&j.Root, &j.Body, &j.UpperArm_R, &j.LowerArm_R, &j.UpperArm_L, &j.LowerArm_L})
        part->SetAngularXYZDrive(j.PoseOn, j.PoseOn);
    for (JointEntity* part : {&j.Head, &j.UpperLeg_R, &j.LowerLeg_R, &j.UpperLeg_L, &j.LowerLeg_L, &j.Foot_R, &j.Foot_L})
        part->SetAngularXYZDrive(j.LieDownOff, j.LieDownOff);
    if (j.FeetContact) j.FeetContact->RefreshCameraTime();
}

void JumpKickState::Update() {
    _ctrl.AnimatorComp->NoAction();
    bool inWater = PlayerStateCheck::IsInWater(_ctrl);
    // JumpKickEnd only clears the flag; the change of state happens here, on the next Update.
    // Water ends the kick early and picks the swimming balance instead.
    if (inWater || !_playing) {
        _ctrl.SetBalanceState(inWater ? PlayerState::SwimBalance : PlayerState::Balance);
        return;
    }
    JointEntity& root = _ctrl.JointComp.Root;
    // Blends from the current target, so each frame closes a share of the gap that is left: about
    // 7% at 60 frames a second (4 / 60). The turn is fast at first and eases out.
    root.SetTargetRotation(Quat::Lerp(root.Joint->targetRotation(), _qua, 4 * engine::Time::DeltaTime()));
    _time += engine::Time::DeltaTime();
    // Covers a kick whose end is never reported. End clears `_playing` without changing the state,
    // and the next Update then takes the branch above.
    if (_time >= StateTime::kJumpKickLongest) {
        Log::Error("出现飞踢错误，重置状态");
        End();
    }
}

void JumpKickState::End() {
    _ctrl.AnimatorComp->KickAtk(false);
    _playing = false;
    _ctrl.Notify().release(FighterEvent::JumpKickOver, Callback<>(this, &JumpKickState::JumpKickEnd));
}

void FastRunState::Start() {
    _fire = false;
    AnimatorStateComponent& animator = *_ctrl.AnimatorComp;
    // Actions left on by the previous state are cleared before the sprint parameter goes on.
    animator.Punch(false);
    animator.Catch(false);
    animator.Catching(false);
    animator.Throw(false);
    animator.Struggle(false);
    animator.HeadAtk(false);
    animator.FastMove(true);
    if (!_ctrl.IsRole) return;
    InputManager& input = *InputManager::Instance();
    input.onPunch.Add(Callback<>(this, &FastRunState::HeadAtk));
    input.onKick.Add(Callback<>(this, &FastRunState::Kick));
    MgrMusic::Instance()->SoundPlayShot(kRunningClip, MgrMusic::PlayType::Normal, 1);
    if (_ctrl.PointerComp) _ctrl.PointerComp->InitKickPointer(true);
}

void FastRunState::Update() {
    // A failed LandCheck means the fighter is leaving for the water, so nothing more of the sprint
    // may run.
    if (!LandCheck()) return;
    ResumePower();
    OnGround = CheckOnGround();
    bool hasPower = _ctrl.BalanceComp.Power > 0;
    // In the air the sprint gives way to Balance only if there is power; without it the state
    // stays and tests again next frame.
    if (!OnGround) {
        if (hasPower) _ctrl.SetBalanceState(PlayerState::Balance);
        return;
    }
    if (_ctrl.IsRole && FighterRoster::Current()) {
        PlayerCtrl* near = FighterRoster::Current()->GetNearPlayer(_ctrl.JointComp.COMP.Get(), _ctrl.Trans, 2.5f, false, 0);
        if (near) {
            _ctrl.SetTarget(near);
            const std::string& upper = _ctrl.AnimatorComp->CurState;
            // Reaching a fighter who lies down ends the sprint, since grabs are started by
            // BalanceState::AimPlayer and not from here.
            if (!upper.empty() && upper != "HeadAtk" && upper != "KickAtk" && hasPower && near->State == PlayerState::LieDown)
                _ctrl.SetBalanceState(PlayerState::Balance);
        }
    }
    _ctrl.JointComp.DeactivateRagdoll();
}

void FastRunState::End() {
    _ctrl.AnimatorComp->FastMove(false);
    if (!_ctrl.IsRole) return;
    InputManager& input = *InputManager::Instance();
    input.onPunch.Remove(Callback<>(this, &FastRunState::HeadAtk));
    input.onKick.Remove(Callback<>(this, &FastRunState::Kick));
    MgrMusic::Instance()->PauseClip(kRunningClip);
    if (_ctrl.PointerComp) _ctrl.PointerComp->InitKickPointer(false);
}

void FastRunState::HeadAtk() {
    AnimatorStateComponent& animator = *_ctrl.AnimatorComp;
    const AnimatorParam& p = animator.Params;
    if (p.Catch || p.HeadAtk || p.KickAtk) return;
    const JointConfig& cfg = JointCfg();
    // What is left after the cost must be strictly above the minimum: with a cost of 20 and a
    // minimum of 10, a power of 30 is refused and 31 passes. The cost is only tested here, not
    // taken off.
    if (_ctrl.BalanceComp.Power - cfg.PowerCast_HeadAtk <= cfg.UsePowerMin) return;
    animator.Punch(false);
    animator.HeadAtk(true);
    animator.KickAtk(false);
}

void FastRunState::Kick() {
    // Uses the Balance state's object for its tests and for building the direction text, without
    // entering that state first.
    _ctrl.AnimatorComp->FastMove(false);
    _ctrl.StateObjectAs<BalanceState>(PlayerState::Balance).JumpKickRequest();
}

}  // namespace knockabout
