// The game step in the arenas as a round runs it, headless and without drawing: six fighters on
// their AI trees (the player's by the autoplay tree) kept standing, since nobody's health is let
// fall, and one 0.02 s frame per physics step, so a frame is one step of everything: physics,
// states, layers, AI. Reports the mean and 99th percentile of the step; a second bench runs a
// whole 182 s round that way at 60 frames a second and reports its wall time, and a third crowds
// an arena with 2 to 16 fighters to show what each one costs. The first two take turns at the
// default number of physics threads and at one thread, and print the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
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

struct StepFigures {
    std::vector<double> steps;
    double cpuUs = 0, physicsUs = 0, bulletUs = 0;
    int count = 0;
};

// `count` steps, each timed, added to `out`: also the CPU time of the process over them, and how
// the step splits into the physics stage, Bullet's step inside it and the rest.
void TimeSteps(StandingFight& fight, int count, StepFigures& out) {
    fight.physicsUs = fight.bulletUs = 0;
    double cpuStart = labbench::ProcessCpuMs();
    for (int i = 0; i < count; ++i) {
        Clock::time_point start = Clock::now();
        fight.Frame(kStep);
        out.steps.push_back(Microseconds(Clock::now() - start));
    }
    out.cpuUs += (labbench::ProcessCpuMs() - cpuStart) * 1000;
    out.physicsUs += fight.physicsUs;
    out.bulletUs += fight.bulletUs;
    out.count += count;
}

// The counters: step_cpu_us, the process's CPU time a step (all threads), which a busy machine
// disturbs less than wall time; step_mean_us and step_p99_us; physics_us the physics stage and
// bullet_us Bullet's step inside it (their ratio layer_ratio), game_us the rest of the frame
// (states, layers, AI).
void ReportSteps(benchmark::State& state, const StepFigures& f) {
    state.counters["step_cpu_us"] = f.cpuUs / f.count;
    labbench::Report(state, "step", f.steps);
    state.counters["physics_us"] = f.physicsUs / f.count;
    state.counters["bullet_us"] = f.bulletUs / f.count;
    state.counters["layer_ratio"] = f.physicsUs / f.bulletUs;
    state.counters["game_us"] = state.counters["step_mean_us"] - f.physicsUs / f.count;
}

// The physics threads of a fight, switched between blocks of steps: the results are the same on
// any number, so one fight can take turns at the default number and at one thread, and the two
// see the same load of the machine.
void UseThreads(StandingFight& fight, int threads) { PhysicsWorld::Of(*fight.world).Bullet().workers->SetThreads(threads); }

// The blocks on one thread: the second and third of every four, so that what the fight does every
// other block falls on both sides.
bool OnOneThread(int block) { return (block + 1) / 2 % 2 == 1; }

// 1,500 steps in blocks of 50, half of them on one physics thread as the reference, the first
// block not counted: a few steps of the fight's first second are slow (in Dockside up to 21 ms)
// and would all fall on one side:
// one_thread_mean_us and one_thread_p99_us, thread_ratio (the mean step on the default threads,
// `threads`, over the one-thread step's), one_thread_cpu_us.
void SixStandingStep(benchmark::State& state) {
    for (auto _ : state) {
        StandingFight fight(state, static_cast<int>(state.range(0)), kStep);
        if (!fight.Ready()) return;
        const int threads = BulletWorld::DefaultThreads();
        StepFigures many, one, start;
        for (int block = 0; block < 30; ++block) {
            UseThreads(fight, OnOneThread(block) ? 1 : threads);
            // Fresh threads take a step or two to get going: those steps are not counted.
            for (int i = 0; i < 2; ++i) fight.Frame(kStep);
            TimeSteps(fight, 50, block == 0 ? start : OnOneThread(block) ? one : many);
        }
        ReportSteps(state, many);
        labbench::Report(state, "one_thread", one.steps);
        state.counters["one_thread_cpu_us"] = one.cpuUs / one.count;
        state.counters["thread_ratio"] = state.counters["step_mean_us"] / state.counters["one_thread_mean_us"];
        state.counters["threads"] = threads;
        state.counters["pose_hash"] = StandingFight::PoseHash();
    }
}
BENCHMARK(SixStandingStep)->Name("SixStandingStep/Level")->DenseRange(1, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

// A 182 s round at 60 frames a second, in blocks of 5 s taking turns at the default physics
// threads and at one (in the same order as the steps'): round_wall_s and one_thread_wall_s are the round's wall time at each,
// from the blocks run that way, and thread_ratio the first over the second.
void SixStandingRound(benchmark::State& state) {
    for (auto _ : state) {
        StandingFight fight(state, static_cast<int>(state.range(0)), 1.0f / 60);
        if (!fight.Ready()) return;
        const int threads = BulletWorld::DefaultThreads();
        double wall[2] = {0, 0}, physics[2] = {0, 0};
        int frames[2] = {0, 0};
        for (int frame = 0; frame < 182 * 60;) {
            int turn = OnOneThread(frame / 300) ? 1 : 0;
            UseThreads(fight, turn ? 1 : threads);
            int block = std::min(300, 182 * 60 - frame);
            fight.physicsUs = 0;
            Clock::time_point start = Clock::now();
            for (int i = 0; i < block; ++i) fight.Frame(1.0f / 60);
            wall[turn] += std::chrono::duration<double>(Clock::now() - start).count();
            physics[turn] += fight.physicsUs / 1e6;
            frames[turn] += block;
            frame += block;
        }
        const double round = 182.0 * 60;
        double many = wall[0] * round / frames[0], one = wall[1] * round / frames[1];
        state.counters["round_wall_s"] = many;
        state.counters["physics_s"] = physics[0] * round / frames[0];
        state.counters["game_s"] = many - physics[0] * round / frames[0];
        state.counters["x_real_time"] = 182 / many;
        state.counters["one_thread_wall_s"] = one;
        state.counters["thread_ratio"] = many / one;
        state.counters["threads"] = threads;
        state.SetIterationTime(many);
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
        StepFigures figures;
        TimeSteps(fight, 750, figures);
        ReportSteps(state, figures);
    }
    state.counters["cpu_us_per_fighter"] = state.counters["step_cpu_us"] / fighters;
}
BENCHMARK(CrowdStep)->Name("CrowdStep/Fighters")->Arg(2)->Arg(4)->Arg(6)->Arg(8)->Arg(12)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
