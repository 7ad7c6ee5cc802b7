#pragma once
#include "engine/physics/FixedJoint.h"
#include "game/body/StrikeContact.h"

namespace knockabout {

struct JointEntity;

// The contact of a hand: punches and heavy punches land through it, and it grabs, holding a
// lying opponent or a ledge with its own fixed joint.
class PlayerHand : public StrikeContact {
public:
    bool Left = false;                   // true on the left hand
    bool hasJoint = false;               // the hand holds something
    Ref<engine::FixedJoint> FixedJoint;  // the grab joint; gone once the physics removed it

    // Fastens `body` (the world when null) to this hand with its grab joint (made on first use),
    // unbreakable until a release sets its break force to 0.
    void Hold(Rigidbody* body);

    void OnCollisionEnter(const Collision& collision) override;
    // Called every physics step of a reach: a hand that has come within a few centimetres of a
    // grabbable part of a lying fighter takes hold as if it had just touched it. A hand moving at
    // a run skims past a body between two steps, and a hand already resting on one when the
    // reach begins touches nothing new.
    void ReachFor();
    // Called every physics step: while a strike window of this hand is open, a fist within a few
    // centimetres of another fighter lands as if it had just touched him. Fighters pressed together
    // in a crowd keep their fists on each other, touch nothing new, and landed nothing for 20 s.
    void StrikeResting();

private:
    // The punch and heavy punch of a touch on another fighter, as far as their windows are open.
    void Strikes(const Collision& collision);
    // The hand's collider, its centre in the world and its radius; false without a collider.
    bool HandSphere(Vec3& centre, float& radius) const;
    void Punch(FighterBase& target, const Collision& collision, const Strike& strike, bool heavy);
    // Both hands take hold of a lying fighter.
    void TryCatch(const Collision& collision);
    // Both hands fasten to a ledge while climbing.
    void TryGrip(const Collision& collision);
    PlayerHand* OtherHand() const;
    const JointEntity& OwnPart() const;
    const JointEntity& OtherHandPart() const;
};

// The hand's grab joint while it still holds (a joint whose break force was set to 0 is let go);
// null for no hand.
engine::FixedJoint* HeldJoint(PlayerHand* hand);
// The fighter whose body that joint holds.
FighterBase* HeldFighter(PlayerHand* hand);

}  // namespace knockabout
