/*
 * Converts between world positions and screen pixels for one view. Both ways go through normalised
 * coordinates from -1 to 1, with y flipped because pixels count downwards.
 */
#include "engine/render/CameraView.h"

#include <cmath>

namespace engine {

namespace {

// The direction in view space, scaled so that its z is 1, under a screen pixel.
Vec3 ViewDirection(const CameraView& view, const Vec2& screen) {
    // With a width of 1280, pixel 960 gives 2 * 960 / 1280 - 1 = 0.5, halfway from the centre to
    // the right edge.
    float ndcX = 2.0f * screen.x / static_cast<float>(view.pixelWidth) - 1.0f;
    float ndcY = 1.0f - 2.0f * screen.y / static_cast<float>(view.pixelHeight);
    float t = std::tan(view.fieldOfView * Mathf::Deg2Rad * 0.5f);
    return {ndcX * t * view.Aspect(), ndcY * t, 1.0f};
}

}  // namespace

Vec3 CameraView::WorldToScreenPoint(const Vec3& world) const {
    Vec3 local = Quat::Inverse(rotation) * (world - position);
    // Keeps the divisions below finite for a point level with the eye; the returned z is still the
    // true depth.
    float depth = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
    float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    float ndcX = local.x / (depth * t * Aspect());
    float ndcY = local.y / (depth * t);
    float w = static_cast<float>(pixelWidth), h = static_cast<float>(pixelHeight);
    return {(ndcX + 1.0f) * 0.5f * w, (1.0f - ndcY) * 0.5f * h, local.z};
}

Ray CameraView::ScreenPointToRay(const Vec2& screen) const {
    Vec3 dir = ViewDirection(*this, screen);
    // The direction has z = 1 before it is normalised, so scaling it by the near distance lands
    // exactly on the near plane.
    return {position + rotation * (dir * nearClipPlane), (rotation * dir).Normalized()};
}

Vec3 CameraView::ScreenToWorldPoint(const Vec3& screen) const {
    return position + rotation * (ViewDirection(*this, {screen.x, screen.y}) * screen.z);
}

}  // namespace engine
