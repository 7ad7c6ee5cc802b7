#include "game/body/PlayerHand.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

namespace knockabout {

void PlayerHand::Hold(Rigidbody* body) {
    if (!FixedJoint) FixedJoint = gameObject()->AddComponent<engine::FixedJoint>();
    FixedJoint->SetBreakForce(Mathf::Infinity);
    FixedJoint->SetConnectedBody(body);
    hasJoint = true;
}

KNOCKABOUT_COMPONENT(PlayerHand) {
    r.Field("Left", &PlayerHand::Left).Field("hasJoint", &PlayerHand::hasJoint).Field("FixedJoint", &PlayerHand::FixedJoint);
}

}  // namespace knockabout
