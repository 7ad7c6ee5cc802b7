/*
 * Turns rectangles, nine-slices, partial fills and glyphs into the vertices, indices and commands
 * of a draw list. Each shape is reduced to convex polygons in local space, and Polygon first has
 * CommandFor extend or open a command, then appends the screen-space geometry. The clip stack and
 * the count of sealed commands are the state that decides whether a shape may join the last
 * command. Painting order is therefore drawing order.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

Vec2 Lerp2(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// uv rectangles use y down (row 0 is the texture's top) while local rectangles use y up.
Vec2 UvAt(Rect uv, Vec2 t) { return {uv.x + uv.width * t.x, uv.y + uv.height * (1 - t.y)}; }

// Rectangles that do not meet give a zero size, never a negative one: 0..10 and 20..30 give x0 =
// 20, x1 = 10 and width 0. ClipIsEmpty detects this.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// Red ends in the top byte and alpha in the lowest, which Polygon masks out to drop invisible
// shapes. Channels are clamped, then rounded: 0.5 becomes 127.5 and packs as 128.
std::uint32_t PackRgba(const Color& c) {
    auto byte = [](float v) { return std::uint32_t(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return (byte(c.r) << 24) | (byte(c.g) << 16) | (byte(c.b) << 8) | byte(c.a);
}

UiPainter::UiPainter(UiDrawList& list) : list_(list) {}

// The stack stores the finished intersection, so a nested clip can only narrow the area and a pop
// restores the outer one without recomputing.
void UiPainter::PushClip(Rect pixels) { clips_.push_back(clips_.empty() ? pixels : Intersect(clips_.back(), pixels)); }

void UiPainter::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

bool UiPainter::ClipIsEmpty() const { return !clips_.empty() && (clips_.back().width <= 0 || clips_.back().height <= 0); }

UiDrawCmd& UiPainter::CommandFor(const engine::Image* texture, std::uint32_t indexCount) {
    // A size of -1 stands for no clip. It cannot be confused with a real one, because Polygon
    // returns on an empty clip before it gets here.
    int cx = 0, cy = 0, cw = -1, ch = -1;
    if (!clips_.empty()) {
        const Rect& r = clips_.back();
        // Edges round outward so that partly covered pixels stay visible: x = 10.4 with width 5.2
        // becomes 10 to 16, a width of 6.
        cx = int(std::floor(r.x));
        cy = int(std::floor(r.y));
        cw = int(std::ceil(r.x + r.width)) - cx;
        ch = int(std::ceil(r.y + r.height)) - cy;
    }
    auto& cmds = list_.commands;
    // The size test must come first: it keeps back() from running on an empty list and stops a
    // shape from joining a command that lies before a scene slot.
    if (cmds.size() <= sealedCommands_ || cmds.back().texture != texture || cmds.back().clipX != cx || cmds.back().clipY != cy ||
        cmds.back().clipW != cw || cmds.back().clipH != ch) {
        UiDrawCmd cmd;
        cmd.texture = texture;
        // The command starts at the current end of the index list, so CommandFor has to run before
        // the shape's own indices are appended.
        cmd.firstIndex = std::uint32_t(list_.indices.size());
        cmd.clipX = cx;
        cmd.clipY = cy;
        cmd.clipW = cw;
        cmd.clipH = ch;
        cmds.push_back(cmd);
    }
    cmds.back().indexCount += indexCount;
    return cmds.back();
}

void UiPainter::Polygon(const Affine2D& toScreen, const Vec2* local, const Vec2* uv, int count, std::uint32_t rgba,
                        const engine::Image* texture) {
    // Returning before CommandFor matters: otherwise a shape that draws nothing would still open a
    // command or count indices that are never written.
    if (count < 3 || (rgba & 0xFF) == 0 || ClipIsEmpty()) return;
    CommandFor(texture, std::uint32_t(count - 2) * 3);
    // Indices count from the start of the shared vertex list, hence the offset for this shape.
    auto base = std::uint32_t(list_.vertices.size());
    for (int i = 0; i < count; ++i) {
        Vec2 p = toScreen.Apply(local[i]);
        list_.vertices.push_back({p.x, p.y, uv[i].x, uv[i].y, rgba});
    }
    // Fans out from point 0, which fits convex shapes and the radial fan around its centre. Four
    // points give (0,1,2) and (0,2,3), the (4 - 2) * 3 = 6 indices announced above.
    for (int i = 1; i + 1 < count; ++i) {
        list_.indices.push_back(base);
        list_.indices.push_back(base + i);
        list_.indices.push_back(base + i + 1);
    }
}

void UiPainter::DrawRect(const Affine2D& toScreen, Rect local, Rect uv, const Color& color, const engine::Image* texture) {
    Vec2 p[4] = {{local.x, local.y + local.height}, {local.x + local.width, local.y + local.height},
                 {local.x + local.width, local.y}, {local.x, local.y}};
    Vec2 t[4] = {UvAt(uv, {0, 1}), UvAt(uv, {1, 1}), UvAt(uv, {1, 0}), UvAt(uv, {0, 0})};
    Polygon(toScreen, p, t, 4, PackRgba(color), texture);
}

void UiPainter::DrawSliced(const Affine2D& toScreen, Rect local, Border lb, Border ub, Rect uv, const Color& color,
                           const engine::Image* texture) {
    // Borders wider than the rectangle shrink together so that the corners still meet.
    float sx = std::min(1.0f, lb.left + lb.right > 0 ? local.width / (lb.left + lb.right) : 1.0f);
    // With top and bottom borders of 30 each on a height of 40, the factor is 40 / 60, each border
    // becomes 20 and the middle row has no height left.
    float sy = std::min(1.0f, lb.bottom + lb.top > 0 ? local.height / (lb.bottom + lb.top) : 1.0f);
    float xs[4] = {local.x, local.x + lb.left * sx, local.x + local.width - lb.right * sx, local.x + local.width};
    float ys[4] = {local.y, local.y + lb.bottom * sy, local.y + local.height - lb.top * sy, local.y + local.height};
    // These fractions are not scaled by sx and sy, so a shrunken border still shows its whole part
    // of the texture, squeezed.
    float us[4] = {0, ub.left, 1 - ub.right, 1};
    float vs[4] = {0, ub.bottom, 1 - ub.top, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // The cell's top edge gives the smaller v, since texture rows run downward: a cell
            // from 0.75 to 1 starts at 0 and is 0.25 high.
            Rect cellUv{uv.x + uv.width * us[i], uv.y + uv.height * (1 - vs[j + 1]), uv.width * (us[i + 1] - us[i]),
                        uv.height * (vs[j + 1] - vs[j])};
            DrawRect(toScreen, cell, cellUv, color, texture);
        }
    }
}

void UiPainter::DrawFilled(const Affine2D& toScreen, Rect local, Rect uv, FillMethod method, float amount,
                           const Color& color, const engine::Image* texture) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0) return;
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        Vec2 t = method == FillMethod::Horizontal ? Vec2{amount, 1} : Vec2{1, amount};
        Rect part{local.x, local.y, local.width * t.x, local.height * t.y};
        // A vertical fill keeps the bottom of the texture: an amount of 0.25 starts three quarters
        // of the way down.
        Rect partUv{uv.x, uv.y + uv.height * (1 - t.y), uv.width * t.x, uv.height * t.y};
        DrawRect(toScreen, part, partUv, color, texture);
        return;
    }
    // A fan from the centre through the rectangle's edge, clockwise from straight up.
    auto edge = [](float turn) {
        // Dividing by the larger component pushes the direction out to the edge of the unit
        // square: turn 0 gives (0.5, 1) and turn 0.25 gives (1, 0.5). That component is at least
        // about 0.7, so the division cannot be by zero.
        float a = turn * 2 * Mathf::PI;
        Vec2 d{std::sin(a), std::cos(a)};
        float m = std::max(std::fabs(d.x), std::fabs(d.y));
        return Vec2{0.5f + 0.5f * d.x / m, 0.5f + 0.5f * d.y / m};
    };
    // Room for the most points a fan can have: the centre, the start, four corners and the end.
    Vec2 pts[7], uvs[7];
    int n = 0;
    auto add = [&](Vec2 t) {
        pts[n] = Lerp2(local.Min(), local.Max(), t);
        uvs[n] = UvAt(uv, t);
        ++n;
    };
    add({0.5f, 0.5f});
    add(edge(0));
    // Corners lie at odd eighths of a turn in the unit square, whatever the rectangle's
    // proportions. An amount of 0.5 passes two of them and gives five points; a corner exactly at
    // the amount is left to the closing point.
    for (float corner : {0.125f, 0.375f, 0.625f, 0.875f})
        if (corner < amount) add(edge(corner));
    add(edge(amount));
    // The fan winds clockwise on screen; the renderer does not cull, so the order is free.
    Polygon(toScreen, pts, uvs, n, PackRgba(color), texture);
}

void UiPainter::SceneSlot(const GameObject* anchor) {
    // Without the seal, a later shape with the same texture and clip would join the command before
    // the slot and be drawn under the 3D view.
    sealedCommands_ = list_.commands.size();
    list_.sceneSlots.push_back({anchor, sealedCommands_});
}

void UiPainter::DrawGlyphs(const Affine2D& toScreen, Vec2 topLeft, float unitsPerPixel,
                           const std::vector<PlacedGlyph>& glyphs, const Color& color, const engine::Image* atlas) {
    std::uint32_t rgba = PackRgba(color);
    for (const auto& g : glyphs) {
        // Glyph y grows downward from the top-left while local y grows upward, so y offsets are
        // subtracted.
        Vec2 p[4] = {{topLeft.x + g.x0 * unitsPerPixel, topLeft.y - g.y0 * unitsPerPixel},
                     {topLeft.x + g.x1 * unitsPerPixel, topLeft.y - g.y0 * unitsPerPixel},
                     {topLeft.x + g.x1 * unitsPerPixel, topLeft.y - g.y1 * unitsPerPixel},
                     {topLeft.x + g.x0 * unitsPerPixel, topLeft.y - g.y1 * unitsPerPixel}};
        Vec2 t[4] = {{g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}, {g.u0, g.v1}};
        Polygon(toScreen, p, t, 4, rgba, atlas);
    }
}

}  // namespace engine::ui
