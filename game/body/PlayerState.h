/*
 * Numbers the fighter states and pairs each with a JSON string spelled like its enumerator. The
 * count and the string table both depend on the enum, so a new state touches all three.
 */
#pragma once
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace knockabout {

// The full-body state of a fighter. `WaitStart` and `None` have no state object.
enum class PlayerState {
    Balance = 0,
    Catching = 1,
    ThrowEnemy = 2,
    BalanceButBeCatching = 3,
    Weak = 4,
    LieDown = 5,
    BeCatching = 6,
    ThrowInAir = 7,
    SwimBalance = 8,
    Climb = 9,
    Die = 10,
    WaitStart = 11,
    JumpKick = 12,
    FastRun = 13,
    HeavyPunch = 14,
    HitFly = 15,
    StandUp = 16,
    None = 17,
    // Comes after `None`, so `None` is no end marker and a loop stopping there would miss this
    // state.
    Equip = 18,
};
// Derived from the highest value: 18 + 1 = 19, which gives an array indexed by state a slot for
// `WaitStart` and `None` too. A state numbered above `Equip` must take its place here.
inline constexpr std::size_t kPlayerStateCount = static_cast<std::size_t>(PlayerState::Equip) + 1;

// A JSON value that matches no row reads as the first pair, `Balance`, without an error, and a
// state without a row is written as "Balance". Keep that row first and add one per new state.
NLOHMANN_JSON_SERIALIZE_ENUM(PlayerState, {{PlayerState::Balance, "Balance"},
                                           {PlayerState::Catching, "Catching"},
                                           {PlayerState::ThrowEnemy, "ThrowEnemy"},
                                           {PlayerState::BalanceButBeCatching, "BalanceButBeCatching"},
                                           {PlayerState::Weak, "Weak"},
                                           {PlayerState::LieDown, "LieDown"},
                                           {PlayerState::BeCatching, "BeCatching"},
                                           {PlayerState::ThrowInAir, "ThrowInAir"},
                                           {PlayerState::SwimBalance, "SwimBalance"},
                                           {PlayerState::Climb, "Climb"},
                                           {PlayerState::Die, "Die"},
                                           {PlayerState::WaitStart, "WaitStart"},
                                           {PlayerState::JumpKick, "JumpKick"},
                                           {PlayerState::FastRun, "FastRun"},
                                           {PlayerState::HeavyPunch, "HeavyPunch"},
                                           {PlayerState::HitFly, "HitFly"},
                                           {PlayerState::StandUp, "StandUp"},
                                           {PlayerState::None, "None"},
                                           {PlayerState::Equip, "Equip"}})

}  // namespace knockabout
