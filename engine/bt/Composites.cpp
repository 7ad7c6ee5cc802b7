/*
 * Implements the tasks that run children and combine their results. Sequence and Selector remember
 * the current child and resume there on the next tick, while the reactive pair starts again from
 * the first child each time. Parallel runs its unfinished children on every tick.
 */
#include "engine/bt/Composites.h"

#include <algorithm>
#include <numeric>

#include "engine/bt/TaskRegistry.h"
#include "engine/core/Random.h"

namespace engine {

TaskStatus Sequence::OnTick() {
    while (current_ < children.size()) {
        const TaskStatus result = children[current_]->Run();
        if (result != TaskStatus::Success) return result;
        ++current_;
    }
    // Also the result with no children; an empty Selector fails instead.
    return TaskStatus::Success;
}

void Selector::OnStart() {
    current_ = 0;
    order_.resize(children.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
}

TaskStatus Selector::OnTick() {
    while (current_ < order_.size()) {
        const TaskStatus result = children[order_[current_]]->Run();
        if (result != TaskStatus::Failure) return result;
        ++current_;
    }
    return TaskStatus::Failure;
}

void RandomSelector::OnStart() {
    Selector::OnStart();
    // Shuffled once per start, not per tick, so current_ keeps pointing at the same running child.
    std::shuffle(order_.begin(), order_.end(), Random::Generator());
}

namespace {

// Re-runs the children from the first while they give `goOn`; the first other result is the
// parent's, and the children after that one are cut short.
TaskStatus RunReactive(std::vector<std::unique_ptr<Task>>& children, TaskStatus goOn) {
    for (std::size_t i = 0; i < children.size(); ++i) {
        const TaskStatus result = children[i]->Run();
        if (result == goOn) continue;
        // A later child may still be running from an earlier tick: if B was running and A now
        // fails in a reactive sequence, B is interrupted.
        for (std::size_t later = i + 1; later < children.size(); ++later) children[later]->Interrupt();
        return result;
    }
    return goOn;
}

}  // namespace

TaskStatus ReactiveSequence::OnTick() { return RunReactive(children, TaskStatus::Success); }

TaskStatus ReactiveSelector::OnTick() { return RunReactive(children, TaskStatus::Failure); }

void Parallel::OnStart() { results_.assign(children.size(), TaskStatus::Inactive); }

TaskStatus Parallel::OnTick() {
    bool allSucceeded = true;
    for (std::size_t i = 0; i < children.size(); ++i) {
        // A child that succeeded is not run again: after results of Success and Running, the next
        // tick runs only the second.
        if (results_[i] == TaskStatus::Success) continue;
        results_[i] = children[i]->Run();
        // Children after the failed one are not run in this tick.
        if (results_[i] == TaskStatus::Failure) return TaskStatus::Failure;
        if (results_[i] != TaskStatus::Success) allSucceeded = false;
    }
    return allSucceeded ? TaskStatus::Success : TaskStatus::Running;
}

KNOCKABOUT_TASK(Sequence);
KNOCKABOUT_TASK(Selector);
KNOCKABOUT_TASK(RandomSelector);
KNOCKABOUT_TASK(Parallel);
KNOCKABOUT_TASK(ReactiveSequence);
KNOCKABOUT_TASK(ReactiveSelector);

}  // namespace engine
