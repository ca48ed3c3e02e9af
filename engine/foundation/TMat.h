#pragma once
// TMat3, the 2-D affine transform of the sprite tree, and TMat4, the 3-D
// projection. Both are used with row vectors: a point (x, y) is taken as
// (x, y, 1) and multiplied from the left; row 2 of TMat3 is the translation.
#include "engine/foundation/TVec.h"

struct TMat3 {
    TVec3 m[3];

    TMat3();  // identity
    TMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);
    TMat3(const TMat3& o) = default;
    TMat3& operator=(const TMat3& o) = default;

    float& At(int row, int col) { return (&m[row].x)[col]; }
    float At(int row, int col) const { return (&m[row].x)[col]; }

    // Full product a x b.
    static TMat3 Multiply(const TMat3& a, const TMat3& b);
    // Product of the linear parts only; the translation row comes from a.
    static TMat3 MultiplyAffine(const TMat3& a, const TMat3& b);
    static TMat3 MakeRotation(float radians);

    // Apply a rotation or scale after the existing linear part; the
    // translation is kept.
    void Rotate(float radians);
    void Scale(float sx, float sy);
    void Scale(float s) { Scale(s, s); }
};

TVec2 TransformPoint(const TVec2& p, const TMat3& m);

struct TMat4 {
    float m[16];

    TMat4();  // identity
    TMat4(const TMat4& o) = default;
    TMat4& operator=(const TMat4& o) = default;
    ~TMat4() = default;

    // Perspective projection of the display's 3-D path: near and far planes,
    // field-of-view angle in radians, aspect factor and lens offset.
    void SetPerspective(float nearPlane, float farPlane, float angle, float aspect, const TVec2& offset);
};
