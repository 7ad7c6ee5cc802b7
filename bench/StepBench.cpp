// The game step in the arenas as a round runs it, headless and without drawing: six fighters on
// their AI trees (the player's by the autoplay tree) kept standing, since nobody's health is let
// fall, and one 0.02 s frame per physics step, so a frame is one step of everything: physics,
// states, layers, AI. Reports the mean and 99th percentile of the step; a second bench runs a
// whole 182 s round that way at 60 frames a second and reports its wall time, and a third crowds
// an arena with 2 to 16 fighters to show what each one costs.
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

// `count` steps, each timed; also the CPU time of the process over them all (the counter
// step_cpu_us), which a busy machine disturbs less than wall time, and how the step splits:
// physics_us is the physics stage and bullet_us Bullet's step inside it (their ratio
// layer_ratio), game_us the rest of the frame (states, layers, AI).
void TimedSteps(benchmark::State& state, StandingFight& fight, int count) {
    std::vector<double> steps;
    fight.physicsUs = fight.bulletUs = 0;
    double cpuStart = labbench::ProcessCpuMs();
    for (int i = 0; i < count; ++i) {
        Clock::time_point start = Clock::now();
        fight.Frame(kStep);
        steps.push_back(Microseconds(Clock::now() - start));
    }
    state.counters["step_cpu_us"] = (labbench::ProcessCpuMs() - cpuStart) * 1000 / count;
    labbench::Report(state, "step", steps);
    state.counters["physics_us"] = fight.physicsUs / count;
    state.counters["bullet_us"] = fight.bulletUs / count;
    state.counters["layer_ratio"] = fight.physicsUs / fight.bulletUs;
    state.counters["game_us"] = state.counters["step_mean_us"] - fight.physicsUs / count;
}

void SixStandingStep(benchmark::State& state) {
    for (auto _ : state) {
        StandingFight fight(state, static_cast<int>(state.range(0)), kStep);
        if (!fight.Ready()) return;
        TimedSteps(state, fight, 1500);
        state.counters["pose_hash"] = StandingFight::PoseHash();
    }
}
BENCHMARK(SixStandingStep)->Name("SixStandingStep/Level")->DenseRange(1, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

void SixStandingRound(benchmark::State& state) {
    for (auto _ : state) {
        StandingFight fight(state, static_cast<int>(state.range(0)), 1.0f / 60);
        if (!fight.Ready()) return;
        fight.physicsUs = fight.bulletUs = 0;
        Clock::time_point start = Clock::now();
        for (int i = 0; i < 182 * 60; ++i) fight.Frame(1.0f / 60);
        double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["round_wall_s"] = wall;
        state.counters["physics_s"] = fight.physicsUs / 1e6;
        state.counters["bullet_s"] = fight.bulletUs / 1e6;
        state.counters["game_s"] = wall - fight.physicsUs / 1e6;
        state.counters["x_real_time"] = 182 / wall;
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
        TimedSteps(state, fight, 750);
    }
    state.counters["cpu_us_per_fighter"] = state.counters["step_cpu_us"] / fighters;
}
BENCHMARK(CrowdStep)->Name("CrowdStep/Fighters")->Arg(2)->Arg(4)->Arg(6)->Arg(8)->Arg(12)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
