#include "engine/bt/TaskRegistry.h"
#include "game/ai/CustomTasks.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/fighter/PlayerStateCheck.h"
#include "game/layers/AnimatorStateComponent.h"

namespace knockabout {
namespace {

using engine::TaskSettings;
using engine::TaskStatus;

bool TargetWithin(const PlayerCtrl& ctrl, Vec2 region) {
    return ctrl.Target() && region.x * region.x <= ctrl.TargetDisSqrt && ctrl.TargetDisSqrt <= region.y * region.y;
}

}  // namespace

// A lying target to grab while standing.
class CanCatch : public CustomBaseConditional {
protected:
    bool Holds() override {
        return Ctrl->State == PlayerState::Balance && Ctrl->Target() && Ctrl->Target()->CanBeCatch();
    }
};

class CanJumpKick : public CustomBaseConditional {
public:
    Vec2 Region;  // minimum and maximum distance to the target, metres

    void Configure(TaskSettings& settings) override { settings.Read("Region", Region); }

protected:
    bool Holds() override { return TargetWithin(*Ctrl, Region); }
};

class CanPunch : public CustomBaseConditional {
protected:
    bool Holds() override { return PlayerStateCheck::CanBePunch(*Ctrl); }
};

// Carrying a fighter.
class CanThrow : public CustomBaseConditional {
protected:
    bool Holds() override { return Ctrl->State == PlayerState::Catching; }
};

class CheckPlayerState : public CustomBaseConditional {
public:
    PlayerState State = PlayerState::Balance;
    PlayerState State2 = PlayerState::None;  // a second state that also counts; None: only State

    void Configure(TaskSettings& settings) override {
        settings.Read("State", State);
        settings.Read("State2", State2);
    }

protected:
    bool Holds() override { return Ctrl->State == State || (State2 != PlayerState::None && Ctrl->State == State2); }
};

// The get-up countdown is running.
class CheckResume : public CustomBaseConditional {
protected:
    bool Holds() override { return Ctrl->BalanceComp.ResumeTime > 0; }
};

// Out of range it also stops the punches.
class HaveTargetInRange : public CustomBaseConditional {
public:
    Vec2 Region;  // minimum and maximum distance to the target, metres

    void Configure(TaskSettings& settings) override { settings.Read("Region", Region); }

protected:
    bool Holds() override {
        if (TargetWithin(*Ctrl, Region)) return true;
        Ctrl->AnimatorComp->Punch(false);
        return false;
    }
};

class InUnSafeArea : public CustomBaseConditional {
protected:
    bool Holds() override { return !Ctrl->IsSafe; }
};

// A random check against this frame's draw.
class CheckRd : public CustomActionBase {
public:
    int RdPercent = 0;  // 0 to 100

    void Configure(TaskSettings& settings) override { settings.Read("RdPercent", RdPercent); }

protected:
    TaskStatus Act() override { return Ctrl->BehaviourRd <= RdPercent ? TaskStatus::Success : TaskStatus::Failure; }
};

KNOCKABOUT_TASK(CanCatch);
KNOCKABOUT_TASK(CanJumpKick);
KNOCKABOUT_TASK(CanPunch);
KNOCKABOUT_TASK(CanThrow);
KNOCKABOUT_TASK(CheckPlayerState);
KNOCKABOUT_TASK(CheckResume);
KNOCKABOUT_TASK(HaveTargetInRange);
KNOCKABOUT_TASK(InUnSafeArea);
KNOCKABOUT_TASK(CheckRd);

}  // namespace knockabout
