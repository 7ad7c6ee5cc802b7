#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/RectMath.h"

namespace engine::ui {

// The root of a screen-space UI tree, drawn over the 3D scene. Canvases draw in ascending
// `sortingOrder` (ties in scene order); inside a canvas, children draw after their parent and in
// sibling order, so the last sibling is on top.
class Canvas : public Component {
public:
    int sortingOrder = 0;

    // A canvas under another canvas is only a grouping node of its parent's tree.
    bool IsRootCanvas() const;
    // Canvas units per screen pixel, from a CanvasScaler on the same object (1 without one).
    float ScaleFactor() const;
    // The canvas's own rectangle in canvas units, centred on its origin.
    Rect RootRect() const;
    // Maps canvas units (origin at the centre, y up) to screen pixels (origin top left, y down).
    Affine2D ToScreen() const;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How ScaleWithScreenSize meets a screen of another shape: blend the width and height scales by
// `matchWidthOrHeight`, or shrink until the whole reference rectangle shows (it never crops).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.7f;  // 0 follows the screen width, 1 its height
    float scaleFactor = 1.0f;         // used by ConstantPixelSize

    float ScaleFor(Vec2 screen) const;
};

// Lets pointer input reach the canvas's elements; a canvas without one ignores the pointer.
class GraphicRaycaster : public Component {};

// Fades and gates a subtree: alpha multiplies every graphic below, `interactable` false turns its
// controls off, `blocksRaycasts` false lets the pointer pass through all of it.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine::ui
