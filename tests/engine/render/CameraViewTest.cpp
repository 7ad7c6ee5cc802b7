/*
 * Checks that a camera's point, ray and matrix conversions agree with hand-worked pixels and with
 * one another. The first test fixes the pixel convention with an unrotated camera. The others use
 * a tilted and turned camera and compare one conversion with another.
 */
#include <gtest/gtest.h>

#include "engine/render/CameraView.h"

using namespace engine;

namespace {

CameraView FightCamera() {
    CameraView view;
    view.position = {3, 10, -8};
    view.rotation = Quat::Euler(45, 30, 0);
    view.pixelWidth = 1920;
    view.pixelHeight = 1080;
    return view;
}

}  // namespace

TEST(CameraView, WorldToScreenUsesTopLeftPixelsAndDepth) {
    CameraView view;
    view.position = {0, 1, -10};
    view.pixelWidth = 1280;
    view.pixelHeight = 720;
    Vec3 center = view.WorldToScreenPoint({0, 1, 0});
    EXPECT_NEAR(center.x, 640.0f, 1e-3f);
    EXPECT_NEAR(center.y, 360.0f, 1e-3f);
    EXPECT_NEAR(center.z, 10.0f, 1e-4f);
    Vec3 upRight = view.WorldToScreenPoint({1, 2, 0});
    EXPECT_GT(upRight.x, 640.0f);
    EXPECT_LT(upRight.y, 360.0f) << "higher in the world is nearer the top of the screen";
    // At 60 degrees vertical, the top edge at 10 m is tan(30) * 10 above the centre.
    Vec3 top = view.WorldToScreenPoint({0, 1 + 10.0f * std::tan(30.0f * Mathf::Deg2Rad), 0});
    EXPECT_NEAR(top.y, 0.0f, 1e-2f);
    EXPECT_LT(view.WorldToScreenPoint({0, 1, -20}).z, 0.0f) << "behind the eye";
}

TEST(CameraView, ScreenRaysRoundTripThroughWorldToScreen) {
    CameraView view = FightCamera();
    const Vec2 pixels[] = {{0, 0}, {960, 540}, {1919, 1079}, {100, 900}, {1700, 40}};
    for (Vec2 p : pixels) {
        Ray ray = view.ScreenPointToRay(p);
        // Unit length makes GetPoint(d) a point d units along the ray, and at each distance it
        // must project back to the same pixel.
        EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
        for (float d : {1.0f, 7.5f, 60.0f}) {
            Vec3 s = view.WorldToScreenPoint(ray.GetPoint(d));
            EXPECT_NEAR(s.x, p.x, 0.05f);
            EXPECT_NEAR(s.y, p.y, 0.05f);
        }
        // The third component is a depth in the sense of WorldToScreenPoint's z, so 12 must come
        // back along with the pixel.
        Vec3 world = view.ScreenToWorldPoint({p.x, p.y, 12.0f});
        Vec3 back = view.WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, p.x, 0.05f);
        EXPECT_NEAR(back.y, p.y, 0.05f);
        EXPECT_NEAR(back.z, 12.0f, 1e-3f);
    }
    Ray center = view.ScreenPointToRay({960, 540});
    Vec3 forward = view.rotation * Vec3::Forward();
    EXPECT_NEAR(Vec3::Dot(center.direction, forward), 1.0f, 1e-5f);
    // The ray starts on the near plane, not at the eye; through the centre pixel the two are
    // nearClipPlane apart.
    EXPECT_NEAR(Vec3::Distance(center.origin, view.position), view.nearClipPlane, 1e-4f);
}

TEST(CameraView, ProjectionMatrixAgreesWithWorldToScreen) {
    CameraView view = FightCamera();
    Mat4 viewProjection = view.ProjectionMatrix() * view.ViewMatrix();
    const Vec3 points[] = {{0, 0, 0}, {5, 1, 3}, {-4, 2, 10}};
    for (const Vec3& p : points) {
        Vec3 ndc = viewProjection.MultiplyPoint(p);
        Vec3 s = view.WorldToScreenPoint(p);
        EXPECT_NEAR((ndc.x + 1) * 0.5f * 1920, s.x, 0.05f);
        // Normalized y points up while pixel y counts down, hence the flip: 0.5 gives (1 - 0.5) *
        // 0.5 * 1080 = 270.
        EXPECT_NEAR((1 - ndc.y) * 0.5f * 1080, s.y, 0.05f);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
    Mat4 inverse = viewProjection.Inverse();
    Vec3 p{2, 3, 4};
    Vec3 back = inverse.MultiplyPoint(viewProjection.MultiplyPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
    EXPECT_NEAR(back.z, p.z, 1e-3f);
}
