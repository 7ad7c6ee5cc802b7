/*
 * Registers the fields graphics share, and hit-tests the screen-space clip first, then the
 * rectangle in the node's own space through the inverse transform.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Registry.h"

namespace engine::ui {

KNOCKABOUT_COMPONENT(Graphic) { r.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget); }

bool Graphic::HitTest(const UiNode& node, Vec2 screen) const {
    if (node.clip && !node.clip->Contains(screen)) return false;
    return node.rect.Contains(node.toScreen.Inverse().Apply(screen));
}

}  // namespace engine::ui
