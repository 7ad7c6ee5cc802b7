#pragma once
#include "engine/math/Vec.h"

namespace engine::ui {

// An axis-aligned rectangle; in canvas units its y grows upwards, in screen pixels downwards.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    static Rect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
};

// A 2D affine map: p' = (a x + c y + tx, b x + d y + ty).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2D operator*(const Affine2D& o) const {  // applies o first
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2D Inverse() const;
    // Translation, then rotation (degrees, counter-clockwise with y up), then scale, applied to a
    // point in that reverse order: how an element sits in its parent.
    static Affine2D TRS(Vec2 translation, float rotationDeg, Vec2 scale);
};

// Where a child's rectangle lands inside its parent's rectangle (both in the parent's space).
// The anchors are fractions of the parent; `anchoredPosition` places the pivot relative to the
// anchor reference point and `sizeDelta` is the size beyond the anchors' span.
struct AnchorLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // The pivot's position in the parent's space.
    Vec2 PivotIn(const Rect& parent) const;
    Vec2 SizeIn(const Rect& parent) const;
    // The rectangle in the element's own space, whose origin is the pivot.
    Rect LocalRect(const Rect& parent) const;
    // Offsets of the rectangle's corners from the anchor corners.
    Vec2 OffsetMin() const { return anchoredPosition - Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
    Vec2 OffsetMax() const { return anchoredPosition + Vec2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)}; }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
};

// The canvas scale for a screen: the geometric blend between matching the reference width and
// matching the reference height, `match` 0 being all width and 1 all height.
float CanvasScaleFactor(Vec2 screen, Vec2 referenceResolution, float match);

}  // namespace engine::ui
