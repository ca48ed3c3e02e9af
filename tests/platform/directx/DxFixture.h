/*
 * A gtest fixture that starts SDL video with a hidden OpenGL window, creates a DirectDraw object
 * tied to that window, and hands tests surfaces, a windowed primary, hardware 3-D devices and
 * single-pixel reads. Every surface, Direct3D object and device it creates passes through Keep,
 * which records it so TearDown can release it. TearDown releases those first, then the DirectDraw
 * object and the window, then calls dx::test::Reset and shuts video down. Tests that use Surface,
 * WindowedPrimary or Device rely on SetUp having left dd non-null.
 */
#pragma once
// A window with an OpenGL context under SDL's offscreen driver, a DirectDraw
// object on it, and small helpers for pixel checks.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/directx/D3D7.h"
#include "platform/directx/D3DX.h"
#include "platform/directx/DxTest.h"
#include "platform/directx/PixelFormat.h"

namespace dxtest {

// A vertex in the pre-transformed, lit layout (D3DFVF_TLVERTEX).
struct TLVertex {
    float x, y, z, rhw;
    dx::D3DCOLOR diffuse, specular;
    float u, v;
};

// Each of the four 8-bit channels is compared on its own, and any one beyond tolerance fails the
// match; for example 0xFF808080 against 0xFF838080 passes at 3 but fails at 2.
inline bool Near(uint32_t a, uint32_t b, int tolerance = 4) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

class DxFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("dx", 0, 0, 320, 240, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        void* out = nullptr;
        // An ASSERT in SetUp returns early and can leave dd or window null, which is why TearDown
        // tests both before using them.
        ASSERT_EQ(dx::DirectDrawCreateEx(nullptr, &out, dx::IID_IDirectDraw7, nullptr), dx::DD_OK);
        dd = static_cast<dx::IDirectDraw7*>(out);
        ASSERT_EQ(dd->SetCooperativeLevel(window, dx::DDSCL_NORMAL), dx::DD_OK);
    }

    void TearDown() override {
        // Keep inserts at the front, so this loop releases in reverse creation order; a device
        // goes before the IDirect3D7 it came from.
        for (dx::Unknown* o : owned) o->Release();
        if (dd) dd->Release();
        if (window) SDL_DestroyWindow(window);
        dx::test::Reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    template <typename T>
    T* Keep(T* o) {
        // Null results are not recorded, so a failed creation adds nothing for TearDown to
        // release.
        if (o) owned.insert(owned.begin(), o);
        return o;
    }

    dx::IDirectDrawSurface7* Surface(dx::DWORD w, dx::DWORD h, dx::DWORD caps,
                                     const dx::DDPIXELFORMAT* format = nullptr, dx::HRESULT* result = nullptr) {
        dx::DDSURFACEDESC2 d{};
        d.dwSize = sizeof(d);
        // DDSD_PIXELFORMAT is only set when a format is passed; otherwise ddpfPixelFormat stays
        // zeroed and is flagged as absent.
        d.dwFlags = dx::DDSD_CAPS | dx::DDSD_WIDTH | dx::DDSD_HEIGHT | (format ? dx::DDSD_PIXELFORMAT : 0);
        d.dwWidth = w;
        d.dwHeight = h;
        d.ddsCaps.dwCaps = caps;
        if (format) d.ddpfPixelFormat = *format;
        dx::IDirectDrawSurface7* s = nullptr;
        const dx::HRESULT hr = dd->CreateSurface(&d, &s, nullptr);
        // The HRESULT is handed back separately because Keep passes the null surface through
        // unchanged and hides why creation failed.
        if (result) *result = hr;
        return Keep(s);
    }

    // The primary surface of the windowed display, clipped to the window.
    dx::IDirectDrawSurface7* WindowedPrimary() {
        // A primary surface takes its size from the display, so zero width and height are passed.
        dx::IDirectDrawSurface7* primary = Surface(0, 0, dx::DDSCAPS_PRIMARYSURFACE);
        dx::IDirectDrawClipper* clipper = nullptr;
        if (!primary || dd->CreateClipper(0, &clipper, nullptr) != dx::DD_OK) return nullptr;
        clipper->SetHWnd(0, window);
        primary->SetClipper(clipper);
        clipper->Release();
        return primary;
    }

    // A 3-D render target with a z-buffer and a hardware device on it.
    dx::IDirect3DDevice7* Device(dx::IDirectDrawSurface7* target) {
        void* out = nullptr;
        if (dd->QueryInterface(dx::IID_IDirect3D7, &out) != dx::S_OK) return nullptr;
        // The IDirect3D7 is kept before CreateDevice runs, so it is released at teardown even when
        // the device is not created.
        auto* d3d = Keep(static_cast<dx::IDirect3D7*>(out));
        dx::IDirect3DDevice7* dev = nullptr;
        if (d3d->CreateDevice(dx::IID_IDirect3DTnLHalDevice, target, &dev) != dx::D3D_OK) return nullptr;
        return Keep(dev);
    }

    uint32_t Pixel(dx::IDirectDrawSurface7* s, int x, int y) {
        dx::DDSURFACEDESC2 d{};
        d.dwSize = sizeof(d);
        // A failed lock returns a fixed value instead of asserting, so the caller's comparison
        // fails instead.
        if (s->Lock(nullptr, &d, dx::DDLOCK_WAIT | dx::DDLOCK_READONLY, nullptr) != dx::DD_OK) return 0xDEADBEEF;
        // The byte address is y rows of lPitch plus x pixels; with a pitch of 256 and 4-byte
        // pixels, (2, 3) lands at byte 776.
        const uint32_t v = dx::DecodePixel(d.ddpfPixelFormat, static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch +
                                                                  x * dx::BytesPerPixel(d.ddpfPixelFormat));
        s->Unlock(nullptr);
        return v;
    }

    SDL_Window* window = nullptr;
    dx::IDirectDraw7* dd = nullptr;
    std::vector<dx::Unknown*> owned;  // released newest first
};

}  // namespace dxtest
