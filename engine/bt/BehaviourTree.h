#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/bt/SharedVariables.h"
#include "engine/bt/Task.h"

namespace engine {

class GameObject;

// One running behaviour tree: its tasks, its variables and its clock. Each tick runs the root
// once; a tree that has finished starts again from the root on the next tick (calling every
// task's OnRestart first) unless `restartWhenComplete` is false.
class BehaviourTree {
public:
    BehaviourTree(std::unique_ptr<Task> root, SharedVariables variables, GameObject* owner);
    BehaviourTree(const BehaviourTree&) = delete;
    BehaviourTree& operator=(const BehaviourTree&) = delete;

    bool restartWhenComplete = true;

    // Calls every task's OnAwake, the first time only.
    void Wake();
    // Advances the tree clock by `deltaTime` seconds and runs the root (waking the tree first).
    void Tick(float deltaTime);
    // Ends the running tasks; the next tick starts from the root.
    void Stop();
    // Stop, then every task's OnRestart.
    void Restart();

    // The root's last result; Inactive before the first tick and after Stop.
    TaskStatus status() const { return status_; }
    // Seconds of ticks since the tree was made, and the last tick's delta.
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    SharedVariables& variables() { return variables_; }
    GameObject* owner() const { return owner_; }
    Task& root() const { return *root_; }
    // The first task so named, depth-first from the root.
    Task* FindTask(std::string_view name) const;

private:
    std::unique_ptr<Task> root_;
    // Every task, depth-first from the root, gathered once: a tree's shape is fixed when it is made,
    // and trees restart often enough that walking it for each restart showed in a frame.
    std::vector<Task*> tasks_;
    SharedVariables variables_;
    GameObject* owner_;
    double time_ = 0;
    float deltaTime_ = 0;
    TaskStatus status_ = TaskStatus::Inactive;
    bool awake_ = false;
};

}  // namespace engine
