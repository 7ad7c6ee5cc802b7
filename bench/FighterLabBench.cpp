#include <vector>

#include "LabBench.h"

using labbench::Report;

namespace {

// Six fighters walking circles in the fighter lab for 60 s of game time at 60 frames a second.
// Reports, per frame, the game's own work (full-body states, layers, body upkeep, input: the frame
// less the physics step) and the physics step.
void FighterLabSixWalking(benchmark::State& state) {
    labbench::OwnDataFolder data;
    std::vector<double> game, physics;
    for (auto _ : state) {
        labbench::TimedLab lab;
        if (!lab.Ready(state)) return;
        state.counters["metres_walked_each"] = labbench::SixFightersWalking(lab, 3600, game, physics);
        state.counters["fighters"] = 6;
    }
    Report(state, "game", game);
    Report(state, "physics", physics);
}
BENCHMARK(FighterLabSixWalking)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
