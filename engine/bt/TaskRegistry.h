#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bt/Task.h"
#include "engine/bt/TaskSettings.h"

namespace engine {

// Makes tasks by the type names written in tree assets. The engine registers its composites,
// decorators and Wait; the game registers its own tasks with KNOCKABOUT_TASK.
class TaskRegistry {
public:
    using Factory = std::function<std::unique_ptr<Task>()>;

    static bool Register(std::string typeName, Factory factory);
    // Null for an unknown type name.
    static std::unique_ptr<Task> Create(std::string_view typeName);
};

}  // namespace engine

#define KNOCKABOUT_TASK_CONCAT_(a, b) a##b
#define KNOCKABOUT_TASK_CONCAT(a, b) KNOCKABOUT_TASK_CONCAT_(a, b)

// Registers a task type under its C++ name: KNOCKABOUT_TASK(MoveToTarget);
#define KNOCKABOUT_TASK(Type)                                                                  \
    [[maybe_unused]] static const bool KNOCKABOUT_TASK_CONCAT(kRegisteredTask_, Type) =       \
        ::engine::TaskRegistry::Register(#Type, [] { return std::unique_ptr<::engine::Task>(std::make_unique<Type>()); })
