/*
 * Drives a task's life cycle: Run() starts, ticks and ends it, Interrupt() ends it without a
 * result, and parents pass attachment, visits and interruption down to their children.
 */
#include "engine/bt/Task.h"

#include "engine/bt/BehaviourTree.h"

namespace engine {

GameObject* Task::owner() const { return tree_ ? tree_->owner() : nullptr; }

TaskStatus Task::Run() {
    if (!running_) {
        running_ = true;
        status_ = TaskStatus::Running;
        OnStart();
    }
    const TaskStatus result = OnTick();
    status_ = result;
    if (result != TaskStatus::Running) {
        // A parent can finish while a child is still running; the children's OnEnd runs before the
        // parent's own.
        InterruptChildren();
        running_ = false;
        OnEnd();
    }
    return result;
}

void Task::Interrupt() {
    // Keeps OnEnd to one call per OnStart: a child that already finished is left alone and keeps
    // its status.
    if (!running_) return;
    InterruptChildren();
    running_ = false;
    status_ = TaskStatus::Inactive;
    OnEnd();
}

void Task::VisitAll(const std::function<void(Task&)>& visit) { visit(*this); }

void ParentTask::AttachTree(BehaviourTree* tree) {
    Task::AttachTree(tree);
    for (auto& child : children) child->AttachTree(tree);
}

void ParentTask::VisitAll(const std::function<void(Task&)>& visit) {
    visit(*this);
    for (auto& child : children) child->VisitAll(visit);
}

void ParentTask::InterruptChildren() {
    for (auto& child : children) child->Interrupt();
}

}  // namespace engine
