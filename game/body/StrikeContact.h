#pragma once
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "game/body/StrikeTable.h"
#include "game/core/Common.h"

namespace knockabout {

class PlayerCtrl;

// What the hand, head and feet contacts share: their fighter, the per-target cooldowns and the
// pacing of the hit feedback, the gate every strike passes and the landing of a strike.
class StrikeContact : public Component {
public:
    Ref<PlayerCtrl> Ctrl;         // the fighter this contact belongs to
    HitCooldowns dic;             // per target: earliest time of the next hit
    float _nextCameraTime = 0;    // game time before which this contact gives no hit feedback

    // A contact the template left without its fighter takes the one at the root of its object.
    void Start() override;

protected:
    // The other fighter that owns `touched`, or none for a weapon or an object of no fighter.
    PlayerCtrl* FighterTouched(Collider* touched) const;
    // The common gate with its window flag: another fighter's part, not invulnerable, and not
    // cooling down (which then starts).
    PlayerCtrl* StrikeTarget(Collider* touched, bool windowOpen, float cooldown);

    struct Landed {
        bool hadPower = false;  // the target had balance power before the hit
        bool drained = false;   // ... and has exactly none after it
    };
    // Deals the strike to the target and plays its sound; false when the target has no health left.
    bool Land(PlayerCtrl& target, const Strike& strike, Landed& landed);
    // Hit feedback of `seconds` unless this contact gave one less than `interval` seconds ago.
    void HitFeedback(float seconds, float interval);
    // Horizontal unit direction from the own root to the target's.
    Vec3 DirectionTo(const PlayerCtrl& target) const;
};

}  // namespace knockabout
