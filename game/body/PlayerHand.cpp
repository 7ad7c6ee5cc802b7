#include "game/body/PlayerHand.h"

#include "engine/scene/Registry.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(PlayerHand) {
    r.Field("Left", &PlayerHand::Left).Field("hasJoint", &PlayerHand::hasJoint).Field("FixedJoint", &PlayerHand::FixedJoint);
}

}  // namespace knockabout
