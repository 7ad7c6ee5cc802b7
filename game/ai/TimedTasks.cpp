#include "engine/bt/BehaviourTree.h"
#include "engine/bt/TaskRegistry.h"
#include "engine/bt/Wait.h"
#include "engine/scene/Time.h"
#include "game/ai/CustomTasks.h"
#include "game/body/FightRules.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/fighter/TreeVariables.h"
#include "game/layers/AnimatorStateComponent.h"

namespace knockabout {
namespace {

using engine::TaskSettings;
using engine::TaskStatus;

}  // namespace

// Struggles in a carrier's hands. The accumulator survives until the tree restarts, so once it
// has filled every later tick struggles at once.
class Behaviour_Struggle : public CustomActionBase {
public:
    float TimesPerSecond = 3;

    void Configure(TaskSettings& settings) override { settings.Read("TimesPerSecond", TimesPerSecond); }
    void OnRestart() override { _time = 0; }

protected:
    TaskStatus Act() override {
        Ctrl->AnimatorComp->Struggle(true);
        Ctrl->AnimatorComp->Move(true);
        _time += engine::Time::DeltaTime();
        if (_time < 1 / TimesPerSecond) return TaskStatus::Running;
        Ctrl->BalanceComp.AddStruggleForce();
        return TaskStatus::Success;
    }

private:
    float _time = 0;
};

// Hurries the get-up along when no countdown runs; with one running it leaves it be.
class Behaviour_WakeUp : public CustomActionBase {
public:
    float TimesPerSecond = 3;
    float WakeUpSpeed = 0.2f;  // seconds taken off the countdown

    void Configure(TaskSettings& settings) override {
        settings.Read("TimesPerSecond", TimesPerSecond);
        settings.Read("WakeUpSpeed", WakeUpSpeed);
    }
    void OnRestart() override { _time = 0; }

protected:
    TaskStatus Act() override {
        AnimatorStateComponent& animator = *Ctrl->AnimatorComp;
        animator.Punch(false);
        animator.Catch(false);
        animator.Struggle(false);
        _time += engine::Time::DeltaTime();
        if (Ctrl->BalanceComp.ResumeTime > 0) return TaskStatus::Success;
        if (_time < 1 / TimesPerSecond) return TaskStatus::Running;
        Ctrl->BalanceComp.FastResume(WakeUpSpeed);
        return TaskStatus::Success;
    }

private:
    float _time = 0;
};

// A pause of the trees that is skipped early in the round, right after a climb and for `CD`
// seconds after its last run.
class WaitByGameTimeCond : public engine::Wait {
public:
    int StartTime = 5;  // s of round time before the pause applies
    float CD = 3;       // s after it ends during which it is skipped

    void Configure(TaskSettings& settings) override {
        Wait::Configure(settings);
        settings.Read("StartTime", StartTime);
        settings.Read("CD", CD);
    }

    TaskStatus OnTick() override {
        if (engine::Time::TimeSinceStart() < _nextTime) return TaskStatus::Success;
        engine::SharedVariables& variables = tree().variables();
        if (variables.Get<bool>(TreeVariables::JustClimb)) {
            variables.Set(TreeVariables::JustClimb, false);
            return TaskStatus::Success;
        }
        if (RoundTime() < StartTime) return TaskStatus::Success;
        return Wait::OnTick();
    }

    void OnEnd() override { _nextTime = engine::Time::TimeSinceStart() + CD; }

private:
    static float RoundTime() {
        FightRules* rules = FightRules::Current();
        return rules ? rules->GameTime() : 0;
    }

    double _nextTime = 0;
};

KNOCKABOUT_TASK(Behaviour_Struggle);
KNOCKABOUT_TASK(Behaviour_WakeUp);
KNOCKABOUT_TASK(WaitByGameTimeCond);

}  // namespace knockabout
