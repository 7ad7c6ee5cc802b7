/*
 * Registers the mask with an empty field list: no settings.
 */
#include "engine/ui/RectMask.h"

#include "engine/scene/Registry.h"

namespace engine::ui {

KNOCKABOUT_COMPONENT(RectMask) {}

}  // namespace engine::ui
