#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <vector>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/assets/AssetPaths.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/input/InputManager.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void Report(benchmark::State& state, const char* name, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    state.counters[std::string(name) + "_mean_us"] = std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
    state.counters[std::string(name) + "_p99_us"] = samples[samples.size() * 99 / 100];
}

// Six fighters (the player, the lab's three dummies and two more) walking circles in the fighter
// lab, into each other now and then, for 60 s of game time at 60 frames a second. Every fighter
// follows the stick as the player's does; the player punches every two seconds, which keeps its
// run from turning into a sprint. Reports, per frame, the game's own work (full-body states,
// layers, body upkeep, input: the frame less the physics step) and the physics step.
void FighterLabSixWalking(benchmark::State& state) {
    // A fresh data folder, so that no download cache of another run stands in for the templates.
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("knockabout-bench-" + std::to_string(getpid()));
    AssetPaths::SetDataDir(data);
    std::vector<double> game, physics;
    for (auto _ : state) {
        Time::Reset();
        World world;
        Clock::time_point stepStart;
        double stepTotal = 0;
        world.AddHook(World::Stage::Physics, [&] { stepStart = Clock::now(); });
        PhysicsWorld::Of(world);
        world.AddHook(World::Stage::Physics, [&] { stepTotal += Microseconds(Clock::now() - stepStart); });
        if (!world.LoadSceneNow("FighterLab")) {
            state.SkipWithError("FighterLab does not load");
            return;
        }
        for (Vec3 at : {Vec3(-3, 0, -12), Vec3(12, 0, 10)})
            Templates::Instantiate(std::string_view("Assets/MyGame/Prefabs/Players/Player_5"))->transform()->SetPosition(at);
        for (int i = 0; i < 2; ++i) world.Frame(1.0f / 60);
        std::vector<knockabout::PlayerCtrl*> fighters = world.FindComponents<knockabout::PlayerCtrl>();
        for (knockabout::PlayerCtrl* f : fighters)
            if (!f->IsRole) f->_moveComp().Init(*f);
        knockabout::InputManager& input = *knockabout::InputManager::Instance();
        std::vector<Vec3> last;
        for (knockabout::PlayerCtrl* f : fighters) last.push_back(f->JointComp.COMP->position());
        double walked = 0;
        for (int frame = 0; frame < 3600; ++frame) {
            float angle = frame * (2 * Mathf::PI / 240);  // a turn every 4 s
            input.SetScriptedStick({std::cos(angle), std::sin(angle)});
            if (frame % 120 == 60) input._attack = true;
            stepTotal = 0;
            Clock::time_point start = Clock::now();
            world.Frame(1.0f / 60);
            double total = Microseconds(Clock::now() - start);
            physics.push_back(stepTotal);
            game.push_back(total - stepTotal);
            if (frame % 30 != 29) continue;
            for (std::size_t i = 0; i < fighters.size(); ++i) {
                Vec3 now = fighters[i]->JointComp.COMP->position();
                walked += Vec3::Distance(now, last[i]);
                last[i] = now;
            }
        }
        state.counters["fighters"] = static_cast<double>(fighters.size());
        state.counters["metres_walked_each"] = walked / fighters.size();
    }
    std::filesystem::remove_all(data);
    Report(state, "game", game);
    Report(state, "physics", physics);
}
BENCHMARK(FighterLabSixWalking)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
