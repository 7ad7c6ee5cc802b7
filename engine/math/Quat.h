#pragma once
#include "engine/math/Vec.h"

namespace engine {

// Rotation quaternion (x, y, z, w). World axes: +x right, +y up, +z forward (left-handed).
// a * b applies b first, then a. Euler angles are degrees, applied z, then x, then y.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    bool operator==(const Quat&) const = default;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat Euler(const Vec3& deg) { return Euler(deg.x, deg.y, deg.z); }
    static Quat AngleAxis(float angleDeg, const Vec3& axis);
    // Rotation whose +z looks along `forward` with +y as close to `up` as possible.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
    static Quat FromToRotation(const Vec3& from, const Vec3& to);
    static Quat Inverse(const Quat& q);
    static Quat Normalize(const Quat& q);
    static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float Angle(const Quat& a, const Quat& b);
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
    // Normalised linear blend along the short way.
    static Quat Lerp(const Quat& a, const Quat& b, float t);
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

    Quat operator*(const Quat& o) const;
    Vec3 operator*(const Vec3& v) const;
    Quat Normalized() const { return Normalize(*this); }
    // Degrees, each in [0, 360).
    Vec3 EulerAngles() const;
    void ToAngleAxis(float& angleDeg, Vec3& axis) const;
};

}  // namespace engine
