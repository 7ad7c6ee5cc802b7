#pragma once
#include "engine/physics/FixedJoint.h"
#include "game/core/Common.h"

namespace knockabout {

// The contact component of a hand: owns at most one fixed joint used for grabbing.
class PlayerHand : public Component {
public:
    bool Left = false;                   // true on the left hand
    bool hasJoint = false;               // the hand holds something
    Ref<engine::FixedJoint> FixedJoint;  // the grab joint; gone once the physics removed it

    // Fastens `body` (the world when null) to this hand with its grab joint (made on first use),
    // unbreakable until a release sets its break force to 0.
    void Hold(Rigidbody* body);
};

}  // namespace knockabout
