#pragma once
#include "engine/bt/Task.h"

namespace engine {

// A node with exactly one child.
class Decorator : public ParentTask {
public:
    int MaxChildren() const override { return 1; }
    Task& child() const { return *children.front(); }
};

// Success for a failing child and Failure for a succeeding one; Running stays Running.
class Inverter : public Decorator {
public:
    TaskStatus OnTick() override;
};

// Runs its child again each time it finishes, one run per tick at most, and ends with the
// child's last result.
class Repeater : public Decorator {
public:
    int count = -1;            // runs of the child; negative repeats forever
    bool endOnFailure = false;  // stop (Failure) the first time the child fails

    void Configure(TaskSettings& settings) override;
    void OnStart() override { runs_ = 0; }
    TaskStatus OnTick() override;

private:
    int runs_ = 0;
};

// Runs its child again each time it succeeds, one run per tick at most; Failure once it fails.
class UntilFailure : public Decorator {
public:
    TaskStatus OnTick() override;
};

// After its child has run, fails at once, without running the child, for `duration` seconds.
class Cooldown : public Decorator {
public:
    float duration = 1.0f;  // s of tree time, counted from when the child stops

    void Configure(TaskSettings& settings) override;
    void OnStart() override { ranChild_ = false; }
    TaskStatus OnTick() override;
    void OnEnd() override;

private:
    double readyAt_ = 0;
    bool ranChild_ = false;
};

}  // namespace engine
