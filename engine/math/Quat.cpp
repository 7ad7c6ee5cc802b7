/*
 * Builds, combines, blends and takes apart rotation quaternions. Constructors work from half
 * angles or from an orthonormal basis, and most results pass through Normalize, which turns a
 * quaternion of almost no length into the identity. q and -q are the same rotation, so Angle and
 * the blends look at the sign or size of the dot product to stay on the short way round. The two
 * multiplication operators do not normalise, so rotating a vector expects a unit quaternion.
 */
#include "engine/math/Quat.h"

#include <cmath>

namespace engine {

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    float hx = xDeg * Mathf::Deg2Rad * 0.5f, hy = yDeg * Mathf::Deg2Rad * 0.5f, hz = zDeg * Mathf::Deg2Rad * 0.5f;
    Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quat qy{0, std::sin(hy), 0, std::cos(hy)};
    Quat qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Quat Quat::AngleAxis(float angleDeg, const Vec3& axis) {
    Vec3 n = axis.Normalized();
    // Normalized gives zero for an axis too short to have a direction, which means no rotation
    // here.
    if (n.SqrMagnitude() == 0.0f) return Identity();
    float h = angleDeg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

namespace {

// Quaternion of the rotation matrix whose columns are the basis vectors a, b, c.
Quat FromBasis(const Vec3& a, const Vec3& b, const Vec3& c) {
    float m00 = a.x, m01 = b.x, m02 = c.x;
    float m10 = a.y, m11 = b.y, m12 = c.y;
    float m20 = a.z, m21 = b.z, m22 = c.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch takes the root for a component that is well away from zero, since s is four
    // times that component and divides the others. A half turn about y has diagonal (-1, 1, -1)
    // and trace -1, so it lands in the m11 branch with s = 4 and y = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quat::Normalize(q);
}

}  // namespace

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    // The operand order follows the left-handed axes: up +y crossed with forward +z gives right
    // +x. Swapping it would mirror the basis, which no quaternion can represent.
    Vec3 r = Vec3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f) {
        // Looking straight along `up`: any right vector perpendicular to forward will do.
        r = Vec3::Cross(std::fabs(f.y) < 0.99f ? Vec3::Up() : Vec3::Forward(), f);
    }
    r.Normalize();
    Vec3 u = Vec3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = from.Normalized(), b = to.Normalized();
    float d = Vec3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return Identity();
    // Opposite vectors have a cross product near zero and 1 + d near zero, so no axis can be read
    // from them. Any axis perpendicular to `a` gives a valid half turn; +y steps in when `a` lies
    // along +x.
    if (d <= -1.0f + 1e-6f) {
        Vec3 axis = Vec3::Cross(Vec3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Vec3::Cross(a, b);
    // (cross, 1 + dot) is the half-angle quaternion scaled by 2cos(angle / 2), so normalising
    // replaces any trigonometry. At 90 degrees both parts have length 1 and become sin 45 and cos
    // 45.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quat Quat::Inverse(const Quat& q) {
    float n = Dot(q, q);
    if (n <= 0.0f) return Identity();
    // Dividing by the squared length makes this a true inverse for non-unit quaternions too.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quat Quat::Normalize(const Quat& q) {
    float n = std::sqrt(Dot(q, q));
    if (n < Mathf::Epsilon) return Identity();
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

float Quat::Angle(const Quat& a, const Quat& b) {
    float d = std::fmin(std::fabs(Dot(Normalize(a), Normalize(b))), 1.0f);
    // Rounding makes acos unreliable near 1, so rotations less than about 0.16 degrees apart count
    // as equal.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quat Quat::SlerpUnclamped(const Quat& a, const Quat& b, float t) {
    Quat qa = Normalize(a), qb = Normalize(b);
    float d = Dot(qa, qb);
    // Negating one end keeps its rotation but makes the blend take the shorter arc.
    if (d < 0.0f) {
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
        d = -d;
    }
    // Here sin(theta) is close to zero and would be a poor divisor; over so small an arc a
    // straight blend is nearly the same.
    if (d > 0.9995f) {
        return Normalize({qa.x + (qb.x - qa.x) * t, qa.y + (qb.y - qa.y) * t, qa.z + (qb.z - qa.z) * t,
                          qa.w + (qb.w - qa.w) * t});
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Normalize({qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb, qa.w * wa + qb.w * wb});
}

Quat Quat::Lerp(const Quat& a, const Quat& b, float t) {
    t = Mathf::Clamp01(t);
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Normalize({a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                      a.w + (b.w * sign - a.w) * t});
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Avoids dividing by zero and lands exactly on `to`. Otherwise, with 90 degrees to go and
    // maxDegrees 30, t is 1/3.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(const Vec3& v) const {
    // Expands q * v * inverse(q) for a unit q into two cross products, without building a matrix.
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

Vec3 Quat::EulerAngles() const {
    Quat q = Normalize(*this);
    // Rotation matrix entries needed for the y * x * z decomposition.
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx), ey, ez;
    // Near x = +-90 degrees y and z turn about the same axis and only their combination is
    // defined. All of it goes to y, so Euler(90, 50, 20) reads back as roughly (90, 30, 0).
    if (std::fabs(sx) < 0.9999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = Mathf::Repeat(rad * Mathf::Rad2Deg, 360.0f);
        return d >= 360.0f ? 0.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

void Quat::ToAngleAxis(float& angleDeg, Vec3& axis) const {
    Quat q = Normalize(*this);
    // Picks the form with w >= 0 so the angle stays within 0..180: 270 degrees about +y comes out
    // as 90 about -y.
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    angleDeg = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float s = std::sqrt(std::fmax(0.0f, 1.0f - q.w * q.w));
    axis = s < 1e-6f ? Vec3::Right() : Vec3{q.x / s, q.y / s, q.z / s};
}

}  // namespace engine
