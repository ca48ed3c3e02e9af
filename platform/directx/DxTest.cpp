#include "platform/directx/DxTest.h"

#include <SDL2/SDL.h>

#include <array>
#include <deque>
#include <functional>

#include "platform/directx/DDraw.h"
#include "platform/directx/DxInternal.h"
#include "platform/directx/GLBackend.h"
#include "platform/directx/PixelFormat.h"

namespace dx {

const GUID IID_IDirectDraw7 = {0x15e65ec0, 0x3b9c, 0x11d2, {0xb9, 0x2f, 0x00, 0x60, 0x97, 0x97, 0xea, 0x5b}};
const GUID IID_IDirect3D7 = {0xf5049e77, 0x4861, 0x11d2, {0xa4, 0x07, 0x00, 0xa0, 0xc9, 0x06, 0x29, 0xa8}};
const GUID IID_IDirect3DHALDevice = {0x84e63de0, 0x46aa, 0x11cf, {0x81, 0x6f, 0x00, 0x00, 0xc0, 0x20, 0x15, 0x6e}};
const GUID IID_IDirect3DTnLHalDevice = {0xf5049e78, 0x4861, 0x11d2, {0xa4, 0x07, 0x00, 0xa0, 0xc9, 0x06, 0x29, 0xa8}};
const GUID IID_IDirect3DRGBDevice = {0xa4665c60, 0x2673, 0x11cf, {0xa3, 0x1a, 0x00, 0xaa, 0x00, 0xb9, 0x33, 0x56}};

namespace {

struct TestState {
    // One FIFO queue per Call, indexed by the enum's value; Count sizes the array.
    std::array<std::deque<HRESULT>, size_t(test::Call::Count)> failures;
    std::vector<AdapterInfo> adapters;  // test table
    bool desktopSet = false;
    DesktopMode desktop{};
    bool modesSet = false;
    std::vector<test::Mode> modes;
    bool lost = false;
    HRESULT lostAnswer = DD_OK;
};
TestState t;

// Keeps the GL adapter in storage that outlives each call, so the reference Adapters returns stays
// valid; its contents are rebuilt on every call.
std::vector<AdapterInfo> gGLAdapters(1);

}  // namespace

namespace detail {
IDirectDrawSurface7* gPresentedPrimary = nullptr;
RECT gPresentedRect{};
int gPresentCount = 0;
int gVerticalBlankWaits = 0;
test::TexelFits gTexelFits;
bool gTexelFit = true;
}  // namespace detail

AdapterInfo test::GLAdapter() {
    AdapterInfo a;
    a.driver = "libGL";
    // Without a current GL context the description is "OpenGL" and the version stays 0.0.
    a.description = gl::Current() ? gl::Renderer() : "OpenGL";
    a.vendorId = 0;
    int major = 0, minor = 0;
    if (gl::Current()) SDL_sscanf(gl::Version(), "%d.%d", &major, &minor);
    // Major in the high 32 bits, minor in the low: version "4.6" gives (4 << 32) | 6.
    a.driverVersion = (int64_t(major) << 32) | uint32_t(minor);
    // A stable identifier per renderer name.
    uint32_t h = 2166136261u;
    // Folds each byte of the description into the hash, so the same renderer name always gives the
    // same GUID; the hash's low two bytes reappear in the last part of the GUID.
    for (char c : a.description) h = (h ^ uint8_t(c)) * 16777619u;
    a.guid = GUID{h, 0x4f47, 0x4c21, {0x9e, 0x61, 0x44, 0x78, uint8_t(h), uint8_t(h >> 8), 0x07, 0x01}};
    return a;
}

const std::vector<AdapterInfo>& Adapters() {
    // A non-empty test table takes precedence over the GL adapter.
    if (!t.adapters.empty()) return t.adapters;
    gGLAdapters[0] = test::GLAdapter();
    return gGLAdapters;
}

std::vector<DDPIXELFORMAT> TextureFormats(const AdapterInfo& a) {
    if (!a.textureFormats.empty()) return a.textureFormats;
    return {MakePixelFormat(FormatKind::Argb8888), MakePixelFormat(FormatKind::Xrgb8888),
            MakePixelFormat(FormatKind::R5G6B5),   MakePixelFormat(FormatKind::A4R4G4B4),
            MakePixelFormat(FormatKind::X1R5G5B5), MakePixelFormat(FormatKind::A1R5G5B5)};
}

std::vector<DDPIXELFORMAT> ZBufferFormats(const AdapterInfo& a) {
    // Without a list from the adapter, offers 16-bit and 24-bit depth formats.
    if (!a.zbufferFormats.empty()) return a.zbufferFormats;
    std::vector<DDPIXELFORMAT> out;
    for (DWORD bits : {16u, 24u}) {
        DDPIXELFORMAT pf{};
        pf.dwSize = sizeof(pf);
        pf.dwFlags = DDPF_ZBUFFER;
        pf.dwRGBBitCount = bits;
        // One mask bit per depth bit: 24 bits gives 0xFFFFFF.
        pf.dwRBitMask = bits == 16 ? 0xFFFFu : 0xFFFFFFu;  // the z-bit mask
        out.push_back(pf);
    }
    return out;
}

DWORD MaxTextureSize(const AdapterInfo& a, bool height) {
    const DWORD set = height ? a.maxTextureHeight : a.maxTextureWidth;
    if (set) return set;
    // 2048 applies only when GL reports no positive limit.
    return gl::MaxTextureSize() > 0 ? DWORD(gl::MaxTextureSize()) : 2048;
}

DesktopMode GetDesktopMode() {
    if (t.desktopSet) return t.desktop;
    // These values stand when SDL video is not initialised or the query fails.
    DesktopMode m{1024, 768, 32, 60};
    SDL_DisplayMode sdl;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &sdl) == 0) {
        m.width = sdl.w;
        m.height = sdl.h;
        // Depths above 16 report as 32, so a 24-bit desktop reports 32; 16 or below is kept, so 15
        // stays 15.
        m.bits = SDL_BITSPERPIXEL(sdl.format) > 16 ? 32 : int(SDL_BITSPERPIXEL(sdl.format));
        m.refresh = sdl.refresh_rate ? sdl.refresh_rate : 60;
    }
    return m;
}

int DesktopColourCount() {
    const int bits = GetDesktopMode().bits;
    // 4 bits gives 16, 8 gives 256, and 16 or 32 gives -1.
    return bits <= 8 ? (1 << bits) : -1;
}

DDPIXELFORMAT DisplayFormat(int bits) {
    if (bits == 16) return MakePixelFormat(FormatKind::R5G6B5);
    if (bits == 15) return MakePixelFormat(FormatKind::X1R5G5B5);
    // Any depth of 8 or less is palette-indexed, with the bit count kept as given.
    if (bits <= 8) {
        DDPIXELFORMAT pf{};
        pf.dwSize = sizeof(pf);
        pf.dwFlags = 0x20;  // DDPF_PALETTEINDEXED8
        pf.dwRGBBitCount = DWORD(bits);
        return pf;
    }
    return MakePixelFormat(FormatKind::Xrgb8888);
}

// Display modes the stand-in offers, each at 16 and 32 bits: the SDL modes
// and the usual game sizes that fit the desktop.
std::vector<test::Mode> DisplayModes() {
    if (t.modesSet) return t.modes;
    std::vector<test::Mode> out;
    // Adds a size at 16 and at 32 bits, skipping entries already present, so SDL modes that differ
    // only in refresh rate collapse into one.
    auto add = [&out](int width, int height) {
        for (int bits : {16, 32}) {
            bool dup = false;
            for (const test::Mode& o : out) dup |= o.width == width && o.height == height && o.bits == bits;
            if (!dup) out.push_back({width, height, bits});
        }
    };
    const int n = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetNumDisplayModes(0) : 0;
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) == 0) add(m.w, m.h);
    }
    // Full screen never switches the video mode: the picture is scaled to the
    // desktop. So the usual game sizes that fit the desktop are modes too,
    // whether the screen lists them or not (Xvfb lists only its own size).
    const DesktopMode desktop = GetDesktopMode();
    const int sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}};
    for (const auto& size : sizes)
        if (n > 0 && size[0] <= desktop.width && size[1] <= desktop.height) add(size[0], size[1]);
    return out;
}

namespace test {

void FailNext(Call call, HRESULT result, int times) {
    // Appends, so FailNext(Call::Blt, E, 2) makes the next two Blt calls return E and the third
    // return S_OK.
    for (int i = 0; i < times; ++i) t.failures[size_t(call)].push_back(result);
}

HRESULT TakeFailure(Call call) {
    auto& q = t.failures[size_t(call)];
    if (q.empty()) return S_OK;
    const HRESULT hr = q.front();
    q.pop_front();
    return hr;
}

void SetAdapters(std::vector<AdapterInfo> adapters) { t.adapters = std::move(adapters); }

void SetDesktop(int width, int height, int bits) {
    t.desktopSet = true;
    t.desktop = {width, height, bits, 60};
}

void SetDisplayModes(std::vector<Mode> modes) {
    t.modesSet = true;
    t.modes = std::move(modes);
}

void LoseDevice(HRESULT answer) {
    t.lost = true;
    t.lostAnswer = answer;
    // The flag is set before the surfaces are marked lost.
    LoseAllSurfaces();
}

void EndDeviceLoss() { t.lost = false; }
bool DeviceLost() { return t.lost; }
HRESULT LostAnswer() { return t.lost ? t.lostAnswer : DD_OK; }

bool ReadPresentedFrame(std::vector<uint32_t>& pixels, int& width, int& height) {
    IDirectDrawSurface7* p = detail::gPresentedPrimary;
    // Nothing to read before the first presentation.
    if (!p || detail::gPresentCount == 0) return false;
    // The pixels must be current in CPU memory before the rows can be decoded; this returns false
    // if they cannot be brought there.
    if (!gl::EnsureCPU(p)) return false;
    const RECT r = detail::gPresentedRect;
    width = r.right - r.left;
    height = r.bottom - r.top;
    // The presented rectangle is in primary coordinates: pixel (x, y) is read at row top + y times
    // the pitch, plus (left + x) times the bytes per pixel.
    pixels.assign(size_t(width) * height, 0);
    const int bpp = BytesPerPixel(p->Format());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * width + x] =
                DecodePixel(p->Format(), p->Store().cpu.data() + size_t(r.top + y) * p->Pitch() + (r.left + x) * bpp) |
                0xFF000000u;
    return true;
}

int PresentCount() { return detail::gPresentCount; }

int VerticalBlankWaits() { return detail::gVerticalBlankWaits; }

TexelFits TexelFitCounts() { return detail::gTexelFits; }

void SetTexelFit(bool on) { detail::gTexelFit = on; }

bool HoldsCpuCopy(IDirectDrawSurface7* surface) { return surface->Store().cpu.Allocated(); }

bool CpuCopyPacked(IDirectDrawSurface7* surface) { return surface->Store().cpu.Packed(); }

void Reset() {
    for (auto& q : t.failures) q.clear();
    t.adapters.clear();
    // Queries go back to SDL and GL. lostAnswer needs no reset, because LostAnswer ignores it
    // while lost is false.
    t.desktopSet = t.modesSet = false;
    t.modes.clear();
    t.lost = false;
    detail::gPresentCount = 0;
    detail::gVerticalBlankWaits = 0;
    detail::gTexelFits = {};
    detail::gTexelFit = true;
}

}  // namespace test
}  // namespace dx
