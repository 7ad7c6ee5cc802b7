#pragma once
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflected.h"
#include "game/body/BodyOwner.h"
#include "game/body/StrikeTable.h"
#include "game/core/Common.h"

namespace knockabout {

class FighterBase;

// What the hand, head and feet contacts share: their fighter, the per-target cooldowns and the
// pacing of the hit feedback, the gate every strike passes and the landing of a strike.
class StrikeContact : public Component {
public:
    Ref<FighterBase> Ctrl;         // the fighter this contact belongs to
    HitCooldowns dic;             // per target: earliest time of the next hit
    float _nextCameraTime = 0;    // game time before which this contact gives no hit feedback

    // A contact the template left without its fighter takes the one at the root of its object.
    void Start() override;

    // Registers the fighter field of the contact type `C` (the head's and the feet's).
    template <class C>
    static void ReflectFighter(engine::TypeBuilder<C>& r);

protected:
    // The contact's fighter is there and set up.
    bool Ready() const;
    // The own fighter's strike of this kind, with his damage figures.
    Strike OwnStrike(StrikeKind kind) const;
    bool WindowOpen(StrikeWindow window) const;
    // The other fighter that owns `touched`, or none for a weapon or an object of no fighter.
    FighterBase* FighterTouched(Collider* touched) const;
    // The common gate with its window flag: another fighter's part, not invulnerable, and not
    // cooling down (which then starts).
    FighterBase* StrikeTarget(Collider* touched, bool windowOpen, float cooldown);

    struct Landed {
        bool hadPower = false;  // the target had balance power before the hit
        bool drained = false;   // ... and has exactly none after it
    };
    // Deals the strike to the target and plays its sound; false when the target has no health left.
    bool Land(FighterBase& target, const Strike& strike, Landed& landed);
    // After a landed kick or headbutt: a target that kept some power flies; one drained by it gives
    // hit feedback where the player's fighter is one of the two.
    void FollowUp(FighterBase& target, const Strike& strike, const Landed& landed);
    // An impulse on the target's root body part.
    void Push(FighterBase& target, Vec3 impulse) const;
    // Hit feedback of `seconds` unless this contact gave one less than `interval` seconds ago.
    void HitFeedback(float seconds, float interval);
    // Horizontal unit direction from the own root to the target's.
    Vec3 DirectionTo(const FighterBase& target) const;
    // The own root's facing.
    Vec3 Facing() const;
};

}  // namespace knockabout
