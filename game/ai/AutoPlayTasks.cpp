#include "engine/bt/TaskRegistry.h"
#include "game/ai/CustomTasks.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/input/InputManager.h"
#include "game/match/PlayerManager.h"

namespace knockabout {

// Aims at the nearest fighter anywhere. The player's fighter only aims at fighters within reach
// while standing, so the tree that plays it picks its own opponent.
class AimNearestFighter : public CustomActionBase {
protected:
    engine::TaskStatus Act() override {
        PlayerManager* manager = PlayerManager::Instance();
        PlayerCtrl* target = manager ? manager->GetNearPlayer(Ctrl->JointComp.COMP.Get(), Ctrl->Trans, 999, false, 0) : nullptr;
        Ctrl->SetTarget(target);
        if (!target) return engine::TaskStatus::Failure;
        Ctrl->TargetDisSqrt = (target->Trans->position() - Ctrl->Trans->position()).SqrMagnitude();
        return engine::TaskStatus::Success;
    }
};

// Presses the attack button, as a player would: the player's fighter punches through it.
class Behaviour_PressAttack : public CustomActionBase {
protected:
    engine::TaskStatus Act() override {
        InputManager::Instance()->onPunch.Invoke();
        return engine::TaskStatus::Success;
    }
};

KNOCKABOUT_TASK(AimNearestFighter);
KNOCKABOUT_TASK(Behaviour_PressAttack);

}  // namespace knockabout
