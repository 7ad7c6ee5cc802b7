/*
 * Drives a task tree from tick to tick. The constructor needs a non-null root, attaches the tasks
 * and lists them for restarts. Tick updates the clock before waking or running anything, so tasks
 * see the current time. The last status decides whether a run continues or begins with OnRestart.
 */
#include "engine/bt/BehaviourTree.h"

namespace engine {

BehaviourTree::BehaviourTree(std::unique_ptr<Task> root, SharedVariables variables, GameObject* owner)
    : root_(std::move(root)), variables_(std::move(variables)), owner_(owner) {
    root_->AttachTree(this);
    root_->VisitAll([this](Task& t) { tasks_.push_back(&t); });
}

void BehaviourTree::Wake() {
    if (awake_) return;
    awake_ = true;
    root_->VisitAll([](Task& t) { t.OnAwake(); });
}

void BehaviourTree::Tick(float deltaTime) {
    deltaTime_ = deltaTime;
    time_ += deltaTime;
    Wake();
    if (status_ == TaskStatus::Success || status_ == TaskStatus::Failure) {
        // The clock has already advanced, though no task runs.
        if (!restartWhenComplete) return;
        for (Task* t : tasks_) t->OnRestart();
    }
    status_ = root_->Run();
}

void BehaviourTree::Stop() {
    root_->Interrupt();
    // Inactive keeps the next Tick from calling OnRestart.
    status_ = TaskStatus::Inactive;
}

void BehaviourTree::Restart() {
    Stop();
    for (Task* t : tasks_) t->OnRestart();
}

Task* BehaviourTree::FindTask(std::string_view name) const {
    Task* found = nullptr;
    root_->VisitAll([&](Task& t) {
        // The visit goes on to the end, so the check on found keeps the first match.
        if (!found && t.name == name) found = &t;
    });
    return found;
}

}  // namespace engine
