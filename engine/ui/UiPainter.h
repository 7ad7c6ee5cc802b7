#pragma once
#include <vector>

#include "engine/math/Vec.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

enum class FillMethod { Horizontal, Vertical, Radial360 };

// Edges of a nine-slice border, in the units they are given in.
struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

std::uint32_t PackRgba(const Color& c);

// Appends UI geometry to a draw list. Shapes are given in an element's local space (y up) and a
// map from there to screen pixels; consecutive shapes with the same texture and clip share one
// draw command.
class UiPainter {
public:
    explicit UiPainter(UiDrawList& list);

    // Clips are screen-pixel rectangles; a pushed clip is intersected with the current one.
    void PushClip(Rect pixels);
    void PopClip();
    bool ClipIsEmpty() const;

    void DrawRect(const Affine2D& toScreen, Rect local, Rect uv, const Color& color, const engine::Image* texture);
    // Corners keep their size in `localBorder` while the middle stretches; `uvBorder` is the same
    // border as fractions of the texture.
    void DrawSliced(const Affine2D& toScreen, Rect local, Border localBorder, Border uvBorder, Rect uv,
                    const Color& color, const engine::Image* texture);
    // Shows `amount` (0..1) of the rectangle: from the left or bottom edge, or clockwise from the
    // top around the centre.
    void DrawFilled(const Affine2D& toScreen, Rect local, Rect uv, FillMethod method, float amount,
                    const Color& color, const engine::Image* texture);
    // Glyphs laid out in pixels from `boxTopLeft` (local), `unitsPerPixel` local units per glyph pixel.
    void DrawGlyphs(const Affine2D& toScreen, Vec2 boxTopLeft, float unitsPerPixel,
                    const std::vector<PlacedGlyph>& glyphs, const Color& color, const engine::Image* atlas);
    // Marks where the 3D view anchored at `anchor` goes: after everything painted so far.
    void SceneSlot(const GameObject* anchor);

private:
    UiDrawCmd& CommandFor(const engine::Image* texture, std::uint32_t indexCount);
    void Polygon(const Affine2D& toScreen, const Vec2* local, const Vec2* uv, int count, std::uint32_t rgba,
                 const engine::Image* texture);

    UiDrawList& list_;
    std::vector<Rect> clips_;
    std::size_t sealedCommands_ = 0;  // commands that no later draw may join: a slot follows them
};

}  // namespace engine::ui
