/*
 * Keeps one process-wide map from type name to factory, filled by Register and looked up by
 * Create.
 */
#include "engine/bt/TaskRegistry.h"

#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Built on first use, because KNOCKABOUT_TASK registers from static initialisers of other source
// files, whose order is not fixed.
std::map<std::string, TaskRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, TaskRegistry::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

bool TaskRegistry::Register(std::string typeName, Factory factory) {
    auto [it, added] = Factories().emplace(std::move(typeName), std::move(factory));
    // On a duplicate, emplace leaves the map alone and `it` points at the earlier entry.
    if (!added) Log::Error("Task type \"", it->first, "\" is registered twice; keeping the first");
    return added;
}

std::unique_ptr<Task> TaskRegistry::Create(std::string_view typeName) {
    auto it = Factories().find(typeName);
    return it == Factories().end() ? nullptr : it->second();
}

}  // namespace engine
