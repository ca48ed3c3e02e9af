/*
 * These tests check how BuildQuadVertices fills four vertices from a transformed quad, and what a
 * TVertexArray handle keeps. BuildFirst builds a unit quad with no offset and returns only the
 * first vertex, so the colour tests can look at one packed diffuse value.
 */
#include <gtest/gtest.h>

#include "engine/media/TVertexArray.h"

namespace {

TVertex BuildFirst(float alpha, float red) {
    TVec2 corners[4] = {TVec2(0, 0), TVec2(1, 0), TVec2(1, 1), TVec2(0, 1)};
    TVertex out[4];
    // Everything but alpha and red is held fixed, so a change in diffuse can only come from those
    // two arguments.
    BuildQuadVertices(TVec2(0, 0), out, corners, TVec2(0, 0), TVec2(1, 1), TMat3(), alpha, red, 0.0f, 0.0f);
    return out[0];
}

// Alpha is clamped into 0..255. Red is scaled by 255, truncated, and only its low byte kept. For
// example, 1.5 × 255 = 382.5 truncates to 382, whose low byte is 126. Likewise −0.2 gives −51,
// whose byte is 205.
TEST(BuildQuadVertices, AlphaClampsAndColoursWrapInTheirByte) {
    struct Case {
        float alpha, red;
        uint32_t alphaByte, redByte;
    };
    for (const Case& c : {Case{1.0f, 1.0f, 255, 255}, Case{1.5f, 1.5f, 255, 126}, Case{-0.2f, 0.5f, 0, 127},
                          Case{0.5f, -0.2f, 127, 205}, Case{0.0f, 0.0f, 0, 0}}) {
        const TVertex v = BuildFirst(c.alpha, c.red);
        EXPECT_EQ(v.diffuse >> 24, c.alphaByte) << c.alpha;
        EXPECT_EQ((v.diffuse >> 16) & 0xFF, c.redByte) << c.red;
        EXPECT_EQ(v.specular, 0xFF000000u);
    }
}

// The expected points come from TransformPoint with the same matrix. So the test checks that
// corners[] is overwritten with the transformed points and that the vertices add the (1, 2)
// offset. The corners run top-left, top-right, bottom-right, bottom-left. The texture coordinates
// are spread from (0.25, 0.5) to (0.75, 1.0) in that order.
TEST(BuildQuadVertices, CornersAreTransformedInPlaceAndRunClockwiseFromTopLeft) {
    TVec2 corners[4] = {TVec2(-8, -4), TVec2(8, -4), TVec2(8, 4), TVec2(-8, 4)};
    TMat3 transform = TMat3::MakeRotation(float(M_PI / 2));  // a quarter turn
    transform.At(2, 0) = 100.0f;
    TVertex out[4];
    BuildQuadVertices(TVec2(1, 2), out, corners, TVec2(0.25f, 0.5f), TVec2(0.75f, 1.0f), transform, 1.0f, 1.0f, 1.0f,
                      1.0f);
    const float us[4] = {0.25f, 0.75f, 0.75f, 0.25f}, vs[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        const TVec2 expected = TransformPoint(TVec2(i == 0 || i == 3 ? -8 : 8, i < 2 ? -4 : 4), transform);
        EXPECT_FLOAT_EQ(corners[i].x, expected.x);
        EXPECT_FLOAT_EQ(corners[i].y, expected.y);
        EXPECT_FLOAT_EQ(out[i].x, expected.x + 1);
        EXPECT_FLOAT_EQ(out[i].y, expected.y + 2);
        EXPECT_FLOAT_EQ(out[i].z, 0.1f);
        EXPECT_FLOAT_EQ(out[i].rhw, 0.5f);
        EXPECT_EQ(out[i].u, us[i]);
        EXPECT_EQ(out[i].v, vs[i]);
    }
}

// Create gives kind 2 and CreateKind3 gives kind 3. GetVertices answers the caller's own buffer
// address, and Release drops both the count and the pointer.
TEST(VertexArray, HandleKeepsKindAndCountButNotTheVertices) {
    TVertex v[3] = {};
    TVertexArray a = TVertexArray::Create(v, 3);
    EXPECT_EQ(a.GetKind(), 2);
    a.SetCount(2);
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a.GetVertices(), v);
    EXPECT_EQ(TVertexArray::CreateKind3(v, 1).GetKind(), 3);
    a.Release();
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetVertices(), nullptr);
}

}  // namespace
