/*
 * Implements the row-vector 2-D affine matrix and the perspective matrix.
 */
#include "engine/foundation/TMat.h"

#include <cmath>

TMat3::TMat3() : m{TVec3(1, 0, 0), TVec3(0, 1, 0), TVec3(0, 0, 1)} {}

TMat3::TMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
    : m{TVec3(m00, m01, m02), TVec3(m10, m11, m12), TVec3(m20, m21, m22)} {}

TMat3 TMat3::Multiply(const TMat3& a, const TMat3& b) {
    TMat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.At(i, j) = a.At(i, 0) * b.At(0, j) + a.At(i, 1) * b.At(1, j) + a.At(i, 2) * b.At(2, j);
    return r;
}

TMat3 TMat3::MultiplyAffine(const TMat3& a, const TMat3& b) {
    TMat3 r;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) r.At(i, j) = a.At(i, 0) * b.At(0, j) + a.At(i, 1) * b.At(1, j);
        r.At(i, 2) = 0;
    }
    // Only the 2x2 linear parts are multiplied. If a translates by (5, 7) and b scales by 2, the
    // result still translates by (5, 7).
    r.m[2] = a.m[2];
    return r;
}

TMat3 TMat3::MakeRotation(float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    // With row vectors, (1, 0) becomes (c, s). At a quarter turn it maps to (0, 1).
    return TMat3(c, s, 0, -s, c, 0, 0, 0, 1);
}

void TMat3::Rotate(float radians) { *this = MultiplyAffine(*this, MakeRotation(radians)); }

void TMat3::Scale(float sx, float sy) { *this = MultiplyAffine(*this, TMat3(sx, 0, 0, 0, sy, 0, 0, 0, 1)); }

TVec2 TransformPoint(const TVec2& p, const TMat3& m) {
    // Row 2 is added as the translation. With identity rows and row 2 (3, 4, 1), the point (1, 2)
    // becomes (4, 6).
    return TVec2(p.x * m.At(0, 0) + p.y * m.At(1, 0) + m.At(2, 0), p.x * m.At(0, 1) + p.y * m.At(1, 1) + m.At(2, 1));
}

TMat4::TMat4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

void TMat4::SetPerspective(float n, float f, float angle, float aspect, const TVec2& offset) {
    float h = angle * 0.5f;
    float c = std::cos(h);
    float s = std::sin(h);
    float t = c / s;
    for (float& v : m) v = 0;
    m[0] = t / (1.0f / aspect);
    m[5] = t;
    float ax = std::fabs(offset.x), ay = std::fabs(offset.y);
    // An offset of magnitude 1 would divide by zero, so a fixed -10000 is used there. An offset of
    // 0.5 gives -1.
    m[8] = ax == 1.0f ? -10000.0f : -offset.x / (1.0f - ax);
    // The vertical offset keeps its sign, unlike the horizontal one.
    m[9] = ay == 1.0f ? -10000.0f : offset.y / (1.0f - ay);
    // With m[11] = 1 putting z in w, depth divided by z is 0 at the near plane and 1 at the far
    // plane.
    m[10] = f / (f - n);
    m[11] = 1;
    m[14] = -n * f / (f - n);
}
