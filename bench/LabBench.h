#pragma once
// What the fighter-lab benches share: the lab in a World of its own with its physics steps timed,
// a data folder of its own, and the figures of a series of timings.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/scene/Time.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/input/InputManager.h"

namespace labbench {

using Clock = std::chrono::steady_clock;

// CPU time of every thread of the process: the software rasteriser's workers included, and far
// less disturbed than wall time when other work shares the machine.
inline double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

inline double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The mean and 99th percentile of the samples, in microseconds, as the counters name_mean_us and
// name_p99_us.
inline void Report(benchmark::State& state, const char* name, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    state.counters[std::string(name) + "_mean_us"] = std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
    state.counters[std::string(name) + "_p99_us"] = samples[samples.size() * 99 / 100];
}

// A fresh data folder for the bench's life, so that no download cache of another run stands in
// for the templates.
struct OwnDataFolder {
    OwnDataFolder() { engine::AssetPaths::SetDataDir(path); }
    ~OwnDataFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("knockabout-bench-" + std::to_string(getpid()));
};

// A lab scene (the fighter lab unless named), run a frame at a time at 60 frames a second.
struct TimedLab {
    explicit TimedLab(const char* scene = "FighterLab") : scene(scene) {
        world.AddHook(engine::World::Stage::Physics, [this] { stepStart = Clock::now(); });
        engine::PhysicsWorld::Of(world);
        world.AddHook(engine::World::Stage::Physics, [this] { stepTotal += Microseconds(Clock::now() - stepStart); });
        loaded = world.LoadSceneNow(scene);
    }
    // False, and the bench marked as failed, when the lab did not load.
    bool Ready(benchmark::State& state) {
        if (!loaded) state.SkipWithError((std::string(scene) + " does not load").c_str());
        return loaded;
    }
    // One frame: the whole frame's and its physics steps' microseconds are added to the series.
    void Frame(std::vector<double>& frames, std::vector<double>& physics) {
        stepTotal = 0;
        Clock::time_point start = Clock::now();
        world.Frame(1.0f / 60);
        frames.push_back(Microseconds(Clock::now() - start));
        physics.push_back(stepTotal);
    }

    const char* scene;
    bool clockReset = (engine::Time::Reset(), true);  // before the world exists
    engine::World world;
    bool loaded = false;
    Clock::time_point stepStart;
    double stepTotal = 0;
};

// Six fighters (the player, the lab's three dummies and two more) walking circles in the fighter
// lab, into each other now and then, for `frames` frames. Every fighter follows the stick as the
// player's does; the player punches every two seconds, which keeps its run from turning into a
// sprint. Adds, per frame, the game's own work (the frame less the physics step) and the physics
// step to the series; the metres each fighter walked.
inline double SixFightersWalking(TimedLab& lab, int frames, std::vector<double>& game, std::vector<double>& physics) {
    using engine::Vec3;
    for (Vec3 at : {Vec3(-3, 0, -12), Vec3(12, 0, 10)})
        engine::Templates::Instantiate(std::string_view("Assets/MyGame/Prefabs/Players/Player_5"))->transform()->SetPosition(at);
    for (int i = 0; i < 2; ++i) lab.world.Frame(1.0f / 60);
    std::vector<knockabout::PlayerCtrl*> fighters = lab.world.FindComponents<knockabout::PlayerCtrl>();
    for (knockabout::PlayerCtrl* f : fighters)
        if (!f->IsRole) f->_moveComp().Init(*f);
    knockabout::InputManager& input = *knockabout::InputManager::Instance();
    std::vector<Vec3> last;
    for (knockabout::PlayerCtrl* f : fighters) last.push_back(f->JointComp.COMP->position());
    double walked = 0;
    for (int frame = 0; frame < frames; ++frame) {
        float angle = frame * (2 * engine::Mathf::PI / 240);  // a turn every 4 s
        input.SetScriptedStick({std::cos(angle), std::sin(angle)});
        if (frame % 120 == 60) input._attack = true;
        lab.Frame(game, physics);
        game.back() -= physics.back();
        if (frame % 30 != 29) continue;
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            Vec3 now = fighters[i]->JointComp.COMP->position();
            walked += Vec3::Distance(now, last[i]);
            last[i] = now;
        }
    }
    input.SetScriptedStick({});
    return fighters.empty() ? 0 : walked / fighters.size();
}

}  // namespace labbench
