#include <cmath>
#include <vector>

#include "LabBench.h"
#include "engine/scene/Template.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/input/InputManager.h"

using namespace engine;
using labbench::Report;

namespace {

// Six fighters (the player, the lab's three dummies and two more) walking circles in the fighter
// lab, into each other now and then, for 60 s of game time at 60 frames a second. Every fighter
// follows the stick as the player's does; the player punches every two seconds, which keeps its
// run from turning into a sprint. Reports, per frame, the game's own work (full-body states,
// layers, body upkeep, input: the frame less the physics step) and the physics step.
void FighterLabSixWalking(benchmark::State& state) {
    labbench::OwnDataFolder data;
    std::vector<double> game, physics;
    for (auto _ : state) {
        labbench::TimedLab lab;
        if (!lab.Ready(state)) return;
        World& world = lab.world;
        for (Vec3 at : {Vec3(-3, 0, -12), Vec3(12, 0, 10)})
            Templates::Instantiate(std::string_view("Assets/MyGame/Prefabs/Players/Player_5"))->transform()->SetPosition(at);
        for (int i = 0; i < 2; ++i) world.Frame(1.0f / 60);
        std::vector<knockabout::PlayerCtrl*> fighters = world.FindComponents<knockabout::PlayerCtrl>();
        for (knockabout::PlayerCtrl* f : fighters)
            if (!f->IsRole) f->_moveComp().Init(*f);
        knockabout::InputManager& input = *knockabout::InputManager::Instance();
        std::vector<Vec3> last;
        for (knockabout::PlayerCtrl* f : fighters) last.push_back(f->JointComp.COMP->position());
        double walked = 0;
        for (int frame = 0; frame < 3600; ++frame) {
            float angle = frame * (2 * Mathf::PI / 240);  // a turn every 4 s
            input.SetScriptedStick({std::cos(angle), std::sin(angle)});
            if (frame % 120 == 60) input._attack = true;
            lab.Frame(game, physics);
            game.back() -= physics.back();
            if (frame % 30 != 29) continue;
            for (std::size_t i = 0; i < fighters.size(); ++i) {
                Vec3 now = fighters[i]->JointComp.COMP->position();
                walked += Vec3::Distance(now, last[i]);
                last[i] = now;
            }
        }
        state.counters["fighters"] = static_cast<double>(fighters.size());
        state.counters["metres_walked_each"] = walked / fighters.size();
    }
    Report(state, "game", game);
    Report(state, "physics", physics);
}
BENCHMARK(FighterLabSixWalking)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
