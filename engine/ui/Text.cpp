#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Registry.h"

namespace engine::ui {

NLOHMANN_JSON_SERIALIZE_ENUM(TextAnchor, {{TextAnchor::UpperLeft, "UpperLeft"},
                                          {TextAnchor::UpperCenter, "UpperCenter"},
                                          {TextAnchor::UpperRight, "UpperRight"},
                                          {TextAnchor::MiddleLeft, "MiddleLeft"},
                                          {TextAnchor::MiddleCenter, "MiddleCenter"},
                                          {TextAnchor::MiddleRight, "MiddleRight"},
                                          {TextAnchor::LowerLeft, "LowerLeft"},
                                          {TextAnchor::LowerCenter, "LowerCenter"},
                                          {TextAnchor::LowerRight, "LowerRight"}})

KNOCKABOUT_COMPONENT(Text) {
    r.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth);
}

Vec2 Text::PreferredSize(float width) const {
    TextStyle style{std::max(1, fontSize), TextAnchor::UpperLeft, wrap, lineSpacing};
    TextLayoutResult r = LayoutText(Font::Default(), text, style, {width, 1e9f});
    return {std::ceil(r.width), std::ceil(r.height)};
}

const TextLayoutResult& Text::LayoutFor(int pixelSize, Vec2 box) {
    Font& font = Font::Default();
    CachedLayout& c = cache_;
    if (c.text != text || c.pixelSize != pixelSize || c.box != box || c.alignment != alignment || c.wrap != wrap ||
        c.lineSpacing != lineSpacing || c.atlasGeneration != font.Generation()) {
        c.text = text;
        c.pixelSize = pixelSize;
        c.box = box;
        c.alignment = alignment;
        c.wrap = wrap;
        c.lineSpacing = lineSpacing;
        c.result = LayoutText(font, text, TextStyle{pixelSize, alignment, wrap, lineSpacing}, box);
        c.atlasGeneration = font.Generation();
        c.outlineRadius = -1;
    }
    return c.result;
}

// Each glyph of the cached layout grown by the outline's width in the atlas, drawn once under it:
// copies of the glyph round a circle would shade every pixel of the outline eight times or more.
const std::vector<PlacedGlyph>& Text::OutlineFor(int pixelSize, float radius) {
    CachedLayout& c = cache_;
    if (c.outlineRadius == radius) return c.outline;
    Font& font = Font::Default();
    c.outlineRadius = radius;
    c.outline.clear();
    for (const PlacedGlyph& g : c.result.glyphs) {
        const Glyph& grown = font.GetOutlinedGlyph(g.codepoint, pixelSize, radius);
        if (grown.width <= 0) continue;
        float pad = (grown.width - (g.x1 - g.x0)) * 0.5f;
        c.outline.push_back({g.x0 - pad, g.y0 - pad, g.x1 + pad, g.y1 + pad, grown.u0, grown.v0, grown.u1, grown.v1, g.codepoint});
    }
    return c.outline;
}

void Text::Paint(UiPainter& painter, const UiNode& node) {
    Color c = Tinted(node);
    if (c.a <= 0 || text.empty()) return;
    // Scaled up (a count-down number shrinking in from ten times its size), a text is rasterised
    // at a whole multiple of its canvas size nearer the size it shows at, so that it stays sharp;
    // at most kMaxRasterBoost times, so one text cannot fill the glyph atlas.
    constexpr float kMaxRasterBoost = 3;
    const Affine2D& m = node.toScreen;
    float shown = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    float boost = node.canvasScale > 0 ? std::clamp(std::floor(shown / node.canvasScale), 1.0f, kMaxRasterBoost) : 1.0f;
    float scale = node.canvasScale * boost;
    int pixelSize = std::max(1, int(std::lround(fontSize * scale)));
    Vec2 box = node.rect.Size() * scale;
    const TextLayoutResult& layout = LayoutFor(pixelSize, box);
    Vec2 topLeft{node.rect.x, node.rect.y + node.rect.height};
    const engine::Image* atlas = &Font::Default().Atlas();
    if (outlineColor.a > 0 && outlineWidth > 0) {
        Color o{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * node.alpha};
        painter.DrawGlyphs(node.toScreen, topLeft, 1.0f / scale, OutlineFor(pixelSize, outlineWidth * scale), o, atlas);
    }
    painter.DrawGlyphs(node.toScreen, topLeft, 1.0f / scale, layout.glyphs, c, atlas);
}

}  // namespace engine::ui
