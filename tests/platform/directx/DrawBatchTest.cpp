// The device gathers draws into batches. What lands in a surface must be
// what drawing one call at a time gives, whatever happens between draws.
#include <cmath>
#include <functional>
#include <vector>

#include "tests/platform/directx/DxFixture.h"

using namespace dx;
using dxtest::DxFixture;
using dxtest::Near;
using dxtest::TLVertex;

namespace {

TLVertex V(float x, float y, D3DCOLOR c, float u = 0, float v = 0) { return TLVertex{x, y, 0.5f, 1, c, 0, u, v}; }

class DrawBatch : public DxFixture {
protected:
    IDirectDrawSurface7* Texture(DWORD w, DWORD h, uint32_t argb) {
        const DDPIXELFORMAT pf = MakePixelFormat(FormatKind::Argb8888);
        IDirectDrawSurface7* t = Surface(w, h, DDSCAPS_TEXTURE, &pf);
        DDBLTFX fx{sizeof(DDBLTFX), 0, argb};
        EXPECT_EQ(t->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
        return t;
    }

    IDirectDrawSurface7* Target(DWORD w, DWORD h) {
        return Surface(w, h, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY);
    }

    std::vector<uint32_t> ReadAll(IDirectDrawSurface7* s) {
        std::vector<uint32_t> out;
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof(d);
        if (s->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK) return out;
        for (DWORD y = 0; y < d.dwHeight; ++y)
            for (DWORD x = 0; x < d.dwWidth; ++x)
                out.push_back(DecodePixel(d.ddpfPixelFormat, static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch +
                                                                 x * BytesPerPixel(d.ddpfPixelFormat)));
        s->Unlock(nullptr);
        return out;
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, int width, int x, int y) {
        return pixels[size_t(y) * size_t(width) + size_t(x)] | 0xFF000000u;
    }
};

// A frame that changes texture, blend mode, viewport (the engine's clip),
// render target and texture pixels between its draws, with a colour fill
// and lines and points among the triangles. Drawn once as it comes and
// once with the scene ended after every draw (each draw then reaches GL on
// its own); both give the same pixels in both targets.
TEST_F(DrawBatch, InterleavedStateChangesGiveWhatSingleDrawsGive) {
    struct Result {
        std::vector<uint32_t> main, side;
    };
    auto run = [&](bool oneAtATime) {
        IDirectDrawSurface7* main = Target(64, 64);
        IDirectDrawSurface7* side = Target(32, 32);
        IDirectDrawSurface7* red = Texture(4, 4, 0xFFFF0000u);
        IDirectDrawSurface7* green = Texture(4, 4, 0x8000FF00u);
        IDirect3DDevice7* dev = Device(main);
        EXPECT_NE(dev, nullptr);
        Result r;
        if (!dev) return r;
        dev->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
        dev->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        dev->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
        dev->SetRenderTarget(side, 0);
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF101010u, 1.0f, 0);
        dev->SetRenderTarget(main, 0);
        dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        EXPECT_EQ(dev->BeginScene(), D3D_OK);

        auto draw = [&](D3DPRIMITIVETYPE type, std::initializer_list<TLVertex> v) {
            EXPECT_EQ(dev->DrawPrimitive(type, D3DFVF_TLVERTEX, v.begin(), DWORD(v.size()), 0), D3D_OK);
            if (oneAtATime) {
                dev->EndScene();
                dev->BeginScene();
            }
        };
        auto quad = [&](float l, float t, float rt, float b, D3DCOLOR c) {
            draw(D3DPT_TRIANGLEFAN, {V(l, t, c, 0, 0), V(rt, t, c, 1, 0), V(rt, b, c, 1, 1), V(l, b, c, 0, 1)});
        };

        dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        dev->SetTexture(0, red);
        quad(0, 0, 16, 16, 0xFFFFFFFFu);
        quad(8, 8, 24, 24, 0xFF808080u);
        dev->SetTexture(0, green);
        quad(16, 0, 32, 16, 0xFFFFFFFFu);  // opaque: blending is off
        dev->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
        dev->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
        dev->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
        quad(4, 4, 20, 12, 0xFFFFFFFFu);
        dev->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);  // additive
        quad(12, 12, 28, 28, 0xFFFFFFFFu);

        // A narrower viewport clips the next quad.
        const D3DVIEWPORT7 clip{32, 0, 16, 16, 0.0f, 1.0f}, whole{0, 0, 64, 64, 0.0f, 1.0f};
        EXPECT_EQ(dev->SetViewport(&clip), D3D_OK);
        quad(28, 0, 60, 20, 0xFFFFFFFFu);
        EXPECT_EQ(dev->SetViewport(&whole), D3D_OK);

        // New pixels in the red texture between two draws that use it: the
        // draw before the lock shows the old ones.
        dev->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
        dev->SetTexture(0, red);
        quad(0, 32, 8, 48, 0xFFFFFFFFu);
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof(d);
        EXPECT_EQ(red->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        for (DWORD y = 0; y < 4; ++y)
            for (DWORD x = 0; x < 4; ++x)
                *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch + x * 4) = 0xFF0000FFu;
        EXPECT_EQ(red->Unlock(nullptr), D3D_OK);
        quad(8, 32, 16, 48, 0xFFFFFFFFu);

        // Another target in the middle of the frame.
        EXPECT_EQ(dev->SetRenderTarget(side, 0), D3D_OK);
        quad(4, 4, 12, 12, 0xFFFFFFFFu);
        EXPECT_EQ(dev->SetRenderTarget(main, 0), D3D_OK);
        quad(16, 32, 32, 48, 0xFF808080u);

        // A colour fill between draws, then a draw over part of it.
        DDBLTFX fx{sizeof(DDBLTFX), 0, 0xFFFFFF00u};
        RECT fill{36, 36, 52, 52};
        EXPECT_EQ(main->Blt(&fill, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
        dev->SetTexture(0, nullptr);
        quad(44, 44, 60, 60, 0xFFFF00FFu);

        // Lines and points between triangles.
        draw(D3DPT_LINESTRIP,
             {V(0.0f, 56.0f, 0xFF00FFFFu), V(30.0f, 56.0f, 0xFF00FFFFu), V(30.0f, 63.0f, 0xFF00FFFFu)});
        draw(D3DPT_POINTLIST, {V(34.0f, 60.0f, 0xFFFFFFFFu), V(36.0f, 60.0f, 0xFFFFFFFFu)});
        quad(38, 58, 42, 62, 0xFF0000FFu);
        EXPECT_EQ(dev->EndScene(), D3D_OK);
        r.main = ReadAll(main);
        r.side = ReadAll(side);
        return r;
    };

    const Result gathered = run(false), single = run(true);
    ASSERT_EQ(gathered.main.size(), 64u * 64u);
    ASSERT_EQ(gathered.side.size(), 32u * 32u);
    EXPECT_EQ(gathered.main, single.main);
    EXPECT_EQ(gathered.side, single.side);

    // The frame is what it says, not merely the same twice.
    const struct {
        int x, y;
        uint32_t want;
    } probes[] = {
        {2, 2, 0xFFFF0000u},    // the red texture, long before the lock
        {2, 40, 0xFFFF0000u},   // ... just before it
        {12, 40, 0xFF0000FFu},  // ... and after it
        {26, 2, 0xFF00FF00u},   // the green texture drawn opaque
        {40, 8, 0xFF008000u},   // inside the narrow viewport (half green, added) ...
        {50, 8, 0xFF000000u},   // ... and beside it
        {40, 40, 0xFFFFFF00u},  // the fill
        {50, 50, 0xFFFF00FFu},  // the draw over it
        {10, 56, 0xFF00FFFFu},  // the line
        {34, 60, 0xFFFFFFFFu},  // a point
        {40, 60, 0xFF0000FFu},  // the quad after the points
    };
    for (const auto& p : probes)
        EXPECT_TRUE(Near(At(gathered.main, 64, p.x, p.y), p.want, 3))
            << p.x << "," << p.y << " " << std::hex << At(gathered.main, 64, p.x, p.y);
    EXPECT_TRUE(Near(At(gathered.side, 32, 8, 8), 0xFF0000FFu, 3)) << std::hex << At(gathered.side, 32, 8, 8);
    EXPECT_TRUE(Near(At(gathered.side, 32, 20, 20), 0xFF101010u, 3));
}

// Strips and fans are gathered as lists: every triangle keeps the winding
// of the strip or fan, so culling keeps or drops them all together, and an
// indexed draw gathers through its indices.
TEST_F(DrawBatch, StripsAndFansKeepTheirWindingWhenGathered) {
    IDirectDrawSurface7* target = Target(64, 16);
    IDirect3DDevice7* dev = Device(target);
    ASSERT_NE(dev, nullptr);
    dev->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
    const D3DCOLOR w = 0xFFFFFFFFu;
    // A band of four triangles over [0, 32) x [0, 16), clockwise on screen.
    const TLVertex strip[6] = {V(0, 16, w), V(0, 0, w), V(16, 16, w), V(16, 0, w), V(32, 16, w), V(32, 0, w)};
    // A fan of three triangles over [32, 64) x [0, 16), clockwise on screen.
    const TLVertex fan[5] = {V(32, 0, w), V(64, 0, w), V(64, 16, w), V(48, 16, w), V(32, 16, w)};
    // The same strip stored backwards, put in order by its indices.
    const TLVertex backwards[6] = {strip[5], strip[4], strip[3], strip[2], strip[1], strip[0]};
    const WORD stripIndices[6] = {5, 4, 3, 2, 1, 0};
    // One probe inside each triangle.
    const int probes[][2] = {{3, 12}, {12, 3}, {19, 12}, {28, 3}, {60, 4}, {52, 13}, {36, 12}};
    const struct {
        DWORD cull;
        bool indexed, drawn;
    } cases[] = {{D3DCULL_CCW, false, true}, {D3DCULL_CW, false, false}, {D3DCULL_CCW, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cull " << c.cull << " indexed " << c.indexed);
        ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
        dev->SetRenderState(D3DRENDERSTATE_CULLMODE, c.cull);
        ASSERT_EQ(dev->BeginScene(), D3D_OK);
        if (c.indexed)
            ASSERT_EQ(dev->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, backwards, 6, stripIndices, 6, 0),
                      D3D_OK);
        else
            ASSERT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, strip, 6, 0), D3D_OK);
        ASSERT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, fan, 5, 0), D3D_OK);
        ASSERT_EQ(dev->EndScene(), D3D_OK);
        const std::vector<uint32_t> pixels = ReadAll(target);
        ASSERT_EQ(pixels.size(), 64u * 16u);
        for (const auto& p : probes) EXPECT_EQ(At(pixels, 64, p[0], p[1]) == w, c.drawn) << p[0] << "," << p[1];
    }
}

// A draw whose target is read back before the scene ends is already there;
// one made after the read-back lands too.
TEST_F(DrawBatch, ReadBackInsideTheSceneSeesEveryEarlierDraw) {
    IDirectDrawSurface7* target = Target(16, 16);
    IDirect3DDevice7* dev = Device(target);
    ASSERT_NE(dev, nullptr);
    dev->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
    dev->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), D3D_OK);
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    const TLVertex a[3] = {V(0, 0, 0xFFFF0000u), V(16, 0, 0xFFFF0000u), V(0, 16, 0xFFFF0000u)};
    ASSERT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, a, 3, 0), D3D_OK);
    EXPECT_EQ(Pixel(target, 2, 2) | 0xFF000000u, 0xFFFF0000u);
    const TLVertex b[3] = {V(16, 0, 0xFF00FF00u), V(16, 16, 0xFF00FF00u), V(0, 16, 0xFF00FF00u)};
    ASSERT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, b, 3, 0), D3D_OK);
    EXPECT_EQ(Pixel(target, 14, 14) | 0xFF000000u, 0xFF00FF00u);
    EXPECT_EQ(Pixel(target, 2, 2) | 0xFF000000u, 0xFFFF0000u);
    EXPECT_EQ(dev->EndScene(), D3D_OK);
}

}  // namespace

// A textured draw modulated by its vertex colours goes through a small
// program, interpolated without the perspective divide when every vertex
// has one w. Its picture is what the fixed-function state draws (a black
// colour sum keeps a draw there): a turned quad on screen, and a quad seen
// in perspective, where the divide must stay.
TEST_F(DrawBatch, ModulatedDrawsMatchTheFixedFunction) {
    struct LVertex {  // D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1
        float x, y, z;
        D3DCOLOR diffuse, specular;
        float u, v;
    };
    constexpr DWORD kLVertex = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;
    IDirectDrawSurface7* target = Target(64, 64);
    IDirect3DDevice7* dev = Device(target);
    ASSERT_NE(dev, nullptr);
    // A texture of 16 x 16 texels, each its own colour and alpha.
    IDirectDrawSurface7* texture = Texture(16, 16, 0);
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    ASSERT_EQ(texture->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    for (DWORD y = 0; y < 16; ++y)
        for (DWORD x = 0; x < 16; ++x)
            *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch + x * 4) =
                (0x40u + x * 12) << 24 | (x * 16) << 16 | (y * 16) << 8 | ((x ^ y) * 16);
    ASSERT_EQ(texture->Unlock(nullptr), D3D_OK);
    dev->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
    dev->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    dev->SetRenderState(D3DRENDERSTATE_ZENABLE, 0);
    dev->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    dev->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    dev->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    dev->SetTexture(0, texture);
    const D3DCOLOR colours[4] = {0xFFFFFFFFu, 0xC0FF8040u, 0x8040FF80u, 0xFF8080FFu};

    // A quad turned by 0.4 radians about (32, 32), pre-transformed.
    const float c = std::cos(0.4f), s = std::sin(0.4f);
    const float corners[4][2] = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto turned = [&] {
        std::vector<TLVertex> v;
        for (int k = 0; k < 4; ++k)
            v.push_back(TLVertex{32 + corners[k][0] * c - corners[k][1] * s, 32 + corners[k][0] * s + corners[k][1] * c,
                                 0.5f, 1, colours[k], 0, uvs[k][0], uvs[k][1]});
        EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, v.data(), 4, 0), D3D_OK);
    };
    // A quad leaning back, seen through a perspective projection: its far
    // edge is much narrower on screen than its near one.
    auto leaning = [&] {
        D3DMATRIX identity{}, projection{};
        for (int i = 0; i < 4; ++i) identity.m[i][i] = 1;
        projection.m[0][0] = projection.m[1][1] = 0.8f;
        projection.m[2][2] = 1.0f;
        projection.m[2][3] = 1.0f;  // w = z
        projection.m[3][2] = -0.5f;
        EXPECT_EQ(dev->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity), D3D_OK);
        EXPECT_EQ(dev->SetTransform(D3DTRANSFORMSTATE_VIEW, &identity), D3D_OK);
        EXPECT_EQ(dev->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection), D3D_OK);
        const LVertex v[4] = {{-1, 1, 4, colours[0], 0, 0, 0},
                              {1, 1, 4, colours[1], 0, 1, 0},
                              {1, -1, 1, colours[2], 0, 1, 1},
                              {-1, -1, 1, colours[3], 0, 0, 1}};
        EXPECT_EQ(dev->DrawPrimitive(D3DPT_TRIANGLEFAN, kLVertex, v, 4, 0), D3D_OK);
    };
    auto picture = [&](const std::function<void()>& draw, bool fixedFunction) {
        dev->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, fixedFunction ? 1 : 0);
        EXPECT_EQ(dev->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060u, 1.0f, 0), D3D_OK);
        EXPECT_EQ(dev->BeginScene(), D3D_OK);
        draw();
        EXPECT_EQ(dev->EndScene(), D3D_OK);
        return ReadAll(target);
    };
    // In perspective the two divide in their own ways, so a few samples on a
    // texel's edge may take its neighbour; without the divide where it is
    // needed, a third of the quad would be off.
    const struct {
        const char* name;
        std::function<void()> draw;
        int allowedPercent;
    } cases[] = {{"turned", turned, 0}, {"leaning", leaning, 1}};
    for (const auto& [name, draw, allowedPercent] : cases) {
        SCOPED_TRACE(name);
        const std::vector<uint32_t> program = picture(draw, false), fixed = picture(draw, true);
        ASSERT_EQ(program.size(), 64u * 64u);
        ASSERT_EQ(fixed.size(), program.size());
        int drawn = 0, differ = 0;
        for (size_t i = 0; i < program.size(); ++i) {
            drawn += program[i] != 0xFF204060u;
            differ += !Near(program[i], fixed[i], 1);
        }
        EXPECT_GT(drawn, 300);
        EXPECT_LE(differ, drawn * allowedPercent / 100);
    }
}
