#include <gtest/gtest.h>

#include "engine/gfx/Image.h"
#include "engine/render/gl/detail/UiLayerPlan.h"

using namespace engine;

namespace {

using Which = std::vector<std::uint32_t>;

// Quads as commands, in order; `x` moves one from frame to frame.
struct List {
    UiDrawList ui;
    List() {
        ui.width = 256;
        ui.height = 128;
    }
    void Quad(float x0, float y0, float x1, float y1, const Image* texture = nullptr, std::uint32_t rgba = 0xFFFFFFFF) {
        auto first = static_cast<std::uint32_t>(ui.indices.size());
        auto base = static_cast<std::uint32_t>(ui.vertices.size());
        for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) ui.vertices.push_back({x, y, 0, 0, rgba});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) ui.indices.push_back(base + i);
        ui.commands.push_back({texture, first, 6});
    }
};

// A name tag moving over the HUD comes first, then a panel, the changing clock digits on it and a
// steady icon over the digits.
List Hud(float tagX, std::uint32_t digits) {
    List l;
    l.Quad(tagX, 10, tagX + 40, 20);  // 0: tag, moves
    l.Quad(0, 0, 100, 40);            // 1: panel
    l.Quad(10, 10, 30, 30, nullptr, digits);  // 2: digits
    l.Quad(20, 5, 40, 35);            // 3: icon over the digits
    l.Quad(200, 80, 250, 120);        // 4: a button on its own
    return l;
}

}  // namespace

TEST(UiLayerPlan, SteadyCommandsGoToTheLayerAndTheRestKeepTheirOrderAroundIt) {
    UiLayerPlan plan;
    for (int frame = 1; frame < UiLayerPlan::kSteadyFrames; ++frame) {
        ASSERT_TRUE(plan.Plan(Hud(float(frame), 0xFF0000FF).ui));
        EXPECT_TRUE(plan.Layered().empty()) << "frame " << frame;
    }
    ASSERT_TRUE(plan.Plan(Hud(100, 0xFF0000FF).ui));
    EXPECT_EQ(plan.Layered(), (Which{1, 2, 3, 4}));
    EXPECT_EQ(plan.Before(), (Which{0}));  // under the panel: drawn before the layer
    EXPECT_TRUE(plan.After().empty());
    std::uint64_t steady = plan.Signature();

    // The digits change: they are drawn after the layer, and so is the icon over them.
    ASSERT_TRUE(plan.Plan(Hud(101, 0x00FF00FF).ui));
    EXPECT_EQ(plan.Layered(), (Which{1, 4}));
    EXPECT_EQ(plan.Before(), (Which{0}));
    EXPECT_EQ(plan.After(), (Which{2, 3}));
    EXPECT_NE(plan.Signature(), steady);

    // The layer covers the panel and the button, cell by cell, and nothing else.
    for (const UiLayerPlan::Rect& r : plan.Covered()) {
        bool panel = r.x0 < 101 && r.y0 < 41, button = r.x1 > 199 && r.y1 > 79;
        EXPECT_TRUE(panel || button) << r.x0 << "," << r.y0 << " - " << r.x1 << "," << r.y1;
    }
    EXPECT_FALSE(plan.Covered().empty());
}

TEST(UiLayerPlan, ATextureThatOnlyGrowsKeepsItsCommandsSteadyAndAnEditedOneDoesNot) {
    Image atlas = Image::Solid(4, 4, 0xFFFFFFFF), picture = Image::Solid(4, 4, 0xFFFFFFFF);
    atlas.growsOnly = true;
    auto list = [&] {
        List l;
        l.Quad(0, 0, 20, 20, &atlas);
        l.Quad(50, 0, 70, 20, &picture);
        return l.ui;
    };
    UiLayerPlan plan;
    for (int frame = 0; frame < UiLayerPlan::kSteadyFrames; ++frame) plan.Plan(list());
    ASSERT_EQ(plan.Layered(), (Which{0, 1}));
    ++atlas.version;    // a new glyph in free space
    ++picture.version;  // pixels drawn over
    plan.Plan(list());
    EXPECT_EQ(plan.Layered(), (Which{0}));
    ++atlas.version;
    ++atlas.overwrites;  // the atlas emptied and refilled
    plan.Plan(list());
    EXPECT_TRUE(plan.Layered().empty());
}
