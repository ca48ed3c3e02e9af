/*
 * Checks the small math types: normalizing and comparing 2D vectors, 3x3 matrices that transform
 * row vectors with the translation in row 2, a 4x4 perspective matrix, and rectangle union and
 * intersection that do not reorder their edges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/foundation/TMat.h"
#include "engine/foundation/TRect.h"
#include "engine/foundation/TVec.h"

TEST(TVec2, NormalizeLengthAndEquality) {
    TVec2 zero;
    // A zero vector stays zero instead of being divided by its length of 0.
    zero.Normalize();
    EXPECT_EQ(zero, TVec2(0, 0));
    TVec2 v(3, 4);
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    float nan = std::numeric_limits<float>::quiet_NaN();
    // Equality compares components, so a vector holding NaN never equals itself.
    EXPECT_NE(TVec2(nan, 0), TVec2(nan, 0));
    EXPECT_FLOAT_EQ(Dot(TVec2(1, 2), TVec2(3, 4)), 11.0f);
    // (1,2)+(1,1) is (2,3); negated it is (-2,-3), and times 2 it is (-4,-6).
    EXPECT_EQ(-(TVec2(1, 2) + TVec2(1, 1)) * 2.0f, TVec2(-4, -6));
}

TEST(TMat3, RotateAndScaleKeepTranslation) {
    TMat3 m;
    m.Rotate(float(M_PI / 2));
    TVec2 p = TransformPoint(TVec2(1, 0), m);
    EXPECT_NEAR(p.x, 0.0f, 1e-6);
    EXPECT_NEAR(p.y, 1.0f, 1e-6);

    // Row 2 holds the translation (5,7) and Scale leaves it alone, so (1,1) scales to (2,3) and
    // then moves to (7,10).
    TMat3 t(1, 0, 0, 0, 1, 0, 5, 7, 1);
    t.Scale(2, 3);
    EXPECT_FLOAT_EQ(t.At(2, 0), 5.0f);
    EXPECT_FLOAT_EQ(t.At(2, 1), 7.0f);
    TVec2 q = TransformPoint(TVec2(1, 1), t);
    EXPECT_FLOAT_EQ(q.x, 7.0f);
    EXPECT_FLOAT_EQ(q.y, 10.0f);
}

TEST(TMat3, MultiplyIsRowVectorOrder) {
    // Translate then scale: a point goes through a first, then b.
    TMat3 a(1, 0, 0, 0, 1, 0, 10, 20, 1);
    TMat3 b(2, 0, 0, 0, 2, 0, 0, 0, 1);
    // (1,1) is translated to (11,21) and then doubled to (22,42).
    TVec2 p = TransformPoint(TVec2(1, 1), TMat3::Multiply(a, b));
    EXPECT_FLOAT_EQ(p.x, 22.0f);
    EXPECT_FLOAT_EQ(p.y, 42.0f);
    // The affine product keeps a's translation untouched.
    TMat3 c = TMat3::MultiplyAffine(a, b);
    // MultiplyAffine combines the 2x2 parts, giving 2 at (0,0), but keeps a's translation of 10
    // instead of scaling it to 20.
    EXPECT_FLOAT_EQ(c.At(2, 0), 10.0f);
    EXPECT_FLOAT_EQ(c.At(0, 0), 2.0f);
}

TEST(TMat4, Perspective) {
    TMat4 m;
    m.SetPerspective(1.0f, 101.0f, float(M_PI / 2), 2.0f, TVec2(1, 0));
    EXPECT_FLOAT_EQ(m.m[8], -10000.0f);
    EXPECT_FLOAT_EQ(m.m[9], 0.0f);
    EXPECT_NEAR(m.m[5], 1.0f, 1e-6);
    EXPECT_NEAR(m.m[0], 2.0f, 1e-6);
    // With near 1 and far 101, far/(far-near) gives 101/100 here, and -near*far/(far-near) gives
    // -101/100 in m[14].
    EXPECT_FLOAT_EQ(m.m[10], 101.0f / 100.0f);
    EXPECT_FLOAT_EQ(m.m[11], 1.0f);
    EXPECT_FLOAT_EQ(m.m[14], -101.0f / 100.0f);
    EXPECT_FLOAT_EQ(m.m[15], 0.0f);
    m.SetPerspective(1.0f, 2.0f, 1.0f, 1.0f, TVec2(0.5f, -0.5f));
    EXPECT_FLOAT_EQ(m.m[8], -1.0f);
    EXPECT_FLOAT_EQ(m.m[9], -1.0f);  // the vertical offset keeps its sign
}

TEST(TRect, UnionAndIntersectionUnnormalised) {
    // Edges are left, top, right, bottom. Intersect takes the larger left and top and the smaller
    // right and bottom, so disjoint rectangles give right 10 below left 20.
    TRect a(0, 0, 10, 10), b(20, 20, 30, 30), r;
    r.Intersect(a, b);
    EXPECT_EQ(r, TRect(20, 20, 10, 10));
    r.Union(a, b);
    EXPECT_EQ(r, TRect(0, 0, 30, 30));
    // In place, with itself as an argument.
    TRect c(-5, 2, 3, 8);
    // c is both the target and an argument: (-5,2,3,8) with (0,0,10,4) gives (0,2,3,4).
    c.Intersect(c, TRect(0, 0, 10, 4));
    EXPECT_EQ(c, TRect(0, 2, 3, 4));
}
