#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Object.h"

namespace engine {
class World;
}

namespace knockabout {
class PlayerCtrl;
}

namespace knockabout::app {

// Plays fight rounds one after another and writes one JSON line per finished round.
// Round i fights in the arena after round i-1's (cycling through the Level_scene rows from the
// first one asked for) with the random numbers seeded `baseSeed` + i just before its fighters are
// drawn, a boss among them as often as the main page's play button brings one. A round ends the game's way (the player's fighter last standing, or the timer), or when
// the player's fighter is knocked out: nobody takes the revive in a series, so the round is given
// up at once.
class RoundSeries {
public:
    struct Settings {
        int rounds = 1;
        int firstArena = 1;  // Level_scene row of round 0
        std::uint64_t baseSeed = 1;
        std::optional<double> roundTime;  // s of fighting before the round times out; default the timer's
    };

    RoundSeries(engine::World& world, Settings settings, std::ostream& out);

    // Loads the next round's fight scene; false (logged, and reported as a round that did not
    // start) when its arena is missing or its scene cannot be prepared.
    bool StartNextRound();
    // Follows the round under way; call after every frame.
    void AfterFrame();
    bool Done() const { return _finished >= _settings.rounds || _failed; }

private:
    struct Fighter {
        engine::Ref<PlayerCtrl> ctrl;
        std::string name;
        bool player = false;
        int knockedOutAs = 0;  // 1 for the first fighter out; 0 while standing
        bool stuck = false;    // knocked out by the stuck check
        float lastIdle = 0;    // the stuck check's idle time seen at the last frame
        int knockOuts = 0;
        float healthShare = 0;
    };

    bool Fighting() const;
    void NotStarted(const std::string& why);
    void Watch();
    void EndRound();
    bool RoundOverOnScreen() const;
    nlohmann::json Report() const;

    engine::World& _world;
    Settings _settings;
    std::ostream& _out;
    std::vector<int> _arenas;
    int _finished = 0;
    bool _failed = false;

    // The round under way.
    int _arena = 0;
    std::uint64_t _seed = 0;
    bool _started = false;  // its fighters are in the arena
    float _waited = 0;      // s since its scene was asked for, while not started
    bool _ended = false;    // the game has ended it; waiting for the fight to leave the screen
    std::vector<Fighter> _fighters;
    int _knockedOut = 0;
    float _duration = 0;
    bool _timeOut = false;
    bool _givenUp = false;
    bool _finite = true;
    bool _boss = false;  // a boss fights in it
};

}  // namespace knockabout::app
