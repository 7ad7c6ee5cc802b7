#pragma once
#include <memory>
#include <string>

#include "engine/bt/BehaviourTree.h"
#include "engine/bt/BehaviourTreeAsset.h"
#include "engine/scene/Component.h"

namespace engine {

// Runs a behaviour tree on its object, one tick per rendered frame at the scaled frame time.
// Disabling the component ends the running tasks; enabling it again starts from the root.
class BehaviourTreeComponent : public Component {
public:
    // Address of the tree asset; loaded when the tree is first needed.
    std::string treeAsset;

    // Replaces the tree (ending the old one's running tasks); the new one wakes when it first runs.
    void SetTree(std::shared_ptr<const BehaviourTreeAsset> asset);
    // The tree, loading `treeAsset` first if need be; null without a loadable asset.
    BehaviourTree* tree();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::unique_ptr<BehaviourTree> tree_;
    std::string loadedAsset_;  // the address tree_ came from, or that failed to load
};

}  // namespace engine
