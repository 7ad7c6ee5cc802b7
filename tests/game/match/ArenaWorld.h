#pragma once
// A small arena in a fresh World for the match and prop tests: a floor, the game-mode manager of
// a fight in Survive mode, the countdown already over, and fighters made from their templates.
// The data folder is a fresh one, so no download cache from another run shadows the templates.
#include <string>

#include "ScopedDataDir.h"
#include "engine/input/InputPump.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GM.h"
#include "game/core/LayerManager.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/match/GameModeManager.h"
#include "game/match/PlayerManager.h"

namespace testing_match {

struct ArenaWorld {
    explicit ArenaWorld(bool countDownOver = true) {
        engine::Time::Reset();
        engine::ui::UiSystem::Install(world);  // it also runs the tweens
        engine::GameObject* floor = world.CreateObject("Floor");
        floor->layer = knockabout::LayerManager::Ground;
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
        players = world.CreateObject("PlayerManager")->AddComponent<knockabout::PlayerManager>();
        manager = world.CreateObject("GameModeManager")->AddComponent<knockabout::GameModeManager>();
        knockabout::GM::Instance()->countDownOver = countDownOver;
    }

    // A fighter from template Player_<model> at `at`, facing +z; the first one is the player's.
    knockabout::PlayerCtrl* Fighter(const std::string& name, engine::Vec3 at, int model = 1) {
        std::string address = "Assets/MyGame/Prefabs/Players/Player_" + std::to_string(model);
        engine::GameObject* o = engine::Templates::Instantiate(std::string_view(address));
        o->name = name;
        o->transform()->SetPosition(at);
        auto* ctrl = o->GetComponent<knockabout::PlayerCtrl>();
        ctrl->IsRole = players->PlayerList.empty();
        ctrl->playerName = ctrl->IsRole ? "你" : name;
        players->PlayerList.emplace_back(ctrl);
        if (ctrl->IsRole) players->mainPlayer = ctrl;
        return ctrl;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    void Seconds(double s) {
        double until = engine::Time::TimeSinceStart() + s;
        while (engine::Time::TimeSinceStart() + 1e-9 < until) world.Frame(kFrame);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    // Templates come from the asset folder, not from a download cache another run left behind.
    ScopedDataDir data{"arena"};
    engine::World world;
    engine::InputPump pump{world, nullptr};
    knockabout::PlayerManager* players = nullptr;
    knockabout::GameModeManager* manager = nullptr;
};

}  // namespace testing_match
