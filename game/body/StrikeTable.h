#pragma once
#include <cmath>
#include <map>
#include <string>

namespace knockabout {

// The unarmed strikes a fighter's contacts deal.
enum class StrikeKind { Punch, HeavyPunch, Headbutt, Kick };

// What one landed strike takes from its target and how it sounds.
struct Strike {
    float cooldown = 0;  // s before the same contact may hit the same target again
    float power = 0;     // balance power the target loses
    int damage = 0;      // health the target loses before a critical roll
    int sound = 0;       // strike sound: 0 punch, 1 headbutt, 2 jump kick
    bool soundWhenHit = false;  // the sound also plays when the human player is the one hit
};

// The strike table: a strike's numbers from the attacker's damage attributes.
inline Strike StrikeOf(StrikeKind kind, int damageHand, int damageHead, int damageKick) {
    switch (kind) {
        case StrikeKind::Punch: {
            float half = damageHand * 0.5f;
            // Nearest, halves to even (the default rounding mode).
            return {0.4f, half, static_cast<int>(std::nearbyint(half)), 0, false};
        }
        case StrikeKind::HeavyPunch:
            return {0.4f, static_cast<float>(damageHand), damageHand, 0, false};
        case StrikeKind::Headbutt:
            return {0.4f, static_cast<float>(damageHand + damageHead), damageHand + damageHead, 1, true};
        case StrikeKind::Kick:
            return {0.8f, static_cast<float>(damageHand + damageKick), damageHand + damageKick, 2, true};
    }
    return {};
}

// Per target fighter, keyed by the target's object name: the earliest time a contact may hit it
// again. Grows by one entry per opponent met.
class HitCooldowns {
public:
    // Whether a touch at `now` may hit `target`; if so the target is blocked for `seconds`.
    bool TryHit(const std::string& target, float now, float seconds) {
        auto it = dic.find(target);
        if (it != dic.end() && now <= it->second) return false;
        dic[target] = now + seconds;
        return true;
    }

    std::map<std::string, float> dic;
};

}  // namespace knockabout
