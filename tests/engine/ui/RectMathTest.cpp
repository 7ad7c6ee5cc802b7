/*
 * Checks the layout arithmetic without building a scene: anchors and pivots against a parent
 * rectangle, 2D transforms, and the scale a canvas takes from the screen size. Expected values
 * follow from a 1920x1080 reference, and the parent rectangle is centred on the origin, so its
 * edges lie at plus and minus 960 and 540.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectMath.h"

using namespace engine;
using namespace engine::ui;

TEST(RectMath, AnchorsPlaceAndStretch) {
    Rect parent{-960, -540, 1920, 1080};
    AnchorLayout centred;
    centred.sizeDelta = {200, 100};
    centred.anchoredPosition = {10, 20};
    EXPECT_EQ(centred.PivotIn(parent), Vec2(10, 20));
    EXPECT_EQ(centred.SizeIn(parent), Vec2(200, 100));

    AnchorLayout corner;  // bottom-right corner, pivot on its own bottom-right
    corner.anchorMin = corner.anchorMax = corner.pivot = {1, 0};
    corner.sizeDelta = {300, 150};
    corner.anchoredPosition = {-20, 30};
    // The parent's corner (960, -540) plus (-20, 30).
    EXPECT_EQ(corner.PivotIn(parent), Vec2(940, -510));
    Rect local = corner.LocalRect(parent);
    // LocalRect is relative to the pivot, so a pivot on the right edge puts the left edge at -300.
    EXPECT_EQ(local.Min(), Vec2(-300, 0));

    AnchorLayout fill;
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    fill.sizeDelta = {-40, -40};
    // On stretched anchors sizeDelta is added to the parent's size: 1920 - 40 by 1080 - 40.
    EXPECT_EQ(fill.SizeIn(parent), Vec2(1880, 1040));
    fill.SetOffsetMin({0, 0});
    fill.SetOffsetMax({0, 0});
    EXPECT_EQ(fill.SizeIn(parent), Vec2(1920, 1080));
    EXPECT_EQ(fill.anchoredPosition, Vec2(0, 0));
}

TEST(RectMath, AffineComposesAndInverts) {
    Affine2D m = Affine2D::TRS({100, 50}, 90, {2, 2});
    // Scale, then rotate, then move: (1, 0) becomes (2, 0), then (0, 2), then (100, 52).
    Vec2 p = m.Apply({1, 0});
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 52, 1e-4);
    Affine2D both = Affine2D::TRS({-5, 7}, 30, {1, 3}) * m;
    Vec2 back = both.Inverse().Apply(both.Apply({3, -4}));
    EXPECT_NEAR(back.x, 3, 1e-3);
    EXPECT_NEAR(back.y, -4, 1e-3);
}

TEST(RectMath, CanvasScaleBlendsWidthAndHeight) {
    EXPECT_FLOAT_EQ(CanvasScaleFactor({1920, 1080}, {1920, 1080}, 0.7f), 1.0f);
    // Both axes give 2/3, so the blend weight makes no difference.
    EXPECT_NEAR(CanvasScaleFactor({1280, 720}, {1920, 1080}, 0.7f), 2.0f / 3.0f, 1e-5);
    // A taller screen: width says 0.5, height says 1; 0.7 towards height in log space.
    EXPECT_NEAR(CanvasScaleFactor({960, 1080}, {1920, 1080}, 0.7f), std::exp2(-0.3f), 1e-5);
}

TEST(RectMath, ExpandShowsTheWholeReferenceOnScreensOfEveryShape) {
    CanvasScaler scaler;
    scaler.screenMatchMode = ScreenMatchMode::Expand;
    // Expand takes the smaller ratio: 1024/1920 is 0.533, 768/1080 is 0.711.
    EXPECT_FLOAT_EQ(scaler.ScaleFor({1024, 768}), 1024.0f / 1920);  // 4:3: the width decides
    EXPECT_FLOAT_EQ(scaler.ScaleFor({2340, 1080}), 1.0f);           // a long phone: the height
    EXPECT_FLOAT_EQ(scaler.ScaleFor({1280, 720}), 2.0f / 3);
}
