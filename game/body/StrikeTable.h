#pragma once
#include <cmath>
#include <map>
#include <string>

namespace knockabout {

// The unarmed strikes a fighter's contacts deal.
enum class StrikeKind { Punch, HeavyPunch, Headbutt, Kick };

// The strike sounds of a fighter.
enum class StrikeSound {
    Punch,     // a punch landed
    Headbutt,  // a headbutt landed
    JumpKick,  // a jump kick landed
    Swing,     // a heavy punch swung
};

// What one landed strike does to its target, how it sounds and the hit feedback it gives.
struct Strike {
    float cooldown = 0;  // s before the same contact may hit the same target again
    float power = 0;     // balance power the target loses
    int damage = 0;      // health the target loses before a critical roll
    StrikeSound sound = StrikeSound::Punch;
    bool soundWhenHit = false;  // the sound also plays when the human player is the one hit
    // Impulse on the target's root (N s): `push` along the striker's line to it (a headbutt: the
    // striker's facing), `lift` upwards. Punches push only a target they drain of power.
    float push = 0;
    float lift = 0;
    // A punch on a target that keeps its power: impulse on the touched part per m/s of the touch's
    // relative velocity (kg).
    float touchPush = 0;
    // Hit feedback (a short slow motion) when the strike drains the target of its power: its length
    // (s of game time before it starts) and the least time between two from the same contact (s).
    float feedbackSeconds = 0;
    float feedbackInterval = 0;
};

// The strike table: a strike's numbers from the attacker's damage attributes.
inline Strike StrikeOf(StrikeKind kind, int damageHand, int damageHead, int damageKick) {
    Strike s;
    switch (kind) {
        case StrikeKind::Punch: {
            float half = damageHand * 0.5f;
            s.cooldown = 0.4f;
            s.power = half;
            s.damage = static_cast<int>(std::nearbyint(half));  // nearest, halves to even (the default rounding mode)
            s.push = 20;
            s.touchPush = 3;
            return s;
        }
        case StrikeKind::HeavyPunch:
            s.cooldown = 0.4f;
            s.power = static_cast<float>(damageHand);
            s.damage = damageHand;
            s.push = 200;
            s.lift = 100;
            s.touchPush = 3;
            s.feedbackSeconds = 0.05f;
            s.feedbackInterval = 0.5f;
            return s;
        case StrikeKind::Headbutt:
            s.cooldown = 0.4f;
            s.power = static_cast<float>(damageHand + damageHead);
            s.damage = damageHand + damageHead;
            s.sound = StrikeSound::Headbutt;
            s.soundWhenHit = true;
            s.push = 300;
            s.lift = 100;
            s.feedbackSeconds = 0.1f;
            s.feedbackInterval = 2;
            return s;
        case StrikeKind::Kick:
            s.cooldown = 0.8f;
            s.power = static_cast<float>(damageHand + damageKick);
            s.damage = damageHand + damageKick;
            s.sound = StrikeSound::JumpKick;
            s.soundWhenHit = true;
            s.push = 200;
            s.lift = 150;
            s.feedbackSeconds = 0.1f;
            s.feedbackInterval = 2;
            return s;
    }
    return s;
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
