#include <cmath>
#include <iterator>
#include <vector>

#include "tests/platform/directx/DxFixture.h"

using namespace dx;
using dxtest::DxFixture;
using dxtest::Near;
using dxtest::TLVertex;

namespace {

struct LVertex {  // D3DFVF_LVERTEX
    float x, y, z;
    DWORD reserved;
    D3DCOLOR diffuse, specular;
    float u, v;
};

class Device3D : public DxFixture {
protected:
    void SetUp() override {
        DxFixture::SetUp();
        target = Surface(64, 64, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY);
        ASSERT_NE(target, nullptr);
        DDSURFACEDESC2 zd{};
        zd.dwSize = sizeof(zd);
        zd.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        zd.dwWidth = zd.dwHeight = 64;
        zd.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
        IDirectDrawSurface7* z = nullptr;
        ASSERT_EQ(dd->CreateSurface(&zd, &z, nullptr), DD_OK);
        ASSERT_EQ(target->AddAttachedSurface(z), DD_OK);
        z->Release();
        dev = Device(target);
        ASSERT_NE(dev, nullptr);
        dev->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
        dev->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0), D3D_OK);
        ASSERT_EQ(dev->BeginScene(), D3D_OK);
    }

    void Quad(float l, float t, float r, float b, D3DCOLOR c, float z = 0.5f) {
        TLVertex v[4] = {
            {l, t, z, 1, c, 0, 0, 0}, {r, t, z, 1, c, 0, 1, 0}, {r, b, z, 1, c, 0, 1, 1}, {l, b, z, 1, c, 0, 0, 1}};
        ASSERT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, v, 4, 0), D3D_OK);
    }

    uint32_t At(int x, int y) { return Pixel(target, x, y) | 0xFF000000u; }

    // The target's 64 x 64 pixels, decoded, row by row.
    std::vector<uint32_t> Picture() {
        std::vector<uint32_t> pixels(64 * 64);
        DDSURFACEDESC2 t{};
        t.dwSize = sizeof(t);
        if (target->Lock(nullptr, &t, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK) return pixels;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                pixels[size_t(y) * 64 + x] =
                    DecodePixel(t.ddpfPixelFormat, static_cast<uint8_t*>(t.lpSurface) + y * t.lPitch +
                                                       x * BytesPerPixel(t.ddpfPixelFormat));
        target->Unlock(nullptr);
        return pixels;
    }

    // Untextured, unblended, no depth: a background of four corner colours
    // over the whole target.
    void CornerBackground() {
        dev->SetTexture(0, nullptr);
        dev->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
        dev->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 0);
        dev->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
        TLVertex back[4] = {{0, 0, 0.5f, 1, 0xFF102030u, 0, 0, 0},
                            {64, 0, 0.5f, 1, 0xFFE04010u, 0, 0, 0},
                            {64, 64, 0.5f, 1, 0xFF20C0F0u, 0, 0, 0},
                            {0, 64, 0.5f, 1, 0xFF80FF40u, 0, 0, 0}};
        ASSERT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, back, 4, 0), D3D_OK);
    }

    // Runs `draw` with the device's cheaper ways of drawing off, then on:
    // every pixel of the two pictures must match within `tolerance`; the
    // counts of those ways the second run took.
    template <typename Draw>
    test::TexelFits SamePictureFitted(Draw draw, int tolerance) {
        test::SetTexelFit(false);
        draw();
        const std::vector<uint32_t> plain = Picture();
        test::SetTexelFit(true);
        const test::TexelFits before = test::TexelFitCounts();
        draw();
        const std::vector<uint32_t> fitted = Picture();
        const test::TexelFits after = test::TexelFitCounts();
        int differing = 0;
        for (size_t i = 0; i < plain.size(); ++i)
            if (!Near(plain[i] | 0xFF000000u, fitted[i] | 0xFF000000u, tolerance) && differing++ < 4)
                ADD_FAILURE() << "pixel " << i % 64 << "," << i / 64 << ": " << std::hex << plain[i] << " against "
                              << fitted[i];
        EXPECT_EQ(differing, 0);
        return test::TexelFits{after.nearest - before.nearest,     after.boxed - before.boxed,
                               after.skipped - before.skipped,     after.hidden - before.hidden,
                               after.unblended - before.unblended, after.cleared - before.cleared,
                               after.copied - before.copied};
    }

    // Stage 0 modulates the texture (filtered linearly) by the diffuse
    // colour, blended by source alpha.
    void BlendedTexture(IDirectDrawSurface7* tex, DWORD address) {
        dev->SetTexture(0, tex);
        dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        dev->SetTextureStageState(0, D3DTSS_ADDRESS, address);
        dev->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
        dev->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
        dev->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
        dev->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
        dev->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }

    // Whether a w x h A8R8G8B8 texture read through a lock holds what
    // `argb` gives.
    template <typename Fill>
    bool TexelsMatch(IDirectDrawSurface7* tex, DWORD w, DWORD h, Fill argb) {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof(d);
        if (tex->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK) return false;
        bool same = true;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                same = same &&
                       reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch)[x] == argb(x, y);
        tex->Unlock(nullptr);
        return same;
    }

    // The texels [u0, u1) x [v0, v1) of the texture drawn blended over a
    // blue square filling the 64 x 64 target; the target's pixels.
    std::vector<uint32_t> DrawOverBlue(IDirectDrawSurface7* tex, float u0 = 0, float v0 = 0, float u1 = 1,
                                       float v1 = 1) {
        dev->SetTexture(0, nullptr);
        dev->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, 0);
        dev->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
        Quad(0, 0, 64, 64, 0xFF2040C0u);
        BlendedTexture(tex, D3DTADDRESS_CLAMP);
        TLVertex v[4] = {{-0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFFu, 0, u0, v0},
                         {63.5f, -0.5f, 0.5f, 1, 0xFFFFFFFFu, 0, u1, v0},
                         {63.5f, 63.5f, 0.5f, 1, 0xFFFFFFFFu, 0, u1, v1},
                         {-0.5f, 63.5f, 0.5f, 1, 0xFFFFFFFFu, 0, u0, v1}};
        EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, v, 4, 0), D3D_OK);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) pixels.push_back(At(x, y));
        return pixels;
    }

    // An A8R8G8B8 texture of w x h whose pixels `argb` gives; null when it
    // cannot be made.
    template <typename Fill>
    IDirectDrawSurface7* Texture(DWORD w, DWORD h, Fill argb) {
        const DDPIXELFORMAT pf = MakePixelFormat(FormatKind::Argb8888);
        IDirectDrawSurface7* tex = Surface(w, h, DDSCAPS_TEXTURE, &pf);
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof(d);
        if (!tex || tex->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK) return nullptr;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch)[x] = argb(x, y);
        return tex->Unlock(nullptr) == DD_OK ? tex : nullptr;
    }

    IDirectDrawSurface7* target = nullptr;
    IDirect3DDevice7* dev = nullptr;
};

// An orthographic projection of the target puts untransformed vertices on
// exact pixels (rows counted from the top) as transformed vertices do.
TEST_F(Device3D, BothVertexKindsLandOnExactPixels) {
    D3DXMATRIX ortho;
    D3DXMatrixOrthoOffCenter(&ortho, 0, 64, 64, 0, 0, 1);
    dev->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &ortho);
    const D3DCOLOR red = 0xFFFF0000u;
    LVertex v[4] = {{10, 4, 0.5f, 0, red, 0, 0, 0},
                    {20, 4, 0.5f, 0, red, 0, 1, 0},
                    {20, 8, 0.5f, 0, red, 0, 1, 1},
                    {10, 8, 0.5f, 0, red, 0, 0, 1}};
    ASSERT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_LVERTEX, v, 4, 0), D3D_OK);
    Quad(30, 40, 34, 50, 0xFF00FF00u);

    const struct {
        int x, y;
        uint32_t want;
    } probes[] = {{10, 4, red},          {19, 7, red},         {9, 4, 0xFF000000u},   {20, 4, 0xFF000000u},
                  {10, 3, 0xFF000000u},  {10, 8, 0xFF000000u}, {30, 40, 0xFF00FF00u}, {33, 49, 0xFF00FF00u},
                  {34, 49, 0xFF000000u}, {33, 50, 0xFF000000u}};
    for (const auto& p : probes)
        EXPECT_TRUE(Near(At(p.x, p.y), p.want)) << p.x << "," << p.y << " " << std::hex << At(p.x, p.y);
}

// With clipping off a primitive is drawn whatever its depth; with clipping on
// the near and far planes cut it. The projection has the 2-D mode's planes
// (0.1 and 1000), so depth 0 lies just in front of the near one.
TEST_F(Device3D, ClippingOffDrawsAtEveryDepth) {
    D3DXMATRIX ortho;
    D3DXMatrixOrthoOffCenter(&ortho, 0, 64, 64, 0, 0.1f, 1000.0f);
    dev->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &ortho);
    const struct {
        float z;
        bool insidePlanes;
    } depths[] = {{0.0f, false}, {-3.0f, false}, {1.0f, true}, {500.0f, true}, {2000.0f, false}};
    for (const DWORD clipping : {0u, 1u}) {
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        dev->SetRenderState(D3DRENDERSTATE_CLIPPING, clipping);
        for (size_t i = 0; i < std::size(depths); ++i) {
            const float l = float(i) * 12, z = depths[i].z;
            LVertex v[4] = {{l, 0, z, 0, 0xFFFFFFFFu, 0, 0, 0},
                            {l + 8, 0, z, 0, 0xFFFFFFFFu, 0, 1, 0},
                            {l + 8, 8, z, 0, 0xFFFFFFFFu, 0, 1, 1},
                            {l, 8, z, 0, 0xFFFFFFFFu, 0, 0, 1}};
            ASSERT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_LVERTEX, v, 4, 0), D3D_OK);
        }
        for (size_t i = 0; i < std::size(depths); ++i)
            EXPECT_EQ(At(int(i) * 12 + 4, 4) == 0xFFFFFFFFu, !clipping || depths[i].insidePlanes)
                << "clipping " << clipping << ", depth " << depths[i].z;
    }
}

TEST_F(Device3D, CullModeFollowsScreenWinding) {
    // Clockwise on screen (y down): top-left, top-right, bottom-left.
    TLVertex cw[3] = {{0, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0},
                      {32, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0},
                      {0, 32, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0}};
    const struct {
        DWORD cull;
        bool drawn;
    } cases[] = {{D3DCULL_NONE, true}, {D3DCULL_CCW, true}, {D3DCULL_CW, false}};
    for (const auto& c : cases) {
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        dev->SetRenderState(D3DRENDERSTATE_CULLMODE, c.cull);
        ASSERT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, cw, 3, 0), D3D_OK);
        EXPECT_EQ(At(4, 4) == 0xFFFFFFFFu, c.drawn) << c.cull;
    }
}

TEST_F(Device3D, BlendAlphaTestAndDepth) {
    Quad(0, 0, 64, 64, 0xFF0000FFu);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);  // white texture x diffuse alpha
    dev->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    dev->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Quad(0, 0, 16, 16, 0x80FF0000u);
    EXPECT_TRUE(Near(At(8, 8), 0xFF80007Fu, 3)) << std::hex << At(8, 8);

    // Alpha test: alpha below the reference is dropped.
    dev->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 1);
    dev->SetRenderState(D3DRENDERSTATE_ALPHAREF, 0x90);
    dev->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    Quad(16, 0, 32, 16, 0x80FF0000u);
    EXPECT_EQ(At(20, 8), 0xFF0000FFu);

    // Depth: the nearer quad wins whatever the order.
    dev->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 0);
    dev->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
    dev->SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
    Quad(32, 32, 48, 48, 0xFF00FF00u, 0.2f);
    Quad(32, 32, 48, 48, 0xFFFF0000u, 0.6f);
    EXPECT_EQ(At(40, 40), 0xFF00FF00u);
}

// Depth clears wait until a draw tests depth; they must then be made in
// order, each over its own rectangle, whatever was drawn without the test in
// between.
TEST_F(Device3D, DepthClearsWaitForTheNextDrawThatTestsDepth) {
    auto clear = [&](LONG l, LONG t, LONG r, LONG b, float z) {
        D3DRECT rect{l, t, r, b};
        ASSERT_EQ(dev->Clear(1, &rect, D3DCLEAR_ZBUFFER, 0, z, 0), D3D_OK);
    };
    dev->SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
    Quad(0, 0, 64, 64, 0xFF0000FFu, 0.2f);  // depth 0.2 everywhere
    clear(0, 0, 64, 64, 0.1f);
    clear(0, 0, 32, 64, 1.0f);  // after the whole clear: the left half ends at 1.0
    dev->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
    Quad(0, 48, 64, 64, 0xFFFFFFFFu, 0.9f);  // no depth test: drawn, and leaves depth alone
    EXPECT_EQ(At(40, 56), 0xFFFFFFFFu);
    dev->SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
    Quad(0, 0, 64, 48, 0xFF00FF00u, 0.5f);
    EXPECT_EQ(At(16, 20), 0xFF00FF00u);
    EXPECT_EQ(At(48, 20), 0xFF0000FFu);

    // A clear over one that waits replaces it.
    clear(0, 0, 32, 64, 0.1f);
    clear(0, 0, 64, 64, 1.0f);
    Quad(0, 0, 64, 48, 0xFFFF0000u, 0.5f);
    EXPECT_EQ(At(16, 20), 0xFFFF0000u);
    EXPECT_EQ(At(48, 20), 0xFFFF0000u);

    // Many small clears at once.
    Quad(0, 0, 64, 64, 0xFF0000FFu, 0.2f);
    for (LONG i = 0; i < 20; ++i) clear(i * 3, 0, i * 3 + 2, 64, 1.0f);
    Quad(0, 0, 64, 64, 0xFF00FF00u, 0.5f);
    EXPECT_EQ(At(3, 10), 0xFF00FF00u);
    EXPECT_EQ(At(5, 10), 0xFF0000FFu);
    EXPECT_EQ(At(57, 10), 0xFF00FF00u);
}

TEST_F(Device3D, TextureStageModulatesTextureWithDiffuse) {
    const DDPIXELFORMAT pf = MakePixelFormat(FormatKind::Argb8888);
    IDirectDrawSurface7* tex = Surface(2, 2, DDSCAPS_TEXTURE, &pf);
    DDBLTFX fx{sizeof(DDBLTFX), 0, 0xFF80FF40u};
    ASSERT_EQ(tex->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    dev->SetTexture(0, tex);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    Quad(0, 0, 8, 8, 0xFF808080u);
    EXPECT_TRUE(Near(At(4, 4), 0xFF408020u, 3)) << std::hex << At(4, 4);

    // Select the texture factor instead.
    dev->SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, 0xFF112233u);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    Quad(8, 0, 16, 8, 0xFFFFFFFFu);
    EXPECT_TRUE(Near(At(12, 4), 0xFF112233u, 2));

    // No texture: the texture argument reads as white, leaving the diffuse colour.
    dev->SetTexture(0, nullptr);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    Quad(16, 0, 24, 8, 0xFF336699u);
    EXPECT_TRUE(Near(At(20, 4), 0xFF336699u, 2));
}

// A mipmapped texture drawn at an eighth of its size samples a smaller
// level: after each change of its pixels (a fill of the whole texture, a
// fill of part of it, a copy onto all of it) that level shows the change.
TEST_F(Device3D, MipmapLevelsFollowEveryChange) {
    const DDPIXELFORMAT pf = MakePixelFormat(FormatKind::Argb8888);
    IDirectDrawSurface7* tex = Surface(32, 32, DDSCAPS_TEXTURE | DDSCAPS_MIPMAP, &pf);
    IDirectDrawSurface7* green = Texture(32, 32, [](uint32_t, uint32_t) { return 0xFF00FF00u; });
    ASSERT_TRUE(tex && green);
    dev->SetTexture(0, tex);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    dev->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_POINT);
    auto fill = [&](RECT* r, uint32_t argb) {
        DDBLTFX fx{sizeof(DDBLTFX), 0, argb};
        ASSERT_EQ(tex->Blt(r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    };
    auto drawn = [&](float left) {
        Quad(left, 0, left + 4, 4, 0xFFFFFFFFu);
        return At(int(left) + 2, 2);
    };
    fill(nullptr, 0xFFFF0000u);
    EXPECT_TRUE(Near(drawn(0), 0xFFFF0000u)) << std::hex << drawn(0);
    fill(nullptr, 0xFF0000FFu);
    EXPECT_TRUE(Near(drawn(8), 0xFF0000FFu)) << std::hex << drawn(8);
    RECT allButLastRow{0, 0, 32, 31};
    fill(&allButLastRow, 0xFFFFFFFFu);
    EXPECT_TRUE(Near(drawn(16), 0xFFFFFFFFu)) << std::hex << drawn(16);
    ASSERT_EQ(tex->Blt(nullptr, green, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_TRUE(Near(drawn(24), 0xFF00FF00u)) << std::hex << drawn(24);
}

// A texture modulated by opaque white vertices over an opaque texture goes
// out without blending and without the colour; the picture must be the one
// blending gives, also where the filter reaches a transparent texel beyond
// the drawn texels (past the edge of a repeating texture, or next to them).
// The texture: 8 x 8, columns 0-5 opaque green, columns 6-7 transparent red,
// in a 32-bit and a 16-bit format with alpha; each case draws one row of 8
// pixels over blue.
class OpaqueTextures : public Device3D, public ::testing::WithParamInterface<FormatKind> {};

TEST_P(OpaqueTextures, ModulatedDrawsKeepTheBlendedPicture) {
    const DDPIXELFORMAT pf = MakePixelFormat(GetParam());
    IDirectDrawSurface7* tex = Surface(8, 8, DDSCAPS_TEXTURE, &pf);
    ASSERT_NE(tex, nullptr);
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    ASSERT_EQ(tex->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    for (int y = 0; y < 8; ++y) {
        uint8_t* row = static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch;
        for (int x = 0; x < 8; ++x) {
            if (pf.dwRGBBitCount == 32)
                reinterpret_cast<uint32_t*>(row)[x] = x < 6 ? 0xFF00FF00u : 0x00FF0000u;
            else
                reinterpret_cast<uint16_t*>(row)[x] = uint16_t(x < 6 ? 0xF0F0u : 0x0F00u);
        }
    }
    ASSERT_EQ(tex->Unlock(nullptr), DD_OK);

    struct Case {
        const char* name;
        DWORD address;
        D3DCOLOR diffuse;
        float width, u1;     // the quad's width in pixels and its right texture coordinate
        uint32_t expect[8];  // its pixels, left to right (0: not checked)
    };
    const uint32_t green = 0xFF00FF00u, blue = 0xFF0000FFu, half = 0xFF404080u;
    const Case cases[] = {
        {"opaque texels, clamped", D3DTADDRESS_CLAMP, 0xFFFFFFFFu, 4, 0.5f, {green, green, green, green, blue}},
        {"the left edge repeats a transparent texel", D3DTADDRESS_WRAP, 0xFFFFFFFFu, 4, 0.5f, {half, green, green}},
        {"transparent texels next to the drawn ones",
         D3DTADDRESS_CLAMP,
         0xFFFFFFFFu,
         8,
         1.0f,
         {green, green, green, green, green, green, half, blue}},
        {"vertices half transparent", D3DTADDRESS_CLAMP, 0x80FFFFFFu, 4, 0.5f, {0xFF008080u, 0xFF008080u}},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float top = float(row * 2), bottom = top + 1;
        dev->SetTexture(0, nullptr);
        dev->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
        Quad(0, top, 8, bottom, blue);
        BlendedTexture(tex, c.address);
        TLVertex v[4] = {{0, top, 0.5f, 1, c.diffuse, 0, 0, 0},
                         {c.width, top, 0.5f, 1, c.diffuse, 0, c.u1, 0},
                         {c.width, bottom, 0.5f, 1, c.diffuse, 0, c.u1, 0.125f},
                         {0, bottom, 0.5f, 1, c.diffuse, 0, 0, 0.125f}};
        ASSERT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, v, 4, 0), D3D_OK);
        for (int x = 0; x < 8; ++x) {
            if (!c.expect[x]) continue;
            EXPECT_TRUE(Near(At(x, row * 2), c.expect[x], 3)) << x << ": " << std::hex << At(x, row * 2);
        }
        ++row;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, OpaqueTextures, ::testing::Values(FormatKind::Argb8888, FormatKind::A4R4G4B4));

// Batches of a texture blended by its alpha are drawn more cheaply where
// that keeps the picture: the nearest texel where texel centres fall on
// pixel centres one to one, only inside the box of pixels that can sample a
// texel of non-zero alpha, not at all when there are none. Each case draws
// the same quad over the same background with that work and without it;
// the pictures match and the counts say which shortcut was taken. The
// texture: 16 x 16, a transparent border 4 texels wide around texels of
// varied colour and alpha.
TEST_F(Device3D, TexelFitKeepsThePicture) {
    IDirectDrawSurface7* tex = Texture(16, 16, [](uint32_t x, uint32_t y) {
        const bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
        return inside ? (96 + 16 * ((x + y) % 8)) << 24 | (x * 16) << 16 | (y * 16) << 8 | (255 - x * 8) : 0x00FF00FFu;
    });
    ASSERT_NE(tex, nullptr);
    D3DXMATRIX ortho;
    D3DXMatrixOrthoOffCenter(&ortho, 0, 64, 64, 0, 0, 1);

    struct Case {
        const char* name;
        float at[4];         // the quad on the target: left, top, right, bottom
        float uv[4];         // its texture coordinates: left, top, right, bottom
        float turn;          // radians about its centre
        bool untransformed;  // drawn through the orthographic projection
        DWORD address;
        bool writeDepth;
        test::TexelFits expect;
    };
    const DWORD clamp = D3DTADDRESS_CLAMP, wrap = D3DTADDRESS_WRAP;
    const Case cases[] = {
        {"one texel per pixel", {9.5f, 9.5f, 25.5f, 25.5f}, {0, 0, 1, 1}, 0, false, clamp, false, {1, 1, 0}},
        {"mirrored", {9.5f, 9.5f, 25.5f, 25.5f}, {1, 0, 0, 1}, 0, false, clamp, false, {1, 1, 0}},
        {"through the projection", {9.5f, 9.5f, 25.5f, 25.5f}, {0, 0, 1, 1}, 0, true, clamp, false, {1, 1, 0}},
        {"twice the size", {8, 8, 40, 40}, {0, 0, 1, 1}, 0, false, clamp, false, {0, 1, 0}},
        {"texel edges on pixel centres", {10, 10, 26, 26}, {0, 0, 1, 1}, 0, false, clamp, false, {0, 1, 0}},
        {"part of the texture", {19.5f, 3.5f, 27.5f, 11.5f}, {0.5f, 0, 1, 0.5f}, 0, false, clamp, false, {1, 1, 0}},
        {"turned a little", {8, 8, 40, 40}, {0, 0, 1, 1}, 0.1f, false, clamp, false, {0, 0, 0}},
        {"transparent only", {39.5f, 39.5f, 43.5f, 43.5f}, {0, 0, 0.25f, 0.25f}, 0, false, clamp, false, {1, 0, 1}},
        {"repeating", {9.5f, 9.5f, 41.5f, 41.5f}, {-0.5f, -0.5f, 1.5f, 1.5f}, 0, false, wrap, false, {1, 0, 0}},
        {"clamped", {9.5f, 9.5f, 41.5f, 41.5f}, {-0.5f, -0.5f, 1.5f, 1.5f}, 0, false, clamp, false, {1, 1, 0}},
        {"writing depth", {9.5f, 9.5f, 25.5f, 25.5f}, {0, 0, 1, 1}, 0, false, clamp, true, {1, 0, 0}},
    };
    auto draw = [&](const Case& c) {
        // A background of four corner colours, then the quad.
        CornerBackground();
        BlendedTexture(tex, c.address);
        dev->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, c.writeDepth ? 1 : 0);
        const float cx = (c.at[0] + c.at[2]) / 2, cy = (c.at[1] + c.at[3]) / 2;
        const float cs = std::cos(c.turn), sn = std::sin(c.turn);
        const int corner[4][2] = {{0, 1}, {2, 1}, {2, 3}, {0, 3}};  // x and y entries of each corner
        TLVertex t[4];
        LVertex l[4];
        for (int k = 0; k < 4; ++k) {
            const float dx = c.at[corner[k][0]] - cx, dy = c.at[corner[k][1]] - cy;
            const float x = cx + dx * cs - dy * sn, y = cy + dx * sn + dy * cs;
            const float u = c.uv[corner[k][0]], v = c.uv[corner[k][1]];
            t[k] = TLVertex{x, y, 0.5f, 1, 0xFFFFFFFFu, 0, u, v};
            l[k] = LVertex{x, y, 0.5f, 0, 0xFFFFFFFFu, 0, u, v};
        }
        if (c.untransformed) {
            dev->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &ortho);
            ASSERT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_LVERTEX, l, 4, 0), D3D_OK);
        } else {
            ASSERT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, t, 4, 0), D3D_OK);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TexelFits took = SamePictureFitted([&] { draw(c); }, 1);
        EXPECT_EQ(took.nearest, c.expect.nearest);
        EXPECT_EQ(took.boxed, c.expect.boxed);
        EXPECT_EQ(took.skipped, c.expect.skipped);
    }
}

// Rectangles of a texture alone (vertices opaque white) that put one texel
// on each pixel, texel centres on pixel centres, and that blending cannot
// change are copies of their texels: made as such, the picture stays the
// one drawing gives. Each case draws over a background of four corner
// colours with that work and without it.
TEST_F(Device3D, TexelCopiesKeepThePicture) {
    auto varied = [](uint32_t x, uint32_t y) { return 0xFF000000u | (x * 8) << 16 | (y * 8) << 8 | ((x ^ y) * 8); };
    IDirectDrawSurface7* opaque = Texture(32, 32, varied);
    IDirectDrawSurface7* seeThrough =
        Texture(32, 32, [&](uint32_t x, uint32_t y) { return (varied(x, y) & 0xFFFFFFu) | (x * 8 + 4) << 24; });
    ASSERT_TRUE(opaque && seeThrough);
    struct Case {
        const char* name;
        IDirectDrawSurface7* tex;
        float at[4], uv[4];  // left, top, right, bottom
        D3DCOLOR diffuse;
        bool blend, twice;  // twice: a second rectangle in the same batch
        int copied;
    };
    const D3DCOLOR white = 0xFFFFFFFFu;
    const Case cases[] = {
        {"one texel a pixel", opaque, {9.5f, 9.5f, 25.5f, 25.5f}, {0, 0, 0.5f, 0.5f}, white, true, false, 1},
        {"inner texels", opaque, {19.5f, 3.5f, 35.5f, 19.5f}, {0.25f, 0.5f, 0.75f, 1}, white, true, false, 1},
        {"two rectangles", opaque, {9.5f, 9.5f, 25.5f, 25.5f}, {0, 0, 0.5f, 0.5f}, white, true, true, 1},
        {"mirrored", opaque, {9.5f, 9.5f, 25.5f, 25.5f}, {0.5f, 0, 0, 0.5f}, white, true, false, 0},
        {"twice the size", opaque, {8, 8, 40, 40}, {0, 0, 0.5f, 0.5f}, white, true, false, 0},
        {"past the clamped edge", opaque, {9.5f, 9.5f, 25.5f, 25.5f}, {-0.25f, 0, 0.25f, 0.5f}, white, true, false, 0},
        {"half transparent vertices",
         opaque,
         {9.5f, 9.5f, 25.5f, 25.5f},
         {0, 0, 0.5f, 0.5f},
         0x80FFFFFFu,
         true,
         false,
         0},
        {"tinted", opaque, {9.5f, 9.5f, 25.5f, 25.5f}, {0, 0, 0.5f, 0.5f}, 0xFFFF8040u, true, false, 0},
        {"texels with alpha, blended",
         seeThrough,
         {9.5f, 9.5f, 25.5f, 25.5f},
         {0, 0, 0.5f, 0.5f},
         white,
         true,
         false,
         0},
        {"texels with alpha, blending off",
         seeThrough,
         {9.5f, 9.5f, 25.5f, 25.5f},
         {0, 0, 0.5f, 0.5f},
         white,
         false,
         false,
         1},
    };
    auto draw = [&](const Case& c) {
        CornerBackground();
        BlendedTexture(c.tex, D3DTADDRESS_CLAMP);
        dev->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, c.blend ? 1 : 0);
        std::vector<TLVertex> list;
        for (int n = 0; n < (c.twice ? 2 : 1); ++n) {
            // The second 16 pixels lower, showing the texels 16 rows on.
            const float dy = 16.0f * float(n), dv = dy / 32;
            const float l = c.at[0], t = c.at[1] + dy, r = c.at[2], b = c.at[3] + dy;
            const float u0 = c.uv[0], v0 = c.uv[1] + dv, u1 = c.uv[2], v1 = c.uv[3] + dv;
            for (const TLVertex& v :
                 {TLVertex{l, t, 0.5f, 1, c.diffuse, 0, u0, v0}, TLVertex{r, t, 0.5f, 1, c.diffuse, 0, u1, v0},
                  TLVertex{r, b, 0.5f, 1, c.diffuse, 0, u1, v1}, TLVertex{l, t, 0.5f, 1, c.diffuse, 0, u0, v0},
                  TLVertex{r, b, 0.5f, 1, c.diffuse, 0, u1, v1}, TLVertex{l, b, 0.5f, 1, c.diffuse, 0, u0, v1}})
                list.push_back(v);
        }
        ASSERT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, list.data(), DWORD(list.size()), 0), D3D_OK);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SamePictureFitted([&] { draw(c); }, 1).copied, c.copied);
    }
}

// Batches of the vertex colour alone, blended by source alpha, are drawn
// more cheaply where that keeps the picture: not at all when every vertex is
// transparent (unless they write depth), without blending when every vertex
// is opaque, and as clears where they are opaque rectangles of one colour
// that neither depth, the alpha test nor culling decides about. Each case
// draws over a background of four corner colours with that work and
// without it; the pictures must be the same to the byte, and the counts say
// which way was taken.
TEST_F(Device3D, PlainColourBatchesKeepThePicture) {
    struct Box {
        float left, top, right, bottom;
    };
    struct Case {
        const char* name;
        Box at;           // the quad
        D3DCOLOR colour;  // of every vertex (0: four different opaque ones)
        DWORD destBlend;  // 0: blending off
        int shape;        // 0: one quad; 1: a second quad of another colour in the same batch;
                          // 2: two triangles that share a side and leave part of the box uncovered
        DWORD zEnable, alphaTest, cull;
        bool viewport;  // drawn in a viewport of 32 x 32 pixels at (8, 8)
        int hidden, unblended, cleared;
    };
    const DWORD inv = D3DBLEND_INVSRCALPHA, add = D3DBLEND_ONE, none = D3DCULL_NONE, cw = D3DCULL_CW;
    const D3DCOLOR opaque = 0xFF336699u, half = 0x80336699u, clear = 0x00336699u;
    const Box all{-0.5f, -0.5f, 63.5f, 63.5f}, inside{10.5f, 20.5f, 30.5f, 40.5f}, big{4.5f, 4.5f, 40.5f, 40.5f};
    const Case cases[] = {
        {"opaque over the whole target", all, opaque, inv, 0, 0, 0, none, false, 0, 0, 1},
        {"opaque inside, edges between centres", inside, opaque, inv, 0, 0, 0, none, false, 0, 0, 1},
        {"edges off the grid", {10.3f, 12.7f, 30.6f, 41.2f}, opaque, inv, 0, 0, 0, none, false, 0, 0, 1},
        {"edges through pixel centres", {10, 10, 30, 30}, opaque, inv, 0, 0, 0, none, false, 0, 1, 0},
        {"two colours in one batch", big, opaque, inv, 1, 0, 0, none, false, 0, 0, 1},
        {"two triangles folded over", big, opaque, inv, 2, 0, 0, none, false, 0, 1, 0},
        {"blending off", inside, opaque, 0, 0, 0, 0, none, false, 0, 0, 1},
        {"within the viewport", all, opaque, inv, 0, 0, 0, none, true, 0, 0, 1},
        {"four colours", all, 0, inv, 0, 0, 0, none, false, 0, 1, 0},
        {"half transparent", inside, half, inv, 0, 0, 0, none, false, 0, 0, 0},
        {"half transparent, blending off", inside, half, 0, 0, 0, 0, none, false, 0, 0, 0},
        {"transparent", all, clear, inv, 0, 0, 0, none, false, 1, 0, 0},
        {"transparent, added", all, clear, add, 0, 0, 0, none, false, 1, 0, 0},
        {"transparent, writing depth", all, clear, inv, 0, 1, 0, none, false, 0, 0, 0},
        {"opaque, testing depth", all, opaque, inv, 0, 1, 0, none, false, 0, 1, 0},
        {"opaque, refused by the alpha test", all, opaque, inv, 0, 0, 1, none, false, 0, 1, 0},
        {"opaque, culled", all, opaque, inv, 0, 0, 0, cw, false, 0, 1, 0},
    };
    auto draw = [&](const Case& c) {
        dev->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 0);
        dev->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        D3DVIEWPORT7 whole{0, 0, 64, 64, 0.0f, 1.0f};
        ASSERT_EQ(dev->SetViewport(&whole), D3D_OK);
        CornerBackground();
        // Depth: nearer than the batch over the left half, the rest far.
        ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
        D3DRECT left{0, 0, 32, 64};
        ASSERT_EQ(dev->Clear(1, &left, D3DCLEAR_ZBUFFER, 0, 0.2f, 0), D3D_OK);
        if (c.viewport) {
            D3DVIEWPORT7 part{8, 8, 32, 32, 0.0f, 1.0f};
            ASSERT_EQ(dev->SetViewport(&part), D3D_OK);
        }
        // The missing texture's white times the diffuse colour, in colour
        // and alpha: the vertex colour alone.
        dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        dev->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, c.destBlend ? 1 : 0);
        dev->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
        dev->SetRenderState(D3DRENDERSTATE_DESTBLEND, c.destBlend ? c.destBlend : inv);
        dev->SetRenderState(D3DRENDERSTATE_ZENABLE, c.zEnable);
        dev->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, c.zEnable);
        dev->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESS);
        dev->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, c.alphaTest);
        dev->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_LESS);
        dev->SetRenderState(D3DRENDERSTATE_ALPHAREF, 0x80);
        dev->SetRenderState(D3DRENDERSTATE_CULLMODE, c.cull);
        const D3DCOLOR corner[4] = {c.colour ? c.colour : 0xFFFF0000u, c.colour ? c.colour : 0xFF00FF00u,
                                    c.colour ? c.colour : 0xFF0000FFu, c.colour ? c.colour : 0xFFFFFFFFu};
        const float l = c.at.left, t = c.at.top, r = c.at.right, b = c.at.bottom;
        std::vector<TLVertex> list = {{l, t, 0.5f, 1, corner[0], 0, 0, 0}, {r, t, 0.5f, 1, corner[1], 0, 0, 0},
                                      {r, b, 0.5f, 1, corner[2], 0, 0, 0}, {l, t, 0.5f, 1, corner[0], 0, 0, 0},
                                      {r, b, 0.5f, 1, corner[2], 0, 0, 0}, {l, b, 0.5f, 1, corner[3], 0, 0, 0}};
        if (c.shape == 2) list[4] = list[1];
        if (c.shape == 1) {
            // Overlapping the first: the later one shows where both lie.
            const D3DCOLOR other = 0xFFC08020u;
            const float o[4] = {20.5f, 30.5f, 50.5f, 60.5f};
            for (const TLVertex& v :
                 {TLVertex{o[0], o[1], 0.5f, 1, other, 0, 0, 0}, TLVertex{o[2], o[3], 0.5f, 1, other, 0, 0, 0},
                  TLVertex{o[2], o[1], 0.5f, 1, other, 0, 0, 0}, TLVertex{o[0], o[1], 0.5f, 1, other, 0, 0, 0},
                  TLVertex{o[0], o[3], 0.5f, 1, other, 0, 0, 0}, TLVertex{o[2], o[3], 0.5f, 1, other, 0, 0, 0}})
                list.push_back(v);
        }
        ASSERT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, list.data(), DWORD(list.size()), 0), D3D_OK);
        dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        if (c.zEnable) {
            // What the batch left in the z-buffer shows: a quad behind the
            // batch and in front of the far half.
            dev->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
            Quad(-0.5f, -0.5f, 63.5f, 63.5f, 0xFF808080u, 0.7f);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TexelFits took = SamePictureFitted([&] { draw(c); }, 0);
        EXPECT_EQ(took.hidden, c.hidden);
        EXPECT_EQ(took.unblended, c.unblended);
        EXPECT_EQ(took.cleared, c.cleared);
    }
}

// A picture drawn from its GL copy and not written since gives up its CPU
// copy; a lock gets it back from GL byte for byte, the draws keep their
// per-row shortcuts (counted before it went) and their picture, and a
// picture written again after that keeps both copies from then on, as do
// small pictures and surfaces drawn into.
TEST_F(Device3D, DrawnPicturesKeepOnlyTheirGLCopy) {
    // 64 x 64 (16 KB): a transparent border 8 texels wide around texels
    // of varied colour and alpha.
    auto texel = [](uint32_t x, uint32_t y) {
        const bool inside = x >= 8 && x < 56 && y >= 8 && y < 56;
        return inside ? (64 + 3 * ((x * 7 + y) % 64)) << 24 | (x * 4) << 16 | (y * 4) << 8 | ((x ^ y) * 4) : 0u;
    };
    IDirectDrawSurface7* tex = Texture(64, 64, texel);
    IDirectDrawSurface7* small = Texture(8, 8, [](uint32_t, uint32_t) { return 0xFF00FF00u; });
    ASSERT_NE(tex, nullptr);
    ASSERT_NE(small, nullptr);
    auto draw = [&](IDirectDrawSurface7* t) { return DrawOverBlue(t); };
    auto texelsMatch = [&](uint32_t changed) {
        return TexelsMatch(
            tex, 64, 64, [&](uint32_t x, uint32_t y) { return x == 20 && y == 20 && changed ? changed : texel(x, y); });
    };

    EXPECT_TRUE(test::HoldsCpuCopy(tex));
    const test::TexelFits before = test::TexelFitCounts();
    const std::vector<uint32_t> first = draw(tex);
    EXPECT_FALSE(test::HoldsCpuCopy(tex));
    // Drawn again from GL alone: the box of visible texels is still known.
    EXPECT_EQ(draw(tex), first);
    EXPECT_EQ(test::TexelFitCounts().boxed - before.boxed, 2);
    // A read brings the CPU copy back; drawing gives it up again.
    EXPECT_TRUE(texelsMatch(0));
    EXPECT_TRUE(test::HoldsCpuCopy(tex));
    EXPECT_EQ(draw(tex), first);
    EXPECT_FALSE(test::HoldsCpuCopy(tex));
    // Written again: both copies from now on, the change drawn.
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    ASSERT_EQ(tex->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(d.lpSurface) + 20 * d.lPitch)[20] = 0xFFFF0000u;
    ASSERT_EQ(tex->Unlock(nullptr), DD_OK);
    const std::vector<uint32_t> changed = draw(tex);
    EXPECT_TRUE(test::HoldsCpuCopy(tex));
    EXPECT_TRUE(Near(changed[20 * 64 + 20], 0xFFFF0000u, 2)) << std::hex << changed[20 * 64 + 20];
    EXPECT_TRUE(texelsMatch(0xFFFF0000u));
    // A small picture keeps its copy; so does the target drawn into.
    draw(small);
    EXPECT_TRUE(test::HoldsCpuCopy(small));
    EXPECT_TRUE(test::HoldsCpuCopy(target));
}

// Copies that go unused while frames are presented (pictures loaded and
// not drawn yet) are packed, and come back byte for byte at their next use:
// a read, or a draw that shows the same picture as before. Copies that do
// not pack small, and locked ones, stay as they are.
TEST_F(Device3D, UnusedCpuCopiesArePackedUntilNextUse) {
    // 256 x 256: mostly clear, with a patch of varied texels.
    auto texel = [](uint32_t x, uint32_t y) {
        const bool inside = x >= 100 && x < 164 && y >= 100 && y < 164;
        return inside ? (64 + 3 * ((x * 7 + y) % 64)) << 24 | (x * 4) << 16 | (y * 4) << 8 | ((x ^ y) * 4) : 0u;
    };
    auto noise = [](uint32_t x, uint32_t y) { return (x * 2654435761u) ^ (y * 40503u) ^ (x * y * 97u); };
    IDirectDrawSurface7* picture = Texture(256, 256, texel);
    IDirectDrawSurface7* twin = Texture(256, 256, texel);
    IDirectDrawSurface7* grainy = Texture(256, 256, noise);
    IDirectDrawSurface7* locked = Texture(256, 256, texel);
    ASSERT_TRUE(picture && twin && grainy && locked);
    auto draw = [&](IDirectDrawSurface7* t) {
        return DrawOverBlue(t, 100 / 256.0f, 100 / 256.0f, 164 / 256.0f, 164 / 256.0f);
    };
    auto texelsMatch = [&](IDirectDrawSurface7* t, auto fill) { return TexelsMatch(t, 256, 256, fill); };
    IDirectDrawSurface7* primary = WindowedPrimary();
    ASSERT_NE(primary, nullptr);
    auto present = [&](int frames) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(window, &x, &y);
        RECT to{x, y, x + 64, y + 64};
        for (int i = 0; i < frames; ++i) ASSERT_EQ(primary->Blt(&to, target, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    };

    DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    ASSERT_EQ(locked->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    present(30);
    EXPECT_FALSE(test::CpuCopyPacked(picture)) << "used a moment ago";
    present(600);
    EXPECT_TRUE(test::CpuCopyPacked(picture));
    EXPECT_TRUE(test::CpuCopyPacked(twin));
    EXPECT_FALSE(test::CpuCopyPacked(grainy)) << "packs no smaller";
    EXPECT_FALSE(test::CpuCopyPacked(locked)) << "lent out";
    ASSERT_EQ(locked->Unlock(nullptr), DD_OK);
    // A read and a draw each find the picture they left.
    EXPECT_TRUE(texelsMatch(picture, texel));
    EXPECT_FALSE(test::CpuCopyPacked(picture));
    EXPECT_TRUE(texelsMatch(grainy, noise));
    test::SetTexelFit(false);
    const std::vector<uint32_t> fromPacked = draw(twin);
    EXPECT_FALSE(test::CpuCopyPacked(twin));
    EXPECT_EQ(draw(picture), fromPacked);
    EXPECT_NE(fromPacked[32 * 64 + 32], 0xFF2040C0u) << "the patch is drawn";
}

// Without a texture the stage still reads the texture as white, whether or
// not the device then draws with texturing off; the specular colour is added
// when enabled, also among draws that stream no specular colour.
TEST_F(Device3D, MissingTextureReadsAsWhiteInEveryStageSetup) {
    const D3DCOLOR diffuse = 0xFF336699u;
    const struct {
        DWORD op, arg1, arg2;
        uint32_t want;
    } cases[] = {
        {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, diffuse},
        {D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TEXTURE, diffuse},
        {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, diffuse},
        {D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFFFFFFFFu},
        {D3DTOP_MODULATE, D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTA_DIFFUSE, 0xFF000000u},
        {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE | D3DTA_ALPHAREPLICATE, 0xFFFFFFFFu},
        {D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFFFFFFFFu},
    };
    dev->SetTexture(0, nullptr);
    int x = 0;
    for (const auto& c : cases) {
        dev->SetTextureStageState(0, D3DTSS_COLOROP, c.op);
        dev->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg1);
        dev->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg2);
        Quad(float(x), 0, float(x + 4), 4, diffuse);
        EXPECT_TRUE(Near(At(x + 2, 2), c.want, 2)) << c.op << " " << c.arg1 << " " << std::hex << At(x + 2, 2);
        x += 4;
    }

    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    Quad(0, 8, 4, 12, 0xFF101010u);  // a compact batch before the specular one
    dev->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, 1);
    TLVertex v[4] = {{8, 8, 0.5f, 1, 0xFF101010u, 0x00204060u, 0, 0},
                     {12, 8, 0.5f, 1, 0xFF101010u, 0x00204060u, 1, 0},
                     {12, 12, 0.5f, 1, 0xFF101010u, 0x00204060u, 1, 1},
                     {8, 12, 0.5f, 1, 0xFF101010u, 0x00204060u, 0, 1}};
    ASSERT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, v, 4, 0), D3D_OK);
    EXPECT_TRUE(Near(At(2, 10), 0xFF101010u, 2)) << std::hex << At(2, 10);
    EXPECT_TRUE(Near(At(10, 10), 0xFF305070u, 2)) << std::hex << At(10, 10);
}

TEST_F(Device3D, RejectedViewportKeepsThePreviousOne) {
    D3DVIEWPORT7 good{8, 8, 32, 32, 0.0f, 1.0f}, bad{40, 40, 32, 32, 0.0f, 1.0f}, got{};
    ASSERT_EQ(dev->SetViewport(&good), D3D_OK);
    EXPECT_EQ(dev->SetViewport(&bad), DDERR_INVALIDPARAMS);
    dev->GetViewport(&got);
    EXPECT_EQ(got.dwX, 8u);
    EXPECT_EQ(got.dwWidth, 32u);
    // Clear covers the viewport only.
    dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
    EXPECT_EQ(At(8, 8), 0xFFFFFFFFu);
    EXPECT_EQ(At(7, 8), 0xFF000000u);
}

TEST_F(Device3D, SceneCallsPair) {
    EXPECT_EQ(dev->BeginScene(), D3DERR_SCENE_IN_SCENE);
    EXPECT_EQ(dev->EndScene(), D3D_OK);
    EXPECT_EQ(dev->EndScene(), D3DERR_SCENE_NOT_IN_SCENE);
    TLVertex v[3] = {};
    EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 3, 0), D3DERR_SCENE_NOT_IN_SCENE);
    test::FailNext(test::Call::EndScene, D3DERR_SCENE_END_FAILED);
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    EXPECT_EQ(dev->EndScene(), D3DERR_SCENE_END_FAILED);
}

TEST_F(Device3D, IndexedDrawsRefuseIndicesPastTheVertices) {
    TLVertex v[3] = {{0, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0},
                     {8, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0},
                     {0, 8, 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0}};
    const WORD ok[3] = {0, 1, 2}, bad[3] = {0, 1, 3};
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 3, bad, 3, 0), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 3, ok, 3, 0), D3D_OK);
    EXPECT_EQ(At(1, 1), 0xFFFFFFFFu);
}

// --- enumeration against an adapter table ------------------------------------------

std::vector<std::string> DeviceNames(IDirect3D7* d3d) {
    std::vector<std::string> names;
    d3d->EnumDevices(
        [](char*, char* name, D3DDEVICEDESC7*, void* ctx) -> HRESULT {
            static_cast<std::vector<std::string>*>(ctx)->push_back(name);
            return D3DENUMRET_OK;
        },
        &names);
    return names;
}

TEST_F(DxFixture, DevicesFollowTheAdapterTable) {
    AdapterInfo full = test::GLAdapter(), noTnL = full, software = full;
    noTnL.transformAndLight = false;
    software.hardware = false;
    const struct {
        AdapterInfo adapter;
        size_t devices;
    } cases[] = {{full, 3}, {noTnL, 2}, {software, 1}};
    for (const auto& c : cases) {
        test::SetAdapters({c.adapter});
        void* out = nullptr;
        ASSERT_EQ(dd->QueryInterface(IID_IDirect3D7, &out), S_OK);
        auto* d3d = Keep(static_cast<IDirect3D7*>(out));
        EXPECT_EQ(DeviceNames(d3d).size(), c.devices);
    }
}

TEST_F(DxFixture, HardwareDeviceNeedsVideoMemoryTarget) {
    IDirectDrawSurface7* sys = Surface(16, 16, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY);
    void* out = nullptr;
    ASSERT_EQ(dd->QueryInterface(IID_IDirect3D7, &out), S_OK);
    auto* d3d = Keep(static_cast<IDirect3D7*>(out));
    IDirect3DDevice7* dev = nullptr;
    EXPECT_EQ(d3d->CreateDevice(IID_IDirect3DHALDevice, sys, &dev), D3DERR_SURFACENOTINVIDMEM);
    EXPECT_EQ(d3d->CreateDevice(IID_IDirect3DRGBDevice, sys, &dev), D3D_OK);
    Keep(dev);
}

TEST_F(DxFixture, D3DXTextureSizesAndFormatsFollowTheDevice) {
    AdapterInfo a = test::GLAdapter();
    a.textureCaps |= D3DPTEXTURECAPS_SQUAREONLY | D3DPTEXTURECAPS_POW2;
    a.textureFormats = {MakePixelFormat(FormatKind::R5G6B5), MakePixelFormat(FormatKind::A1R5G5B5)};
    test::SetAdapters({a});
    IDirectDrawSurface7* rt = Surface(16, 16, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE);
    IDirect3DDevice7* dev = Device(rt);
    ASSERT_NE(dev, nullptr);
    DWORD flags = D3DX_TEXTURE_NOMIPMAP, w = 100, h = 60, mips = 0;
    D3DX_SURFACEFORMAT f = D3DX_SF_A4R4G4B4;
    IDirectDrawSurface7* tex = nullptr;
    ASSERT_EQ(D3DXCreateTexture(dev, &flags, &w, &h, &f, nullptr, &tex, &mips), S_OK);
    Keep(tex);
    EXPECT_EQ(w, 128u);
    EXPECT_EQ(h, 128u);
    EXPECT_EQ(f, D3DX_SF_A1R5G5B5);  // the offered format with alpha
    EXPECT_EQ(mips, 1u);

    // Pixels go in through D3DX and come out converted.
    std::vector<uint32_t> src(4, 0xFFFF0000u);
    RECT r{0, 0, 2, 2};
    ASSERT_EQ(
        D3DXLoadTextureFromMemory(dev, tex, 0, src.data(), nullptr, D3DX_SF_A8R8G8B8, D3DX_DEFAULT, &r, D3DX_FT_POINT),
        S_OK);
    EXPECT_EQ(Pixel(tex, 1, 1), 0xFFFF0000u);
    EXPECT_EQ(Pixel(tex, 2, 2), 0u);
}

}  // namespace

// A picture that gave up its CPU copy keeps its pixels when the GL context
// goes (the last DirectDraw object with a window released): they are read
// back from its texture first.
TEST_F(Device3D, GivenUpPicturesOutliveTheContext) {
    void* out = nullptr;
    ASSERT_EQ(DirectDrawCreateEx(nullptr, &out, IID_IDirectDraw7, nullptr), DD_OK);
    auto* other = static_cast<IDirectDraw7*>(out);  // no window: it holds no use of the context
    const DDPIXELFORMAT pf = MakePixelFormat(FormatKind::Argb8888);
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.dwWidth = d.dwHeight = 64;
    d.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    d.ddpfPixelFormat = pf;
    IDirectDrawSurface7* tex = nullptr;
    ASSERT_EQ(other->CreateSurface(&d, &tex, nullptr), DD_OK);
    auto texel = [](uint32_t x, uint32_t y) { return 0x80000000u | (x << 16) | (y << 8) | (x ^ y); };
    ASSERT_EQ(tex->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch)[x] = texel(x, y);
    ASSERT_EQ(tex->Unlock(nullptr), DD_OK);
    BlendedTexture(tex, D3DTADDRESS_CLAMP);
    Quad(0, 0, 64, 64, 0xFFFFFFFFu);
    ASSERT_EQ(dev->EndScene(), D3D_OK);
    (void)At(0, 0);  // the draw sent
    EXPECT_FALSE(test::HoldsCpuCopy(tex));

    // Everything of the windowed object released: the context goes.
    for (Unknown* o : owned) o->Release();
    owned.clear();
    dd->Release();
    dd = nullptr;
    ASSERT_EQ(tex->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
    bool same = true;
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            same = same &&
                   reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch)[x] == texel(x, y);
    tex->Unlock(nullptr);
    EXPECT_TRUE(same);
    tex->Release();
    other->Release();
}
