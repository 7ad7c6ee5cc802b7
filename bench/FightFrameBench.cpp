// One rendered frame of a real fight as the player's machine runs it: the app's boot, the quick
// fight into an arena, six fighters brawling (the human one on autoplay), the HUD and the health
// bars, drawn into a 1280x720 window without vsync. It needs a display; xvfb-run will do.
#include <benchmark/benchmark.h>

#include <optional>

#include "LabBench.h"
#include "engine/core/Application.h"
#include "engine/input/InputPump.h"
#include "engine/nav/NavSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/gl/GlSurface.h"
#include "engine/ui/UiSystem.h"
#include "game/ai/FighterAI.h"
#include "game/core/GM.h"
#include "game/match/PlayerManager.h"
#include "game/match/QuickFight.h"

using namespace engine;
using labbench::Clock;
using labbench::Microseconds;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kBlock = 50;  // frames at one quality before the other takes its turn

// Each series gets the microseconds a stage took in the frame just run.
struct StageTimer {
    Clock::time_point start;
    double total = 0;
    void Begin() { start = Clock::now(); }
    void End() { total += Microseconds(Clock::now() - start); }
};

void BM_FightFrame(benchmark::State& state) {
    labbench::OwnDataFolder data;
    Application::SetHeadless(false);
    Time::Reset();
    World world;
    StageTimer physics, render;
    world.AddHook(World::Stage::Physics, [&] { physics.Begin(); });
    PhysicsWorld::Of(world);
    world.AddHook(World::Stage::Physics, [&] { physics.End(); });
    RenderSystem renderSystem;
    if (!renderSystem.Start({false, 1280, 720, "bench", false, false}) || renderSystem.Headless()) {
        state.SkipWithError("no display (run it under xvfb-run)");
        return;
    }
    const auto quality = static_cast<RenderQuality>(state.range(1));
    InputPump inputPump(world, renderSystem.Surface()->Window());
    world.AddHook(World::Stage::Render, [&] { render.Begin(); });
    SceneRenderer sceneRenderer(world, renderSystem);
    world.AddHook(World::Stage::Render, [&] { render.End(); });
    ui::UiSystem::Install(world, &sceneRenderer);
    NavSystem::Of(world);
    knockabout::FighterAI::AutoPlay = true;
    const int level = static_cast<int>(state.range(0));
    bool requested = false;
    world.AddSceneLoadedHook([&](const std::string& scene, const nlohmann::json&) {
        if (scene != "Launcher" || requested) return;
        requested = true;
        if (std::optional<std::string> fight = knockabout::QuickFight::Prepare(level)) world.LoadScene(*fight);
    });
    if (!world.LoadSceneNow("Startup")) {
        state.SkipWithError("the app does not boot");
        return;
    }
    // Boot, download, launcher, arena, countdown: at most a minute of game time.
    auto fighting = [] {
        knockabout::PlayerManager* players = knockabout::PlayerManager::Instance();
        return knockabout::GM::Instance()->countDownOver && players && players->PlayerList.size() == 6;
    };
    for (int i = 0; i < 3600 && !fighting(); ++i) world.Frame(kFrame);
    if (!fighting()) {
        state.SkipWithError("no fight of six started");
        return;
    }
    for (int i = 0; i < 120; ++i) world.Frame(kFrame);  // the first punches are thrown

    // Blocks of frames at the quality measured take turns with blocks at the high quality, the
    // reference, on the same fight and the same load.
    std::vector<double> frames, physicsTimes, renderTimes, gameTimes, highFrames;
    double cpu = 0, highCpu = 0;
    int index = 0;
    for (auto _ : state) {
        bool reference = quality != RenderQuality::High && (index / kBlock) % 2 == 1;
        if (index++ % kBlock == 0) renderSystem.ChooseQuality(reference ? RenderQuality::High : quality);
        physics.total = render.total = 0;
        double cpuStart = labbench::ProcessCpuMs();
        Clock::time_point start = Clock::now();
        world.Frame(kFrame);
        double frame = Microseconds(Clock::now() - start);
        (reference ? highCpu : cpu) += labbench::ProcessCpuMs() - cpuStart;
        if (reference) {
            highFrames.push_back(frame);
            continue;
        }
        frames.push_back(frame);
        physicsTimes.push_back(physics.total);
        renderTimes.push_back(render.total);
        gameTimes.push_back(frame - physics.total - render.total);
    }
    state.counters["all_threads_cpu_ms"] = cpu / static_cast<double>(frames.size());
    if (!highFrames.empty()) {
        state.counters["high_all_threads_cpu_ms"] = highCpu / static_cast<double>(highFrames.size());
        state.counters["cpu_ratio_to_high"] = state.counters["all_threads_cpu_ms"] / state.counters["high_all_threads_cpu_ms"];
        labbench::Report(state, "high_frame", highFrames);
    }
    labbench::Report(state, "frame", frames);
    labbench::Report(state, "physics", physicsTimes);
    labbench::Report(state, "render", renderTimes);
    labbench::Report(state, "game", gameTimes);
    knockabout::FighterAI::AutoPlay = false;
}
// Ten seconds of the fight in each arena at each render quality (0 low, 1 medium, 2 high); the
// lower ones spend every other block of frames at the high quality for their ratio.
BENCHMARK(BM_FightFrame)->ArgsProduct({{1, 2, 3}, {0, 1, 2}})->ArgNames({"arena", "quality"})->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
