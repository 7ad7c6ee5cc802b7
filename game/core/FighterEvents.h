#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/math/Vec.h"
#include "game/core/EventNotifyBase.h"

namespace knockabout {

class FighterBase;
class PlayerCtrl;
enum class PlayerState;

// One event of a fighter's own bus: its number and what it carries. Subscribing or broadcasting
// with anything else does not compile.
template <std::uint16_t Key, class... Args>
struct FighterEventKey {
    static constexpr std::uint16_t key = Key;
};

// The events of a fighter's own bus.
namespace FighterEvent {
inline constexpr FighterEventKey<1, PlayerState> StateEntered{};          // the new state
inline constexpr FighterEventKey<2, PlayerCtrl*, int, bool> Damaged{};    // attacker (may be none), damage, critical
inline constexpr FighterEventKey<3, float, float> Progress{};             // struggle or recovery: current, maximum
inline constexpr FighterEventKey<4, PlayerCtrl*> Died{};                  // the fighter
inline constexpr FighterEventKey<5, FighterBase*> PowerChanged{};         // the fighter
inline constexpr FighterEventKey<6, int> WeaponHitsLeft{};                // hits left (0 on drop), the player only
inline constexpr FighterEventKey<8, float> WeaponRemaining{};             // remaining fraction
inline constexpr FighterEventKey<9> WeaponStruck{};                       // a weapon strike landed
inline constexpr FighterEventKey<10> Replan{};                            // the AI re-plans
inline constexpr FighterEventKey<101> JumpKickOver{};                     // from the jump-kick layer state
inline constexpr FighterEventKey<102, engine::Vec3> JumpKickDirection{};  // the kick direction
inline constexpr FighterEventKey<103> AttackRequested{};                  // punch, heavy punch or grab asked for
inline constexpr FighterEventKey<104> HeavyPunchAgain{};                  // another heavy punch was asked for
inline constexpr FighterEventKey<105> HeavyPunchOver{};                   // from the heavy-punch layer state
inline constexpr FighterEventKey<107> WeaponStrike{};                     // the AI asks the equip state for a weapon strike
}  // namespace FighterEvent

// A fighter's own bus, spoken through the typed events above; errors behave as EventNotifyBase's.
class FighterNotify {
public:
    template <std::uint16_t K, class... Args>
    void add(FighterEventKey<K, Args...>, const Callback<Args...>& callback) {
        bus_.add(K, callback);
    }
    template <std::uint16_t K, class... Args>
    void release(FighterEventKey<K, Args...>, const Callback<Args...>& callback) {
        bus_.release(K, callback);
    }
    template <std::uint16_t K, class... Args>
    void broadcast(FighterEventKey<K, Args...>, std::type_identity_t<Args>... args) {
        bus_.broadcast(K, args...);
    }

private:
    EventNotifyBase<std::uint16_t> bus_;
};

}  // namespace knockabout
