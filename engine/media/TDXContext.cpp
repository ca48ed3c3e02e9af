/*
 * Sets up a DirectDraw/Direct3D 7 rendering context on a window or the full screen, and draws a
 * software mouse cursor over it. Create opens the display, picks a device through EnumDevices,
 * attaches a depth buffer and creates the device. It fails early on desktop limits and records
 * flags that change the next attempt. The cursor is held as runs of premultiplied pixels built
 * from one of two texture slots. UpdateFrame saves the screen under the cursor into one of two
 * save surfaces, blends the runs onto a compose surface and blits that to the front or back
 * buffer, while EraseCursorAt puts saved pixels back. Present and SyncBackBuffer keep the cursor
 * out of the back buffer's next frame, and mMouseMutex guards this shared cursor state.
 */
#include "engine/media/TDXContext.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TDxError.h"
#include "engine/media/TDxTextureData.h"
#include "engine/media/TMediaPlatform.h"
#include "engine/media/TPlatformData.h"
#include "engine/media/TTexture.h"
#include "platform/directx/DxTest.h"
#include "platform/directx/PixelFormat.h"
#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Messages.h"

using namespace dx;

namespace {

const char kDirectXSource[] = "directx";
// Indices of the edge widths passed to win::GetSystemMetrics.
constexpr int SM_CXEDGE = 45, SM_CYEDGE = 46;

using media::Hosted;
using media::MoviePlaying;
bool HasHostWindow() { return media::HostWindow() != nullptr; }
float ViewportScale() { return media::ViewportScaleX(); }
// Rounds to the nearest pixel. Example: scale 1.5 and v = 3 give floor(5.0) = 5.
int Scaled(int v) { return int(std::floor(v * ViewportScale() + 0.5f)); }

bool Intersect(const dx::RECT& a, const dx::RECT& b, dx::RECT* out) {
    *out = dx::RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
    // Rectangles that only touch at an edge count as not intersecting.
    return out->left < out->right && out->top < out->bottom;
}

}  // namespace

// --- helpers ---------------------------------------------------------------------

CursorPixel MakeCursorPixel(const DDPIXELFORMAT& pf, uint32_t argb) {
    // Each channel is premultiplied by alpha and 255 - a is kept, so blending computes (dst * (255
    // - a) + src * a) >> 8.
    const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    CursorPixel p{0, 0, 0, uint8_t(255 - a)};
    const uint32_t bits = pf.dwRGBBitCount;
    if (bits == 15 || bits == 16) {
        auto term = [&](uint32_t channel, uint32_t mask) {
            const int n = MaskBitCount(mask);
            // channel * a holds up to 16 bits. The top n bits are kept and moved into the mask's
            // place. Example for 565 red: mask 0xF800, n = 5, r = a = 255 gives 65025 >> 11 = 31,
            // then << 11 = 0xF800.
            return uint16_t((((channel * a) >> (16 - n)) << MaskShift(mask)) & mask);
        };
        p.red = term(r, pf.dwRBitMask);
        p.green = term(g, pf.dwGBitMask);
        p.blue = term(b, pf.dwBBitMask);
    } else if (bits == 24 || bits == 32) {
        // At most 255 * 255 = 65025, which fits the 16-bit field.
        p.red = uint16_t(r * a);
        p.green = uint16_t(g * a);
        p.blue = uint16_t(b * a);
    }
    return p;
}

// Two upper-case hex digits per byte with no separators. Example: bytes 0x1F, 0xA0 give "1FA0".
TString HexDump(const void* data, size_t size) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(size * 2);
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0xF];
    }
    return TString(out.c_str(), int(out.size()));
}

MouseTextureListener::~MouseTextureListener() {
    // Clears the context's pointer so that it no longer refers to this listener. ~TDXContext does
    // the same in the other direction.
    if (mContext) mContext->mListener = nullptr;
}

bool MouseTextureListener::Run() {
    if (mContext) mContext->RestoreMouseImage();
    return true;
}

// --- construction ---------------------------------------------------------------------

TDXContext::TDXContext() {
    uint32_t words[4] = {0, 0, 0, 0};
    media::CreateGuid(words);
    // The four generated words are written in hex into the mutex name.
    mMouseMutexName = TString::Format("TDXContextMouseMutex:%x:%x:%x:%x", words[0], words[1], words[2], words[3]);
    ReadDesktop();
}

TDXContext::~TDXContext() {
    if (mHardwareCursor) SDL_FreeCursor(mHardwareCursor);
    mHardwareCursor = nullptr;
    if (mListener) mListener->mContext = nullptr;  // the platform's restore list owns it
    ReleaseDevice();
    DestroyCursorSurfaces();
}

void TDXContext::ReadDesktop() {
    const DesktopMode m = GetDesktopMode();
    mDesktopWidth = m.width;
    mDesktopHeight = m.height;
    mDesktopColours = DesktopColourCount();
}

void TDXContext::SetDesktopMode(int colours, int width, int height) {
    mDesktopColours = colours;
    mDesktopWidth = width;
    mDesktopHeight = height;
}

bool TDXContext::IsWindowTooLarge(int width, int height) const {
    // The window is too large when the desktop cannot hold the client size plus frame and edge
    // widths, and, for the height, also the caption.
    return mDesktopWidth < width + win::GetSystemMetrics(win::SM_CXFRAME) + win::GetSystemMetrics(SM_CXEDGE) ||
           mDesktopHeight < height + win::GetSystemMetrics(win::SM_CYFRAME) + win::GetSystemMetrics(SM_CYEDGE) +
                                win::GetSystemMetrics(win::SM_CYCAPTION);
}

bool TDXContext::LockMouse(bool waitForever) {
    if (waitForever) {
        mMouseMutex.lock();
        return true;
    }
    // Without waitForever this gives up after 5 ms. UpdateFrame then skips that cursor update.
    return mMouseMutex.try_lock_for(std::chrono::milliseconds(5));
}

void TDXContext::UnlockMouse() { mMouseMutex.unlock(); }

void TDXContext::LogError(HRESULT hr, int site) { LogDxError(hr, kDirectXSource, site); }

bool TDXContext::Fail() {
    // Create's failure exit: it releases the lock taken at Create's start.
    UnlockMouse();
    return false;
}

void TDXContext::ReleaseDevice() {
    if (mDevice) mDevice->Release();
    if (mD3D) mD3D->Release();
    mDevice = nullptr;
    mD3D = nullptr;
    // The cursor surfaces belong to the DirectDraw object going away; a
    // cursor gets new ones before it is drawn again.
    DestroyCursorSurfaces();
    // Only a cursor that has a size and whose surfaces can still be made is flagged, so that
    // Present rebuilds its surfaces.
    if (mCursorWidth > 0 && !mSurfacesUnavailable) mSurfacesRecreate = true;
    mDisplay.ResetDisplayMode();
    mDisplay.Close();
    win::InvalidateRect(nullptr, nullptr, 1);
    // -1, -1 marks the position as unknown, as ResetMouseState does.
    mMouse = win::POINT{-1, -1};
    mPositionKnown = false;
    mCursorDrawn = false;
}

struct TDXContext::DeviceChoice {
    // Carries the enumeration state through the callback's void pointer.
    TDXContext* self;
    DWORD needDepth;
    bool found = false;
    D3DDEVICEDESC7 desc{};
};

// Software devices are skipped unless hosted. A device must render at the display's depth and
// shade with Gouraud RGB. Each accepted device overwrites the previous one, so the last match
// wins, except that a hardware transform-and-lighting device stops the enumeration at once.
HRESULT TDXContext::ChooseDevice(char*, char*, D3DDEVICEDESC7* desc, void* context) {
    auto* choice = static_cast<DeviceChoice*>(context);
    const bool hardware = desc->dwDevCaps & D3DDEVCAPS_HWRASTERIZATION;
    if (!hardware && !Hosted()) return D3DENUMRET_OK;
    if (!(desc->dwDeviceRenderBitDepth & choice->needDepth) ||
        !(desc->dpcTriCaps.dwShadeCaps & D3DPSHADECAPS_COLORGOURAUDRGB))
        return D3DENUMRET_OK;
    choice->desc = *desc;
    choice->found = true;
    choice->self->mHardwareDevice = hardware;
    if (hardware && (desc->dwDevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT)) return D3DENUMRET_CANCEL;
    return D3DENUMRET_OK;
}

bool TDXContext::Create(win::HWND window, bool fullScreen, int width, int height, int bits, uint32_t flags) {
    if (HasHostWindow()) {
        // With a host window the context is always windowed, and an earlier out-of-video-memory
        // verdict is forgotten.
        fullScreen = false;
        mWindowedImpossible = false;
    }
    LockMouse(true);
    ReleaseDevice();
    ReadDesktop();
    if (!Hosted() && !fullScreen && IsWindowTooLarge(width, height)) return Fail();
    // Windowed mode gets past these checks only while the colour count is -1. A count of 16 or
    // less fails both modes and sets mTooFewColours.
    if (mDesktopColours != -1) {
        if (mDesktopColours <= 16) {
            mTooFewColours = true;
            return Fail();
        }
        if (!fullScreen) return Fail();
    }
    if (mWindowedImpossible && !fullScreen) return Fail();

    uint32_t surfaceWidth = uint32_t(width), surfaceHeight = uint32_t(height);
    if (fullScreen) {
        const HRESULT hr = mDisplay.OpenFullScreen(window, surfaceWidth, surfaceHeight, uint32_t(bits), flags);
        if (Failed(hr)) {
            LogError(hr, 361);
            return Fail();
        }
    } else {
        if (Hosted()) {
            // Hosted windowed surfaces follow the viewport scale, rounded. Example: 800 at 1.25
            // gives 1000.
            surfaceWidth = uint32_t(width * ViewportScale() + 0.5f);
            surfaceHeight = uint32_t(height * ViewportScale() + 0.5f);
        }
        const HRESULT hr =
            mDisplay.OpenWindowed(window, mClipperWindow, surfaceWidth, surfaceHeight, mBackBufferInVideoMemory, flags);
        if (Failed(hr)) {
            // Remembered, so later windowed Create calls fail at once.
            if (hr == DDERR_OUTOFVIDEOMEMORY) mWindowedImpossible = true;
            LogError(hr, 379);
            return Fail();
        }
    }
    IDirectDraw7* dd = mDisplay.GetDirectDraw();
    mDisplayMode = DDSURFACEDESC2{};
    mDisplayMode.dwSize = sizeof(mDisplayMode);
    dd->GetDisplayMode(&mDisplayMode);

    void* out = nullptr;
    HRESULT hr = dd->QueryInterface(IID_IDirect3D7, &out);
    if (Failed(hr)) {
        LogError(hr, 388);
        return Fail();
    }
    mD3D = static_cast<IDirect3D7*>(out);

    mHardwareDevice = false;
    const DWORD displayBits = mDisplayMode.ddpfPixelFormat.dwRGBBitCount;
    // Any bit count other than 8, 16 or 24 asks for 32-bit rendering.
    DeviceChoice choice{this, displayBits == 8    ? DDBD_8
                              : displayBits == 16 ? DDBD_16
                              : displayBits == 24 ? DDBD_24
                                                  : DDBD_32};
    mD3D->EnumDevices(ChooseDevice, &choice);
    // Without a hardware device, only a hosted context goes on with the software pick.
    if (!mHardwareDevice && !Hosted()) {
        Log("TDXContext::Create failed! Could not find a hardware renderer.");
        return Fail();
    }
    mDeviceDesc = choice.desc;

    mZBufferFormat = DDPIXELFORMAT{};
    // The first z-buffer format of at least 16 bits wins. If none matches, mZBufferFormat stays
    // zeroed.
    mD3D->EnumZBufferFormats(
        mDeviceDesc.deviceGUID,
        [](DDPIXELFORMAT* pf, void* ctx) -> HRESULT {
            if (pf->dwFlags == DDPF_ZBUFFER && pf->dwRGBBitCount >= 16) {
                *static_cast<DDPIXELFORMAT*>(ctx) = *pf;
                return D3DENUMRET_CANCEL;
            }
            return D3DENUMRET_OK;
        },
        &mZBufferFormat);

    CDisplaySurface* zbuffer = nullptr;
    // Hardware devices get the depth buffer in video memory, software devices in system memory.
    DDSCAPS2 zcaps{DDSCAPS_ZBUFFER | (mHardwareDevice ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY), 0, 0, 0};
    hr = mDisplay.CreateDepthSurface(&zbuffer, surfaceWidth, surfaceHeight, &mZBufferFormat, &zcaps);
    if (Failed(hr)) {
        if (!fullScreen && hr == DDERR_OUTOFVIDEOMEMORY) mWindowedImpossible = true;
        LogError(hr, 429);
        return Fail();
    }
    hr = GetBackBuffer()->AddAttachedSurface(zbuffer->GetSurface());
    if (Failed(hr)) LogError(hr, 450);
    delete zbuffer;  // the attachment keeps the surface

    hr = mD3D->CreateDevice(mDeviceDesc.deviceGUID, GetBackBuffer(), &mDevice);
    if (Failed(hr)) {
        mDevice = nullptr;
        // These two results change state for the next attempt, without a log line.
        // mBackBufferInVideoMemory goes to the next OpenWindowed call, and a colour count of 32
        // makes a later windowed attempt fail the desktop checks.
        if (hr == D3DERR_SURFACENOTINVIDMEM) {
            mBackBufferInVideoMemory = true;
        } else if (hr == DDERR_NOPALETTEATTACHED) {
            mDesktopColours = 32;
        } else {
            LogError(hr, 467);
        }
        return Fail();
    }
    ResetMouseState();

    D3DDEVICEDESC7 caps{};
    mDevice->GetCaps(&caps);
    // Devices whose texture limit is below 1024 in either direction are refused, and everything
    // made so far is released.
    if (caps.dwMaxTextureWidth < 1024 || caps.dwMaxTextureHeight < 1024) {
        Log("TDXContext::Create - context does not support 1024x1024 textures! Failing!");
        ReleaseDevice();
        return Fail();
    }

    DDCAPS driverCaps{};
    driverCaps.dwSize = sizeof(driverCaps);
    dd->GetCaps(&driverCaps, nullptr);
    DDDEVICEIDENTIFIER2 id{};
    dd->GetDeviceIdentifier(&id, 0);
    uint32_t guid[4];
    std::memcpy(guid, &id.guidDeviceIdentifier, sizeof(guid));
    const TString block = TString::Format(
        "Device identifier:  \n  Driver: '%s'\n  Description: '%s'\n  Version: %x:%x\n  Vendor ID: %x (%d)\n"
        "  Device ID: %x (%d)\n  SubSys:  : %x (%d)\n  Revision:  %x (%d)\n  GUID:      %x:%x:%x:%x\n",
        id.szDriver, id.szDescription, unsigned(uint64_t(id.liDriverVersion) >> 32),
        unsigned(id.liDriverVersion & 0xFFFFFFFF), id.dwVendorId, int(id.dwVendorId), id.dwDeviceId, int(id.dwDeviceId),
        id.dwSubSysId, int(id.dwSubSysId), id.dwRevision, int(id.dwRevision), guid[0], guid[1], guid[2], guid[3]);
    Log("%s", block.CStr());
    mDeviceText += block;

    const TString description(id.szDescription);
    // Any description containing "Intel" turns on the "brokenindexedverts" setting.
    if (description.Find("Intel") >= 0) SetSetting(Setting("brokenindexedverts"), "1");
    TPlatformData* data = TPlatformData::Get();
    if (description == TString("SiS Mirage 3 Graphics") && data) data->mAdapterFlag = true;
    if (IsEnabled(Setting("largevramusage")) && data && data->mAdapterFlag && !media::PortalOption() && !Hosted() &&
        bits > 16) {
        // Windows 6 or later always holds here.
        data->GetState()->mUse16Bit = true;
        // Retries at 16 bits. The inner Create starts by releasing the device made here, and its
        // result becomes this call's result.
        const bool result = Create(window, fullScreen, width, height, 16, flags);
        UnlockMouse();
        return result;
    }
    // The caps dumps are appended only when no 16-bit retry happened.
    mDeviceText += TString::Format("DDCAPS: %s\n", HexDump(&driverCaps, sizeof(driverCaps)).CStr());
    mDeviceText += TString::Format("D3DDESC: %s\n", HexDump(&caps, sizeof(caps)).CStr());
    UnlockMouse();
    return true;
}

HRESULT TDXContext::Present() {
    LockMouse(true);
    mDisplay.RefreshWindowRect();
    if (mSurfacesLost) {
        // RestoreMouseImage tries to rebuild the cursor. If the surfaces are still lost, nothing
        // is presented and 0 is returned.
        RestoreMouseImage();
        if (mSurfacesLost) {
            UnlockMouse();
            return 0;
        }
    }
    if (mSurfacesRecreate && !CreateCursorSurfaces()) {
        UnlockMouse();
        return 0;
    }
    mCursorDrawn = false;  // the back buffer holds no cursor
    win::POINT p;
    // The cursor is drawn into the back buffer before the flip, so it is part of the frame shown.
    UpdateFrame(&p, -1, -1, true);
    const bool windowed = mDisplay.IsWindowed();
    // A flip of a real full-screen display waits for the blank by itself; the
    // stand-in's does not, so the wait serves both.
    if (mVSync && GetDirectDraw()) GetDirectDraw()->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
    const HRESULT hr = mDisplay.ShowFrame();
    if (windowed && mCursorDrawn) {
        EraseCursorFromBackBuffer();
        mCursorDrawn = true;  // it is on screen now
    }
    UnlockMouse();
    return hr;
}

void TDXContext::Clear(uint32_t flags) {
    if (!mDevice) return;
    // Clears to colour 0, depth 1.0 and stencil 0.
    const HRESULT hr = mDevice->Clear(0, nullptr, flags, 0, 1.0f, 0);
    if (Failed(hr)) LogError(hr, 626);
}

bool TDXContext::SyncBackBuffer() {
    // In full screen the front buffer is copied back so the next frame starts from what is shown.
    // That copy carries the cursor with it, so the cursor is erased from the back buffer.
    if (mDisplay.IsWindowed()) return true;
    TDXContextMouseLock lock(this, true);
    IDirectDrawSurface7* back = GetBackBuffer();
    const HRESULT hr = back ? back->BltFast(0, 0, GetFrontBuffer(), nullptr, DDBLTFAST_WAIT) : E_POINTER;
    if (Failed(hr)) {
        LogError(hr, 2026);
        return false;
    }
    if (mCursorDrawn) {
        EraseCursorFromBackBuffer();
        mCursorDrawn = true;  // still on the front buffer
    }
    return true;
}

// --- cursor ----------------------------------------------------------------------------

void TDXContext::UpdateMousePosition() {
    win::POINT p{0, 0};
    win::GetCursorPos(&p);
    // Taken back into the window by the window's own place, the one the
    // platform gave the pointer's desktop point by. The display's rectangle
    // of a full screen stands at the desktop's corner from the switch on,
    // while the window, still being moved there, reports its old place for
    // a moment: the pointer was drawn as far off as the window had been.
    const win::HWND window = mDisplay.GetWindow();
    if (!window || !win::ScreenToClient(window, &p)) {
        const win::RECT& r = mDisplay.GetWindowRect();
        p = win::POINT{p.x - r.left, p.y - r.top};
    }
    const float scale = ViewportScale();
    // mMouse is kept in unscaled units. Example: scale 2 and client x 300 give 150. Scaled() maps
    // it back to display pixels.
    mMouse = win::POINT{int(p.x / scale), int(p.y / scale)};
}

win::RECT TDXContext::CursorClip(bool atPresent) const {
    if (atPresent) {
        // The back buffer: the root window covers the whole display.
        IDirectDrawSurface7* back = GetBackBuffer();
        // Full-screen size of the back buffer. Without one, this falls through to the window
        // rectangle.
        if (back) return win::RECT{0, 0, LONG(back->Width()), LONG(back->Height())};
    }
    return mDisplay.GetWindowRect();
}

bool TDXContext::GetCursorRects(win::POINT p, const win::RECT& r, dx::RECT* dest, dx::RECT* source) const {
    *dest = dx::RECT{r.left + p.x + mCursorOffset.x, r.top + p.y + mCursorOffset.y, 0, 0};
    dest->right = dest->left + mCursorWidth;
    dest->bottom = dest->top + mCursorHeight;
    *source = dx::RECT{0, 0, mCursorWidth, mCursorHeight};
    if (dest->right <= r.left || dest->bottom <= r.top || dest->left > r.right || dest->top > r.bottom) return false;
    if (dest->left < r.left) {
        source->left += r.left - dest->left;
        dest->left = r.left;
    }
    if (dest->top < r.top) {
        source->top += r.top - dest->top;
        dest->top = r.top;
    }
    if (dest->right > r.right) {
        source->right -= dest->right - r.right;
        dest->right = r.right;
    }
    if (dest->bottom > r.bottom) {
        source->bottom -= dest->bottom - r.bottom;
        dest->bottom = r.bottom;
    }
    // A rectangle clipped to nothing is not visible either.
    return dest->left < dest->right && dest->top < dest->bottom;
}

// Cuts the slot's image into horizontal runs of opaque pixels, with a new run after each
// transparent gap. A failed lock flags the surfaces as lost and due for rebuilding.
bool TDXContext::BuildRuns(int slot) {
    const std::shared_ptr<TTexture>& tex = mImage[slot];
    uint32_t* pixels = nullptr;
    uint32_t pitch = 0;
    if (!tex || !tex->Lock(&pixels, &pitch)) {
        mSurfacesLost = mSurfacesRecreate = true;
        return false;
    }
    std::vector<CursorRun>& runs = mRuns[slot];
    runs.clear();
    uint32_t w = 0, h = 0;
    tex->GetAllocatedSize(&w, &h);
    const TTextureData* data = tex->GetData();
    // The width and height are the smallest of the allocated, surface and image sizes.
    w = std::min(w, data ? data->mSurfaceWidth : w);
    h = std::min(h, data ? data->mSurfaceHeight : h);
    // The texture's storage is padded to a power of two; the padding is not
    // part of the cursor and would show as an opaque block beside it.
    if (data && data->mImageWidth > 0) w = std::min(w, data->mImageWidth);
    if (data && data->mImageHeight > 0) h = std::min(h, data->mImageHeight);
    const DDPIXELFORMAT& pf = mDisplayMode.ddpfPixelFormat;
    for (uint32_t y = 0; y < h; ++y) {
        bool open = false;
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t argb = pixels[size_t(y) * pitch + x];
            const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
            bool opaque;
            if (slot == 0) {
                // Slot 0 uses a colour key (red and blue at least 248, green 0) and is forced to
                // full alpha. Slot 1 uses the pixels' own alpha.
                opaque = !(r >= 248 && g == 0 && b >= 248);  // the colour key is transparent
                argb |= 0xFF000000u;
            } else {
                opaque = a > 0;
            }
            if (!opaque) {
                open = false;
                continue;
            }
            if (!open) runs.push_back(CursorRun{uint16_t(x), uint16_t(y), {}});
            open = true;
            runs.back().pixels.push_back(MakeCursorPixel(pf, argb));
        }
    }
    tex->Unlock();
    return true;
}

// Each covered pixel becomes (dst * inverseAlpha >> 8) plus the premultiplied term. Runs are
// clipped to the surface's width and height. 24- and 32-bit pixels are written in blue, green, red
// byte order.
void TDXContext::BlendCursorRuns(const DDSURFACEDESC2& d, const std::vector<CursorRun>& runs) {
    const DDPIXELFORMAT& pf = d.ddpfPixelFormat;
    const DWORD bits = pf.dwRGBBitCount;
    for (const CursorRun& run : runs) {
        if (run.y >= d.dwHeight) continue;
        auto* row = static_cast<uint8_t*>(d.lpSurface) + size_t(run.y) * d.lPitch;
        for (size_t i = 0; i < run.pixels.size() && run.x + i < d.dwWidth; ++i) {
            const CursorPixel& c = run.pixels[i];
            const uint32_t a = c.inverseAlpha;
            if (bits == 15 || bits == 16) {
                uint16_t p;
                std::memcpy(&p, row + (run.x + i) * 2, 2);
                auto blend = [&](uint32_t mask, uint32_t term) { return (((a * (p & mask)) >> 8) + term) & mask; };
                const uint16_t out = uint16_t(blend(pf.dwRBitMask, c.red) | blend(pf.dwGBitMask, c.green) |
                                              blend(pf.dwBBitMask, c.blue));
                std::memcpy(row + (run.x + i) * 2, &out, 2);
            } else if (bits == 24 || bits == 32) {
                uint8_t* px = row + (run.x + i) * (bits / 8);
                px[0] = uint8_t((px[0] * a + c.blue) >> 8);
                px[1] = uint8_t((px[1] * a + c.green) >> 8);
                px[2] = uint8_t((px[2] * a + c.red) >> 8);
            }
        }
    }
}

void TDXContext::DestroyCursorSurfaces() {
    delete mSave[0];
    delete mSave[1];
    delete mCompose;
    mSave[0] = mSave[1] = mCompose = nullptr;
}

// Makes three cursor-sized surfaces in the display format: two save surfaces used in turn and one
// compose surface. Out of video memory, managed textures are evicted and the creation is retried
// once. A second such failure marks the surfaces unavailable, which ShouldDrawCursor then treats
// as not drawable, and still returns true.
bool TDXContext::CreateCursorSurfaces() {
    DestroyCursorSurfaces();
    // While mSurfacesUnavailable is set, no surfaces are made and the call reports success.
    if (mSurfacesUnavailable) {
        mSurfacesRecreate = false;
        return true;
    }
    DDPIXELFORMAT pf = mDisplayMode.ddpfPixelFormat;
    CDisplaySurface** targets[3] = {&mSave[0], &mSave[1], &mCompose};
    for (CDisplaySurface** t : targets) {
        HRESULT hr = mDisplay.CreateDepthSurface(t, uint32_t(mCursorWidth), uint32_t(mCursorHeight), &pf, nullptr);
        if (hr == DDERR_OUTOFVIDEOMEMORY) {
            if (mD3D) mD3D->EvictManagedTextures();
            hr = mDisplay.CreateDepthSurface(t, uint32_t(mCursorWidth), uint32_t(mCursorHeight), &pf, nullptr);
            if (hr == DDERR_OUTOFVIDEOMEMORY) {
                DestroyCursorSurfaces();
                mSurfacesUnavailable = true;
                mSurfacesRecreate = false;
                return true;
            }
        }
        if (Failed(hr)) {
            LogError(hr, 1487);
            DestroyCursorSurfaces();
            // Other failures return false and leave the rebuild flag set for the next Present.
            mSurfacesRecreate = true;
            return false;
        }
    }
    mSurfacesRecreate = false;
    return true;
}

bool TDXContext::SetHardwareCursorImage(std::shared_ptr<TTexture> texture, int hotX, int hotY) {
    mImage[1] = texture;
    mSlot1HotSpot = win::POINT{hotX, hotY};
    auto* data = texture ? dynamic_cast<TDxTextureData*>(texture->GetData()) : nullptr;
    if (!data) return false;
    // Reads a 32x32 image, and the masks describe ARGB8888 for SDL. The old SDL cursor is freed
    // only after the new one exists, so a failure keeps the old one.
    std::vector<uint32_t> pixels(32 * 32, 0);
    data->ReadPixels(32, 32, pixels.data());
    SDL_Surface* image =
        SDL_CreateRGBSurfaceFrom(pixels.data(), 32, 32, 32, 32 * 4, 0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u);
    if (!image) return false;
    SDL_Cursor* cursor = SDL_CreateColorCursor(image, hotX, hotY);
    SDL_FreeSurface(image);
    if (!cursor) return false;
    if (mHardwareCursor) SDL_FreeCursor(mHardwareCursor);
    mHardwareCursor = cursor;
    SDL_SetCursor(cursor);
    return true;
}

bool TDXContext::SetMouseImage(std::shared_ptr<TTexture> texture, int hotX, int hotY, bool slot1) {
    if (!mDevice) return false;
    LockMouse(true);
    EraseMouseImage();
    // Slot 1 with the "activex" setting goes to the SDL hardware cursor instead of the software
    // runs.
    if (slot1 && GetSetting(Setting("activex")) == TString("1")) {
        const bool result = SetHardwareCursorImage(texture, hotX, hotY);
        UnlockMouse();
        return result;
    }
    const int slot = slot1 ? 1 : 0;
    const bool hadSlot0 = mImage[0] != nullptr;
    const bool wasSlot1Active = mSlot1Active;
    mImage[slot] = texture;
    mHotSpot[slot] = win::POINT{hotX, hotY};
    if (slot1) mSlot1HotSpot = win::POINT{hotX, hotY};
    if (texture)
        BuildRuns(slot);
    else
        mRuns[slot].clear();
    // Example: a new slot-0 image while slot 0 already had one and slot 1 was inactive redraws.
    // The very first slot-0 image does not redraw.
    const bool redraw = slot1 ? (wasSlot1Active || hadSlot0) : (hadSlot0 && !wasSlot1Active);
    if (texture)
        mSlot1Active = slot1 || mSlot1Active;
    else if (slot1)
        mSlot1Active = false;

    // The size is reset and set again only when the changed slot is the active one and has a
    // texture.
    mCursorWidth = mCursorHeight = 0;
    // Without a slot-0 image no software cursor is drawn, even if slot 1 has one.
    if (!mImage[0]) {
        UnlockMouse();
        return true;
    }
    if (!mListener) {
        // Registered once. Its Run calls RestoreMouseImage.
        mListener = new MouseTextureListener(this);
        media::AddRestoreTask(mListener);
    }
    if (slot1 == mSlot1Active && texture) {
        // The negated hot spot puts the hot spot on the mouse point.
        mCursorOffset = win::POINT{-hotX, -hotY};
        uint32_t w = 0, h = 0;
        texture->GetAllocatedSize(&w, &h);
        mCursorWidth = int32_t(w);
        mCursorHeight = int32_t(h);
        if (!CreateCursorSurfaces()) {
            mSurfacesLost = mSurfacesRecreate = true;
            UnlockMouse();
            return false;
        }
        mDisplay.RefreshWindowRect();
        if (redraw) {
            ResetMouseState();
            UpdateMousePosition();
            win::POINT p;
            UpdateFrame(&p, mMouse.x, mMouse.y, false);
        }
    }
    UnlockMouse();
    return true;
}

void TDXContext::RestoreMouseImage() {
    // The static guard covers every context and catches re-entry through the SetMouseImage calls
    // below. During a movie, the cursor is only marked as not drawn.
    static bool sRestoring = false;
    if (sRestoring) {
        Log("Second concurrent call to RestoreMouseImage");
        return;
    }
    if (MoviePlaying()) {
        mCursorDrawn = false;
        return;
    }
    sRestoring = true;
    const bool hardwareWindowed = mHardwareCursor && mDisplay.IsWindowed();
    // Slot 0 is re-applied first, so a slot-1 image ends up active again. SetCursor(nullptr) hides
    // the system pointer while the software cursor has a size.
    if (mImage[0] && !hardwareWindowed) {
        if (SetMouseImage(mImage[0], mHotSpot[0].x, mHotSpot[0].y, false)) {
            mSurfacesLost = false;
            if (GetCursorTexture()) win::SetCursor(nullptr);
        }
    }
    if (mImage[1]) {
        if (hardwareWindowed) {
            // A windowed hardware cursor needs no surfaces, so the loss is cleared directly.
            mSurfacesLost = false;
        } else if (SetMouseImage(mImage[1], mSlot1HotSpot.x, mSlot1HotSpot.y, true)) {
            mSurfacesLost = false;
            if (GetCursorTexture()) win::SetCursor(nullptr);
        }
    }
    sRestoring = false;
}

bool TDXContext::IsFlipDone() {
    // Windowed is always done. Full screen also needs the cooperative level intact and the flip
    // finished.
    if (mDisplay.IsWindowed()) return true;
    IDirectDraw7* dd = GetDirectDraw();
    IDirectDrawSurface7* front = GetFrontBuffer();
    return dd && front && Succeeded(dd->TestCooperativeLevel()) && Succeeded(front->GetFlipStatus(DDGFS_ISFLIPDONE));
}

bool TDXContext::ShouldDrawCursor(const win::RECT& windowRect, bool moved) {
    if (mHardwareCursor && mDisplay.IsWindowed()) {
        UpdateMousePosition();
        return false;
    }
    if (!mPositionKnown) {
        // The position becomes known only on the first move.
        if (!moved) return false;
        UpdateMousePosition();
        mPositionKnown = true;
    }
    // An unmoved cursor is redrawn at most once per 16 of GetEngineTime since the last draw.
    if (!moved && GetEngineTime() - mLastCursorTime < 16) return false;
    const int x = mMouse.x + mCursorOffset.x + windowRect.left, y = mMouse.y + mCursorOffset.y + windowRect.top;
    // A cursor reaching past the desktop is not drawn and the windows are repainted instead.
    // Example: desktop width 1024 with a 32-wide cursor at x 1000 gives 1032 > 1024.
    if (mSurfacesUnavailable || x < 0 || x + mCursorWidth > mDesktopWidth || y < 0 ||
        y + mCursorHeight > mDesktopHeight) {
        media::InvalidateWindows();
        return false;
    }
    // Windows 6 or later: a moved cursor is drawn between frames only in
    // full screen outside a portal host.
    if (moved) return media::FullScreen() && !media::PortalOption();
    return true;
}

bool TDXContext::EraseCursorAt(IDirectDrawSurface7* target, const win::RECT& clip) {
    // Puts the saved pixels back at the last drawn position. It returns true when there is nothing
    // to erase, and false only when the surface is lost.
    if (!mCursorDrawn || !target || !mSave[mSaveIndex]) return true;
    dx::RECT dst, src;
    const win::POINT last{Scaled(mLastDrawn.x), Scaled(mLastDrawn.y)};
    if (!GetCursorRects(last, clip, &dst, &src)) return true;
    const HRESULT hr = target->Blt(&dst, mSave[mSaveIndex]->GetSurface(), &src, DDBLT_WAIT, nullptr);
    if (hr == DDERR_SURFACELOST) {
        mSurfacesLost = true;
        mCursorDrawn = false;
        return false;
    }
    if (Failed(hr)) LogError(hr, 865);
    return true;
}

void TDXContext::EraseCursorFromBackBuffer() {
    TDXContextMouseLock lock(this, true);
    // The drawn flag is cleared only if erasing did not lose the surface.
    if (EraseCursorAt(GetBackBuffer(), CursorClip(true))) mCursorDrawn = false;
}

void TDXContext::EraseMouseImage() {
    TDXContextMouseLock lock(this, true);
    // Erases from whichever buffer the cursor was last drawn to. A known position is reset and the
    // windows repainted.
    IDirectDrawSurface7* target = mTargetIsBackBuffer ? GetBackBuffer() : GetFrontBuffer();
    EraseCursorAt(target, CursorClip(mTargetIsBackBuffer));
    mCursorDrawn = false;
    if (mPositionKnown) {
        ResetMouseState();
        media::InvalidateWindows();
    }
}

// x == -1 polls the pointer, while any other x is a reported move. atPresent draws into the back
// buffer and skips the between-frames checks.
void TDXContext::UpdateFrame(win::POINT* out, int x, int y, bool atPresent) {
    auto report = [&](win::POINT p) {
        if (out) *out = p;
    };
    if (mSurfacesLost || !media::AppActive()) return report(mMouse);
    if (mHardwareCursor && mDisplay.IsWindowed()) {
        UpdateMousePosition();
        return report(mMouse);
    }
    if (!mCursorShown) return report(mMouse);
    const win::RECT windowRect = mDisplay.GetWindowRect();
    if (!atPresent && !ShouldDrawCursor(windowRect, x != -1)) return report(mMouse);
    // A zero-size cursor reports the coordinates passed in, which are -1, -1 when polling, not
    // mMouse.
    if (mCursorWidth == 0 || mCursorHeight == 0) return report(win::POINT{x, y});

    // The lock blocks only at present or on a reported move. Otherwise a 5 ms timeout skips the
    // update.
    if (!LockMouse(atPresent || x != -1)) return report(mMouse);
    // Releases the lock on every return from here on.
    struct Unlock {
        TDXContext* c;
        ~Unlock() { c->UnlockMouse(); }
    } unlock{this};

    if (x == -1)
        UpdateMousePosition();
    else
        mMouse = win::POINT{x, y};
    const bool windowed = mDisplay.IsWindowed();
    // Between frames in full screen, nothing is drawn until the flip is done, except while the
    // position is still unknown.
    if (!atPresent && !windowed && !IsFlipDone() && mPositionKnown) return report(mMouse);
    if (!mSave[0] || !mSave[1]) return report(mMouse);
    // A fresh back buffer holds no old cursor to erase.
    if (atPresent) mCursorDrawn = false;
    IDirectDrawSurface7* target = atPresent ? GetBackBuffer() : GetFrontBuffer();
    if (!target) return;
    // An unchanged position leaves the drawn cursor as it is.
    if (!atPresent && mCursorDrawn && mPositionKnown && mMouse.x == mLastDrawn.x && mMouse.y == mLastDrawn.y)
        return report(mMouse);

    const win::POINT scaled{Scaled(mMouse.x), Scaled(mMouse.y)};
    const int clientWidth = windowRect.right - windowRect.left, clientHeight = windowRect.bottom - windowRect.top;
    // In a window, a pointer outside the client area erases the cursor and draws nothing.
    if (windowed && (scaled.x < 0 || scaled.y < 0 || scaled.x >= clientWidth || scaled.y >= clientHeight)) {
        EraseCursorAt(target, CursorClip(mTargetIsBackBuffer));
        mCursorDrawn = false;
        UpdateMousePosition();
        return report(mMouse);
    }
    const win::RECT clip = CursorClip(atPresent);
    const bool canSave = !mSurfacesUnavailable && mSave[0] && mSave[1];
    dx::RECT dst, src;
    const bool visible = GetCursorRects(scaled, clip, &dst, &src);
    // mSaveIndex holds the background under the old position, and freeIndex receives the
    // background under the new one.
    const int freeIndex = 1 - mSaveIndex;
    if (visible && canSave) {
        const HRESULT hr = mSave[freeIndex]->GetSurface()->Blt(&src, target, &dst, DDBLT_WAIT, nullptr);
        if (hr == DDERR_SURFACELOST) {
            mSurfacesLost = true;
            mCursorDrawn = false;
            return;
        }
        if (Failed(hr)) LogError(hr, 1148);
    }
    mTargetIsBackBuffer = atPresent;
    if (!visible || !canSave) {
        // Nothing new is drawn: take the old image away so that no stale
        // cursor stays behind.
        if (!EraseCursorAt(target, clip)) media::InvalidateWindows();
        mCursorDrawn = false;
        mLastCursorTime = GetEngineTime();
        return report(mMouse);
    }
    // The new background was read with the old cursor still on screen. Where the two rectangles
    // overlap, it is corrected from the old save surface.
    if (mCursorDrawn) {
        dx::RECT oldDst, oldSrc, both;
        const win::POINT last{Scaled(mLastDrawn.x), Scaled(mLastDrawn.y)};
        if (GetCursorRects(last, clip, &oldDst, &oldSrc) && Intersect(oldDst, dst, &both)) {
            // Maps the overlap into each cursor's own coordinates. Example: old dst.left 100, new
            // dst.left 110 and width 32 give an overlap of 110..132, from.left 10 and to.left 0.
            dx::RECT from{both.left - oldDst.left + oldSrc.left, both.top - oldDst.top + oldSrc.top, 0, 0};
            from.right = from.left + (both.right - both.left);
            from.bottom = from.top + (both.bottom - both.top);
            dx::RECT to{both.left - dst.left + src.left, both.top - dst.top + src.top, 0, 0};
            to.right = to.left + (both.right - both.left);
            to.bottom = to.top + (both.bottom - both.top);
            const HRESULT hr =
                mSave[freeIndex]->GetSurface()->Blt(&to, mSave[mSaveIndex]->GetSurface(), &from, DDBLT_WAIT, nullptr);
            if (Failed(hr)) LogError(hr, 1195);
        }
    }
    // Compose is the new background with the active slot's runs blended onto it.
    IDirectDrawSurface7* compose = mCompose->GetSurface();
    HRESULT hr = compose->Blt(nullptr, mSave[freeIndex]->GetSurface(), nullptr, DDBLT_WAIT, nullptr);
    if (Failed(hr)) LogError(hr, 1217);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    hr = compose->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    if (Succeeded(hr)) {
        BlendCursorRuns(desc, mRuns[mSlot1Active ? 1 : 0]);
        compose->Unlock(nullptr);
    } else {
        LogError(hr, 1241);
    }
    // The old cursor is erased before the new one is blitted. If the surface was lost, the windows
    // are repainted instead.
    if (!EraseCursorAt(target, clip)) {
        media::InvalidateWindows();
        return report(mMouse);
    }
    hr = target->Blt(&dst, compose, &src, DDBLT_WAIT, nullptr);
    if (Failed(hr)) LogError(hr, 1252);
    mLastDrawn = mMouse;
    // The save surfaces swap roles, so the next erase uses the background just saved.
    mSaveIndex = freeIndex;
    mCursorDrawn = true;
    mLastCursorTime = GetEngineTime();
    report(mMouse);
}

void TDXContext::SetHardwareCursor(bool shown) {
    ShowHardwareCursor(shown);
    // Nothing changes when the state already matches, except with a windowed hardware cursor.
    // Hiding erases the cursor, and showing draws it into the back buffer at once.
    if (!(mHardwareCursor && mDisplay.IsWindowed()) && mCursorShown == shown) return;
    mCursorShown = shown;
    if (!shown) {
        EraseMouseImage();
    } else {
        win::POINT p;
        UpdateFrame(&p, -1, -1, true);
    }
}

bool TDXContext::ShowHardwareCursor(bool shown) {
    // The SDL cursor is used only when windowed with a hardware cursor. Otherwise the system
    // pointer is hidden. It always returns true.
    if (shown && mDisplay.IsWindowed() && mHardwareCursor) {
        SDL_SetCursor(mHardwareCursor);
        SDL_ShowCursor(SDL_ENABLE);
    } else {
        win::SetCursor(nullptr);
    }
    return true;
}

win::POINT TDXContext::GetMousePosition() {
    TDXContextMouseLock lock(this, true);
    UpdateMousePosition();
    return mMouse;
}

void TDXContext::UpdateWindowBounds() {
    TDXContextMouseLock lock(this, true);
    const win::RECT before = mDisplay.GetWindowRect();
    mDisplay.RefreshWindowRect();
    const win::RECT& now = mDisplay.GetWindowRect();
    // A moved window leaves no cursor drawn in its old place, and the pointer is read again.
    if (std::memcmp(&before, &now, sizeof(before)) != 0) {
        mCursorDrawn = false;
        UpdateMousePosition();
    }
}

void TDXContext::ResetMouseState() {
    TDXContextMouseLock lock(this, true);
    mMouse = mLastDrawn = win::POINT{-1, -1};
    mPositionKnown = false;
    mCursorDrawn = false;
    // Both save surfaces start over from slot 0.
    mSaveIndex = 0;
    mDisplay.RefreshWindowRect();
}

std::shared_ptr<TTexture> TDXContext::GetCursorTexture() const {
    // The slot-0 image is returned only while the cursor has a size.
    return mCursorWidth >= 1 && mCursorHeight >= 1 ? mImage[0] : nullptr;
}
