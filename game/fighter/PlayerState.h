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
    Equip = 18,
};
inline constexpr std::size_t kPlayerStateCount = static_cast<std::size_t>(PlayerState::Equip) + 1;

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

// The numbered events of a fighter's own bus.
namespace FighterEvent {
inline constexpr std::uint16_t StateEntered = 1;       // the new PlayerState
inline constexpr std::uint16_t Damaged = 2;            // attacker (may be none), damage, critical
inline constexpr std::uint16_t Progress = 3;           // struggle or recovery: current, maximum
inline constexpr std::uint16_t Died = 4;               // the fighter
inline constexpr std::uint16_t PowerChanged = 5;       // the fighter
inline constexpr std::uint16_t WeaponHitsLeft = 6;     // hits left (0 on drop), the player only
inline constexpr std::uint16_t WeaponRemaining = 8;    // remaining fraction
inline constexpr std::uint16_t WeaponStruck = 9;       // a weapon strike landed
inline constexpr std::uint16_t Replan = 10;            // the AI re-plans
inline constexpr std::uint16_t JumpKickOver = 101;     // from the jump-kick layer state
inline constexpr std::uint16_t JumpKickDirection = 102;  // the kick direction
inline constexpr std::uint16_t AttackRequested = 103;  // punch, heavy punch or grab asked for
inline constexpr std::uint16_t HeavyPunchAgain = 104;  // another heavy punch was asked for
inline constexpr std::uint16_t HeavyPunchOver = 105;   // from the heavy-punch layer state
inline constexpr std::uint16_t WeaponStrike = 107;     // the AI asks the equip state for a weapon strike
}  // namespace FighterEvent

}  // namespace knockabout
