/*
 * Opens and presents a DirectDraw 7 display in one of two ways. OpenFullScreen takes exclusive
 * control, sets a display mode and builds a flipping chain with one back buffer. OpenWindowed
 * keeps the desktop mode and pairs the primary surface with an off-screen back buffer clipped to
 * the window. Both first call Close, then store the DirectDraw object, both buffers, the window
 * and the windowed flag, and set mWindowRect through RefreshWindowRect. ShowFrame uses that state
 * to flip, or to blit into mWindowRect, so the rectangle must be refreshed after the window moves
 * or resizes.
 */
#include "engine/media/CDisplay.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TDxError.h"
#include "platform/win32/Win32MessageBox.h"

using namespace dx;

namespace {

// Source name passed with each DirectDraw error logged in this file.
const char kDdutilSource[] = "ddutil";

// Chooses the n-th reported device that has a GUID (the first report, the
// default driver, counts as 0).
struct PickDevice {
    uint32_t count;
    bool found = false;
    GUID guid{};
};

// Returning 1 keeps enumeration going and 0 stops it. Reports before the wanted one only count
// down. At the wanted position, a report without a GUID is passed over, so the next report that
// has one is taken.
BOOL PickDeviceCallback(GUID* guid, char*, char*, void* context, void*) {
    auto* pick = static_cast<PickDevice*>(context);
    if (pick->count > 0) {
        --pick->count;
        return 1;
    }
    if (!guid) return 1;
    pick->guid = *guid;
    pick->found = true;
    return 0;
}

// Picks the depth of a full-screen mode of the asked size: the first mode of
// 15 bits or more, an exact match ending the search, a 16-bit mode replacing
// a choice of another depth.
struct PickMode {
    DWORD width, height, asked;
    DWORD chosen = 0;
};

HRESULT PickModeCallback(DDSURFACEDESC2* desc, void* context) {
    auto* pick = static_cast<PickMode*>(context);
    const DWORD bits = desc->ddpfPixelFormat.dwRGBBitCount;
    if (desc->dwWidth != pick->width || desc->dwHeight != pick->height || bits < 15) return DDENUMRET_OK;
    // With 32 asked and modes of 16, 24 and 32 bits listed in that order: 16 is taken first, 24
    // does not replace it, and 32 replaces it and ends the search. With 24 asked and modes of 32
    // then 16, the 16 replaces the 32.
    if (pick->chosen == 0 || bits == pick->asked || (bits == 16 && pick->chosen != 16)) pick->chosen = bits;
    return bits == pick->asked ? DDENUMRET_CANCEL : DDENUMRET_OK;
}

// Clears the whole surface to colour 0, waiting until the blit is accepted; the result is ignored.
void FillBlack(IDirectDrawSurface7* s) {
    if (!s) return;
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0;
    s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

}  // namespace

// --- CDisplaySurface ------------------------------------------------------------

CDisplaySurface::~CDisplaySurface() { Release(); }

// dwSize must be set before GetSurfaceDesc, and mDesc then holds the description DirectDraw
// reports for the new surface.
HRESULT CDisplaySurface::Create(IDirectDraw7* directDraw, DDSURFACEDESC2* desc) {
    const HRESULT hr = directDraw->CreateSurface(desc, &mSurface, nullptr);
    if (Failed(hr)) return hr;
    mDesc = DDSURFACEDESC2{};
    mDesc.dwSize = sizeof(mDesc);
    mSurface->GetSurfaceDesc(&mDesc);
    return S_OK;
}

// A second call finds mSurface null and does nothing, which the destructor relies on.
HRESULT CDisplaySurface::Release() {
    if (mSurface) mSurface->Release();
    mSurface = nullptr;
    return S_OK;
}

// --- CDisplay ------------------------------------------------------------------

CDisplay::~CDisplay() { Close(); }

// The window is returned to normal cooperation before the DirectDraw object is released. With
// nothing open, this does nothing.
HRESULT CDisplay::Close() {
    if (mBackBuffer) mBackBuffer->Release();
    if (mFrontBuffer) mFrontBuffer->Release();
    mBackBuffer = mFrontBuffer = nullptr;
    if (mDirectDraw) {
        mDirectDraw->SetCooperativeLevel(win::GetSDLWindow(mWindow), DDSCL_NORMAL);
        mDirectDraw->Release();
        mDirectDraw = nullptr;
    }
    return S_OK;
}

// Every cooperative level set through here gains DDSCL_FPUPRESERVE when the "fpuprecision" setting
// is enabled.
HRESULT CDisplay::CooperativeLevel(IDirectDraw7* dd, win::HWND window, uint32_t flags) {
    if (IsEnabled(Setting("fpuprecision"))) flags |= DDSCL_FPUPRESERVE;
    return dd->SetCooperativeLevel(win::GetSDLWindow(window), flags);
}

HRESULT CDisplay::OpenFullScreen(win::HWND window, uint32_t width, uint32_t height, uint32_t bits, uint32_t flags) {
    Close();
    // The high 16 bits of flags give the first device index to try, and the low 16 bits keep the
    // display flags. Flags of 0x20001 start at index 2 with display flags 1.
    uint32_t index = flags >> 16;
    flags &= 0xFFFF;
    // Each failure moves on to the next index. The loop ends only with an opened display, or with
    // E_FAIL when enumeration has no device at the index.
    for (;; ++index) {
        IDirectDraw7* dd = nullptr;
        void* out = nullptr;
        if (index == 0) {
            const HRESULT hr = DirectDrawCreateEx(nullptr, &out, IID_IDirectDraw7, nullptr);
            if (Failed(hr)) {
                LogDxError(hr, kDdutilSource, 218);
                continue;
            }
        } else {
            PickDevice pick{index};
            DirectDrawEnumerateExA(PickDeviceCallback, &pick,
                                   DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES);
            if (!pick.found) {
                Log("Failed to create a DirectDraw device after trying all GUIDs");
                // The message box appears only if this object has never opened a display; later
                // failures are only logged.
                if (!mOpenedOnce)
                    win::MessageBoxA(nullptr,
                                     "Sorry, but this product isn't compatible with your display. Try using a "
                                     "different display (for instance, the main display in your laptop), if you "
                                     "have the option.",
                                     "Error", win::MB_ICONERROR);
                return E_FAIL;
            }
            const HRESULT hr = DirectDrawCreateEx(&pick.guid, &out, IID_IDirectDraw7, nullptr);
            if (Failed(hr)) {
                LogDxError(hr, kDdutilSource, 242);
                continue;
            }
        }
        dd = static_cast<IDirectDraw7*>(out);

        HRESULT hr = CooperativeLevel(dd, window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        if (Failed(hr)) {
            LogDxError(hr, kDdutilSource, 258);
            dd->Release();
            continue;
        }
        DDCAPS caps{};
        caps.dwSize = sizeof(caps);
        // When the card reports under 16 MiB of free video memory, a depth above 16 is lowered to
        // 16, and it stays lowered for devices tried later in this call.
        if (Succeeded(dd->GetCaps(&caps, nullptr)) && caps.dwVidMemFree < 16u * 1024 * 1024 && bits > 16) bits = 16;

        PickMode pick{width, height, bits};
        dd->EnumDisplayModes(0, nullptr, &pick, PickModeCallback);
        // Falls back to the asked depth when no mode of that size was listed.
        const DWORD depth = pick.chosen ? pick.chosen : bits;
        hr = dd->SetDisplayMode(width, height, depth, 0, 0);
        if (Failed(hr)) {
            Log("Failed to create screen at %d bpp.", int(bits));
            LogDxError(hr, kDdutilSource, 308);
            dd->SetCooperativeLevel(win::GetSDLWindow(window), DDSCL_NORMAL);
            dd->Release();
            continue;
        }
        Log("Created screen at %d bpp.", int(bits));

        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = 1;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
        if (flags & kDisplayAntialias) desc.ddsCaps.dwCaps2 = DDSCAPS2_HINTANTIALIASING;
        IDirectDrawSurface7* front = nullptr;
        hr = dd->CreateSurface(&desc, &front, nullptr);
        if (Failed(hr)) {
            Log("FAILED to create front buffer with DDSCAPS2_ENABLEALPHACHANNEL");
            // The retry drops every dwCaps2 hint and keeps the other caps.
            desc.ddsCaps.dwCaps2 = 0;
            hr = dd->CreateSurface(&desc, &front, nullptr);
        }
        if (Failed(hr)) {
            LogDxError(hr, kDdutilSource, 336);
            // Each failure after SetDisplayMode undoes the mode and releases what this attempt
            // made before the next device is tried.
            dd->RestoreDisplayMode();
            dd->Release();
            continue;
        }
        // GetAttachedSurface hands out its own reference, which Close drops;
        // the chain keeps the other.
        DDSCAPS2 backCaps{DDSCAPS_BACKBUFFER, 0, 0, 0};
        IDirectDrawSurface7* back = nullptr;
        hr = front->GetAttachedSurface(&backCaps, &back);
        if (Failed(hr)) {
            LogDxError(hr, kDdutilSource, 349);
            front->Release();
            dd->RestoreDisplayMode();
            dd->Release();
            continue;
        }
        // Members are set only once every step has worked, so a failed attempt leaves the object
        // as Close left it.
        mDirectDraw = dd;
        mFrontBuffer = front;
        mBackBuffer = back;
        mWindow = window;
        mWindowed = false;
        RefreshWindowRect();
        FillBlack(mFrontBuffer);
        FillBlack(mBackBuffer);
        mOpenedOnce = true;
        return S_OK;
    }
}

HRESULT CDisplay::OpenWindowed(win::HWND window, win::HWND clipperWindow, uint32_t width, uint32_t height,
                               bool backBufferInVideoMemory, uint32_t flags) {
    Close();
    void* out = nullptr;
    // Windowed mode uses only the default driver and tries no other device.
    HRESULT hr = DirectDrawCreateEx(nullptr, &out, IID_IDirectDraw7, nullptr);
    if (Failed(hr)) return hr;
    mDirectDraw = static_cast<IDirectDraw7*>(out);
    // On failure mDirectDraw stays set; the next Close or the destructor releases it.
    if (Failed(CooperativeLevel(mDirectDraw, window, DDSCL_NORMAL))) return E_FAIL;

    if (!(flags & kDisplayKeepWindow)) {
        // Overlapped window without the maximise box, sized to the client
        // area asked for (the window manager draws the frame outside it), and
        // kept within the work area.
        win::DWORD style = static_cast<win::DWORD>(win::GetWindowLongA(window, win::GWL_STYLE));
        style =
            (style & ~win::WS_POPUP) | win::WS_OVERLAPPED | win::WS_CAPTION | win::WS_THICKFRAME | win::WS_MINIMIZEBOX;
        win::SetWindowLongPtrA(window, win::GWL_STYLE, static_cast<win::LONG_PTR>(style));
        win::SetWindowPos(window, nullptr, 0, 0, int(width), int(height),
                          win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
        win::SetWindowPos(window, win::HWND_NOTOPMOST, 0, 0, 0, 0,
                          win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
        SDL_Rect work{0, 0, 0, 0};
        win::RECT r{};
        // A window starting above or left of the usable area is moved inside it. With a top of 10
        // and a work area starting at 40, it moves to 40. Only the top-left corner is corrected.
        if (SDL_GetDisplayUsableBounds(0, &work) == 0 && win::GetWindowRect(window, &r) &&
            (r.left < work.x || r.top < work.y))
            win::SetWindowPos(window, nullptr, std::max<int>(r.left, work.x), std::max<int>(r.top, work.y), 0, 0,
                              win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    }

    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    hr = mDirectDraw->CreateSurface(&desc, &mFrontBuffer, nullptr);
    if (Failed(hr)) {
        // The members made so far stay set for Close to release.
        LogDxError(hr, kDdutilSource, 456);
        return hr;
    }
    desc = DDSURFACEDESC2{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = width;
    desc.dwHeight = height;
    desc.ddsCaps.dwCaps =
        DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | (backBufferInVideoMemory ? DDSCAPS_VIDEOMEMORY : 0);
    if (flags & kDisplayAntialias) desc.ddsCaps.dwCaps2 = DDSCAPS2_HINTANTIALIASING;
    hr = mDirectDraw->CreateSurface(&desc, &mBackBuffer, nullptr);
    if (Failed(hr)) {
        LogDxError(hr, kDdutilSource, 473);
        return hr;
    }
    IDirectDrawClipper* clipper = nullptr;
    hr = mDirectDraw->CreateClipper(0, &clipper, nullptr);
    if (Failed(hr)) {
        LogDxError(hr, kDdutilSource, 474);
    } else {
        // The clipper limits blits to the visible part of clipperWindow, or of window when none is
        // given. Clipper failures are only logged, and the open still succeeds.
        hr = clipper->SetHWnd(0, win::GetSDLWindow(clipperWindow ? clipperWindow : window));
        if (Failed(hr)) LogDxError(hr, kDdutilSource, 481);
        hr = mFrontBuffer->SetClipper(clipper);
        if (Failed(hr)) LogDxError(hr, kDdutilSource, 487);
        // The front surface keeps its own reference to the clipper, so this one is dropped.
        clipper->Release();
    }
    mWindow = window;
    mWindowed = true;
    RefreshWindowRect();
    FillBlack(mBackBuffer);
    mOpenedOnce = true;
    return S_OK;
}

// The caller owns the returned surface and deletes it. Without caps, an off-screen plain surface
// is asked for; a pixel format is set only when one is given.
HRESULT CDisplay::CreateDepthSurface(CDisplaySurface** out, uint32_t width, uint32_t height,
                                     const DDPIXELFORMAT* format, const DDSCAPS2* caps) {
    if (!mDirectDraw) return E_POINTER;
    if (!out) return E_INVALIDARG;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = width;
    desc.dwHeight = height;
    if (format) {
        desc.dwFlags |= DDSD_PIXELFORMAT;
        desc.ddpfPixelFormat = *format;
    }
    desc.ddsCaps = caps ? *caps : DDSCAPS2{DDSCAPS_OFFSCREENPLAIN, 0, 0, 0};
    auto* surface = new CDisplaySurface();
    const HRESULT hr = surface->Create(mDirectDraw, &desc);
    if (Failed(hr)) {
        delete surface;
        *out = nullptr;
        return hr;
    }
    *out = surface;
    return S_OK;
}

HRESULT CDisplay::ShowFrame() {
    if (!mFrontBuffer || !mBackBuffer) return E_POINTER;
    for (;;) {
        HRESULT hr;
        if (mWindowed) {
            DDBLTFX fx{};
            fx.dwSize = sizeof(fx);
            fx.dwDDFX = DDBLTFX_NOTEARING;
            dx::RECT to{mWindowRect.left, mWindowRect.top, mWindowRect.right, mWindowRect.bottom};
            hr = mFrontBuffer->Blt(&to, mBackBuffer, nullptr, DDBLT_WAIT | DDBLT_DDFX, &fx);
        } else {
            hr = mFrontBuffer->Flip(nullptr, 0);
        }
        // The flip or blit is retried at once until the hardware accepts it.
        if (hr == DDERR_WASSTILLDRAWING) continue;
        // Restoring brings back the surfaces but not their contents. The error is returned so the
        // caller draws the frame again.
        if (hr == DDERR_SURFACELOST) {
            mFrontBuffer->Restore();
            mBackBuffer->Restore();
        }
        return hr;
    }
}

HRESULT CDisplay::RefreshWindowRect() {
    if (mWindowed) {
        win::RECT client{};
        win::GetClientRect(mWindow, &client);
        // A 640x480 client area whose corner is at screen (100, 50) gives (100, 50, 740, 530).
        win::POINT topLeft{client.left, client.top}, bottomRight{client.right, client.bottom};
        win::ClientToScreen(mWindow, &topLeft);
        win::ClientToScreen(mWindow, &bottomRight);
        mWindowRect = win::RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    } else {
        // The screen in the display mode the full-screen display set.
        DDSURFACEDESC2 mode{};
        mode.dwSize = sizeof(mode);
        // Falls back to the primary screen's size when no DirectDraw object exists or the mode
        // query fails.
        if (mDirectDraw && Succeeded(mDirectDraw->GetDisplayMode(&mode)))
            mWindowRect = win::RECT{0, 0, LONG(mode.dwWidth), LONG(mode.dwHeight)};
        else
            mWindowRect =
                win::RECT{0, 0, win::GetSystemMetrics(win::SM_CXSCREEN), win::GetSystemMetrics(win::SM_CYSCREEN)};
    }
    return S_OK;
}

void CDisplay::ResetDisplayMode() {
    if (mDirectDraw) mDirectDraw->RestoreDisplayMode();
}

win::POINT CDisplay::GetClientOrigin() {
    // The rectangle is refreshed first, so the origin follows a moved window.
    RefreshWindowRect();
    return win::POINT{mWindowRect.left, mWindowRect.top};
}
