#pragma once
// What the fighter-lab benches share: the lab in a World of its own with its physics steps timed,
// a data folder of its own, and the figures of a series of timings.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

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

// The fighter lab, run a frame at a time at 60 frames a second.
struct TimedLab {
    TimedLab() {
        world.AddHook(engine::World::Stage::Physics, [this] { stepStart = Clock::now(); });
        engine::PhysicsWorld::Of(world);
        world.AddHook(engine::World::Stage::Physics, [this] { stepTotal += Microseconds(Clock::now() - stepStart); });
        loaded = world.LoadSceneNow("FighterLab");
    }
    // False, and the bench marked as failed, when the lab did not load.
    bool Ready(benchmark::State& state) {
        if (!loaded) state.SkipWithError("FighterLab does not load");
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

    bool clockReset = (engine::Time::Reset(), true);  // before the world exists
    engine::World world;
    bool loaded = false;
    Clock::time_point stepStart;
    double stepTotal = 0;
};

}  // namespace labbench
