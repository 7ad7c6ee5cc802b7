/*
 * Paints text and a half-filled bar into a draw list, renders the list to an image and checks
 * pixels where the layout put them. The painter works in local coordinates with y up, while the
 * image has its first row at the top, so the expected places are converted by hand.
 */
#include <gtest/gtest.h>

#include "engine/gfx/Image.h"
#include "engine/render/gl/detail/GlRenderer.h"
#include "engine/render/gl/GlSurface.h"
#include "engine/ui/UiPainter.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr int kW = 480, kH = 160;

// Counts the nearly white pixels in an area whose right and bottom edges are excluded. The image
// must be kW wide and contain the area, as nothing is clipped here.
int BrightPixels(const Image& image, Rect area) {
    int count = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
            const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * kW + x) * 4];
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++count;
        }
    return count;
}

}  // namespace

// What the UI toolkit paints (font atlas glyphs, filled images) comes out where it was laid out.
TEST(UiRender, PaintedTextAndFillsReachTheScreen) {
    Font& font = Font::Default();
    if (!font.HasFaces()) GTEST_SKIP() << "no font on this machine";
    GlSurface surface;
    ASSERT_TRUE(surface.Open({"ui", kW, kH, false, false}));
    GlRenderer renderer(true);
    ASSERT_TRUE(renderer.Ok());

    UiDrawList list;
    list.width = kW;
    list.height = kH;
    UiPainter painter(list);
    // Maps y to 160 - y, so the text origin at local y 140 lands on screen row 20, where textBox
    // starts.
    Affine2D toScreen{1, 0, 0, -1, 0, static_cast<float>(kH)};  // local y up to screen y down
    TextStyle style;
    style.pixelSize = 40;
    TextLayoutResult text = LayoutText(font, "Knockabout 你好", style, {400, 60});
    ASSERT_FALSE(text.glyphs.empty());
    painter.DrawGlyphs(toScreen, {20, 140}, 1.0f, text.glyphs, Color::White(), &font.Atlas());
    painter.DrawFilled(toScreen, {300, 10, 80, 40}, {0, 0, 1, 1}, FillMethod::Horizontal, 0.5f, Color::Red(), nullptr);

    Image image;
    renderer.Render({kW, kH, std::nullopt, &list}, &image);
    Rect textBox{20, 20, text.width, text.height};
    int inside = BrightPixels(image, textBox);
    EXPECT_GT(inside, 300) << "glyph coverage shows as white";
    EXPECT_LT(inside, static_cast<int>(textBox.width * textBox.height) / 2) << "glyphs, not a white box";
    // The red bar lies in this strip too, but its green and blue are too low to count as bright.
    EXPECT_EQ(BrightPixels(image, {0, 100, static_cast<float>(kW), 60}), 0) << "nothing below the text";
    // The bar covers x 300 to 380 and screen rows 110 to 150. Half filled, it ends at x 340, so on
    // row 130 the pixel at 310 is red and the one at 370 is black.
    const std::uint8_t* filled = &image.rgba[(static_cast<std::size_t>(kH - 30) * kW + 310) * 4];
    const std::uint8_t* empty = &image.rgba[(static_cast<std::size_t>(kH - 30) * kW + 370) * 4];
    EXPECT_EQ(filled[0], 255);
    EXPECT_EQ(empty[0], 0) << "the fill stops halfway";
}
