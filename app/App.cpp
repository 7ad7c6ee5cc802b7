/*
 * Turns the parsed options into a running game: it applies the settings, builds the world with its
 * render, input and UI systems, loads the "Startup" scene and steps frames until something ends
 * the run. The main loop, the script driver and the engine's frame runner share one lambda that
 * requests screenshots, steps the world, counts the frame and feeds the round series. A wanted
 * scene, fight or series starts from a scene hook once "Launcher" has loaded. The exit code is 1
 * when the first scene is missing and 2 for an option or script that cannot be used.
 */
#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/AutomationDriver.h"
#include "app/RoundSeries.h"
#include "engine/assets/AssetPaths.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/input/InputPump.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneRenderer.h"
#include "engine/nav/NavSystem.h"
#include "engine/render/gl/GlSurface.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/match/QuickFight.h"
#include "engine/ui/UiSystem.h"
#include "game/ai/FighterAI.h"

namespace knockabout::app {
namespace {

using namespace engine;

// Leaves only a request behind; the loops in RunApp poll it between frames, so a frame in progress
// still finishes.
void OnSignal(int) { Application::RequestQuit(); }

// Names must match exactly, in lower case; on false the print level stays as it was.
bool ApplyLogLevel(const std::string& level) {
    static const std::pair<const char*, LogLevel> levels[] = {{"debug", LogLevel::Debug},
                                                              {"info", LogLevel::Info},
                                                              {"warning", LogLevel::Warning},
                                                              {"error", LogLevel::Error},
                                                              {"off", LogLevel::Off}};
    for (const auto& [name, value] : levels)
        if (level == name) {
            Log::SetPrintLevel(value);
            return true;
        }
    return false;
}

// One frame of the game: fixed time when headless or asked for, else measured and capped at the
// target frame rate.
class FrameClock {
public:
    explicit FrameClock(const AppOptions& o) : fixed_(o.headless || o.fixedFrameDt), dt_(o.frameDt) {}

    float Next() {
        if (fixed_) return dt_;
        using clock = std::chrono::steady_clock;
        // Read anew for each frame, so a changed target takes effect at once; zero or less means
        // no cap.
        int fps = Time::TargetFrameRate();
        if (fps > 0) {
            auto budget = std::chrono::duration<double>(1.0 / fps);
            auto elapsed = clock::now() - last_;
            if (elapsed < budget) std::this_thread::sleep_for(budget - elapsed);
        }
        // Taken after the sleep, so the wait counts towards the frame. At 60 fps the budget is
        // about 16.7 ms: after 10 ms of work it sleeps about 6.7 ms and returns roughly 0.0167.
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        return dt;
    }

private:
    bool fixed_;
    float dt_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace

int RunApp(const AppOptions& options) {
    if (!options.logLevel.empty() && !ApplyLogLevel(options.logLevel)) {
        std::cerr << "unknown log level " << options.logLevel << "\n";
        return 2;
    }
    Application::SetHeadless(options.headless);
    // A leftover request would stop the loops before their first frame. Clearing comes before the
    // handlers are installed, so a signal they catch is not wiped out.
    Application::ClearQuit();
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (!options.assetRoot.empty()) AssetPaths::SetAssetRoot(options.assetRoot);
    AssetPaths::SetDataDir(options.dataDir.empty() ? AssetPaths::DefaultDataDir() : std::filesystem::path(options.dataDir));
    // Seeded before the world exists, so random draws made while booting repeat too.
    if (options.seed) Random::Seed(*options.seed);
    FighterAI::AutoPlay = options.autoplay;
    if (!options.clock.empty()) {
        auto t = LocalDateTime::ParseIso(options.clock);
        if (!t) {
            std::cerr << "--clock wants a local time like 2024-03-05T10:00:00\n";
            return 2;
        }
        WallClock::Set(*t);
    }

    Time::Reset();
    World world;
    RenderSystem renderSystem;
    renderSystem.Start({options.headless, options.width, options.height});
    // The renderer can end up headless although a window was asked for; the application flag then
    // follows it.
    if (renderSystem.Headless()) Application::SetHeadless(true);
    // Before any game hook: the game's input stage must see this frame's input.
    InputPump inputPump(world, renderSystem.Surface() ? renderSystem.Surface()->Window() : nullptr);
    SceneRenderer sceneRenderer(world, renderSystem);
    ui::UiSystem::Install(world, &sceneRenderer);
    // Before the first scene: each scene load marks the navigation mesh for a rebuild.
    NavSystem::Of(world);
    std::optional<RoundSeries> series;
    if (options.rounds)
        series.emplace(world,
                       RoundSeries::Settings{*options.rounds, options.fight.value_or(1), options.seed.value_or(1),
                                             options.roundTime},
                       std::cout);
    bool sceneRequested = false;
    if (!options.scene.empty() || options.fight || series) {
        world.AddSceneLoadedHook([&](const std::string& scene, const nlohmann::json&) {
            // Acts on the first arrival in the launcher only, so coming back to it later does not
            // restart the request. A series goes before a fight and a fight before a scene: with
            // rounds set, the fight number merely picks the first arena.
            if (scene != "Launcher" || sceneRequested) return;
            sceneRequested = true;
            if (series) {
                series->StartNextRound();
            } else if (!options.fight) {
                world.LoadScene(options.scene);
            } else if (auto fight = QuickFight::Prepare(*options.fight)) {
                world.LoadScene(*fight);
            }
        });
    }
    if (!world.LoadSceneNow("Startup")) {
        Log::Error("The first scene \"Startup\" is missing from ", AssetPaths::AssetRoot().string());
        return 1;
    }

    // Made after the first scene has loaded, so that load does not count towards the first
    // measured frame.
    FrameClock clock(options);
    long long framesRun = 0;
    auto advance = [&](long long n) {
        for (long long i = 0; i < n && !Application::QuitRequested(); ++i) {
            // framesRun holds completed frames while shots count from 1, so a shot of frame 1 is
            // requested while framesRun is still 0.
            for (const auto& shot : options.screenshots)
                if (shot.frame == framesRun + 1) renderSystem.RequestScreenshot(shot.file);
            world.Frame(clock.Next());
            ++framesRun;
            if (series) series->AfterFrame();
        }
    };
    Application::SetFrameRunner(advance);

    if (!options.script.empty()) {
        std::ifstream file;
        std::istream* in = &std::cin;
        if (options.script != "-") {
            file.open(options.script);
            if (!file) {
                std::cerr << "cannot read script " << options.script << "\n";
                return 2;
            }
            in = &file;
        }
        AutomationDriver driver(advance);
        std::string line;
        // The quit test comes first, so after a quit command the loop does not block waiting for
        // another line.
        while (!Application::QuitRequested() && std::getline(*in, line)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            // The flush lets a program at the other end of a pipe read each answer before it sends
            // its next command.
            std::cout << driver.Handle(line) << std::endl;
        }
        return 0;
    }

    long long lastShot = 0;
    for (const auto& shot : options.screenshots) lastShot = std::max(lastShot, shot.frame);
    bool endAfterShots = lastShot > 0 && !options.frames && !options.seconds;
    double startTime = Time::TimeSinceStart();
    while (!Application::QuitRequested()) {
        if (endAfterShots && framesRun >= lastShot) break;
        if (series && series->Done()) break;
        if (options.frames && framesRun >= *options.frames) break;
        // The tolerance keeps a sum of frame times that lands a hair below the limit from costing
        // an extra frame.
        if (options.seconds && Time::TimeSinceStart() - startTime >= *options.seconds - 1e-9) break;
        advance(1);
    }
    return 0;
}

}  // namespace knockabout::app
