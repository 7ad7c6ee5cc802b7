/*
 * Tree tasks that turn a decision into one order to the fighter: an animator flag, a state change,
 * a strike event or a stop of its path follower. Each ends in the tick it runs, with Success or
 * Failure and not Running. CustomActionBase calls Act() only once Ctrl is set, so none checks it
 * for null. Punch and headbutt weigh RdPercent against Ctrl->BehaviourRd, which they only read,
 * and headbutt and kick share the StandingFree gate.
 */
#include "engine/bt/TaskRegistry.h"
#include "game/ai/AIPathComponent.h"
#include "game/ai/CustomTasks.h"
#include "game/body/JointConfig.h"
#include "game/core/ValueParseTool.h"
#include "game/fighter/AttackStates.h"
#include "game/fighter/BalanceState.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/fighter/TargetChoice.h"
#include "game/layers/AnimatorStateComponent.h"

namespace knockabout {
namespace {

using engine::TaskSettings;
using engine::TaskStatus;

// Standing on the ground in the plain standing state, with no grab, headbutt or kick under way.
bool StandingFree(const PlayerCtrl& ctrl) {
    const BalanceState& balance = ctrl.StateObjectAs<BalanceState>(PlayerState::Balance);
    // Compares state objects, so any state but the registered Balance one fails, even on the
    // ground.
    if (ctrl.CurPlayerState() != &balance || !balance.OnGround) return false;
    const AnimatorParam& p = ctrl.AnimatorComp->Params;
    return !p.Catch && !p.HeadAtk && !p.KickAtk;
}

}  // namespace

class Behaviour_PlayPunch : public CustomActionBase {
public:
    int RdPercent = 0;  // chance in percent; 0 never punches

    void Configure(TaskSettings& settings) override { settings.Read("RdPercent", RdPercent); }

protected:
    TaskStatus Act() override {
        // TargetDisSqrt is a squared distance, so 9 means 3 m. A draw equal to RdPercent fails: at
        // 30, 29 punches and 30 does not.
        if (RdPercent == 0 || Ctrl->BehaviourRd >= RdPercent || !Ctrl->Target() || Ctrl->TargetDisSqrt > 9)
            return TaskStatus::Failure;
        Ctrl->AnimatorComp->Punch(true);
        // Punch and grab flags are kept exclusive; the grab is dropped as the punch starts.
        Ctrl->AnimatorComp->Catch(false);
        return TaskStatus::Success;
    }
};

class Behaviour_PlayHeadAtk : public CustomActionBase {
public:
    int RdPercent = 0;  // chance in percent

    void Configure(TaskSettings& settings) override { settings.Read("RdPercent", RdPercent); }

protected:
    TaskStatus Act() override {
        // Must come before StandingFree, which demands the Balance state and would turn every
        // sprinter away. The player's fighter skips this branch.
        if (Ctrl->State == PlayerState::FastRun && !Ctrl->IsRole) return SprintHeadbutt();
        const JointConfig& cfg = JointCfg();
        const PlayerCtrl* target = Ctrl->Target();
        // A draw equal to RdPercent passes here, unlike in the punch. The player's fighter is
        // spared during the opening, and the power left after the cost must stay above
        // UsePowerMin: with a minimum of 20 and a cost of 15, power 35 fails and 36 passes.
        if (!StandingFree(*Ctrl) || Ctrl->BehaviourRd > RdPercent ||
            (target && target->IsRole && TargetChoice::InOpening()) ||
            !(cfg.UsePowerMin < Ctrl->BalanceComp.Power - cfg.PowerCast_HeadAtk))
            return TaskStatus::Failure;
        Ctrl->AnimatorComp->Punch(false);
        Ctrl->AnimatorComp->Catch(false);
        Ctrl->AnimatorComp->HeadAtk(true);
        return TaskStatus::Success;
    }

private:
    // An AI sprinter headbutts as the player's attack button makes him (the autoplay tree presses
    // that button), or else he would run on the spot at his target, unable to punch, until
    // something knocked him out of the sprint.
    TaskStatus SprintHeadbutt() {
        auto& sprint = Ctrl->StateObjectAs<FastRunState>(PlayerState::FastRun);
        if (!sprint.OnGround || Ctrl->BehaviourRd > RdPercent) return TaskStatus::Failure;
        sprint.HeadAtk();
        // Success is read back from the animator flag, so a sprint headbutt that did not set it
        // counts as Failure.
        return Ctrl->AnimatorComp->Params.HeadAtk ? TaskStatus::Success : TaskStatus::Failure;
    }
};

class Behaviour_PlayKickAtk : public CustomActionBase {
protected:
    TaskStatus Act() override {
        PlayerCtrl* target = Ctrl->Target();
        // Needs at least 40% of total power, and no kick still playing in the animator.
        if (!StandingFree(*Ctrl) || Ctrl->BalanceComp.Power < 0.4f * Ctrl->BalanceComp.TotalPower ||
            Ctrl->AnimatorComp->CurState == "KickAtk" || !target || (target->IsRole && TargetChoice::InOpening()))
            return TaskStatus::Failure;
        Vec3 direction = (target->Trans->position() - Ctrl->Trans->position()).Normalized();
        // Height is dropped after normalising, so a target higher or lower gives a vector shorter
        // than 1: an offset of (3, 4, 0) becomes (0.6, 0, 0).
        direction.y = 0;
        Ctrl->SetBalanceState(PlayerState::JumpKick, ValueParseTool::Vector3ToStr(direction, '|'));
        return TaskStatus::Success;
    }
};

class Behaviour_PlayCatch : public CustomActionBase {
protected:
    // Success means the grab was asked for, not that anyone was caught.
    TaskStatus Act() override {
        Ctrl->AnimatorComp->Punch(false);
        Ctrl->AnimatorComp->Catch(true);
        return TaskStatus::Success;
    }
};

class Behaviour_PlayThrow : public CustomActionBase {
protected:
    TaskStatus Act() override {
        // Only a carrier changes state; for others this does nothing and still succeeds, so a
        // sequence goes on.
        if (Ctrl->State == PlayerState::Catching) Ctrl->SetBalanceState(PlayerState::ThrowEnemy);
        return TaskStatus::Success;
    }
};

// The spinning throw of the trees; the body throws the same way.
class Behaviour_PlayTornadoThrow : public Behaviour_PlayThrow {};

// Asks the held weapon for a strike.
class Behaviour_PlayWpon : public CustomActionBase {
protected:
    // Succeeds once the event is broadcast, whether or not a weapon strikes.
    TaskStatus Act() override {
        Ctrl->Notify().broadcast(FighterEvent::WeaponStrike);
        return TaskStatus::Success;
    }
};

class Behaviour_Resume : public CustomActionBase {
protected:
    TaskStatus Act() override {
        Ctrl->AnimatorComp->Struggle(false);
        return TaskStatus::Success;
    }
};

class UpperNoAction : public CustomActionBase {
protected:
    TaskStatus Act() override {
        Ctrl->AnimatorComp->Struggle(false);
        Ctrl->AnimatorComp->Catch(false);
        return TaskStatus::Success;
    }
};

class EnemyNotFound : public CustomActionBase {
protected:
    // Failure with a target leaves the flags as they are, so a punch or grab under way is not cut
    // off.
    TaskStatus Act() override {
        if (Ctrl->Target()) return TaskStatus::Failure;
        Ctrl->AnimatorComp->Punch(false);
        Ctrl->AnimatorComp->Catch(false);
        return TaskStatus::Success;
    }
};

class Behaviour_MoveStop : public CustomActionBase {
protected:
    TaskStatus Act() override {
        // Stop() ends only straight-line movement; path following goes on. A fighter without a
        // follower still succeeds.
        if (Ctrl->PathFollower) Ctrl->PathFollower->Stop();
        return TaskStatus::Success;
    }
};

KNOCKABOUT_TASK(Behaviour_PlayPunch);
KNOCKABOUT_TASK(Behaviour_PlayHeadAtk);
KNOCKABOUT_TASK(Behaviour_PlayKickAtk);
KNOCKABOUT_TASK(Behaviour_PlayCatch);
KNOCKABOUT_TASK(Behaviour_PlayThrow);
KNOCKABOUT_TASK(Behaviour_PlayTornadoThrow);
KNOCKABOUT_TASK(Behaviour_PlayWpon);
KNOCKABOUT_TASK(Behaviour_Resume);
KNOCKABOUT_TASK(UpperNoAction);
KNOCKABOUT_TASK(EnemyNotFound);
KNOCKABOUT_TASK(Behaviour_MoveStop);

}  // namespace knockabout
