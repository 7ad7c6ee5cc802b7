#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/RectMath.h"

namespace engine::ui {

// Places a UI object inside its parent's rectangle by anchors, pivot and size. The object's
// Transform still carries the hierarchy, rotation (about z) and scale; its local x and y are the
// anchored position, so position tweens and rect placement are the same thing.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};  // canvas units beyond the anchors' span

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    Vec2 offsetMin() const { return Layout().OffsetMin(); }
    Vec2 offsetMax() const { return Layout().OffsetMax(); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    void SetInsetAndSizeFromParentEdge(bool left, float inset, float size);  // left edge or top edge

    // The rectangle in the object's own space (origin at the pivot), from the parent's rectangle.
    Rect rect() const;
    AnchorLayout Layout() const;
    void ApplyLayout(const AnchorLayout& layout);
};

// The rectangle a UI object lays its children out in: its RectTransform's, the canvas's for a
// canvas root, or the parent's for a plain object in the tree.
Rect RectOf(const Transform* t);

}  // namespace engine::ui
