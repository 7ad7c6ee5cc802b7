/*
 * Turns UTF-8 text into positioned glyph quads. LayoutText decodes the text, splits it at newlines
 * and has BreakParagraph cut each paragraph into lines, stored as codepoint ranges with their
 * widths. Only when all lines are known can it compute the total height, align the block and place
 * the glyphs.
 */
#include "engine/ui/TextLayout.h"

namespace engine::ui {

namespace {

bool IsCjk(std::uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsSpace(std::uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

struct Line {
    std::size_t begin, end;  // codepoint range, trailing spaces excluded
    float width;
};

float Advance(Font& font, const std::vector<std::uint32_t>& cps, std::size_t i, int px) {
    // Kerning with the following codepoint is part of the advance, so measuring and placing agree
    // as long as both use this function.
    float a = font.GetGlyph(cps[i], px).advance;
    if (i + 1 < cps.size()) a += font.Kerning(cps[i], cps[i + 1], px);
    return a;
}

float Width(Font& font, const std::vector<std::uint32_t>& cps, std::size_t begin, std::size_t end, int px) {
    float w = 0;
    for (std::size_t i = begin; i < end; ++i) w += Advance(font, cps, i, px);
    return w;
}

std::size_t TrimEnd(const std::vector<std::uint32_t>& cps, std::size_t begin, std::size_t end) {
    while (end > begin && IsSpace(cps[end - 1])) --end;
    return end;
}

void BreakParagraph(Font& font, const std::vector<std::uint32_t>& cps, std::size_t begin, std::size_t end,
                    const TextStyle& style, float boxWidth, std::vector<Line>& lines) {
    // `start` is the first codepoint of the current line and `lastBreak` the latest place it may
    // be cut; `lastBreak` equal to `start` means there is none yet.
    std::size_t start = begin, lastBreak = begin;
    float width = 0;
    for (std::size_t i = begin; i < end; ++i) {
        std::uint32_t c = cps[i];
        if (IsSpace(c)) lastBreak = i + 1;
        else if (IsCjk(c) && i > start) lastBreak = i;
        float a = Advance(font, cps, i, style.pixelSize);
        // Spaces never cause a break and may hang over the edge, since they are trimmed from the
        // line. Requiring i > start puts at least one codepoint on each line, even in a box
        // narrower than a glyph.
        if (style.wrap && !IsSpace(c) && width + a > boxWidth && i > start) {
            // With 10-unit glyphs and no kerning, "ab cd" in a box of 35 overflows at 'c': the cut
            // falls after the space and the first line is "ab", 20 wide. A word with no break is
            // cut before the current codepoint.
            std::size_t cut = lastBreak > start ? lastBreak : i;
            std::size_t lineEnd = TrimEnd(cps, start, cut);
            lines.push_back({start, lineEnd, Width(font, cps, start, lineEnd, style.pixelSize)});
            start = cut;
            while (start < end && IsSpace(cps[start])) ++start;
            lastBreak = start;
            // Codepoints between the cut and i already belong to the new line, so their width is
            // measured again.
            width = Width(font, cps, start, i, style.pixelSize);
        }
        width += a;
        if (IsCjk(c)) lastBreak = i + 1;
    }
    std::size_t lineEnd = TrimEnd(cps, start, end);
    // Also reached for an empty paragraph, so blank lines take up height and empty text still
    // counts as one line.
    lines.push_back({start, lineEnd, Width(font, cps, start, lineEnd, style.pixelSize)});
}

// The factor is the share of free space placed before the text. Overflow makes that space
// negative, so centred text spills equally over both sides.
float AlignFactorX(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
        case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return 1.0f;
        default: return 0.0f;
    }
}

float AlignFactorY(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
        case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return 1.0f;
        default: return 0.0f;
    }
}

}  // namespace

std::vector<std::uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot
        // start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + extra >= text.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For E4 BD A0 it leaves 4, and the two
        // continuation bytes extend that to 0x13D and then 0x4F60.
        std::uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(valid ? cp : 0xFFFD);
        // After a malformed sequence only one byte is skipped, so a valid character starting
        // inside it is still found.
        i += valid ? extra + 1 : 1;
    }
    return out;
}

TextLayoutResult LayoutText(Font& font, std::string_view text, const TextStyle& style, Vec2 boxSize) {
    TextLayoutResult result;
    std::vector<std::uint32_t> cps = DecodeUtf8(text);
    std::vector<Line> lines;
    std::size_t paragraph = 0;
    // Goes one past the last codepoint so that the final paragraph, which has no newline after it,
    // is laid out too.
    for (std::size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == '\n') {
            BreakParagraph(font, cps, paragraph, i, style, boxSize.x, lines);
            paragraph = i + 1;
        }
    }
    FontMetrics m = font.Metrics(style.pixelSize);
    float step = m.lineHeight * style.lineSpacing;
    result.lineCount = int(lines.size());
    // Line spacing applies only between lines: three lines of height 40 at spacing 1.5 take 2 * 60
    // + 40 = 160.
    result.height = lines.empty() ? 0 : step * (lines.size() - 1) + m.lineHeight;
    float top = (boxSize.y - result.height) * AlignFactorY(style.alignment);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        result.width = std::max(result.width, line.width);
        float penX = (boxSize.x - line.width) * AlignFactorX(style.alignment);
        float baseline = std::round(top + m.ascent + step * l);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = font.GetGlyph(cps[i], style.pixelSize);
            if (g.width > 0) {
                // Only the drawn position is rounded; penX keeps its fraction so that rounding
                // errors do not add up along the line.
                float x = std::round(penX) + g.offsetX, y = baseline + g.offsetY;
                result.glyphs.push_back({x, y, x + g.width, y + g.height, g.u0, g.v0, g.u1, g.v1, cps[i]});
            }
            penX += Advance(font, cps, i, style.pixelSize);
        }
    }
    return result;
}

}  // namespace engine::ui
