/*
 * Counts frame time down and deals an attackerless blow through OnDamage at each tick.
 */
#include "game/fighter/HealthDrain.h"

#include "engine/scene/Time.h"
#include "game/body/JointConfig.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/fighter/TargetChoice.h"

namespace knockabout {

void HealthDrain::Run(PlayerCtrl& ctrl) {
    time_ -= engine::Time::DeltaTime();
    if (time_ > 0) return;
    // Added, not assigned, so a late frame's overshoot shortens the next wait.
    time_ += JointCfg().DecreaseHpInterval;
    if (TargetChoice::DrainSpared(ctrl)) return;
    ctrl.OnDamage(nullptr, 0, JointCfg().DecreaseHp(ctrl.TotalHP(), carry_));
}

}  // namespace knockabout
