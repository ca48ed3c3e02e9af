#pragma once
// The display fixture with the renderer in charge of the display back end
// (TRenderer::Get makes the back end), a 320 x 240 window and helpers that
// draw coloured quads and read pixels of the presented frame.
#include <cmath>
#include <functional>
#include <vector>

#include "engine/media/TRenderer.h"
#include "engine/media/TTextureData.h"
#include "engine/media/TVertexArray.h"
#include "tests/engine/media/DisplayFixture.h"

namespace mediatest {

struct Rgba {
    int r, g, b, a;
};

inline Rgba Unpack(uint32_t argb) {
    return Rgba{int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF), int(argb >> 24)};
}

// Within a few levels per colour channel.
inline ::testing::AssertionResult Near(Rgba got, Rgba want, int tolerance = 3) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                         << "," << want.g << "," << want.b << ")";
}

class RendererFixture : public DisplayFixture {
protected:
    static constexpr int kWidth = 320, kHeight = 240;

    void SetUp() override {
        DisplayFixture::SetUp();
        delete data;  // the renderer makes its own back end
        renderer = TRenderer::Get();
        data = TPlatformData::Get();
        ASSERT_EQ(data, renderer->GetPlatformData());
        data->SetDisplay(kWidth, kHeight, false, false, false, false);
        ASSERT_TRUE(State()->mCreated);
    }

    void TearDown() override {
        TRenderer::Destroy();
        data = nullptr;
        DisplayFixture::TearDown();
    }

    // A texture the renderer can draw into, optionally with alpha.
    std::shared_ptr<TTexture> MakeTarget(uint32_t w, uint32_t h, bool alpha) {
        TTextureData* d = data->CreateTextureData();
        d->mFlags = kTexGenerated | kTexRenderTarget | (alpha ? kTexAlpha : 0);
        auto t = std::make_shared<TTexture>(d);
        return d->CreateSurface(w, h, true) ? t : nullptr;
    }

    // An untextured quad over [x0, x1) x [y0, y1) in 0xAARRGGBB.
    void Quad(float x0, float y0, float x1, float y1, uint32_t argb) {
        const uint32_t black = 0xFF000000u;
        const TVertex v[4] = {{x0, y0, 0.1f, 0.5f, argb, black, 0, 0},
                              {x1, y0, 0.1f, 0.5f, argb, black, 1, 0},
                              {x1, y1, 0.1f, 0.5f, argb, black, 1, 1},
                              {x0, y1, 0.1f, 0.5f, argb, black, 0, 1}};
        renderer->SetTexture(nullptr);
        renderer->DrawVertices(6, TVertexArray::Create(v, 4));
    }

    // One presented frame drawn in 2-D by `draw`.
    void Frame(const std::function<void()>& draw) {
        ASSERT_TRUE(renderer->BeginDraw(false));
        ASSERT_TRUE(renderer->Begin2d());
        draw();
        renderer->End2d();
        renderer->EndDraw(true);
    }

    Rgba Presented(int x, int y) {
        std::vector<uint32_t> frame;
        int w = 0, h = 0;
        if (!dx::test::ReadPresentedFrame(frame, w, h) || x >= w || y >= h) return Rgba{-1, -1, -1, -1};
        return Unpack(frame[size_t(y) * size_t(w) + size_t(x)]);
    }

    Rgba Texel(const std::shared_ptr<TTexture>& t, int x, int y) {
        uint32_t* p = nullptr;
        uint32_t pitch = 0;
        if (!t->Lock(&p, &pitch)) return Rgba{-1, -1, -1, -1};
        const uint32_t v = p[size_t(y) * pitch + size_t(x)];
        t->Unlock();
        return Unpack(v);
    }

    TRenderer* renderer = nullptr;
};

}  // namespace mediatest
