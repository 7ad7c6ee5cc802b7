/*
 * Checks text from bytes to placed glyphs: decoding UTF-8, fetching glyphs from the default font,
 * breaking lines and aligning the result in a box. Expected widths are measured from the font or
 * given wide tolerances, since exact glyph sizes depend on the faces loaded.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectMath.h"
#include "engine/ui/TextLayout.h"

using namespace engine;
using namespace engine::ui;

TEST(TextLayout, FindsCjkAndLatinGlyphs) {
    Font& font = Font::Default();
    // Without a face the glyph checks below would say nothing useful, so the test stops here.
    ASSERT_TRUE(font.HasFaces());
    for (std::uint32_t cp : {U'A', U'g', U'打', U'击', U'金', U'币'}) {
        const Glyph& g = font.GetGlyph(cp, 32);
        EXPECT_GT(g.width, 0) << "codepoint " << cp;
        EXPECT_GT(g.advance, 10.0f) << "codepoint " << cp;
    }
    EXPECT_GT(font.GetGlyph(U'打', 32).advance, font.GetGlyph(U'i', 32).advance);
}

TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \x91 escape.
    EXPECT_EQ(DecodeUtf8("a\xE9\x87\x91" "b"), (std::vector<std::uint32_t>{U'a', U'金', U'b'}));
    // A sequence cut short gives one U+FFFD per byte, not one for the whole.
    EXPECT_EQ(DecodeUtf8("\xE9\x87"), (std::vector<std::uint32_t>{0xFFFD, 0xFFFD}));
    EXPECT_EQ(DecodeUtf8("\xFFx"), (std::vector<std::uint32_t>{0xFFFD, U'x'}));
}

TEST(TextLayout, WrapsLatinAtSpacesAndCjkAnywhere) {
    Font& font = Font::Default();
    TextStyle style;
    style.pixelSize = 20;
    // One word's measured width sets the boxes: 1.5 words hold one word a line, so three words
    // need three lines.
    float one = LayoutText(font, "Knockabout", style, {10000, 100}).width;
    struct Case {
        const char* text;
        float boxWidth;
        int lines;
    } cases[] = {
        {"Knockabout", 10000, 1},
        {"Knockabout Knockabout Knockabout", one * 1.5f, 3},
        {"Knockabout\nKnockabout", 10000, 2},
        {"金币金币金币金币", 20 * 4.5f, 2},
        {"Knockabout", one * 0.6f, 2},  // a word longer than the box breaks inside it
        {"", 100, 1},
    };
    for (const auto& c : cases) {
        TextLayoutResult r = LayoutText(font, c.text, style, {c.boxWidth, 100});
        EXPECT_EQ(r.lineCount, c.lines) << c.text;
        // Boxes of 10000 are skipped because only the newline breaks lines there; half a pixel
        // allows for rounding.
        if (c.lines > 1 && c.boxWidth < 10000) { EXPECT_LE(r.width, c.boxWidth + 0.5f) << c.text; }
    }
    style.wrap = false;
    EXPECT_EQ(LayoutText(font, "Knockabout Knockabout Knockabout", style, {one * 1.5f, 100}).lineCount, 1);
}

TEST(TextLayout, AlignsWithinTheBox) {
    Font& font = Font::Default();
    TextStyle style;
    style.pixelSize = 24;
    Vec2 box{400, 200};
    auto bounds = [&](TextAnchor a) {
        style.alignment = a;
        TextLayoutResult r = LayoutText(font, "Hi 你好", style, box);
        // Reversed extremes let the first glyph set all four edges.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& g : r.glyphs) {
            x0 = std::min(x0, g.x0); y0 = std::min(y0, g.y0);
            x1 = std::max(x1, g.x1); y1 = std::max(y1, g.y1);
        }
        return Rect{x0, y0, x1 - x0, y1 - y0};
    };
    Rect ul = bounds(TextAnchor::UpperLeft), mc = bounds(TextAnchor::MiddleCenter), lr = bounds(TextAnchor::LowerRight);
    EXPECT_LT(ul.x, 4);
    // y grows downwards in layout space, so upper text has a small y; the margins leave room for
    // the space around glyph shapes.
    EXPECT_LT(ul.y, 10);
    EXPECT_NEAR(mc.Center().x, box.x / 2, 4);
    EXPECT_NEAR(mc.Center().y, box.y / 2, 6);
    EXPECT_GT(lr.x + lr.width, box.x - 4);
    EXPECT_GT(lr.y + lr.height, box.y - 12);
}
