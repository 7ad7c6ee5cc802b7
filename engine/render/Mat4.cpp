/*
 * Builds and combines the 4x4 matrices that place objects and project them to the screen. Vectors
 * are columns, so in a product the right-hand matrix applies first and translation sits in column
 * 3. Rotate is the base for both TRS and View.
 */
#include "engine/render/Mat4.h"

#include <cmath>
#include <utility>

namespace engine {

Mat4 Mat4::Translate(const Vec3& t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::Scale(const Vec3& s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

Mat4 Mat4::Rotate(const Quat& q) {
    Mat4 r;
    // The columns of a rotation matrix are the images of the three axes, so turning each axis by
    // the quaternion gives the whole matrix.
    Vec3 cols[3] = {q * Vec3::Right(), q * Vec3::Up(), q * Vec3::Forward()};
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = cols[c].x;
        r.at(1, c) = cols[c].y;
        r.at(2, c) = cols[c].z;
    }
    return r;
}

Mat4 Mat4::TRS(const Vec3& t, const Quat& q, const Vec3& s) {
    // Scaling the columns of the rotation equals Translate * Rotate * Scale without two full
    // products: a point is scaled, then turned, then moved.
    Mat4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    Mat4 r;
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // Together with the divide by w this maps near to -1 and far to 1. With n = 1 and f = 3 the
    // two terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1. The planes must
    // differ, or f - n is zero.
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2.0f * f * n / (f - n);
    // Copies view depth into w, which makes the later divide shrink distant things.
    r.at(3, 2) = 1.0f;
    r.at(3, 3) = 0.0f;
    return r;
}

Mat4 Mat4::Orthographic(float l, float r_, float b, float t, float n, float f) {
    Mat4 r;
    r.at(0, 0) = 2.0f / (r_ - l);
    r.at(1, 1) = 2.0f / (t - b);
    r.at(2, 2) = 2.0f / (f - n);
    r.at(0, 3) = -(r_ + l) / (r_ - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::View(const Vec3& position, const Quat& rotation) {
    // The transpose of a pure rotation is its inverse, so no general Inverse() is needed. The eye
    // position must then be turned into view space too before it becomes the translation.
    Mat4 r = Rotate(rotation).Transposed();
    Vec3 t = r.MultiplyVector(-position);
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec4 Mat4::operator*(const Vec4& v) const {
    float in[4] = {v.x, v.y, v.z, v.w}, out[4];
    for (int row = 0; row < 4; ++row)
        out[row] = at(row, 0) * in[0] + at(row, 1) * in[1] + at(row, 2) * in[2] + at(row, 3) * in[3];
    return {out[0], out[1], out[2], out[3]};
}

Vec3 Mat4::MultiplyPoint(const Vec3& p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1.0f};
    // A w close to zero, of either sign, becomes a tiny positive number to avoid dividing by zero.
    float w = std::fabs(r.w) > 1e-12f ? r.w : 1e-12f;
    return {r.x / w, r.y / w, r.z / w};
}

Vec3 Mat4::MultiplyVector(const Vec3& v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Mat4 Mat4::Transposed() const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.at(row, c) = at(c, row);
    return r;
}

// Gauss-Jordan elimination with partial pivoting; a singular matrix gives the identity rather
// than infinities.
Mat4 Mat4::Inverse() const {
    // The left half starts as this matrix and the right half as the identity; once the left has
    // been reduced to the identity, the right holds the inverse. Doubles limit the rounding loss
    // on the way.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = at(r, c);
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // Even the largest candidate is practically zero, so the column cannot be solved.
        if (std::fabs(a[pivot][col]) < 1e-12) return Identity();
        std::swap(a[col], a[pivot]);
        double inv = 1.0 / a[col][col];
        for (double& v : a[col]) v *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            double f = a[r][col];
            // Clears this column in the rows above as well as below, so no back substitution is
            // needed afterwards.
            for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
        }
    }
    Mat4 result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) result.at(r, c) = static_cast<float>(a[r][c + 4]);
    return result;
}

}  // namespace engine
