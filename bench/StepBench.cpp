// The game step in the arenas as a round runs it, headless and without drawing: six fighters on
// their AI trees (the player's by the autoplay tree) kept standing, since nobody's health is let
// fall, and one 0.02 s frame per physics step, so a frame is one step of everything: physics,
// states, layers, AI. Reports the mean and 99th percentile of the step; a second bench runs a
// whole 182 s round that way at 60 frames a second and reports its wall time, and a third crowds
// an arena with 2 to 16 fighters to show what each one costs. The first two run once on the
// default number of physics threads and once on one thread, and print the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "LabBench.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputPump.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/ai/FighterAI.h"
#include "game/core/GM.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/match/GameSceneLauncher.h"
#include "game/match/PlayerManager.h"
#include "game/match/QuickFight.h"

namespace {

using namespace engine;
using namespace knockabout;
using labbench::Clock;
using labbench::Microseconds;

constexpr float kStep = 0.02f;

// A fight scene with its `fighters` spawned and the countdown over; not ready (and the bench
// marked as failed) when that does not happen within a minute of game time.
struct StandingFight {
    StandingFight(benchmark::State& state, int level, float frame, int fighters = 6) : count(fighters) {
        Log::SetPrintLevel(LogLevel::Error);
        FighterAI::AutoPlay = true;
        Time::Reset();
        Random::Seed(7);
        world.emplace();
        TimeTheLayers();
        pump.emplace(*world, nullptr);
        NavSystem::Of(*world);
        GM::Instance()->maxPlayer = count;
        auto scene = QuickFight::Prepare(level);
        GM::Instance()->maxPlayer = 6;
        if (!scene || !world->LoadSceneNow(*scene)) {
            state.SkipWithError("the fight scene did not load");
            return;
        }
        for (GameSceneLauncher* launcher : world->FindComponents<GameSceneLauncher>()) launcher->_playerCount = count;
        for (int i = 0; i < 3600 && !Fighting(); ++i) world->Frame(frame);
        if (!Fighting()) state.SkipWithError("the fighters did not all spawn");
    }
    ~StandingFight() { FighterAI::AutoPlay = false; }

    bool Fighting() const {
        PlayerManager* players = PlayerManager::Instance();
        return GM::Instance()->countDownOver && players && static_cast<int>(players->PlayerList.size()) == count;
    }
    bool Ready() const { return Fighting(); }

    // The physics stage (the engine's layer round Bullet's step) and Bullet's own step inside it
    // are timed on every frame, so that the layer's share shows beside Bullet doing the same work.
    void TimeTheLayers() {
        world->AddHook(World::Stage::Physics, [this] { stageStart = Clock::now(); });
        btDiscreteDynamicsWorld& bullet = *PhysicsWorld::Of(*world).Bullet().world;
        world->AddHook(World::Stage::Physics, [this] { physicsUs += Microseconds(Clock::now() - stageStart); });
        bullet.setInternalTickCallback(&BulletTickStarts, this, true);
        bullet.setInternalTickCallback(&BulletTickEnds, this, false);
    }
    static void BulletTickStarts(btDynamicsWorld* w, btScalar) { static_cast<StandingFight*>(w->getWorldUserInfo())->tickStart = Clock::now(); }
    static void BulletTickEnds(btDynamicsWorld* w, btScalar) {
        auto* fight = static_cast<StandingFight*>(w->getWorldUserInfo());
        fight->bulletUs += Microseconds(Clock::now() - fight->tickStart);
    }

    // One frame with every fighter's health topped up first.
    void Frame(float dt) {
        for (const Ref<PlayerCtrl>& fighter : PlayerManager::Instance()->PlayerList)
            if (fighter) fighter->SetHealth(fighter->TotalHP());
        world->Frame(dt);
    }

    // A hash of every fighter's body part positions: changes meant to leave the simulation as it
    // was must leave it the same.
    static double PoseHash() {
        std::uint64_t h = 1469598103934665603ull;
        for (const Ref<PlayerCtrl>& fighter : PlayerManager::Instance()->PlayerList)
            if (fighter)
                for (const JointEntity& part : fighter->JointComp._jointList) {
                    Vec3 at = part.trans->position();
                    std::uint32_t bits[3];
                    std::memcpy(bits, &at, sizeof bits);
                    for (std::uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
                }
        return static_cast<double>(h >> 12);
    }

    int count;
    Clock::time_point stageStart, tickStart;
    double physicsUs = 0, bulletUs = 0;  // summed over the frames
    labbench::OwnDataFolder data;
    std::optional<World> world;
    std::optional<InputPump> pump;
};

// The threads the physics steps on while one lives: the bench's own figures are taken on the
// default number, its references on one.
struct PhysicsThreads {
    explicit PhysicsThreads(int threads) { BulletWorld::SetDefaultThreads(threads); }
    ~PhysicsThreads() { BulletWorld::SetDefaultThreads(before); }
    int before = BulletWorld::DefaultThreads();
};

struct StepFigures {
    std::vector<double> steps;
    double cpuUs, physicsUs, bulletUs;
};

// `count` steps, each timed; also the CPU time of the process over them all, and how the step
// splits into the physics stage, Bullet's step inside it and the rest.
StepFigures TimeSteps(StandingFight& fight, int count) {
    StepFigures out;
    fight.physicsUs = fight.bulletUs = 0;
    double cpuStart = labbench::ProcessCpuMs();
    for (int i = 0; i < count; ++i) {
        Clock::time_point start = Clock::now();
        fight.Frame(kStep);
        out.steps.push_back(Microseconds(Clock::now() - start));
    }
    out.cpuUs = (labbench::ProcessCpuMs() - cpuStart) * 1000 / count;
    out.physicsUs = fight.physicsUs / count;
    out.bulletUs = fight.bulletUs / count;
    return out;
}

// The counters: step_cpu_us, the process's CPU time a step (all threads), which a busy machine
// disturbs less than wall time; step_mean_us and step_p99_us; physics_us the physics stage and
// bullet_us Bullet's step inside it (their ratio layer_ratio), game_us the rest of the frame
// (states, layers, AI); threads, the physics threads.
void ReportSteps(benchmark::State& state, const StepFigures& f) {
    state.counters["step_cpu_us"] = f.cpuUs;
    labbench::Report(state, "step", f.steps);
    state.counters["physics_us"] = f.physicsUs;
    state.counters["bullet_us"] = f.bulletUs;
    state.counters["layer_ratio"] = f.physicsUs / f.bulletUs;
    state.counters["game_us"] = state.counters["step_mean_us"] - f.physicsUs;
    state.counters["threads"] = BulletWorld::DefaultThreads();
}

// The step on the default physics threads, then again on one thread as the reference:
// one_thread_mean_us and one_thread_p99_us, thread_ratio (the mean step over the one-thread
// step's), and same_pose, 1 when both runs end with the same pose hash, as they must.
void SixStandingStep(benchmark::State& state) {
    for (auto _ : state) {
        int level = static_cast<int>(state.range(0));
        double hash = 0;
        {
            StandingFight fight(state, level, kStep);
            if (!fight.Ready()) return;
            ReportSteps(state, TimeSteps(fight, 1500));
            hash = StandingFight::PoseHash();
        }
        PhysicsThreads one(1);
        StandingFight fight(state, level, kStep);
        if (!fight.Ready()) return;
        StepFigures reference = TimeSteps(fight, 1500);
        labbench::Report(state, "one_thread", reference.steps);
        state.counters["thread_ratio"] = state.counters["step_mean_us"] / state.counters["one_thread_mean_us"];
        state.counters["pose_hash"] = hash;
        state.counters["same_pose"] = StandingFight::PoseHash() == hash;
    }
}
BENCHMARK(SixStandingStep)->Name("SixStandingStep/Level")->DenseRange(1, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

// A 182 s round at 60 frames a second: round_wall_s on the default physics threads, then
// one_thread_wall_s on one, and thread_ratio, the first over the second.
void SixStandingRound(benchmark::State& state) {
    auto round = [&](StandingFight& fight) {
        fight.physicsUs = fight.bulletUs = 0;
        Clock::time_point start = Clock::now();
        for (int i = 0; i < 182 * 60; ++i) fight.Frame(1.0f / 60);
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        int level = static_cast<int>(state.range(0));
        double wall = 0;
        {
            StandingFight fight(state, level, 1.0f / 60);
            if (!fight.Ready()) return;
            wall = round(fight);
            state.counters["round_wall_s"] = wall;
            state.counters["physics_s"] = fight.physicsUs / 1e6;
            state.counters["bullet_s"] = fight.bulletUs / 1e6;
            state.counters["game_s"] = wall - fight.physicsUs / 1e6;
            state.counters["x_real_time"] = 182 / wall;
            state.counters["threads"] = BulletWorld::DefaultThreads();
        }
        PhysicsThreads one(1);
        StandingFight fight(state, level, 1.0f / 60);
        if (!fight.Ready()) return;
        double oneThread = round(fight);
        state.counters["one_thread_wall_s"] = oneThread;
        state.counters["thread_ratio"] = wall / oneThread;
        state.SetIterationTime(wall);
    }
}
BENCHMARK(SixStandingRound)->Name("SixStandingRound/Level")->DenseRange(1, 3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The step with 2 to 16 fighters in the Hammer Mill; cpu_us_per_fighter stays flat while the cost
// grows linearly.
void CrowdStep(benchmark::State& state) {
    int fighters = static_cast<int>(state.range(0));
    for (auto _ : state) {
        StandingFight fight(state, 3, kStep, fighters);
        if (!fight.Ready()) return;
        ReportSteps(state, TimeSteps(fight, 750));
    }
    state.counters["cpu_us_per_fighter"] = state.counters["step_cpu_us"] / fighters;
}
BENCHMARK(CrowdStep)->Name("CrowdStep/Fighters")->Arg(2)->Arg(4)->Arg(6)->Arg(8)->Arg(12)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
