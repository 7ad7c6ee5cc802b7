/*
 * Registers the pointer component with an empty body, so no field is reflected.
 */
#include "game/body/PointerComponent.h"

#include "engine/scene/Registry.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(PointerComponent) {}

}  // namespace knockabout
