/*
 * Connects fighters to their behaviour trees through the FighterMind interface, whose calls
 * TreeMind forwards to FighterAI. Init finds the follower and tree, disables both and picks the
 * tree asset; WakeUp later enables them. AutoPlay is read in both, so set it before Init, or the
 * player's tree wakes without an asset chosen here.
 */
#include "game/ai/FighterAI.h"

#include <algorithm>

#include "engine/bt/BehaviourTreeComponent.h"
#include "game/ai/AIPathComponent.h"
#include "game/body/FightRules.h"
#include "game/body/JointConfig.h"
#include "game/fighter/FighterMind.h"
#include "game/fighter/PlayerCtrl.h"

namespace knockabout {
namespace {

std::string TreeAddress(const PlayerCtrl& ctrl) {
    if (ctrl.IsRole) return FighterAI::kAutoPlayTree;
    const std::vector<std::string>& trees = JointCfg().Behaviors;
    if (trees.empty()) {
        Log::Error("JointConfig lists no AI behaviour trees; ", ctrl.gameObject()->name, " stands still");
        return {};
    }
    // Levels count from 1: with three trees, level 5 plays level 3, at index 2. The empty check
    // above must stay first, since std::clamp needs an upper bound no lower than 1.
    const int level = std::clamp(ctrl.AILevel, 1, static_cast<int>(trees.size()));
    if (level != ctrl.AILevel)
        Log::Error(ctrl.gameObject()->name, ": JointConfig has no behaviour tree for AI level ", ctrl.AILevel,
                   "; it plays level ", level);
    return trees[level - 1];
}

class TreeMind final : public FighterMind {
public:
    void Init(PlayerCtrl& ctrl) override { FighterAI::Init(ctrl); }
    void WakeUp(PlayerCtrl& ctrl) override { FighterAI::WakeUp(ctrl); }
    void StopPathFollowing(PlayerCtrl& ctrl) override {
        if (AIPathComponent* follower = ctrl.PathFollower.Get()) follower->Stop();
    }
};

TreeMind g_treeMind;
// Installs the mind during static initialisation; g_treeMind must be defined above it to be
// constructed first.
[[maybe_unused]] const bool kTreeMindInstalled = FighterMind::Install(g_treeMind);

}  // namespace

void FighterAI::Init(PlayerCtrl& ctrl) {
    if (auto* follower = ctrl.Trans->gameObject()->GetComponent<AIPathComponent>()) {
        follower->SetEnabled(false);
        follower->Init(ctrl);
        ctrl.PathFollower = follower;
    }
    auto* tree = ctrl.gameObject()->GetComponent<engine::BehaviourTreeComponent>();
    ctrl.BehaviorTree = tree;
    if (!tree) return;
    tree->SetEnabled(false);
    if (ctrl.IsRole && !AutoPlay) return;
    tree->treeAsset = TreeAddress(ctrl);
}

void FighterAI::WakeUp(PlayerCtrl& ctrl) {
    // The player's fighter depends on AutoPlay alone, the others on the guide check alone.
    if (ctrl.IsRole ? !AutoPlay : FightRules::IsGuide()) return;
    if (AIPathComponent* follower = ctrl.PathFollower.Get()) follower->SetEnabled(true);
    if (engine::BehaviourTreeComponent* tree = ctrl.BehaviorTree.Get()) tree->SetEnabled(true);
}

}  // namespace knockabout
