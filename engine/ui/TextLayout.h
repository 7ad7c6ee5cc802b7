#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/ui/Font.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
    int pixelSize = 32;          // rasterised em size in screen pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;            // break lines that would overflow the box width
    float lineSpacing = 1.0f;    // multiple of the font's line height
};

// A glyph quad in box coordinates: origin at the box's top-left corner, y down, pixels.
struct PlacedGlyph {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    std::uint32_t codepoint = 0;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;   // widest line
    float height = 0;  // all lines
    int lineCount = 0;
};

std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

// Breaks `text` into lines that fit `boxWidth` (Latin words break at spaces, CJK characters
// anywhere, '\n' always) and places its glyphs in a box of the given size by the alignment.
// Text that does not fit the box overflows it rather than being cut.
TextLayoutResult LayoutText(Font& font, std::string_view text, const TextStyle& style, Vec2 boxSize);

}  // namespace engine::ui
