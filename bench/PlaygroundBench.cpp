#include <cmath>
#include <numeric>
#include <vector>

#include "LabBench.h"
#include "engine/input/Input.h"

using labbench::Report;

namespace {

double Mean(const std::vector<double>& v) { return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / v.size(); }

// The playground with both standalone bodies at work for 60 s of game time, beside six fighters
// walking in the fighter lab for as long, in one run. The keyboard body walks on, turning for three
// seconds out of six and punching every two; the stick body walks circles and punches every two
// seconds too. Reports, per frame, each scene's game work (the frame less its physics step) and
// physics step, and the ratio of the playground's whole frame to the fight's.
void PlaygroundBesideSixFighters(benchmark::State& state) {
    labbench::OwnDataFolder data;
    std::vector<double> playGame, playPhysics, fightGame, fightPhysics;
    engine::InputState& keys = engine::Input::State();
    for (auto _ : state) {
        {
            labbench::TimedLab playground("Playground");
            if (!playground.Ready(state)) return;
            knockabout::InputManager& input = *knockabout::InputManager::Instance();
            keys.KeyDown("w");
            for (int frame = 0; frame < 3600; ++frame) {
                if (frame % 360 == 0) keys.KeyDown("d");
                if (frame % 360 == 180) keys.KeyUp("d");
                if (frame % 120 == 30) keys.KeyDown("e");
                if (frame % 120 == 50) keys.KeyUp("e");
                float angle = frame * (2 * engine::Mathf::PI / 300);
                input.SetScriptedStick({std::cos(angle), std::sin(angle)});
                if (frame % 120 == 90) input._attack = true;
                playground.Frame(playGame, playPhysics);
                playGame.back() -= playPhysics.back();
            }
            keys.ReleaseAll();
            input.SetScriptedStick({});
        }
        labbench::TimedLab fight;
        if (!fight.Ready(state)) return;
        labbench::SixFightersWalking(fight, 3600, fightGame, fightPhysics);
    }
    Report(state, "playground_game", playGame);
    Report(state, "playground_physics", playPhysics);
    Report(state, "fight_game", fightGame);
    Report(state, "fight_physics", fightPhysics);
    state.counters["frame_ratio"] = (Mean(playGame) + Mean(playPhysics)) / (Mean(fightGame) + Mean(fightPhysics));
}
BENCHMARK(PlaygroundBesideSixFighters)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
