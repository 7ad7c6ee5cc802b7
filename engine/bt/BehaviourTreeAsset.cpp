/*
 * Turns JSON definitions into behaviour trees. FromJson does a trial build that reports mistakes
 * and throws the tasks away; Instantiate repeats the same build silently for each owner.
 * TreeBuilder walks the nodes recursively and puts an always failing task where a node cannot be
 * used, so one bad node does not cost the whole tree. Load adds a cache by address on top.
 */
#include "engine/bt/BehaviourTreeAsset.h"

#include <map>

#include "engine/bt/TaskRegistry.h"
#include "engine/bt/TaskSettings.h"
#include "engine/core/Log.h"
#include "engine/scene/Template.h"

namespace engine {
namespace {

// Stands in for a node the asset got wrong, so that the rest of the tree still runs.
class BrokenNode : public Task {
public:
    TaskStatus OnTick() override { return TaskStatus::Failure; }
};

// Holds the source name by reference, so a builder must not outlive that string. With report false
// the same mistakes are handled the same way, only without messages.
struct TreeBuilder {
    const std::string& source;
    bool report;

    template <class... Args>
    void Problem(const Args&... args) const {
        if (report) Log::Error("Behaviour tree ", source, ": ", args...);
    }

    std::unique_ptr<Task> Broken(std::string name) const {
        auto task = std::make_unique<BrokenNode>();
        task->name = std::move(name);
        return task;
    }

    // Never returns null. The path gives the child indices from the root: "root/1/0" is the first
    // child of the root's second child.
    std::unique_ptr<Task> Build(const nlohmann::json& node, const std::string& path) const {
        if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
            Problem("the node at ", path, " has no \"type\"; it fails when run");
            return Broken(path);
        }
        const std::string type = node["type"].get<std::string>();
        // An unnamed node goes by its type, so it can still be found by name.
        const std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : type;
        std::unique_ptr<Task> task = TaskRegistry::Create(type);
        if (!task) {
            Problem("unknown task type \"", type, "\" at ", path, "; it fails when run");
            return Broken(name);
        }
        task->name = name;
        TaskSettings settings(node, source, path + " (" + type + ")", report);
        // Has to run before the loop below, because WasRead can only tell which keys the task
        // asked for once it has configured itself.
        task->Configure(settings);
        for (const auto& [key, value] : node.items())
            if (key != "type" && key != "name" && key != "children" && !settings.WasRead(key) && report)
                Log::Warning("Behaviour tree ", source, ": ", type, " at ", path, " has no setting \"", key, "\"; ignored");

        const nlohmann::json* children = node.contains("children") ? &node["children"] : nullptr;
        if (children && !children->is_array()) {
            Problem("\"children\" of ", type, " at ", path, " is not a list; it fails when run");
            return Broken(name);
        }
        const int count = children ? static_cast<int>(children->size()) : 0;
        auto* parent = dynamic_cast<ParentTask*>(task.get());
        if (!parent) {
            if (count > 0) Problem(type, " at ", path, " takes no children; they are ignored");
            // A leaf with surplus children still runs normally.
            return task;
        }
        if (count < parent->MinChildren() || count > parent->MaxChildren()) {
            Problem(type, " at ", path, " has ", count, " children but takes ", parent->MinChildren(),
                    parent->MaxChildren() == parent->MinChildren() ? "" : " or more", "; it fails when run");
            // Returns before the children are built, so mistakes further down are not reported
            // until the count is right.
            return Broken(name);
        }
        // A broken child still fills its slot, so its siblings keep their order and their indices
        // in paths.
        for (int i = 0; i < count; ++i) parent->children.push_back(Build((*children)[i], path + "/" + std::to_string(i)));
        return task;
    }
};

// The transparent std::less<> lets Load search with a string_view without building a string.
std::map<std::string, std::shared_ptr<const BehaviourTreeAsset>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const BehaviourTreeAsset>, std::less<>> cache;
    return cache;
}

}  // namespace

BehaviourTreeAsset::BehaviourTreeAsset(nlohmann::json definition, std::string source)
    : definition_(std::move(definition)), source_(std::move(source)) {}

std::shared_ptr<const BehaviourTreeAsset> BehaviourTreeAsset::Load(std::string_view address) {
    if (auto it = Cache().find(address); it != Cache().end()) return it->second;
    auto definition = Templates::Load(address);
    // Failures are not cached, so asking for the same address again makes a new attempt.
    if (!definition) return nullptr;
    auto asset = FromJson(*definition, std::string(address));
    if (asset) Cache().emplace(std::string(address), asset);
    return asset;
}

std::shared_ptr<const BehaviourTreeAsset> BehaviourTreeAsset::FromJson(nlohmann::json definition, std::string source) {
    // Instantiate relies on this check, as a const json must not be indexed with a missing key.
    if (!definition.is_object() || !definition.contains("root")) {
        Log::Error("Behaviour tree ", source, " has no \"root\"");
        return nullptr;
    }
    auto asset = std::make_shared<BehaviourTreeAsset>(std::move(definition), std::move(source));
    // Built once here so that the asset's mistakes are told once, not once per fighter.
    TreeBuilder{asset->source_, true}.Build(asset->definition_["root"], "root");
    if (asset->definition_.contains("variables")) asset->variables_.Read(asset->definition_["variables"], asset->source_);
    return asset;
}

std::unique_ptr<BehaviourTree> BehaviourTreeAsset::Instantiate(GameObject* owner) const {
    // The tasks are new for each call and variables_ is passed by value, so trees from one asset
    // do not share their progress.
    auto tree = std::make_unique<BehaviourTree>(TreeBuilder{source_, false}.Build(definition_["root"], "root"),
                                                variables_, owner);
    const auto restart = definition_.find("restartWhenComplete");
    // Any value other than a boolean is ignored, leaving the default of true.
    if (restart != definition_.end() && restart->is_boolean()) tree->restartWhenComplete = restart->get<bool>();
    return tree;
}

}  // namespace engine
