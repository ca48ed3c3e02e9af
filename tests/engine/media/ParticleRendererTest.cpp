// Particles drawn as quads: the geometry of one quad, and whole effects drawn
// through the renderer and read back from the presented frame.
#include <string>

#include "engine/foundation/TSettings.h"
#include "engine/media/TAnimatedTexture.h"
#include "engine/media/TLuaParticleSystem.h"
#include "engine/media/TParticleCollection.h"
#include "engine/media/TParticleRenderer.h"
#include "tests/engine/media/ImageFixture.h"

using mediatest::ImageFixture;
using mediatest::Near;
using mediatest::Rgba;

namespace {

// Opaque colours as read back from the presented frame; black is what pixels show where nothing
// was drawn.
const Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

class ParticleRendererTest : public ImageFixture {
protected:
    // An opaque texture of one colour, 0xAARRGGBB.
    std::shared_ptr<TTexture> Solid(uint32_t w, uint32_t h, uint32_t argb) {
        // The target has alpha. The lock gives a pitch counted in pixels, so each row starts pitch
        // entries after the one before. Null comes back if the surface or the lock fails.
        auto t = MakeTarget(w, h, true);
        uint32_t* p = nullptr;
        uint32_t pitch = 0;
        if (!t || !t->Lock(&p, &pitch)) return nullptr;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) p[y * pitch + x] = argb;
        t->Unlock();
        return t;
    }
};

TEST_F(ParticleRendererTest, QuadGeometryFollowsScaleAndUp) {
    T2dParticleRenderer r;
    r.SetTexture(Solid(32, 16, 0xFFFF0000u));
    // A plain texture's frame size is its pixel size.
    EXPECT_EQ(r.GetFrameSize(), TVec2(32, 16));
    // Record layout used here: position (100, 50), up (0, -1), scale 1, colour RGBA (1, 1, 1, 1),
    // then one more float.
    float record[10] = {100, 50, 0, -1, 1, 1, 1, 1, 1, 0};
    TVertex v[4];
    // Half sizes 16 x 8 around (100, 50) give x from 84 to 116 and y from 42 to 58. The z of the
    // TVec3 becomes every vertex's z.
    r.FillQuad(v, record, TVec3(0, 0, 0.25f), nullptr, 1.0f);
    // Corners top-left, top-right, bottom-left, bottom-right.
    const float upright[4][4] = {{84, 42, 0, 0}, {116, 42, 1, 0}, {84, 58, 0, 1}, {116, 58, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, upright[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, upright[i][1]) << i;
        EXPECT_EQ(v[i].u, upright[i][2]);
        EXPECT_EQ(v[i].v, upright[i][3]);
        EXPECT_EQ(v[i].z, 0.25f);
    }
    EXPECT_EQ(v[0].diffuse, 0xFFFFFFFFu) << "colour alpha 1 with factor 1 gives 255";

    // Up (1, 0): the texture's top edge faces right; scale 2 doubles it.
    record[2] = 1;
    record[3] = 0;
    record[4] = 2;
    // Scale 2 makes the half sizes 32 and 16. With up pointing right, the top edge sits at x = 100
    // + 16 = 116, and the texture's width runs along y from 50 - 32 = 18 to 50 + 32 = 82.
    r.FillQuad(v, record, TVec3(), nullptr, 1.0f);
    EXPECT_FLOAT_EQ(v[0].x, 116);  // top-left texel
    EXPECT_FLOAT_EQ(v[0].y, 18);
    EXPECT_FLOAT_EQ(v[2].x, 84);  // bottom-left texel
    EXPECT_FLOAT_EQ(v[2].y, 18);
    EXPECT_FLOAT_EQ(v[3].y, 82);

    // Colours outside 0..1 are held to it; the alpha factor scales alpha.
    record[5] = 2;
    record[6] = -1;
    record[8] = 0.5f;
    r.FillQuad(v, record, TVec3(), nullptr, 0.5f);
    // Red 2 is held to 255, green -1 to 0, and blue stays 255. Alpha 0.5 times the factor 0.5 is
    // 0.25, and 0.25 * 255 = 63.75 is stored as 0x3F, so the value is truncated rather than
    // rounded.
    EXPECT_EQ(v[0].diffuse, 0x3FFF0000u | 0x0000FFu);
}

TEST_F(ParticleRendererTest, BlendModeAndTextureComeFromTheScript) {
    TLuaParticleSystem s;
    // An unknown renderer option name does not fail the load.
    ASSERT_TRUE(s.Load("SetBlendMode(kBlendAdditiveAlpha); SetRendererOption1('other', 3)"));
    auto* r = static_cast<T2dParticleRenderer*>(s.GetRenderer());
    // kBlendAdditiveAlpha maps to blend mode 2.
    EXPECT_EQ(r->GetBlendMode(), 2);
    // A later Load on the same system keeps the same renderer, so r stays usable.
    ASSERT_TRUE(s.Load("SetTexture('images/quad')"));
    ASSERT_TRUE(r->GetTexture());
    EXPECT_EQ(r->GetFrameSize(), TVec2(2, 2));
    ASSERT_TRUE(s.Load("SetTexture('images/nothere')"));
    EXPECT_EQ(r->GetFrameSize(), TVec2(2, 2)) << "a missing texture changes nothing";
}

TEST_F(ParticleRendererTest, EffectDrawsItsParticlesInOneFrame) {
    for (const char* mode : {"0", "1"}) {
        // The setting is read when the particle system is made, as the next assertion checks.
        SetSetting(Setting("brokenindexedverts"), mode);
        TLuaParticleSystem s;
        ASSERT_EQ(static_cast<T2dParticleRenderer*>(s.GetRenderer())->UsesTwoTriangles(), mode[0] == '1');
        s.GetRenderer()->SetTexture(Solid(32, 16, 0xFFFF0000u));
        // An open cycle of 2 from (0, 0) to (200, 0) places the particles at x 0 and x 100.
        ASSERT_TRUE(s.Load("SetNumParticles(2); pPosition:Init(fOpenCycle(Vec2(0, 0), Vec2(200, 0), 2))"));
        s.CreateParticles(2);
        // The half-pixel offset centres the first quad on pixel (60, 100). The 32 x 16 quad covers
        // x 44 to 76 and y 92 to 108, so (74, 93) is inside while (80, 100) and (60, 112) are
        // outside.
        Drawn([&] { s.Draw(TVec3(60.5f, 100.5f, 0.5f)); });
        EXPECT_TRUE(Near(Presented(60, 100), kRed)) << mode;
        EXPECT_TRUE(Near(Presented(74, 93), kRed)) << mode;
        EXPECT_TRUE(Near(Presented(80, 100), kBlack)) << mode;
        EXPECT_TRUE(Near(Presented(60, 112), kBlack)) << mode;
        EXPECT_TRUE(Near(Presented(160, 100), kRed)) << mode << ": x of the second particle is 100";
    }
}

// The garden's items draw their effects at depth 0, the gardener his at 1,
// the menus theirs at 0.5: every one shows in the 2-D pass.
TEST_F(ParticleRendererTest, EffectShowsAtTheDepthsTheGameDrawsAt) {
    TLuaParticleSystem s;
    s.GetRenderer()->SetTexture(Solid(32, 16, 0xFFFF0000u));
    ASSERT_TRUE(s.Load("SetNumParticles(1)"));
    s.CreateParticles(1);
    // Each depth gets its own presented frame.
    for (const float z : {0.0f, 0.5f, 1.0f}) {
        Drawn([&] { s.Draw(TVec3(60.5f, 100.5f, z)); });
        EXPECT_TRUE(Near(Presented(60, 100), kRed)) << "depth " << z;
    }
}

TEST_F(ParticleRendererTest, MoreThan8192ParticlesDrawInBatches) {
    TLuaParticleSystem s;
    s.GetRenderer()->SetTexture(Solid(8, 8, 0xFFFF0000u));
    // The first particle made (drawn last, in the second batch) sits apart.
    ASSERT_TRUE(
        s.Load("SetNumParticles(20000)\n"
               "pPosition:Init(Vec2(20, 20) + Vec2(180, 120) * fLessEqual(fOpenCycle(0, 1, 20000), 0))"));
    s.CreateParticles(20000);
    ASSERT_EQ(s.GetParticleCount(), 20000);
    Drawn([&] { s.Draw(TVec3(0.5f, 0.5f, 0.5f)); });
    EXPECT_TRUE(Near(Presented(20, 20), kRed));
    EXPECT_TRUE(Near(Presented(200, 140), kRed));
    EXPECT_TRUE(Near(Presented(100, 80), kBlack));
    // Batching must not put any DrawIndexedVertices message in the log.
    EXPECT_FALSE(LogHas("DrawIndexedVertices"));
}

TEST_F(ParticleRendererTest, FramesOfAnAnimatedTextureChooseTheirPart) {
    AddAsset("images/anim/two.xml",
             "<sequence><img name=\"sheet.png\"/><framelist>"
             "<frame x=\"0\" y=\"0\" w=\"32\" h=\"32\" regx=\"16\" regy=\"16\"/>"
             "<frame x=\"32\" y=\"0\" w=\"32\" h=\"32\" regx=\"16\" regy=\"16\"/>"
             "</framelist></sequence>");
    for (const char* aligned : {"0", "1"}) {
        // Both values of the setting must pick the same frames.
        SetSetting(Setting("animatedparticles"), aligned);
        TLuaParticleSystem s;
        ASSERT_TRUE(
            s.Load("SetNumParticles(2); SetTexture('images/anim/two')\n"
                   "pFrame:Init(fOpenCycle(0, 2, 2)); pPosition:Init(fOpenCycle(Vec2(0, 0), Vec2(120, 0), 2))"));
        auto* r = static_cast<T2dParticleRenderer*>(s.GetRenderer());
        ASSERT_TRUE(r->GetTexture() && r->GetTexture()->IsKindOf(TAnimatedTexture::ClassId()));
        s.CreateParticles(2);
        Drawn([&] { s.Draw(TVec3(80.5f, 100.5f, 0.5f)); });
        EXPECT_TRUE(Near(Presented(80, 100), kRed)) << aligned << ": frame 0";
        EXPECT_TRUE(Near(Presented(140, 100), kBlue)) << aligned << ": frame 1";
        EXPECT_TRUE(Near(Presented(110, 100), kBlack)) << aligned;
    }
}

TEST_F(ParticleRendererTest, PlainTexturesTakeWholeTextureAfterAFrameOfAnother) {
    AddAsset("images/anim/one.xml",
             "<sequence><img name=\"sheet.png\"/><framelist>"
             "<frame x=\"32\" y=\"0\" w=\"32\" h=\"32\" regx=\"16\" regy=\"16\"/></framelist></sequence>");
    TLuaParticleSystem animated, plain;
    ASSERT_TRUE(animated.Load("SetNumParticles(1); SetTexture('images/anim/one')"));
    plain.GetRenderer()->SetTexture(Solid(8, 8, 0xFFFF0000u));
    ASSERT_TRUE(plain.Load("SetNumParticles(1)"));
    animated.CreateParticles(1);
    plain.CreateParticles(1);
    // Both draw from the one shared vertex buffer.
    Drawn([&] { animated.Draw(TVec3(40, 40, 0.5f)); });
    // The single frame starts at x 32, halfway across the sheet, so its left u is 0.5.
    EXPECT_FLOAT_EQ(T2dParticleRenderer::GetSharedVertices()[0].u, 0.5f);
    // Drawn after the animated system, the plain one must write the full 0 to 1 coordinates rather
    // than keep the frame's.
    Drawn([&] { plain.Draw(TVec3(40, 40, 0.5f)); });
    const TVertex* v = T2dParticleRenderer::GetSharedVertices();
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[0].v, 0.0f);
    EXPECT_EQ(v[3].u, 1.0f);
    EXPECT_EQ(v[3].v, 1.0f);
}

TEST_F(ParticleRendererTest, NothingToDrawLeavesTheRendererAlone) {
    TLuaParticleSystem s;
    auto texture = Solid(8, 8, 0xFFFF0000u);
    s.GetRenderer()->SetTexture(texture);
    Drawn([&] {
        // Clearing the texture first shows whether either draw below sets one.
        renderer->SetTexture(nullptr);
        s.Draw(TVec3(10, 10, 0));
        EXPECT_FALSE(renderer->GetTexture()) << "no store, no draw";
        s.GetRenderer()->Draw(TVec3(10, 10, 0), 1.0f, s.GetCollection()->mLive, 0);
        EXPECT_FALSE(renderer->GetTexture()) << "capacity 0 draws nothing";
    });
}

TEST(ParticleCollectionTest, FreeListRunsFirstToLastAndExternalDataStays) {
    TParticleCollection c;
    float external[12] = {};
    // The stride is in bytes: 4 floats * 4 = 16, so the three records start at external, external
    // + 4 and external + 8.
    c.Allocate(3, 4, external);
    ASSERT_EQ(c.mFree.size(), 3u);
    EXPECT_EQ(c.mFree.front(), external);
    EXPECT_EQ(c.mFree.back(), external + 8);
    EXPECT_EQ(c.mStride, 16);
    EXPECT_TRUE(c.mExternal);
    c.Allocate(2, 2, nullptr);  // the external block is not freed
    EXPECT_FALSE(c.mExternal);
    EXPECT_EQ(c.mFree.size(), 2u);
    // Zero records leave an empty free list and a count of 0.
    c.Allocate(0, 4, nullptr);
    EXPECT_TRUE(c.mFree.empty());
    EXPECT_EQ(c.GetCount(), 0);
    c.Clear();
    EXPECT_EQ(c.mData, nullptr);
    EXPECT_EQ(c.mCapacity, 0);
}

}  // namespace
