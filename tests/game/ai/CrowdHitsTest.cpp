// Fighters in a close crowd land hits: the Hammer Mill's rounds played by the AI for 90 s. A hit
// lands when it takes power from its victim: until the tutorial is done the opponents strike for
// 1 and a punch of theirs takes half a point of power and no health at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "AiLab.h"
#include "ArenaFight.h"
#include "game/core/GM.h"

using knockabout::PlayerCtrl;
using knockabout::PlayerState;
using testing_ai::ArenaFight;

namespace {

bool OnHisFeet(const PlayerCtrl& f) {
    PlayerState s = f.State;
    return f.HP() > 0 && f.gameObject()->activeSelf() &&
           (s == PlayerState::Balance || s == PlayerState::FastRun || s == PlayerState::Equip ||
            s == PlayerState::Catching || s == PlayerState::HeavyPunch);
}

struct CrowdFigures {
    double longestQuiet = 0;  // s: the longest stretch of nobody landing a hit while two or more stood
    double crowdSeconds = 0;  // s fighters spent on their feet with two others within 2.5 m, summed
    int crowdHits = 0;        // hits landed on fighters in such a crowd
    int hits = 0;
    double PerCrowdMinute() const { return crowdSeconds > 0 ? crowdHits / (crowdSeconds / 60) : 0; }
};

CrowdFigures PlayHammerMill(unsigned seed, double seconds) {
    ArenaFight fight(3, seed);
    CrowdFigures out;
    if (!fight.Fighting()) return out;
    std::vector<PlayerCtrl*> fighters;
    for (const auto& ref : fight.Players().PlayerList) fighters.push_back(ref.Get());
    auto inCrowd = [&](const PlayerCtrl* f) {
        if (!OnHisFeet(*f)) return false;
        int near = 0;
        for (const PlayerCtrl* o : fighters)
            if (o != f && OnHisFeet(*o) && (o->Trans->position() - f->Trans->position()).Magnitude() < 2.5f) ++near;
        return near >= 2;
    };
    const double start = engine::Time::TimeSinceStart();
    double lastHit = start;
    while (engine::Time::TimeSinceStart() - start < seconds && !knockabout::GM::Instance()->isGameEnd) {
        std::vector<bool> crowded;
        std::vector<float> power;
        for (const PlayerCtrl* f : fighters) {
            crowded.push_back(inCrowd(f));
            power.push_back(f->BalanceComp.Power);
        }
        fight.Frame();
        const double now = engine::Time::TimeSinceStart();
        int standing = 0;
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            const PlayerCtrl& f = *fighters[i];
            standing += OnHisFeet(f);
            if (crowded[i]) out.crowdSeconds += 1.0 / 60;
            // Only blows and the climbing drain take power.
            if (f.BalanceComp.Power < power[i] && f.State != PlayerState::Climb) {
                ++out.hits;
                out.crowdHits += crowded[i];
                lastHit = now;
            }
        }
        if (standing < 2) lastHit = now;
        out.longestQuiet = std::max(out.longestQuiet, now - lastHit);
    }
    return out;
}

void Report(const char* save, unsigned seed, const CrowdFigures& f) {
    std::printf("[feel] Hammer Mill, %s, seed %u: %d hits, longest stretch without one %.1f s; %.0f fighter-seconds "
                "in crowds, %d hits in them, %.1f a minute\n",
                save, seed, f.hits, f.longestQuiet, f.crowdSeconds, f.crowdHits, f.PerCrowdMinute());
}

}  // namespace

// Seeds 60-67 (drawn once), 90 s each, with a fresh save (as --fight and --rounds play on a new
// data folder) and with the tutorial done.
class CrowdHits : public testing::TestWithParam<unsigned> {};

TEST_P(CrowdHits, FightersInACloseCrowdLandHitsInTheHammerMill) {
    const CrowdFigures fresh = PlayHammerMill(GetParam(), 90);
    Report("fresh save", GetParam(), fresh);
    CrowdFigures strong;
    {
        testing_ai::TutorialDone done;
        strong = PlayHammerMill(GetParam(), 90);
    }
    Report("tutorial done", GetParam(), strong);
    for (const CrowdFigures& f : {fresh, strong}) {
        EXPECT_LT(f.longestQuiet, 20);
        if (f.crowdSeconds > 30) {
            EXPECT_GT(f.PerCrowdMinute(), 20);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, CrowdHits, testing::Range(60u, 68u));
