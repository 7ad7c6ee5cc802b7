/*
 * Holds the arithmetic under the UI layout: affine maps between spaces, the anchor rules that turn
 * a parent's rectangle into a child's size and pivot, and the canvas scale. It works on plain
 * values and keeps no state.
 */
#include "engine/ui/RectMath.h"

#include <cmath>

namespace engine::ui {

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    // A collapsed map, such as one with zero scale, has no inverse; the zero map avoids the
    // division and sends every point to the origin.
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2D Affine2D::TRS(Vec2 t, float rotationDeg, Vec2 s) {
    float r = rotationDeg * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Vec2 AnchorLayout::SizeIn(const Rect& parent) const {
    return {parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vec2 AnchorLayout::PivotIn(const Rect& parent) const {
    Vec2 lo{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    Vec2 hi{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    return Vec2{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y} + anchoredPosition;
}

Rect AnchorLayout::LocalRect(const Rect& parent) const {
    Vec2 size = SizeIn(parent);
    return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

void AnchorLayout::SetOffsetMin(Vec2 v) {
    // Read before sizeDelta changes, since the opposite corner is derived from it and must stay
    // put.
    Vec2 max = OffsetMax();
    sizeDelta = max - v;
    anchoredPosition = v + Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

void AnchorLayout::SetOffsetMax(Vec2 v) {
    Vec2 min = OffsetMin();
    sizeDelta = v - min;
    anchoredPosition = min + Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

float CanvasScaleFactor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    // Blending logarithms averages ratios: scales of 2 and 8 at match 0.5 give 2^((1 + 3) / 2) =
    // 4, not 5.
    float logW = std::log2(screen.x / reference.x), logH = std::log2(screen.y / reference.y);
    return std::exp2(logW + (logH - logW) * match);
}

}  // namespace engine::ui
