// A whole round in each fight scene, headless and without drawing: the launcher spawns the six
// fighters, all of them played by their AI trees (the player's by the autoplay tree), the
// countdown runs, and the round goes on until the timer's time-out or until the player's fighter
// is the last one standing. Nobody revives a knocked-out player's fighter, so a round he loses
// early still runs to the timer with the others fighting on. Reports the wall time of the round,
// the wall time per simulated second and how many times faster than real time it ran.
#include <benchmark/benchmark.h>

#include <chrono>

#include "LabBench.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputPump.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/ai/FighterAI.h"
#include "game/core/GM.h"
#include "game/match/PlayerManager.h"
#include "game/match/QuickFight.h"

namespace {

using namespace engine;
using namespace knockabout;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kLimit = 240;  // s of game time: a round that has not ended by then is reported as such

void Round(benchmark::State& state) {
    int level = static_cast<int>(state.range(0));
    Log::SetPrintLevel(LogLevel::Error);
    FighterAI::AutoPlay = true;
    labbench::OwnDataFolder data;
    for (auto _ : state) {
        Time::Reset();
        Random::Seed(7);
        World world;
        InputPump pump(world, nullptr);
        NavSystem::Of(world);
        auto scene = QuickFight::Prepare(level);
        if (!scene || !world.LoadSceneNow(*scene)) {
            state.SkipWithError("the fight scene did not load");
            return;
        }
        auto start = std::chrono::steady_clock::now();
        GM& gm = *GM::Instance();
        while (!gm.isGameEnd && Time::TimeSinceStart() < kLimit) world.Frame(kFrame);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double game = Time::RealtimeSinceStart();
        PlayerManager* players = PlayerManager::Instance();
        int standing = 0;
        if (players)
            for (const Ref<PlayerCtrl>& fighter : players->PlayerList) standing += fighter && fighter->HP() > 0;
        state.counters["fighters"] = players ? static_cast<double>(players->PlayerList.size()) : 0;
        state.counters["standing"] = standing;
        state.counters["ended"] = gm.isGameEnd ? 1 : 0;
        state.counters["game_s"] = game;
        state.counters["wall_s"] = wall;
        state.counters["x_real_time"] = game / wall;
        state.counters["wall_ms_per_sim_s"] = 1000 * wall / game;
        state.SetIterationTime(wall);
    }
}

}  // namespace

BENCHMARK(Round)->Name("FightRound/Level")->DenseRange(1, 3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
