#pragma once
#include "engine/math/Quat.h"

namespace engine {

// Column-major 4x4 matrix, laid out as OpenGL expects (m[column * 4 + row]).
// The world is left-handed (+z forward) and so is GL's clip space, so no axis is flipped anywhere.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 Identity() { return {}; }
    static Mat4 Translate(const Vec3& t);
    static Mat4 Scale(const Vec3& s);
    static Mat4 Rotate(const Quat& q);
    static Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);
    // Camera looking along its own +z; vertical field of view in degrees; depth maps to -1..1.
    static Mat4 Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // World to view for an eye at `position` turned by `rotation`.
    static Mat4 View(const Vec3& position, const Quat& rotation);

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(const Vec4& v) const;
    Vec3 MultiplyPoint(const Vec3& p) const;  // with the perspective divide
    Vec3 MultiplyVector(const Vec3& v) const;
    Mat4 Inverse() const;
    Mat4 Transposed() const;
};

}  // namespace engine
