#pragma once
// A real fight scene loaded the way --fight loads it, in a world of the test's own, with the AI
// playing every fighter (the player's too, as --autoplay does).
#include <map>
#include <string>

#include "ScopedDataDir.h"
#include "engine/core/Random.h"
#include "engine/input/InputPump.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "game/ai/FighterAI.h"
#include "game/core/GM.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/layers/AnimatorStateComponent.h"
#include "game/match/PlayerManager.h"
#include "game/match/QuickFight.h"

namespace testing_ai {

struct ArenaFight {
    // With `boss`, a boss joins the fight, as the main page's play button may decide.
    explicit ArenaFight(int level, unsigned seed = 4, bool boss = false) {
        engine::Time::Reset();
        engine::Random::Seed(seed);
        engine::NavSystem::Of(world);
        engine::ui::UiSystem::Install(world);
        knockabout::FighterAI::AutoPlay = true;
        auto scene = knockabout::QuickFight::Prepare(level);
        knockabout::GM::Instance()->createBoss = boss;
        loaded = scene && world.LoadSceneNow(*scene);
    }
    ~ArenaFight() {
        knockabout::FighterAI::AutoPlay = false;
        knockabout::GM::Instance()->createBoss = false;
    }

    // Runs until the countdown is over and the fighters are awake.
    bool Fighting(double limit = 10) {
        Until([] { return knockabout::GM::Instance()->countDownOver; }, limit);
        Seconds(0.1);
        return knockabout::GM::Instance()->countDownOver && !Players().PlayerList.empty();
    }
    template <class F>
    void Until(F done, double limit) {
        double until = engine::Time::TimeSinceStart() + limit;
        while (!done() && engine::Time::TimeSinceStart() < until) Frame();
    }
    void Seconds(double s) {
        Until([] { return false; }, s);
    }
    // One frame; counts the full-body and upper-layer states the fighters enter.
    void Frame() {
        world.Frame(1.0f / 60);
        for (const engine::Ref<knockabout::PlayerCtrl>& ref : Players().PlayerList) {
            knockabout::PlayerCtrl* f = ref.Get();
            if (!f || !f->Initialised() || !f->AnimatorComp) continue;
            auto [full, fresh] = lastState.try_emplace(f, f->State);
            if (fresh || full->second != f->State) ++entered[full->second = f->State];
            auto [upper, freshUpper] = lastUpper.try_emplace(f, f->AnimatorComp->CurState);
            if (freshUpper || upper->second != f->AnimatorComp->CurState) ++upperEntered[upper->second = f->AnimatorComp->CurState];
        }
    }

    knockabout::PlayerManager& Players() { return *knockabout::PlayerManager::Instance(); }
    knockabout::PlayerCtrl& Fighter(std::size_t i) { return *Players().PlayerList.at(i).Get(); }

    ScopedDataDir data{"arena_fight"};
    engine::World world;
    engine::InputPump pump{world, nullptr};
    bool loaded = false;
    std::map<knockabout::PlayerCtrl*, knockabout::PlayerState> lastState;
    std::map<knockabout::PlayerCtrl*, std::string> lastUpper;
    std::map<knockabout::PlayerState, int> entered;
    std::map<std::string, int> upperEntered;
};

// A spot in each arena's water a few metres off a ledge.
struct WaterSpot {
    int level;
    engine::Vec3 water;
};
inline const WaterSpot kWaterOffALedge[] = {{1, {0, -2, -11}}, {2, {-13, -2, -5}}, {3, {16, -2, 7}}};

// Moves every part of `f` by the same offset, at rest.
inline void Teleport(knockabout::PlayerCtrl& f, engine::Vec3 root) {
    const engine::Vec3 offset = root - f.Trans->position();
    for (const knockabout::JointEntity& part : f.JointComp._jointList) {
        part.Rigid->SetPosition(part.Rigid->position() + offset);
        part.Rigid->SetVelocity(engine::Vec3::Zero());
    }
}

}  // namespace testing_ai
