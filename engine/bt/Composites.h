#pragma once
#include <cstddef>
#include <vector>

#include "engine/bt/Task.h"

namespace engine {

// Runs its children in order while they succeed: Failure at the first that fails, Success when
// all have succeeded. A running child is resumed on the next tick, not started again.
class Sequence : public ParentTask {
public:
    void OnStart() override { current_ = 0; }
    TaskStatus OnTick() override;

private:
    std::size_t current_ = 0;
};

// Runs its children in order until one succeeds: Success then, Failure when all have failed.
class Selector : public ParentTask {
public:
    void OnStart() override;
    TaskStatus OnTick() override;

protected:
    std::vector<std::size_t> order_;

private:
    std::size_t current_ = 0;
};

// A selector that tries its children in a fresh random order (the game's seeded random numbers)
// each time it starts.
class RandomSelector : public Selector {
public:
    void OnStart() override;
};

// A sequence that runs its children from the first again every tick, so conditions in front of
// a running action are checked anew: when one fails, the running action is cut short.
class ReactiveSequence : public ParentTask {
public:
    TaskStatus OnTick() override;
};

// A selector that tries its children from the first again every tick: a higher branch that now
// succeeds or runs cuts short the lower one that was running.
class ReactiveSelector : public ParentTask {
public:
    TaskStatus OnTick() override;
};

// Runs all its children every tick: Failure as soon as one fails (the others are cut short),
// Success when all have succeeded. A child that has finished is not run again until the
// parallel starts anew.
class Parallel : public ParentTask {
public:
    void OnStart() override;
    TaskStatus OnTick() override;

private:
    std::vector<TaskStatus> results_;
};

}  // namespace engine
