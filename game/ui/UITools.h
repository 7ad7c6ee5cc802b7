#pragma once
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Common.h"

namespace knockabout {

// Transform helpers of the window manager and the page openers.
class UITools {
public:
    // Re-parents `child` under `target` (not keeping its world position); with `reset` its local
    // scale, position and rotation become one, zero and identity; with `setLayerFromParent` the
    // subtree takes the target's rendering layer. Does nothing unless both are given.
    static void AddChildToTarget(engine::Transform* target, engine::Transform* child, bool reset, bool setLayerFromParent);
    // Sets the rendering layer of the object and everything below it.
    static void SetLayer(engine::Transform* t, int layer);
    static void SetLayer(engine::GameObject* o, int layer);
    // The rectangle fills its parent.
    static void FillInCanvas(engine::ui::RectTransform* rect);
};

}  // namespace knockabout
