#pragma once
// The fighter lab fought for real: the tutorial mode is left, so its dummies are AI fighters
// that can be handed their trees, and the arena answers the AI's point questions as a real one does.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "../body/CombatLab.h"
#include "engine/bt/BehaviourTreeAsset.h"
#include "engine/bt/BehaviourTreeComponent.h"
#include "game/ai/AIPathComponent.h"
#include "game/ai/FighterAI.h"
#include "game/core/GameData.h"
#include "game/match/PlayerManager.h"
#include "game/match/PointSceneConfig.h"

namespace testing_ai {

// Fighters at full strength: until the tutorial is done every fighter but the player's strikes for 1.
struct TutorialDone {
    TutorialDone() : before(knockabout::GameData::Instance().data.guideIsOk) { knockabout::GameData::Instance().data.guideIsOk = true; }
    ~TutorialDone() { knockabout::GameData::Instance().data.guideIsOk = before; }
    bool before;
};

struct AiLab : TutorialDone, testing_body::CombatLab {
    AiLab() {
        knockabout::GameModeManager::Instance()->Mode = knockabout::GameModeType::Survive;
        config = world.FindByName("GameModeManager")->AddComponent<knockabout::PointSceneConfig>();
    }

    // Hands `f` to its tree and path follower, as waking up in a fight does.
    static void StartAI(knockabout::PlayerCtrl& f) { knockabout::FighterAI::WakeUp(f); }
    // `f`'s path follower running without its tree, for steering by hand.
    static knockabout::AIPathComponent& PathOnly(knockabout::PlayerCtrl& f) {
        StartAI(f);
        f.BehaviorTree->SetEnabled(false);
        return *f.PathFollower;
    }
    // A tree of `root` alone, run on `f`'s object by hand, one tick per call of Tick.
    std::unique_ptr<engine::BehaviourTree> TreeOf(knockabout::PlayerCtrl& f, const nlohmann::json& root) {
        auto asset = engine::BehaviourTreeAsset::FromJson({{"root", root}, {"variables", {{"JustClimb", false}}}}, "test tree");
        auto tree = asset->Instantiate(f.gameObject());
        tree->Wake();
        return tree;
    }
    static float Horizontal(engine::Vec3 a, engine::Vec3 b) {
        a.y = b.y = 0;
        return engine::Vec3::Distance(a, b);
    }

    knockabout::PointSceneConfig* config = nullptr;
};

}  // namespace testing_ai
