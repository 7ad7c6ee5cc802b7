/*
 * Keeps a component's tree in step with its treeAsset address. OnEnable and Update go through
 * tree(), which reloads when the address differs from the one last tried.
 */
#include "engine/bt/BehaviourTreeComponent.h"

#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"

namespace engine {

void BehaviourTreeComponent::SetTree(std::shared_ptr<const BehaviourTreeAsset> asset) {
    if (tree_) tree_->Stop();
    tree_ = asset ? asset->Instantiate(gameObject()) : nullptr;
    treeAsset = loadedAsset_ = asset ? asset->source() : std::string();
    if (tree_ && isActiveAndEnabled()) tree_->Wake();
}

BehaviourTree* BehaviourTreeComponent::tree() {
    if (treeAsset != loadedAsset_) {
        // Copied first because SetTree overwrites treeAsset.
        const std::string address = treeAsset;
        SetTree(address.empty() ? nullptr : BehaviourTreeAsset::Load(address));
        // Recorded even after a failed load, so a bad address is not retried every frame.
        treeAsset = loadedAsset_ = address;
    }
    return tree_.get();
}

void BehaviourTreeComponent::OnEnable() {
    if (BehaviourTree* t = tree()) t->Wake();
}

void BehaviourTreeComponent::OnDisable() {
    // Uses tree_ directly, so disabling never loads an asset.
    if (tree_) tree_->Stop();
}

void BehaviourTreeComponent::Update() {
    if (BehaviourTree* t = tree()) t->Tick(Time::DeltaTime());
}

KNOCKABOUT_COMPONENT(BehaviourTreeComponent) {
    r.Field("treeAsset", &BehaviourTreeComponent::treeAsset);
}

}  // namespace engine
