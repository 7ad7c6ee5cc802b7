/*
 * Each decorator ticks its one child through Run() and turns the child's status into its own.
 * Repeater and UntilFailure answer Running after a finished child, so the next tick starts it
 * afresh. Cooldown may answer without running the child at all.
 */
#include "engine/bt/Decorators.h"

#include "engine/bt/BehaviourTree.h"
#include "engine/bt/TaskRegistry.h"

namespace engine {

TaskStatus Inverter::OnTick() {
    switch (child().Run()) {
        case TaskStatus::Success: return TaskStatus::Failure;
        case TaskStatus::Failure: return TaskStatus::Success;
        default: return TaskStatus::Running;
    }
}

void Repeater::Configure(TaskSettings& settings) {
    settings.Read("count", count);
    settings.Read("endOnFailure", endOnFailure);
}

TaskStatus Repeater::OnTick() {
    const TaskStatus result = child().Run();
    if (result == TaskStatus::Running) return result;
    ++runs_;
    if (endOnFailure && result == TaskStatus::Failure) return result;
    // Tested after the run, so a count of 0 still runs the child once.
    if (count >= 0 && runs_ >= count) return result;
    return TaskStatus::Running;
}

TaskStatus UntilFailure::OnTick() {
    return child().Run() == TaskStatus::Failure ? TaskStatus::Failure : TaskStatus::Running;
}

void Cooldown::Configure(TaskSettings& settings) { settings.Read("duration", duration); }

TaskStatus Cooldown::OnTick() {
    if (tree().time() < readyAt_) return TaskStatus::Failure;
    ranChild_ = true;
    return child().Run();
}

void Cooldown::OnEnd() {
    // A refused attempt ends here too; without the flag it would push readyAt_ forward, and
    // repeated tries would keep the cooldown from running out.
    if (ranChild_) readyAt_ = tree().time() + duration;
}

KNOCKABOUT_TASK(Inverter);
KNOCKABOUT_TASK(Repeater);
KNOCKABOUT_TASK(UntilFailure);
KNOCKABOUT_TASK(Cooldown);

}  // namespace engine
