#pragma once

namespace knockabout {

class FighterBase;
class PlayerCtrl;

// Whom an AI fighter fights. Mostly the nearest other fighter, and now and then, by its AI level,
// the player's fighter wherever he is. Five opponents around one human would bury him the moment
// he stops to look at the screen, so the player's fighter is shared out:
// - an opponent of AI level L joins the ones already on him only while fewer than L are (and one
//   more every ten levels past level 21, DifficultyStep::ExtraOnPlayer);
// - in the round's opening nobody goes for him in the first seconds after the countdown; a turn
//   on him is short and lapses as soon as he is no longer the one chosen, after which that
//   opponent leaves him alone for a while, and nobody starts a new turn on him for a breather;
//   he is left alone while he is down and while he has lost more of his health than the
//   opening's pace allows, and nobody jump-kicks or headbutts him (those blows carry a fighter
//   far, often into the water, and a headbutt started in a turn lands after it); blows meant for
//   others do him no harm, and no single blow takes more than a share of his health or balance
//   (a boss's, a critical, a heavy punch or a weapon's would floor him at once); lying down or in
//   the water after a blow, he is drained only as far as the pace allows. But a player who fights
//   is answered: an opponent of AI level 2 or more that he has just struck may go for him at
//   once, whatever the count, the rests and the pace, as long as he is on his feet.
// After the opening it is a brawl: an opponent that goes for him stays on him while both stand.
// An opponent kept off him fights the nearest of the others instead.
class TargetChoice {
public:
    static constexpr float kOpening = 20;       // s of the round in which the player is spared
    static constexpr float kOpeningGrace = 4;   // s of the round in which nobody goes for him
    static constexpr float kHealthPace = 40;    // s in which the opening's pace would take all his health
    static constexpr float kTurn = 3;           // s an opponent may stay on him in the opening
    static constexpr float kRest = 6;           // s it then leaves him alone
    static constexpr float kBreather = 2;       // s after any turn before a new one may start
    static constexpr float kLapse = 0.5f;       // s without choosing him that end a turn
    static constexpr int kAnswersFromLevel = 2;  // AI level from which an opponent answers his blows
    static constexpr float kAnswer = 2;         // s after his blow in which it answers
    static constexpr float kOpeningBlow = 0.25f;  // share of his health, and of his balance, one blow may take in the opening

    // The fighter `self` goes for now (none when nobody can be fought), `singleOut` asking for the
    // player's fighter whatever the distance. Called every frame by the standing and equip states
    // and the tree; the turn bookkeeping lives here.
    PlayerCtrl* Choose(PlayerCtrl& self, bool singleOut);
    // The round's opening is being fought, in which the player's fighter is spared.
    static bool InOpening();
    // A blow of `striker` on `target` is meant for someone else and passes harmlessly: in the
    // opening the player's fighter is hurt only by an opponent on a turn on him, not by the
    // punches of two opponents fighting each other with him in between.
    static bool StrayBlow(const PlayerCtrl& striker, const FighterBase& target);
    // An opponent's blow of `power` and `damage` on `target` as it lands: in the opening, on the
    // player's fighter, cut to kOpeningBlow of his total health and balance; else unchanged.
    static void OpeningBlow(const PlayerCtrl* striker, const FighterBase& target, float& power, int& damage);
    // In the opening the drain of the player's fighter, lying or swimming, stops while he has lost
    // more of his health than the opening's pace allows, once an opponent has struck him (one who
    // walks into the water unharmed drowns as ever).
    static bool DrainSpared(const PlayerCtrl& target);
    // On a turn on the player's fighter now.
    bool OnPlayer(double now) const;
    // The player's fighter has just struck this one.
    void StruckByPlayer();

private:
    bool MayStartOn(const PlayerCtrl& self, const PlayerCtrl& player, double now, bool opening) const;
    void EndTurn(double now);

    double turnStart_ = -1;    // when the running turn on the player began; < 0 without one
    double lastOnPlayer_ = 0;  // when the player was last chosen in the running turn
    double turnEnd_ = -1e9;    // when the last turn ended
    double restUntil_ = 0;     // no new turn before this
    double struckAt_ = -1e9;   // when the player's fighter last struck this one
};

}  // namespace knockabout
