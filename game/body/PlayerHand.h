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

private:
    void Punch(PlayerCtrl& target, const Collision& collision, bool heavy);
    // Both hands take hold of a lying fighter.
    void TryCatch(const Collision& collision);
    // Both hands fasten to a ledge while climbing.
    void TryGrip(const Collision& collision);
    PlayerHand* OtherHand() const;
    const JointEntity& OtherHandPart() const;
};

}  // namespace knockabout
