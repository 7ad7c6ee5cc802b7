#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/render/gl/detail/GlRenderer.h"
#include "engine/render/gl/GlSurface.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// The widget gallery with its tweens running, one 60 fps frame per step.
struct Gallery {
    World world;
    UiDrawList list;
    bool loaded = false;

    Gallery() {
        Time::Reset();
        Screen::SetSize(kWidth, kHeight);
        ui::UiSystem::Install(world);
        loaded = world.LoadSceneNow("UiGallery");
        for (int i = 0; i < 10; ++i) Step();  // layouts settle, glyphs reach the atlas
    }
    void Step() {
        world.Frame(1.0f / 60);
        ui::UiSystem::BuildDrawList(world, list);
    }
};

void Report(benchmark::State& state, std::vector<double>& ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
    auto p99 = static_cast<std::size_t>(static_cast<double>(ms.size()) * 0.99);
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, p99)];
}

template <class F>
double TimeMs(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The UI's own share of a frame: frame loop with tweens and layouts, then the draw list.
void BM_UiGalleryLayoutAndDrawList(benchmark::State& state) {
    Gallery gallery;
    if (!gallery.loaded) return state.SkipWithError("scene UiGallery missing");
    std::vector<double> ms;
    for (auto _ : state) ms.push_back(TimeMs([&] { gallery.Step(); }));
    state.counters["draw_cmds"] = static_cast<double>(gallery.list.commands.size());
    state.counters["vertices"] = static_cast<double>(gallery.list.vertices.size());
    Report(state, ms);
}
BENCHMARK(BM_UiGalleryLayoutAndDrawList)->Unit(benchmark::kMillisecond)->Iterations(300);

// The whole frame at 1280x720 under the offscreen GL context: UI work plus drawing the list.
void BM_UiGalleryFrame720p(benchmark::State& state) {
    GlSurface surface;
    if (!surface.Open({"bench", kWidth, kHeight, false, false})) return state.SkipWithError("no GL context");
    GlRenderer renderer(true);
    Gallery gallery;
    if (!gallery.loaded) return state.SkipWithError("scene UiGallery missing");
    FrameData frame{kWidth, kHeight, std::nullopt, &gallery.list};
    for (int i = 0; i < 5; ++i) renderer.Render(frame, nullptr);  // texture uploads and shader warm-up
    glFinish();
    std::vector<double> ms;
    for (auto _ : state) {
        ms.push_back(TimeMs([&] {
            gallery.Step();
            renderer.Render(frame, nullptr);
            glFinish();
        }));
    }
    Report(state, ms);
}
BENCHMARK(BM_UiGalleryFrame720p)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
