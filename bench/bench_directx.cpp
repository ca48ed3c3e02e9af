// Costs of the DirectX stand-in on the paths every frame takes: drawing
// batches of 2-D quads, colour fills, and bringing a drawn surface back to the
// CPU (Lock after drawing), as the frame and cursor code do.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/directx/D3D7.h"

namespace {

struct TLVertex {
    float x, y, z, rhw;
    dx::D3DCOLOR diffuse, specular;
    float u, v;
};

// A hidden GL window with a DirectDraw object, a render target and a device.
struct Scene {
    Scene() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("bench", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        void* out = nullptr;
        dx::DirectDrawCreateEx(nullptr, &out, dx::IID_IDirectDraw7, nullptr);
        dd = static_cast<dx::IDirectDraw7*>(out);
        dd->SetCooperativeLevel(window, dx::DDSCL_NORMAL);
        dx::DDSURFACEDESC2 d{};
        d.dwSize = sizeof(d);
        d.dwFlags = dx::DDSD_CAPS | dx::DDSD_WIDTH | dx::DDSD_HEIGHT;
        d.dwWidth = 800;
        d.dwHeight = 600;
        d.ddsCaps.dwCaps = dx::DDSCAPS_OFFSCREENPLAIN | dx::DDSCAPS_3DDEVICE | dx::DDSCAPS_VIDEOMEMORY;
        dd->CreateSurface(&d, &target, nullptr);
        dd->QueryInterface(dx::IID_IDirect3D7, &out);
        d3d = static_cast<dx::IDirect3D7*>(out);
        d3d->CreateDevice(dx::IID_IDirect3DTnLHalDevice, target, &device);
        device->SetRenderState(dx::D3DRENDERSTATE_LIGHTING, 0);
        device->SetRenderState(dx::D3DRENDERSTATE_ALPHABLENDENABLE, 1);
        device->SetRenderState(dx::D3DRENDERSTATE_SRCBLEND, dx::D3DBLEND_SRCALPHA);
        device->SetRenderState(dx::D3DRENDERSTATE_DESTBLEND, dx::D3DBLEND_INVSRCALPHA);
    }
    ~Scene() {
        device->Release();
        d3d->Release();
        target->Release();
        dd->Release();
        SDL_DestroyWindow(window);
    }
    SDL_Window* window = nullptr;
    dx::IDirectDraw7* dd = nullptr;
    dx::IDirect3D7* d3d = nullptr;
    dx::IDirectDrawSurface7* target = nullptr;
    dx::IDirect3DDevice7* device = nullptr;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// One draw call of N quads as a triangle list, then the target read back so
// that the GL work is finished inside the timing.
void BM_DrawQuads(benchmark::State& state) {
    Scene& s = TheScene();
    const int quads = int(state.range(0));
    std::vector<TLVertex> v;
    for (int i = 0; i < quads; ++i) {
        const float x = float((i * 37) % 760), y = float((i * 53) % 560);
        const TLVertex c[4] = {{x, y, 0.5f, 1, 0x80FF8040u, 0, 0, 0},
                               {x + 32, y, 0.5f, 1, 0x80FF8040u, 0, 1, 0},
                               {x + 32, y + 32, 0.5f, 1, 0x80FF8040u, 0, 1, 1},
                               {x, y + 32, 0.5f, 1, 0x80FF8040u, 0, 0, 1}};
        for (int k : {0, 1, 2, 0, 2, 3}) v.push_back(c[k]);
    }
    dx::DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    for (auto _ : state) {
        s.device->BeginScene();
        s.device->DrawPrimitive(dx::D3DPT_TRIANGLELIST, dx::D3DFVF_TLVERTEX, v.data(), dx::DWORD(v.size()), 0);
        s.device->EndScene();
        s.target->Lock(nullptr, &d, dx::DDLOCK_WAIT | dx::DDLOCK_READONLY, nullptr);
        s.target->Unlock(nullptr);
    }
    state.SetItemsProcessed(state.iterations() * quads);
}
BENCHMARK(BM_DrawQuads)->Arg(1)->Arg(100)->Arg(1000);

// A cursor-sized colour fill on a CPU-current surface and its copy: what the
// cursor's save-under costs between frames.
void BM_SmallBlits(benchmark::State& state) {
    Scene& s = TheScene();
    dx::DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    d.dwFlags = dx::DDSD_CAPS | dx::DDSD_WIDTH | dx::DDSD_HEIGHT;
    d.dwWidth = d.dwHeight = 32;
    d.ddsCaps.dwCaps = dx::DDSCAPS_OFFSCREENPLAIN;
    dx::IDirectDrawSurface7* save = nullptr;
    s.dd->CreateSurface(&d, &save, nullptr);
    dx::DDBLTFX fx{sizeof(fx), 0, 0x00FF00FFu};
    dx::RECT r{100, 100, 132, 132};
    for (auto _ : state) {
        s.target->Blt(&r, nullptr, nullptr, dx::DDBLT_COLORFILL, &fx);
        save->Blt(nullptr, s.target, &r, dx::DDBLT_WAIT, nullptr);
        s.target->Blt(&r, save, nullptr, dx::DDBLT_WAIT, nullptr);
    }
    save->Release();
}
BENCHMARK(BM_SmallBlits);

}  // namespace

BENCHMARK_MAIN();
