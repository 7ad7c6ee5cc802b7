/*
 * Fights rounds one after another and writes a JSON line for each, including those that could not
 * start. StartNextRound picks the arena and seed, resets the round's state and asks for the scene.
 * AfterFrame then waits for the fight, watches it, and reports once the player's fighter has left
 * the screen. The fighters are copied into a list when fighting begins, so their names and results
 * outlast their objects. _finished counts the rounds dealt with, and the next arena and seed
 * follow from it.
 */
#include "app/RoundSeries.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/core/GM.h"
#include "game/core/Level_sceneMgr.h"
#include "game/fighter/PlayerCtrl.h"
#include "game/match/GameModeManager.h"
#include "game/match/PlayerManager.h"
#include "game/match/QuickFight.h"

namespace knockabout::app {
namespace {

using json = nlohmann::json;

constexpr float kStuckLimit = 20;  // s the stuck check lets a fighter stand still
// Idle time is sampled once a frame, so the last value before a knock-out can fall just short of
// the limit; anything above 19.9 s counts as stuck.
constexpr float kStuckMargin = 0.1f;
constexpr float kStartLimit = 15;  // s (real frame time) a round may take from its load to the fight

bool Finite(engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Gives 0 for a fighter without health and for a total of 0, which also avoids dividing by zero;
// 45 of 60 gives 0.75.
float HealthShare(const PlayerCtrl& ctrl) {
    return ctrl.HP() > 0 && ctrl.TotalHP() > 0 ? static_cast<float>(ctrl.HP()) / static_cast<float>(ctrl.TotalHP()) : 0;
}

// Widened to double before rounding, so that 0.3333 is printed as 0.33 and not with the stray
// digits of a float.
double Hundredths(float value) { return std::round(static_cast<double>(value) * 100) / 100; }

float RoundTime() {
    GameModeManager* manager = GameModeManager::Instance();
    GameModeBasic* mode = manager ? manager->GameMode() : nullptr;
    return mode ? mode->GameTime : 0;
}

}  // namespace

RoundSeries::RoundSeries(engine::World& world, Settings settings, std::ostream& out)
    : _world(world), _settings(settings), _out(out) {}

bool RoundSeries::StartNextRound() {
    // The tables are read while the game boots, after the series is made.
    if (_arenas.empty()) {
        _arenas = Level_sceneMgr::instance().Keys();
        // Sorting makes the turn order depend on the arena numbers alone.
        std::sort(_arenas.begin(), _arenas.end());
    }
    auto first = std::find(_arenas.begin(), _arenas.end(), _settings.firstArena);
    if (first == _arenas.end()) {
        engine::Log::Error("Level_scene has no arena ", _settings.firstArena, " to start the rounds in");
        _failed = true;
        return false;
    }
    // Repeats until a scene can be prepared. A failed try counts as a finished round, so the next
    // pass moves on to another arena number and seed.
    while (!Done()) {
        // Wraps around the sorted list: with arenas 1, 2 and 3 and a start at 2, the rounds go 2,
        // 3, 1, 2.
        const std::size_t index = (static_cast<std::size_t>(first - _arenas.begin()) + _finished) % _arenas.size();
        _arena = _arenas[index];
        _seed = _settings.baseSeed + static_cast<std::uint64_t>(_finished);
        // Seeded before the fight is prepared and the boss decided, so random draws in those steps
        // repeat with the round's seed. From a base of 7, the third round gets 9.
        engine::Random::Seed(_seed);
        _started = _ended = _timeOut = _givenUp = false;
        _waited = 0;
        if (auto scene = QuickFight::Prepare(_arena)) {
            // A boss joins as often as when the main page's play button starts the fight.
            GM& gm = *GM::Instance();
            gm.createBoss = gm.CreateBoss();
            _boss = gm.createBoss;
            _finite = true;
            _fighters.clear();
            _knockedOut = 0;
            _duration = 0;
            _world.LoadScene(*scene);
            return true;
        }
        NotStarted("its fight scene cannot be loaded");
    }
    return false;
}

// Waits for the main player and a filled list as well as the countdown, because AfterFrame copies
// the list as soon as this turns true.
bool RoundSeries::Fighting() const {
    PlayerManager* players = PlayerManager::Instance();
    return GM::Instance()->countDownOver && players && players->mainPlayer && !players->PlayerList.empty();
}

void RoundSeries::AfterFrame() {
    // Frames also pass while the game boots, before a round has set its arena.
    if (Done() || _arena == 0) return;
    if (!_started) {
        _waited += engine::Time::UnscaledDeltaTime();
        if (!Fighting()) {
            if (_waited <= kStartLimit) return;
            NotStarted("no fight with the player's fighter began within " + std::to_string(static_cast<int>(kStartLimit)) +
                       " s");
            // Harmless after the last round, since its loop tests Done before starting anything.
            StartNextRound();
            return;
        }
        _started = true;
        for (const engine::Ref<PlayerCtrl>& ref : PlayerManager::Instance()->PlayerList)
            if (PlayerCtrl* ctrl = ref.Get()) _fighters.push_back({ref, ctrl->playerName, ctrl->IsRole});
    }
    // Also runs on the frame in which the fight starts. Once the round has ended it is skipped, so
    // the recorded results stay fixed while the ending plays out.
    if (!_ended) Watch();
    if (!_ended || !RoundOverOnScreen()) return;
    _out << Report().dump(-1, ' ', false, json::error_handler_t::replace) << std::endl;
    // Must follow the report, which numbers the round as _finished + 1.
    ++_finished;
    if (!Done()) StartNextRound();
}

// A round that cannot start is reported as such, and the series goes on with the next one.
void RoundSeries::NotStarted(const std::string& why) {
    engine::Log::Error("round ", _finished + 1, " in arena ", _arena, " did not start: ", why);
    _out << json{{"round", _finished + 1}, {"arena", _arena}, {"seed", _seed}, {"started", false}, {"error", why}}.dump()
         << std::endl;
    ++_finished;
}

void RoundSeries::Watch() {
    const Fighter* player = nullptr;
    for (Fighter& f : _fighters) {
        PlayerCtrl* ctrl = f.ctrl.Get();
        // A fighter whose object is gone keeps what was last recorded about it.
        if (!ctrl) continue;
        if (f.player) player = &f;
        if (ctrl->Trans && !Finite(ctrl->Trans->position())) _finite = false;
        if (ctrl->HP() > 0) {
            // Remembered while the fighter still stands, so a timer that is reset by the knock-out
            // does not hide how long it stood idle.
            f.lastIdle = ctrl->LoseControlTime();
        } else if (f.knockedOutAs == 0) {
            // Numbers the knock-outs 1, 2, 3 in order; 0 means still standing. Fighters that fall
            // in the same frame are numbered in list order.
            f.knockedOutAs = ++_knockedOut;
            f.stuck = !f.player && std::max(f.lastIdle, ctrl->LoseControlTime()) > kStuckLimit - kStuckMargin;
        }
    }
    GM& gm = *GM::Instance();
    // The round is given up as soon as the player's fighter is out, even if several opponents
    // still stand.
    if (!gm.isGameEnd && player && player->knockedOutAs != 0) {
        _givenUp = true;
        gm.OnLose();
    }
    // The end flag is read again because the loss above may have set it, and a round must not be
    // ended twice.
    if (!gm.isGameEnd && _settings.roundTime && RoundTime() >= *_settings.roundTime) gm.TimeOut();
    if (gm.isGameEnd) EndRound();
}

// Takes the figures in the frame the round ends, while the fighters' objects can still be read.
void RoundSeries::EndRound() {
    _ended = true;
    _duration = RoundTime();
    GM& gm = *GM::Instance();
    bool playerStanding = false, opponentStanding = false;
    for (Fighter& f : _fighters) {
        PlayerCtrl* ctrl = f.ctrl.Get();
        f.healthShare = ctrl ? HealthShare(*ctrl) : 0;
        auto score = gm._playerScore.find(f.ctrl);
        // A fighter without a score entry has knocked nobody out.
        f.knockOuts = score == gm._playerScore.end() ? 0 : score->second;
        if (f.knockedOutAs == 0) (f.player ? playerStanding : opponentStanding) = true;
    }
    // Judged from the outcome: if both sides still have someone standing, only time can have ended
    // the round.
    _timeOut = playerStanding && opponentStanding;
}

// The game takes the fighters off once its end of the round has played out (at once on a loss,
// after the slow motion on a win); the next round must not start under that routine.
bool RoundSeries::RoundOverOnScreen() const {
    PlayerManager* players = PlayerManager::Instance();
    PlayerCtrl* player = players ? players->mainPlayer.Get() : nullptr;
    return !player || !player->gameObject()->activeSelf();
}

json RoundSeries::Report() const {
    std::vector<const Fighter*> placing;
    for (const Fighter& f : _fighters) placing.push_back(&f);
    // Standing fighters first, by knock-outs and then health; then the knocked out, last out first.
    std::stable_sort(placing.begin(), placing.end(), [](const Fighter* a, const Fighter* b) {
        if ((a->knockedOutAs == 0) != (b->knockedOutAs == 0)) return a->knockedOutAs == 0;
        if (a->knockedOutAs != 0) return a->knockedOutAs > b->knockedOutAs;
        if (a->knockOuts != b->knockOuts) return a->knockOuts > b->knockOuts;
        return a->healthShare > b->healthShare;
    });
    json fighters = json::array();
    int stuckKills = 0;
    for (const Fighter* f : placing) {
        fighters.push_back({{"name", f->name},
                            {"player", f->player},
                            {"knockouts", f->knockOuts},
                            {"out", f->knockedOutAs != 0},
                            {"health", Hundredths(f->healthShare)}});
        if (f->stuck) ++stuckKills;
    }
    const Level_sceneBean* row = Level_sceneMgr::instance().GetDataById(_arena);
    // "winner" is the first in the placing, which is the last one out if nobody stands, while
    // "won" is the game's own verdict for the player.
    return {{"round", _finished + 1},
            {"arena", _arena},
            {"scene", row ? row->Path : ""},
            {"seed", _seed},
            {"boss", _boss},
            {"winner", placing.empty() ? "" : placing.front()->name},
            {"won", GM::Instance()->isWin},
            {"placing", fighters},
            {"duration", Hundredths(_duration)},
            {"timeout", _timeOut},
            {"given_up", _givenUp},
            {"stuck_kills", stuckKills},
            {"finite", _finite}};
}

}  // namespace knockabout::app
