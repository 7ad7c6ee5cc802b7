#pragma once
#include "engine/math/Ray.h"
#include "engine/render/Mat4.h"

namespace engine {

// Everything the renderer needs to know about an eye. Screen points are in pixels with the origin
// at the top left and y growing downwards, the same space as the UI draw list and the pointer.
struct CameraView {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60.0f;     // vertical, in degrees
    float nearClipPlane = 0.3f;    // in metres
    float farClipPlane = 1000.0f;  // in metres
    int pixelWidth = 1280, pixelHeight = 720;
    // Top left corner of the view on the target, in pixels from the target's top left; a view
    // that fills the target starts at (0, 0). Screen points below are relative to this corner.
    int viewportX = 0, viewportY = 0;

    float Aspect() const { return pixelHeight > 0 ? static_cast<float>(pixelWidth) / pixelHeight : 1.0f; }
    Mat4 ViewMatrix() const { return Mat4::View(position, rotation); }
    Mat4 ProjectionMatrix() const { return Mat4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane); }

    // x, y in screen pixels; z is the distance in front of the eye along its forward axis
    // (negative behind it, where x and y mean nothing).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The ray from the near plane through a screen pixel.
    Ray ScreenPointToRay(const Vec2& screen) const;
    // The world point at `screen.z` metres in front of the eye under a screen pixel.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
};

}  // namespace engine
