#pragma once
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

// Something the canvas draws. Graphics with `raycastTarget` are what the pointer hits: the
// top-most one under the pointer takes the event (a transparent one still does).
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    Color tint = Color::White();  // set by controls for their pressed and disabled looks; multiplies `color`

    virtual void Paint(UiPainter& painter, const UiNode& node) = 0;
    // Whether a screen point hits this graphic, given where the canvas placed it.
    virtual bool HitTest(const UiNode& node, Vec2 screen) const;

    void SetAlpha(float a) { color.a = a; }

protected:
    Color Tinted(const UiNode& node) const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * node.alpha};
    }
};

}  // namespace engine::ui
