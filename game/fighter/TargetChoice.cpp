/*
 * Picks the opponent of an AI fighter and rations how many may go for the player's fighter at
 * once. Choose first closes a turn that has run out, then continues or starts one if allowed, and
 * otherwise falls back to the nearest other fighter. Each fighter keeps its own turn times, and
 * MayStartOn reads those of the others through the roster, so there is no shared counter to keep
 * in step. The opening and the health pace go by the round's clock, turns and rests by engine
 * time. The static tests apply the same opening rules to blows and drains.
 */
#include "game/fighter/TargetChoice.h"

#include <algorithm>

#include "engine/scene/Time.h"
#include "game/body/FightRules.h"
#include "game/body/FighterRoster.h"
#include "game/core/DifficultySteps.h"
#include "game/core/GameData.h"
#include "game/fighter/PlayerCtrl.h"

namespace knockabout {
namespace {

constexpr float kAnyDistance = 999;  // m: the whole arena

PlayerCtrl* Nearest(const FighterRoster& roster, PlayerCtrl& self, const PlayerCtrl* skip) {
    return roster.GetNearPlayer(self.JointComp.COMP.Get(), self.Trans, kAnyDistance, false, 0, skip);
}

// Seconds the round has been fought; none outside a round.
float RoundTime() { return FightRules::ModeRunning() ? FightRules::Current()->GameTime() : 0; }

// Being held or thrown counts as down, but HitFly and StandUp do not.
bool Down(const PlayerCtrl& fighter) {
    return fighter.State == PlayerState::LieDown || fighter.State == PlayerState::BeCatching ||
           fighter.State == PlayerState::BalanceButBeCatching || fighter.State == PlayerState::ThrowInAir;
}

// The player's fighter has lost more of his health than the opening's pace allows by `roundTime`.
bool PastThePace(const FighterBase& player, float roundTime) {
    const float lost = player.TotalHP() > 0 ? 1 - static_cast<float>(player.HP()) / static_cast<float>(player.TotalHP()) : 0;
    // The allowance grows with the clock: at 10 s it is 10 / 40 = 0.25, so 70 of 100 health (0.3
    // lost) is past the pace and 80 (0.2 lost) is not.
    return lost > roundTime / TargetChoice::kHealthPace;
}

// Nobody may go for the player's fighter now, whoever asks.
bool Spared(const PlayerCtrl& player, float roundTime) {
    if (player.HasDead() || roundTime < TargetChoice::kOpeningGrace) return true;
    // From here on only death spares him; being down and the pace count in the opening alone.
    if (roundTime >= TargetChoice::kOpening) return false;
    return Down(player) || PastThePace(player, roundTime);
}

}  // namespace

// RoundTime is 0 outside a round, which would pass for the opening without the ModeRunning test.
bool TargetChoice::InOpening() { return FightRules::ModeRunning() && RoundTime() < kOpening; }

bool TargetChoice::StrayBlow(const PlayerCtrl& striker, const FighterBase& target) {
    return target.IsRole && !striker.IsRole && InOpening() && !striker.Targeting().OnPlayer(engine::Time::TimeSinceStart());
}

void TargetChoice::OpeningBlow(const PlayerCtrl* striker, const FighterBase& target, float& power, int& damage) {
    if (!striker || striker->IsRole || !target.IsRole || !InOpening()) return;
    // The cap holds for each blow, not for their sum, and is rounded down: a total of 90 gives
    // 22.5, so at most 22.
    damage = std::min(damage, static_cast<int>(kOpeningBlow * static_cast<float>(target.TotalHP())));
    power = std::min(power, kOpeningBlow * static_cast<float>(target.BalanceComp.TotalPower));
}

bool TargetChoice::DrainSpared(const PlayerCtrl& target) {
    // The drain resumes by itself as the clock catches up: with 0.3 of his health lost it stops
    // until 0.3 * 40 = 12 s.
    return target.IsRole && target.Attacker() && InOpening() && PastThePace(target, RoundTime());
}

// The lapse is tested here too, so a fighter that no longer calls Choose stops counting against
// the others although its turnStart_ is still set.
bool TargetChoice::OnPlayer(double now) const { return turnStart_ >= 0 && now - lastOnPlayer_ <= kLapse; }

void TargetChoice::StruckByPlayer() { struckAt_ = engine::Time::TimeSinceStart(); }

void TargetChoice::EndTurn(double now) {
    turnStart_ = -1;
    turnEnd_ = now;
}

bool TargetChoice::MayStartOn(const PlayerCtrl& self, const PlayerCtrl& player, double now, bool opening) const {
    // Rests and breathers bind only in the opening; afterwards the count alone decides.
    if (opening && now < restUntil_) return false;
    int onHim = 0;
    for (const engine::Ref<PlayerCtrl>& ref : FighterRoster::Current()->Fighters()) {
        const PlayerCtrl* other = ref.Get();
        if (!other || other == &self || other == &player || !other->Initialised() || other->HasDead()) continue;
        const TargetChoice& choice = other->Targeting();
        // One recently ended turn among the others refuses at once. The fighter's own is passed
        // over above, so its turnEnd_ holds back the others and restUntil_ holds back itself.
        if (opening && now - choice.turnEnd_ < kBreather) return false;
        if (choice.OnPlayer(now)) ++onHim;
    }
    // With no extra, level 1 starts only when nobody is on him, level 2 joins one other, and level
    // 0 never starts (0 < 0).
    return onHim < self.AILevel + DifficultyStep::ExtraOnPlayer(GameData::Instance().data.level);
}

PlayerCtrl* TargetChoice::Choose(PlayerCtrl& self, bool singleOut) {
    FighterRoster* roster = FighterRoster::Current();
    if (!roster) return nullptr;
    PlayerCtrl* player = PlayerCtrl::Role();
    PlayerCtrl* nearest = Nearest(*roster, self, nullptr);
    // Outside a round being fought (the countdown, the labs) nobody keeps count.
    if (!FightRules::ModeRunning()) return singleOut && player ? player : nearest;
    const double now = engine::Time::TimeSinceStart();
    const float roundTime = RoundTime();
    const bool opening = roundTime < kOpening;
    const bool spared = !player || Spared(*player, roundTime);
    if (turnStart_ >= 0) {
        // After the opening a running turn returns here, before distance, singleOut or the count
        // are looked at.
        if (!spared && !opening) {
            lastOnPlayer_ = now;
            return player;
        }
        const bool served = opening && now - turnStart_ > kTurn;
        if (spared || served || now - lastOnPlayer_ > kLapse) {
            // Only a turn served in full earns the rest. One begun at 10 and ended just after 13
            // keeps this fighter off until about 19 and the others until about 15; a lapsed or
            // spared turn sets the breather alone.
            if (served) restUntil_ = now + kRest;
            EndTurn(now);
        }
    }
    // An answer skips Spared and MayStartOn, so death and being down have to be tested again here.
    const bool answering = player && opening && self.AILevel >= kAnswersFromLevel && now - struckAt_ < kAnswer &&
                           !player->HasDead() && !Down(*player);
    // A running turn skips MayStartOn, so later joiners cannot push it out. When he is neither
    // singled out nor nearest, lastOnPlayer_ is not renewed and the turn lapses after kLapse.
    if (answering || (!spared && (singleOut || nearest == player) && (turnStart_ >= 0 || MayStartOn(self, *player, now, opening)))) {
        if (turnStart_ < 0) turnStart_ = now;
        lastOnPlayer_ = now;
        return player;
    }
    // The second search leaves him out, and may find nobody when no other fighter is left.
    return nearest == player ? Nearest(*roster, self, player) : nearest;
}

}  // namespace knockabout
