// Tasks our own trees use besides the game's list: the autoplay tree's aim and attack button, and
// the close-range footwork of every tree.
#include "engine/bt/TaskRegistry.h"
#include "game/ai/AIPathComponent.h"
#include "game/ai/CustomTasks.h"
#include "game/body/FighterRoster.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/input/InputManager.h"

namespace knockabout {

// Aims at the nearest fighter anywhere, as far as an opponent's choice of target lets it. The
// player's fighter only aims at fighters within reach while standing, so the tree that plays it
// picks its own opponent.
class AimNearestFighter : public CustomActionBase {
protected:
    engine::TaskStatus Act() override {
        PlayerCtrl* target = Ctrl->IsRole ? NearestFighter() : Ctrl->Targeting().Choose(*Ctrl, false);
        Ctrl->SetTarget(target);
        if (!target) return engine::TaskStatus::Failure;
        Ctrl->TargetDisSqrt = (target->Trans->position() - Ctrl->Trans->position()).SqrMagnitude();
        return engine::TaskStatus::Success;
    }

private:
    PlayerCtrl* NearestFighter() const {
        FighterRoster* roster = FighterRoster::Current();
        return roster ? roster->GetNearPlayer(Ctrl->JointComp.COMP.Get(), Ctrl->Trans, 999, false, 0) : nullptr;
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

// At close range: steps straight at the target, or within `Reach` stands and turns to face it,
// so that strikes land. Unlike MoveToTarget it never calls a strike off.
class Behaviour_StepToTarget : public CustomActionBase {
public:
    float Reach = 0.9f;  // m, horizontal: near enough to stand and strike

    void Configure(engine::TaskSettings& settings) override { settings.Read("Reach", Reach); }

protected:
    engine::TaskStatus Act() override {
        PlayerCtrl* target = Ctrl->Target();
        AIPathComponent* path = Ctrl->PathFollower.Get();
        if (!target || !path) return engine::TaskStatus::Failure;
        const Vec3 own = Ctrl->Trans->position(), to = target->Trans->position();
        const float dx = to.x - own.x, dz = to.z - own.z;
        if (dx * dx + dz * dz > Reach * Reach) {
            path->SetDestination(false, to, 0, nullptr);
        } else {
            path->Hold();
            path->FaceTowards(to);
        }
        return engine::TaskStatus::Success;
    }
};

KNOCKABOUT_TASK(AimNearestFighter);
KNOCKABOUT_TASK(Behaviour_StepToTarget);
KNOCKABOUT_TASK(Behaviour_PressAttack);

}  // namespace knockabout
