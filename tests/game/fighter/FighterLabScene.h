#pragma once
// The "FighterLab" scene loaded into a fresh World, run at 60 frames a second with 0.02 s steps.
#include <cmath>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/input/InputPump.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/input/InputManager.h"
#include "game/layers/AnimatorStateComponent.h"
#include "support/AppProcess.h"

namespace testing_fighter {

// Every state a fighter enters, in order, as its bus reports them.
struct StateLog {
    std::vector<knockabout::PlayerState> entered;
    void Entered(knockabout::PlayerState s) { entered.push_back(s); }
    void Listen(knockabout::PlayerCtrl& f) {
        f.Notify().add(knockabout::FighterEvent::StateEntered, knockabout::Callback<knockabout::PlayerState>(this, &StateLog::Entered));
    }
};

struct FighterLab {
    // A data folder of its own: the sounds' loads look into its download cache, where a stale
    // copy of the templates from another run must not stand in for the bundled ones.
    struct OwnDataDir {
        OwnDataDir() : previous(engine::AssetPaths::DataDir()) { engine::AssetPaths::SetDataDir(dir.path()); }
        ~OwnDataDir() { engine::AssetPaths::SetDataDir(previous); }
        testsupport::TempDir dir;
        std::filesystem::path previous;
    };

    FighterLab() {
        engine::Time::Reset();
        loaded = world.LoadSceneNow("FighterLab");
        player = Fighter("Player");
        Frames(2);
    }

    knockabout::PlayerCtrl* Fighter(const char* name) {
        engine::GameObject* o = world.FindByName(name);
        return o ? o->GetComponent<knockabout::PlayerCtrl>() : nullptr;
    }
    knockabout::InputManager& Input() { return *knockabout::InputManager::Instance(); }
    knockabout::AnimatorStateComponent& Animator(knockabout::PlayerCtrl* f = nullptr) {
        return *(f ? f : player)->AnimatorComp;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    void Seconds(double s) {
        double until = engine::Time::TimeSinceStart() + s;
        while (engine::Time::TimeSinceStart() + 1e-9 < until) world.Frame(kFrame);
    }
    // Frames until `done` holds or `limit` seconds pass; the seconds it took.
    template <class F>
    double Until(F done, double limit) {
        double start = engine::Time::TimeSinceStart();
        while (!done() && engine::Time::TimeSinceStart() - start < limit) world.Frame(kFrame);
        return engine::Time::TimeSinceStart() - start;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    OwnDataDir data;
    engine::World world;
    engine::InputPump pump{world, nullptr};
    bool loaded = false;
    knockabout::PlayerCtrl* player = nullptr;
};

}  // namespace testing_fighter
