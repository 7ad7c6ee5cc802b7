#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/bt/BehaviourTree.h"

namespace engine {

// A tree as data:
//   {"restartWhenComplete": true,
//    "variables": {"JustClimb": false},
//    "root": {"type": "Selector", "name": "Top", "children": [
//        {"type": "Sequence", "children": [{"type": "CanPunch"}, {"type": "Behaviour_PlayPunch", "RdPercent": 30}]},
//        {"type": "Wait", "waitTime": 0.5}]}}
// Each node names a registered task type; its other keys are the task's settings. The asset is
// checked once when loaded: an unknown task type, a wrong number of children or an unknown
// setting is logged with the asset and the node's path, and such a node fails whenever it runs.
class BehaviourTreeAsset {
public:
    // By address ("Assets/MyGame/AI/Level1" is the file assets/MyGame/AI/Level1.json); cached.
    // Null (logged) when the file is missing, broken or has no root.
    static std::shared_ptr<const BehaviourTreeAsset> Load(std::string_view address);
    // `source` names the definition in messages.
    static std::shared_ptr<const BehaviourTreeAsset> FromJson(nlohmann::json definition, std::string source);

    // A fresh tree with its own tasks and variables, running on `owner`.
    std::unique_ptr<BehaviourTree> Instantiate(GameObject* owner) const;
    const std::string& source() const { return source_; }

    BehaviourTreeAsset(nlohmann::json definition, std::string source);

private:
    nlohmann::json definition_;
    std::string source_;
    SharedVariables variables_;  // initial values, copied into every tree
};

}  // namespace engine
