// Frames per second of the 2-D path: N textured, alpha-blended, rotated
// 64 x 64 quads per frame at 800 x 600 through the renderer, each frame
// presented to the window. Runs headless (SDL's offscreen driver unless
// another one is chosen).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/media/TPlatformData.h"
#include "engine/media/TRenderer.h"
#include "engine/media/TTexture.h"
#include "engine/media/TTextureData.h"
#include "engine/media/TVertexArray.h"
#include "platform/directx/DxTest.h"
#include "platform/win32/Win32Window.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

// The platform, its window and an 800 x 600 display, made once.
struct Display {
    Display() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const std::string dir = (std::filesystem::temp_directory_path() / "cindrel-bench-renderer").string();
        std::filesystem::create_directories(dir + "/user");
        std::filesystem::create_directories(dir + "/common");
        std::filesystem::create_directories(dir + "/desktop");
        InitLog(dir.c_str());
        dx::test::SetDesktop(1920, 1080, 32);
        impl = new TPlatformImpl(nullptr, "--multiple", 1, true);
        platform = new TPlatform(impl);
        impl->CreateMainWindow();
        SetDataFolders((dir + "/user").c_str(), (dir + "/common").c_str(), (dir + "/desktop").c_str());
        win::ShowWindow(impl->GetWindow(), win::SW_SHOW);
        win::SetForegroundWindow(impl->GetWindow());
        renderer = TRenderer::Get();
        renderer->GetPlatformData()->UpdateDesktopMode();
        renderer->GetPlatformData()->SetDisplay(kWidth, kHeight, false, false, false, false);
        renderer->PushClipRect(TRect(0, 0, kWidth, kHeight));

        TTextureData* data = renderer->GetPlatformData()->CreateTextureData();
        data->mFlags = kTexGenerated | kTexAlpha;
        texture = std::make_shared<TTexture>(data);
        uint32_t* p = nullptr;
        uint32_t pitch = 0;
        if (data->CreateSurface(64, 64, true) && texture->Lock(&p, &pitch)) {
            for (uint32_t y = 0; y < 64; ++y)
                for (uint32_t x = 0; x < 64; ++x)
                    p[y * pitch + x] = (x * 4) << 24 | (y * 4) << 16 | 0x8000u | (255 - x * 4);
            texture->Unlock();
        }
    }

    TPlatformImpl* impl = nullptr;
    TPlatform* platform = nullptr;
    TRenderer* renderer = nullptr;
    std::shared_ptr<TTexture> texture;
};

Display& TheDisplay() {
    static Display display;
    return display;
}

void BM_RotatedQuads(benchmark::State& state) {
    Display& d = TheDisplay();
    TRenderer* r = d.renderer;
    if (!r->GetPlatformData()->IsDisplayActive()) {
        state.SkipWithError("no display");
        return;
    }
    const int count = int(state.range(0));
    const TTextureData* data = d.texture->GetData();
    const TVec2 uv(64.0f / float(data->mSurfaceWidth), 64.0f / float(data->mSurfaceHeight));
    float turn = 0.0f;
    for (auto _ : state) {
        if (!r->BeginDraw(false)) {
            state.SkipWithError("frame refused");
            break;
        }
        r->Begin2d();
        r->SetTexture(d.texture);
        r->SetBlendMode(0);
        for (int i = 0; i < count; ++i) {
            TMat3 transform = TMat3::MakeRotation(turn + float(i) * 0.01f);
            transform.At(2, 0) = float((i * 37) % kWidth);
            transform.At(2, 1) = float((i * 53) % kHeight);
            TVec2 corners[4] = {TVec2(-32, -32), TVec2(32, -32), TVec2(32, 32), TVec2(-32, 32)};
            TVertex quad[4];
            BuildQuadVertices(TVec2(0, 0), quad, corners, TVec2(0, 0), uv, transform, 0.75f, 1.0f, 1.0f, 1.0f);
            r->DrawVertices(6, TVertexArray::Create(quad, 4));
        }
        r->End2d();
        r->EndDraw(true);
        turn += 0.02f;
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RotatedQuads)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
