#pragma once
#include <nlohmann/json.hpp>

namespace knockabout {

enum class AnimatorLayer { Upper = 0, Lower = 1 };

// The booleans the full-body states, input and AI set to tell the two layers what to do. Every
// field starts false.
struct AnimatorParam {
    bool Climb = false;         // climbing wanted
    bool Climbing = false;      // hands are holding a wall
    bool Swim = false;          // swimming wanted
    bool Move = false;          // the fighter is moving
    bool FastMove = false;      // sprinting
    bool Punch = false;         // light punches wanted
    bool HeavyPunch = false;    // a heavy punch is wanted
    bool Struggle = false;      // struggling in a carrier's hands
    bool Catch = false;         // reach out to grab
    bool Catching = false;      // a fighter is being carried
    bool Throw = false;         // throw the carried fighter
    bool LeftHandCheckingDmg = false;    // light-punch damage windows
    bool RightHandCheckingDmg = false;
    bool HeavyLeftCheckingDmg = false;   // heavy-punch damage windows
    bool HeavyRightCheckingDmg = false;
    bool HeadCheckingDmg = false;        // headbutt damage window
    bool KickCheckingDmg = false;        // jump-kick damage window
    bool HeadAtk = false;       // headbutt wanted
    bool KickAtk = false;       // jump kick running
    bool SingleHandWpon = false;         // a weapon of that style is held
    bool SingleHandWpon_Finger = false;
    bool TwoHandWpon = false;
    bool RangedWpon = false;
    bool SingleHandWponAtk = false;      // attack with the held weapon
    bool SingleHandWponAtk_Finger = false;
    bool TwoHandWponAtk = false;
    bool RangedWponAtk = false;
    bool WponCheckingDmg = false;        // weapon damage window
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AnimatorParam, Climb, Climbing, Swim, Move, FastMove, Punch, HeavyPunch, Struggle,
                                                Catch, Catching, Throw, LeftHandCheckingDmg, RightHandCheckingDmg,
                                                HeavyLeftCheckingDmg, HeavyRightCheckingDmg, HeadCheckingDmg, KickCheckingDmg,
                                                HeadAtk, KickAtk, SingleHandWpon, SingleHandWpon_Finger, TwoHandWpon, RangedWpon,
                                                SingleHandWponAtk, SingleHandWponAtk_Finger, TwoHandWponAtk, RangedWponAtk,
                                                WponCheckingDmg)

}  // namespace knockabout
