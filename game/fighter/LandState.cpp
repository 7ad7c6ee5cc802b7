/*
 * Gives the land states their shared checks: leaving for the swimming state in water, and
 * refilling balance power after a quiet spell.
 */
#include "engine/scene/Time.h"
#include "game/body/JointConfig.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/fighter/PlayerStateBase.h"
#include "game/fighter/PlayerStateCheck.h"

namespace knockabout {

bool LandState::LandCheck() {
    if (!PlayerStateCheck::IsInWater(_ctrl)) return true;
    _ctrl.SetBalanceState(PlayerState::SwimBalance);
    return false;
}

void LandState::ResumePower() {
    const JointConfig& cfg = JointCfg();
    float power = _ctrl.BalanceComp.Power;
    // A drop since the last call restarts the delay, so refilling waits until power has stopped
    // falling for DelayResumePowerTime.
    if (power < _remainPower) _resumePowerTime = static_cast<float>(engine::Time::TimeSinceStart()) + cfg.DelayResumePowerTime;
    _remainPower = power;
    if (engine::Time::TimeSinceStart() <= _resumePowerTime) return;
    _resumeInterval -= engine::Time::DeltaTime();
    if (_resumeInterval <= 0) {
        // One refill step for each interval, however high the frame rate.
        _resumeInterval = cfg.ResumePowerInveral;
        _ctrl.BalanceComp.AutoResumePower();
    }
}

bool LandState::CheckOnGround() { return PlayerStateCheck::IsOnGround(_ctrl); }

}  // namespace knockabout
