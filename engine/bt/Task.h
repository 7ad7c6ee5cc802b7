#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class BehaviourTree;
class GameObject;
class TaskSettings;

enum class TaskStatus {
    Inactive,  // not run since the tree (re)started
    Success,
    Failure,
    Running,
};

// A node of a behaviour tree. Leaf tasks override OnTick; the life-cycle calls come from the tree
// and the parents. A task's state (timers, held targets) lives in the task object of its tree.
class Task {
public:
    virtual ~Task() = default;

    // The node's name from the tree asset (its type name when it has none).
    std::string name;

    // Reads the task's settings from the tree asset; subclasses call their base's first.
    virtual void Configure(TaskSettings& settings) {}
    // Once, when the tree wakes up.
    virtual void OnAwake() {}
    // Each time the task begins to run.
    virtual void OnStart() {}
    // Every tick while it runs; Running keeps it going, Success or Failure ends it.
    virtual TaskStatus OnTick() = 0;
    // When it stops: finished, or cut short by its parent or the tree.
    virtual void OnEnd() {}
    // When the tree restarts after finishing, before the first task starts again.
    virtual void OnRestart() {}

    BehaviourTree& tree() const { return *tree_; }
    // The object the tree runs on; null for a tree without one.
    GameObject* owner() const;
    // The last result; Running while it runs.
    TaskStatus status() const { return status_; }
    bool running() const { return running_; }

    // Runtime, used by parents: starts the task when it is not running, ticks it, and ends it
    // (cutting short any child still running) when it finishes.
    TaskStatus Run();
    // Ends the task and its running children without a result.
    void Interrupt();

    // Runtime, used by the tree.
    virtual void AttachTree(BehaviourTree* tree) { tree_ = tree; }
    virtual void VisitAll(const std::function<void(Task&)>& visit);

protected:
    virtual void InterruptChildren() {}

private:
    BehaviourTree* tree_ = nullptr;
    TaskStatus status_ = TaskStatus::Inactive;
    bool running_ = false;
};

// A task with children: the composites and decorators.
class ParentTask : public Task {
public:
    std::vector<std::unique_ptr<Task>> children;

    // How many children the node takes; the loader refuses others.
    virtual int MinChildren() const { return 1; }
    virtual int MaxChildren() const { return 1 << 20; }

    void AttachTree(BehaviourTree* tree) override;
    void VisitAll(const std::function<void(Task&)>& visit) override;

protected:
    void InterruptChildren() override;
};

}  // namespace engine
