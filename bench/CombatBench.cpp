#include <algorithm>
#include <cmath>
#include <vector>

#include "LabBench.h"
#include "engine/scene/Template.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/input/InputManager.h"
#include "game/match/GameModeManager.h"
#include "game/match/PlayerManager.h"

using namespace engine;
using labbench::Report;

namespace {

// Counts the knock-downs of one fighter.
struct Falls {
    int count = 0;
    void Entered(knockabout::PlayerState s) { count += s == knockabout::PlayerState::Weak || s == knockabout::PlayerState::HitFly; }
};

// Six fighters brawling in the fighter lab for 60 s of game time at 60 frames a second: they
// start in a ring a punch apart, facing its middle, and whoever is knocked out of the ring walks
// back into it. The AI fighters punch whoever is in reach (the survival mode's own targeting);
// the player throws a heavy punch every half second. Nobody can be knocked out for good.
// Reports, per frame, the whole frame, the game's own work (the frame less the physics step) and
// the physics step, how much fighting there was and the fastest any body part travelled.
void CombatLabSixBrawling(benchmark::State& state) {
    labbench::OwnDataFolder data;
    std::vector<double> frames, game, physics;
    for (auto _ : state) {
        labbench::TimedLab lab;
        if (!lab.Ready(state)) return;
        World& world = lab.world;
        knockabout::GameModeManager::Instance()->Mode = knockabout::GameModeType::Survive;
        for (const char* address : {"Assets/MyGame/Prefabs/Players/Player_5", "Assets/MyGame/Prefabs/Players/Player_6"})
            Templates::Instantiate(std::string_view(address))->transform()->SetPosition({0, 0, 10});
        for (int i = 0; i < 2; ++i) world.Frame(1.0f / 60);
        std::vector<knockabout::PlayerCtrl*> fighters = world.FindComponents<knockabout::PlayerCtrl>();
        knockabout::PlayerManager& list = *knockabout::PlayerManager::Instance();
        std::vector<Falls> falls(fighters.size());
        Vec3 middle{0, 0, -6};
        long long health = 0;
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            knockabout::PlayerCtrl& f = *fighters[i];
            if (std::find(list.PlayerList.begin(), list.PlayerList.end(), &f) == list.PlayerList.end()) list.PlayerList.push_back(&f);
            if (!f.IsRole) f._moveComp().Init(f);
            f.SetHealth(1000000, 1000000);
            health += f.HP();
            f.Notify().add(knockabout::FighterEvent::StateEntered,
                           knockabout::Callback<knockabout::PlayerState>(&falls[i], &Falls::Entered));
            float angle = i * (2 * Mathf::PI / fighters.size());
            Vec3 at = middle + Vec3(std::sin(angle), 0, std::cos(angle)) * 1.3f;
            Vec3 offset = at - f.Trans->position();
            offset.y = 0;
            for (const knockabout::JointEntity& part : f.JointComp._jointList) part.Rigid->SetPosition(part.Rigid->position() + offset);
            f.JointComp.Root.SetTargetRotation(Quat::Inverse(Quat::LookRotation(middle - at)));
        }
        for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60);
        knockabout::InputManager& input = *knockabout::InputManager::Instance();
        std::vector<bool> walking(fighters.size(), false);
        // The fastest any body part travelled from one frame to the next, in m/s: a blow-up shows.
        float fastest = 0;
        std::vector<Vec3> lastAt;
        for (knockabout::PlayerCtrl* f : fighters)
            for (const knockabout::JointEntity& part : f->JointComp._jointList) lastAt.push_back(part.trans->position());
        for (int frame = 0; frame < 3600; ++frame) {
            // Whoever is knocked out of the ring walks back into it.
            for (std::size_t i = 0; i < fighters.size(); ++i) {
                knockabout::PlayerCtrl& f = *fighters[i];
                Vec3 back = middle - f.JointComp.COMP->position();
                back.y = 0;
                bool out = back.Magnitude() > 1.5f;
                if (out) f._moveComp().OnJoystickMove({back.x, back.z});
                if (walking[i] && !out) f._moveComp().OnTouchEnd();
                walking[i] = out;
            }
            if (frame % 30 == 0) input._attack = true;
            lab.Frame(frames, physics);
            game.push_back(frames.back() - physics.back());
            for (std::size_t i = 0; i < fighters.size(); ++i)
                for (std::size_t k = 0; k < 15; ++k) {
                    Vec3 at = fighters[i]->JointComp._jointList[k].trans->position();
                    fastest = std::max(fastest, Vec3::Distance(at, lastAt[i * 15 + k]) * 60);
                    lastAt[i * 15 + k] = at;
                }
        }
        long long left = 0;
        int knockDowns = 0;
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            left += fighters[i]->HP();
            knockDowns += falls[i].count;
        }
        state.counters["fighters"] = static_cast<double>(fighters.size());
        state.counters["health_taken"] = static_cast<double>(health - left);
        state.counters["knock_downs"] = knockDowns;
        state.counters["fastest_part_mps"] = fastest;
    }
    Report(state, "frame", frames);
    Report(state, "game", game);
    Report(state, "physics", physics);
}
BENCHMARK(CombatLabSixBrawling)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
