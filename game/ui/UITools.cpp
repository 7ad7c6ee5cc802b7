/*
 * Places transforms under a parent, passes a rendering layer down a subtree and stretches
 * rectangles; null arguments are ignored.
 */
#include "game/ui/UITools.h"

#include "engine/scene/Transform.h"

namespace knockabout {

void UITools::AddChildToTarget(Transform* target, Transform* child, bool reset, bool setLayerFromParent) {
    if (!target || !child) return;
    child->SetParent(target, false);
    if (reset) {
        child->SetLocalScale(Vec3::One());
        child->SetLocalPosition(Vec3::Zero());
        child->SetLocalRotation(Quat::Identity());
    }
    // Comes after re-parenting and uses the target's current layer; later changes to the target do
    // not follow.
    if (setLayerFromParent) SetLayer(child, target->gameObject()->layer);
}

void UITools::SetLayer(Transform* t, int layer) {
    if (!t) return;
    if (t->gameObject()->layer != layer) t->gameObject()->layer = layer;
    // Goes down even when this object already had the layer, since its children may differ.
    for (int i = 0; i < t->childCount(); ++i) SetLayer(t->GetChild(i), layer);
}

void UITools::SetLayer(GameObject* o, int layer) {
    if (o) SetLayer(o->transform(), layer);
}

void UITools::FillInCanvas(ui::RectTransform* rect) {
    if (!rect) return;
    rect->SetInsetAndSizeFromParentEdge(true, 0, 0);
    rect->SetInsetAndSizeFromParentEdge(false, 0, 0);
    // The anchors are written last, so whatever the inset calls leave in them is replaced by the
    // full span from 0 to 1.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
}

}  // namespace knockabout
