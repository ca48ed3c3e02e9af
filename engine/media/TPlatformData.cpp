/*
 * Builds, tears down and recovers the DirectDraw and Direct3D display for the engine.
 * TPlatformData, reached through the pointer Get returns, owns a TDisplayState holding the device
 * pointers, display rectangles and recovery flags. SetDisplay releases all assets and re-creates
 * the device for a size and mode, forcing full screen or trying the other mode when a window is
 * ruled out or creation fails, and keeps the old picture on screen while assets reload. MarkBroken
 * flags a lost display; Restore later tests the cooperative level and either restores surfaces and
 * assets or calls SetDisplay again. Re-entry flags stop nested setup and restore calls.
 */
#include "engine/media/TPlatformData.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/foundation/TAssetManager.h"
#include "engine/foundation/TClock.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TSettings.h"
#include "engine/foundation/TXmlNode.h"
#include "engine/media/TDXContext.h"
#include "engine/media/TDxError.h"
#include "engine/media/TDxTextureData.h"
#include "engine/media/TMediaPlatform.h"
#include "engine/media/TTexture.h"
#include "platform/directx/D3DX.h"
#include "platform/win32/Win32MessageBox.h"

using namespace dx;

namespace {

// Set by the TPlatformData constructor and cleared only by the destructor of that same instance.
TPlatformData* gPlatformData = nullptr;
const char kDisplayHandlerSource[] = "dxdisplayhandler";
// Holds one Settings element whose LowMemoryVideo attribute the display state reads at start and
// OutOfVideoMemory writes.
const char kDisplayFile[] = "common:display.xml";
constexpr win::UINT kExclamation = 0x30;

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Ends the process at once with status -1; callers never continue past it.
void EndProcess() { std::exit(-1); }

// Sets a re-entry flag for a scope; every way out clears it.
class ReentryGuard {
public:
    explicit ReentryGuard(bool& flag) : mFlag(flag) { mFlag = true; }
    ~ReentryGuard() { mFlag = false; }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;

private:
    bool& mFlag;
};

using media::AppActive;
using media::GameWindow;
using media::InDrawPass;
using media::WindowReady;

// Writes the display settings file whole; a failed write is logged by the
// file layer and leaves the old file.
void WriteDisplaySettings(bool lowMemory) {
    const TString text = TString::Format("<Settings LowMemoryVideo=\"%d\"/>\n", lowMemory ? 1 : 0);
    FileWriteReplace(kDisplayFile, text.CStr(), static_cast<size_t>(text.Length()));
}

// The picture on screen, kept over a rebuild of the display: the new display
// shows it at once, instead of black, while every texture is loaded again
// (a switch to or from full screen takes a second or more for that).
struct HeldPicture {
    uint32_t width = 0, height = 0;
    DDPIXELFORMAT format{};
    size_t rowBytes = 0;
    std::vector<uint8_t> pixels;  // rows rowBytes apart
};

HeldPicture HoldPicture(IDirectDrawSurface7* shown) {
    HeldPicture held;
    if (!shown) return held;
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    if (Failed(shown->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) return held;
    // Bytes per pixel rounded up, so 15 bits give 2 and 32 give 4; a zero bit count leaves the
    // picture empty.
    const uint32_t bytes = (d.ddpfPixelFormat.dwRGBBitCount + 7) / 8;
    if (d.lpSurface && bytes > 0 && d.lPitch > 0) {
        held.width = d.dwWidth;
        held.height = d.dwHeight;
        held.format = d.ddpfPixelFormat;
        // Only the visible bytes of each row are kept, without the pitch's padding, so rows are
        // packed width*bytes apart.
        held.rowBytes = size_t(d.dwWidth) * bytes;
        held.pixels.resize(held.rowBytes * d.dwHeight);
        for (uint32_t y = 0; y < d.dwHeight; ++y)
            std::memcpy(held.pixels.data() + y * held.rowBytes,
                        static_cast<const uint8_t*>(d.lpSurface) + size_t(y) * size_t(d.lPitch), held.rowBytes);
    }
    // Reached only after a successful lock, so every locked surface is unlocked.
    shown->Unlock(nullptr);
    return held;
}

bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b) {
    // The alpha mask is not compared; equal bit count and red, green and blue masks allow a plain
    // byte copy.
    return a.dwRGBBitCount == b.dwRGBBitCount && a.dwRBitMask == b.dwRBitMask && a.dwGBitMask == b.dwGBitMask &&
           a.dwBBitMask == b.dwBBitMask;
}

// Writes the held picture into the back buffer of the new display; false
// when it does not fit (another size or pixel format).
bool PutHeldPicture(const HeldPicture& held, IDirectDrawSurface7* back) {
    if (!back || held.pixels.empty()) return false;
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    if (Failed(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr))) return false;
    const bool fits = d.lpSurface && d.dwWidth == held.width && d.dwHeight == held.height &&
                      SameFormat(d.ddpfPixelFormat, held.format) && size_t(d.lPitch) >= held.rowBytes;
    if (fits) {
        for (uint32_t y = 0; y < held.height; ++y)
            std::memcpy(static_cast<uint8_t*>(d.lpSurface) + size_t(y) * size_t(d.lPitch),
                        held.pixels.data() + y * held.rowBytes, held.rowBytes);
    }
    back->Unlock(nullptr);
    return fits;
}

}  // namespace

// --- state ---------------------------------------------------------------------

TDisplayState::TDisplayState() : mContext(new TDXContext()) {
    // In portal mode the settings file is not read, so low memory starts false.
    if (media::PortalOption()) return;
    TXmlNode root;
    root.LoadFile(kDisplayFile);
    if (TXmlNode* settings = root.FindChild("Settings")) {
        TString value;
        settings->GetAttribute(value, "LowMemoryVideo");
        // Any nonzero LowMemoryVideo turns on low-memory mode, which SetDisplay answers with full
        // screen at 16 bits.
        mLowMemory = value.ToInt() != 0;
        Log("Low memory video card setting enabled!");
    }
}

TDisplayState::~TDisplayState() {
    delete mContext;
    delete[] mIdentityIndices;
}

TDXContextMouseLock::TDXContextMouseLock(TDXContext* context, bool waitForever)
    : mContext(context), mObtained(context && context->LockMouse(waitForever)) {}

TDXContextMouseLock::~TDXContextMouseLock() {
    if (mObtained) mContext->UnlockMouse();
}

// --- back end ------------------------------------------------------------------

TPlatformData::TPlatformData() {
    // D3DX is set up before the display state and torn down after it, the reverse of the
    // destructor's order.
    D3DXInitialize();
    mState = new TDisplayState();
    gPlatformData = this;
    // A later change of the setting reaches the display through its handler.
    SetVSync(IsEnabled(Setting("vsync")));
}

TPlatformData::~TPlatformData() {
    // Another instance may have replaced the pointer; only its own is cleared.
    if (gPlatformData == this) gPlatformData = nullptr;
    delete mState;
    D3DXUninitialize();
}

TPlatformData* TPlatformData::Get() { return gPlatformData; }
TDXContext* TPlatformData::GetContext() const { return mState->mContext; }

void TPlatformData::ClearTextureFormatCache() { TDxTextureData::ClearFormatCache(); }

void TPlatformData::DxCall(HRESULT hr, int line) {
    // The int is a tag written with the error to tell call sites apart, not a line of this file.
    if (Failed(hr)) LogDxError(hr, kDisplayHandlerSource, line);
}

void TPlatformData::GetDisplayMode(int* width, int* height, bool* fullScreen) const {
    // The size comes from the last display rectangle SetDisplay set; a null out-pointer skips that
    // value.
    if (width) *width = mState->mDisplayRect.right - mState->mDisplayRect.left;
    if (height) *height = mState->mDisplayRect.bottom - mState->mDisplayRect.top;
    if (fullScreen) *fullScreen = mState->mFullScreen;
}

bool TPlatformData::IsFullScreen() const { return mState->mFullScreen; }

void TPlatformData::UpdateDesktopMode() {
    const DesktopMode m = GetDesktopMode();
    mState->mContext->SetDesktopMode(DesktopColourCount(), m.width, m.height);
}

bool TPlatformData::SetFullScreen(bool full) {
    if (!full) {
        TDXContext* c = mState->mContext;
        int w = 0, h = 0;
        GetDisplayMode(&w, &h, nullptr);
        // Windowed mode is refused, with nothing changed, on a desktop of 256 colours or fewer, a
        // size IsWindowTooLarge rejects, a context that ruled windows out, or low memory. Full
        // screen is always attempted.
        if ((c->mDesktopColours != -1 && c->mDesktopColours <= 256) || c->IsWindowTooLarge(w, h) ||
            c->mWindowedImpossible || mState->mLowMemory)
            return false;
    }
    int w = 0, h = 0;
    GetDisplayMode(&w, &h, nullptr);
    // Keeps the current size; only the mode changes, unforced and not hosted.
    SetDisplay(w, h, full, false, false, false);
    return true;
}

void TPlatformData::OutOfVideoMemory() {
    // Acts once: later calls, or calls before any Direct3D object exists, do nothing.
    if (mState->mLowMemory || !mState->mD3D) return;
    Log("OutOfVideoMemory triggered!");
    mState->mLowMemory = true;
    MarkBroken();
    mState->mShowReconfigureNotice = true;
    // Persisted so the next run starts in low-memory mode; this run switches on the next
    // SetDisplay, which Restore calls while the notice is pending.
    WriteDisplaySettings(true);
}

void TPlatformData::SetDisplay(int w, int h, bool full, bool force, bool quiet, bool hosted) {
    TDisplayState* st = mState;
    TDXContext* context = st->mContext;
    // Stays false on every early return below, so IsDisplayActive is false until a full setup or
    // an unchanged mode sets it.
    st->mCreated = false;
    TDXContextMouseLock lock(context, true);
    // A nested call sleeps 50 ms and gives up, leaving the outer call to finish.
    if (st->mSetupGuard) {
        SleepMs(50);
        return;
    }
    ReentryGuard guard(st->mSetupGuard);

    // (No portal host exists on this platform, so the portal's full-screen
    // rule never applies.)
    if (!media::HasPlatform()) return;
    // While the application is inactive nothing is rebuilt; a later call must try again.
    if (!AppActive()) {
        SleepMs(100);
        return;
    }
    // Low memory overrides the requested mode: portal runs show a message and exit, others go full
    // screen.
    if (st->mLowMemory) {
        if (media::PortalOption()) {
            win::MessageBoxA(nullptr,
                             "You cannot run this application at your current screen resolution or bit depth (out "
                             "of memory). Change your display settings and run again. Closing other applications "
                             "might also help.",
                             "Error", kExclamation);
            EndProcess();
        }
        Log("SetDisplay Forcing Fullscreen (MEMORY)");
        full = true;
    }
    // force lets setup run before the window reports ready, as Restore's calls do.
    if (!WindowReady() && !force) return;

    win::HWND window = GameWindow();
    win::HWND hostWindow = media::HostWindow();
    // A window that plays its own host ("--axtest") is not made a child of
    // itself: it keeps the frame and place of an ordinary window.
    if (media::Hosted() && hostWindow && hostWindow != window) {
        if (!win::IsWindow(hostWindow)) {
            Log("Error: mExternalWindowParent is lost, exiting!");
            EndProcess();
        }
        // Windowed hosting turns the game window into a borderless child filling the host's client
        // area and makes the rest of setup quiet.
        if (!full) {
            win::SetWindowLongPtrA(window, win::GWL_EXSTYLE, 0);
            win::RECT host{};
            win::GetClientRect(hostWindow, &host);
            win::MoveWindow(window, 0, 0, host.right - host.left, host.bottom - host.top, 1);
            quiet = true;
        }
        context->mClipperWindow = hostWindow;
        win::SetWindowLongPtrA(window, win::GWL_EXSTYLE, full ? win::WS_EX_TOPMOST : 0);
        win::SetWindowLongPtrA(window, win::GWL_STYLE,
                               full ? win::LONG_PTR(win::WS_POPUP) : win::LONG_PTR(win::WS_CHILD | win::WS_VISIBLE));
    }
    // A fatal failure in an earlier setup ends the process on the next attempt.
    if (st->mFatal) EndProcess();
    // A hosted display waits a second after it was last marked broken; one
    // that never was is set up at once, even in the first second of the run.
    if (hosted && st->mMarkedBroken && GetEngineTime() - st->mLastBrokenTime < 1000) return;
    // Restore rebuilds again while this count is below 3, so each setup starts it from zero.
    st->mWorkingCount = 0;

    // Any desktop colour count other than -1 rules out a window: hosted runs exit, others go full
    // screen.
    if (!full && context->mDesktopColours != -1) {
        if (hosted) {
            win::MessageBoxA(nullptr,
                             "You cannot run this application when your video mode is 8 bits or less. Change your "
                             "display settings and run again.",
                             "Error", kExclamation);
            EndProcess();
        }
        Log("SetDisplay Forcing Fullscreen (PALLETTED)");
        full = true;
    }
    const int curW = st->mDisplayRect.right - st->mDisplayRect.left;
    const int curH = st->mDisplayRect.bottom - st->mDisplayRect.top;
    // Same mode and size without force: the display is kept and only marked created.
    if (full == st->mFullScreen && w == curW && h == curH && !force) {
        st->mCreated = true;
        return;
    }
    if (!full) {
        bool fits = true;
        if (!media::PortalOption()) {
            // The window check uses the scaled size: 800x600 at a scale of 1.5 is tested as
            // 1200x900. The portal option skips this check.
            const float s = media::ViewportScaleX();
            fits = !context->IsWindowTooLarge(int(w * s), int(h * s));
            if (!fits) {
                if (hosted) {
                    win::MessageBoxA(nullptr,
                                     "You cannot run this application at your current screen resolution. Change your "
                                     "display settings and run again.",
                                     "Error", kExclamation);
                    EndProcess();
                }
                Log("SetDisplay Forcing Fullscreen (SMALL)");
                full = true;
            }
        }
        if (fits && context->mWindowedImpossible) {
            if (hosted) {
                win::MessageBoxA(nullptr,
                                 "You cannot run this application at your current screen resolution or bit depth "
                                 "(out of memory). Change your display settings and run again.",
                                 "Error", kExclamation);
                EndProcess();
            }
            Log("SetDisplay Forcing Fullscreen (MEMORY)");
            full = true;
        }
    }

    // What the screen shows: the front buffer of a full-screen display, the
    // back buffer a window's picture is copied from.
    const HeldPicture held =
        HoldPicture(st->mDevice ? (st->mFullScreen ? context->GetFrontBuffer() : context->GetBackBuffer()) : nullptr);
    // The picture is already captured; every asset is released before the device goes, and
    // RestoreAssets loads them again after a successful setup.
    if (TAssetManager* assets = TAssetManager::Get()) assets->ReleaseAll();
    media::MarkDisplayRebuilt();
    if (!hosted) {
        win::SetWindowLongPtrA(window, win::GWL_EXSTYLE, win::WS_EX_APPWINDOW | (full ? win::WS_EX_TOPMOST : 0));
        win::SetWindowLongPtrA(
            window, win::GWL_STYLE,
            full ? win::LONG_PTR(win::WS_POPUP)
                 : win::LONG_PTR(win::WS_CAPTION | win::WS_SYSMENU | win::WS_THICKFRAME | win::WS_MINIMIZEBOX));
    }
    st->mFullScreen = full;
    st->mViewport = st->mDisplayRect = st->mClipRect = st->mSavedTargetViewport = TRect(0, 0, w, h);
    // The state's device pointers are cleared here and filled again only after a successful
    // Create.
    st->mDirectDraw = nullptr;
    st->mD3D = nullptr;
    st->mDevice = nullptr;
    st->mBroken = false;
    // Cleared for the new attempt; failures below set it again through MarkBroken.
    SetSetting(Setting("dxbroken"), "0");
    context->ReleaseDevice();

    // Shown once, with the game window as owner, before the slow re-creation it warns about.
    if (st->mShowReconfigureNotice) {
        win::MessageBoxA(window,
                         "Your video card doesn't have enough memory in the current mode. Changing to another mode. "
                         "This setting will be saved so you won't see this box again. This will take less than a "
                         "minute. Press OK to continue.",
                         "Reconfiguring", kExclamation);
        st->mShowReconfigureNotice = false;
    }

    const int depth = st->mLowMemory ? 16 : 32;
    uint32_t flags = hosted ? 3 : 1;
    if (st->mHintAntialias) flags |= kDisplayAntialias;
    bool created = context->Create(window, full, w, h, depth, flags);
    // Creation without antialiasing is tried once more if antialiased creation failed; both
    // antialias flags stay off afterwards.
    while (!created && (flags & kDisplayAntialias)) {
        st->mAntialias = st->mHintAntialias = false;
        flags &= ~kDisplayAntialias;
        created = context->Create(window, full, w, h, depth, flags);
    }
    if (!created) {
        // Too few desktop colours is fatal in every mode; quiet only suppresses the box.
        if (context->mTooFewColours) {
            if (!quiet)
                win::MessageBoxA(nullptr,
                                 "DirectX requires that you have your screen set to 256 color mode or higher for any "
                                 "DirectX application to run. Please go to your control panel and select 256 color "
                                 "mode or install new video drivers to run this game. Exiting.",
                                 "Error", 0);
            st->mFatal = true;
            EndProcess();
        }
        // Hosted failures are only marked broken; a hosted retry waits 1000 engine-time units
        // after the mark.
        if (hosted) {
            MarkBroken();
            return;
        }
        // Once a full-screen display has worked, a later full-screen failure is treated as a lost
        // device, not a reason to fall back.
        if (st->mBeenFullScreen && full) {
            MarkBroken();
            SleepMs(150);
            return;
        }
        // The first failure falls back once; mFallbackTried sends a second consecutive failure to
        // the final error below, and success clears it.
        if (!st->mFallbackTried) {
            const bool ready = WindowReady();
            const bool foreground = media::Foreground();
            // Without a ready window in the foreground no fallback is tried; the display is only
            // marked broken for a later Restore.
            if (!ready || !foreground) {
                Log("SetDisplay marking DirectX Broken: %s, %s", ready ? "ACTIVE" : "INACTIVE",
                    foreground ? "BACKGROUND" : "FOREGROUND");
                MarkBroken();
                return;
            }
            const bool palette = context->mDesktopColours != -1 && context->mDesktopColours <= 256;
            const bool tooLarge = context->IsWindowTooLarge(w, h);
            if (!full && (palette || tooLarge || context->mWindowedImpossible)) {
                if (!quiet)
                    win::MessageBoxA(nullptr,
                                     palette ? "Cannot run in 256 color mode or lower in a window. Switching to full "
                                               "screen."
                                     : tooLarge ? "Cannot run in a window when your desktop is set to 800x600 or lower "
                                                  "resolution. Switching to full screen."
                                                : "Cannot run in a window: Insufficient video memory. Switching to "
                                                  "full screen.",
                                     "Error", 0);
                st->mFallbackTried = true;
                // The re-entry flag is cleared by hand so the nested call passes its check; this
                // call's guard clears it again on return.
                st->mSetupGuard = false;
                SetDisplay(w, h, true, force, false, false);
            } else if (full) {
                st->mFallbackTried = true;
                st->mSetupGuard = false;
                // This windowed retry runs before its message box, unlike the other two branches.
                SetDisplay(w, h, false, force, false, false);
                if (!quiet)
                    win::MessageBoxA(nullptr,
                                     "Failed to initialize full screen mode. Your video card is not supported. Trying "
                                     "to run in a window.",
                                     "Error", 0);
            } else {
                if (!quiet)
                    win::MessageBoxA(nullptr, "Failed to initialize windowed mode. Trying full screen.", "Error", 0);
                st->mFallbackTried = true;
                st->mSetupGuard = false;
                // The full-screen retry here drops force.
                SetDisplay(w, h, true, false, false, false);
            }
            return;
        }
        Log("ERROR FALLBACK FAILED");
        win::MessageBoxA(window,
                         "Failed to initialize window. Please try running the game again. If that doesn't help, try "
                         "changing the screen resolution and color depth. If that fails, then your video card does "
                         "not support this game.",
                         "Error", win::MB_ICONERROR);
        // After the final failure the application is asked to quit, and mFatal ends the process on
        // any later SetDisplay.
        media::PostQuit(0);
        st->mFatal = true;
        return;
    }

    st->mFallbackTried = false;
    if (!hosted) {
        if (!full) {
            win::RECT r{};
            win::GetWindowRect(window, &r);
            // Only a window at (0, 0) is centred; one elsewhere keeps its place.
            if (r.left == 0 && r.top == 0) CentreWindowOnMonitor(window);
        }
        win::ShowWindow(window, win::SW_SHOW);
        if (full) win::SetActiveWindow(window);
    }
    st->mDirectDraw = context->GetDirectDraw();
    st->mD3D = context->GetDirect3D();
    st->mDevice = context->GetDevice();
    D3DDEVICEDESC7 caps{};
    if (st->mDevice) st->mDevice->GetCaps(&caps);
    // Without a device caps stays zeroed, so the display reports no specular and square-only
    // textures, a zero aspect ratio being below 64.
    st->mNoSpecular = !(caps.dpcTriCaps.dwShadeCaps & D3DPSHADECAPS_SPECULARGOURAUDRGB);
    st->mSquareTextures =
        (caps.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_SQUAREONLY) || caps.dwMaxTextureAspectRatio < 64;
    if (st->mDevice) {
        IDirectDrawSurface7* target = nullptr;
        st->mDevice->GetRenderTarget(&target);
        if (target) target->Release();  // the device keeps it alive
        // The pointer is kept without a reference of its own.
        st->mRenderTarget = st->mDefaultRenderTarget = target;
    }
    ApplyInitialDeviceState();
    ClearTextureFormatCache();
    // The picture of before shows while the textures load again.
    const bool heldShown = !InDrawPass() && PutHeldPicture(held, context->GetBackBuffer());
    const bool assetsLive = TAssetManager::Get() && TAssetManager::Get()->GetCount() > 0;
    // Presented only outside a draw pass, when the old picture was put back or any asset is
    // loaded.
    if (heldShown || (assetsLive && !InDrawPass())) context->Present();
    // IsDeviceReady marks the display broken when a pointer is missing, so setup stops with
    // mCreated still false.
    if (!IsDeviceReady()) return;

    D3DMATRIX identity{};
    for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
    DxCall(st->mDevice->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity), 1);
    DxCall(st->mDevice->SetTransform(D3DTRANSFORMSTATE_VIEW, &identity), 2);
    // Perspective: near 0.1, far 1000, a quarter turn of pi, aspect from the
    // viewport.
    st->mNear = 0.1f;
    st->mFar = 1000.0f;
    // max guards a zero height. For 800x600: aspect 1.333, yScale = 1/tan(0.3927) = 2.414, xScale
    // = 1.811.
    const float aspect = float(w) / float(std::max(h, 1));
    const float fov = 0.785398f;
    const float yScale = 1.0f / std::tan(fov / 2), xScale = yScale / aspect;
    D3DMATRIX projection{};
    projection.m[0][0] = xScale;
    projection.m[1][1] = yScale;
    // With w set to view z by m[2][3], depth 0.1 maps to 0 and 1000 to 1: m[2][2] = 1000/999.9 =
    // 1.0001 and m[3][2] = -0.10001.
    projection.m[2][2] = st->mFar / (st->mFar - st->mNear);
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -st->mNear * st->mFar / (st->mFar - st->mNear);
    DxCall(st->mDevice->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection), 3);
    DxCall(st->mDevice->SetRenderState(D3DRENDERSTATE_AMBIENT, 0xFFFFFFFFu), 4);
    // Member order is diffuse, ambient, specular, emissive, power: white diffuse and specular,
    // half-grey ambient, no emission.
    D3DMATERIAL7 material{{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, 1.0f};
    DxCall(st->mDevice->SetMaterial(&material), 5);

    // Process-wide: only the first setup that finds no image in slot 0 sets the default cursor.
    static bool sDefaultCursorSet = false;
    if (!context->mImage[0] && !sDefaultCursorSet && media::HasPlatform()) {
        sDefaultCursorSet = true;
        media::SetDefaultCursor();
    }
    RestoreAssets();
    media::InvalidateWindows();
    // After this, a failed full-screen setup marks the display broken instead of falling back.
    if (full) st->mBeenFullScreen = true;
    DWORD frequency = 0;
    if (st->mDirectDraw && Succeeded(st->mDirectDraw->GetMonitorFrequency(&frequency)))
        SetSetting(Setting("monitorfrequency"), TString::Format("%d", int(frequency)));
    DDSURFACEDESC2 mode{};
    mode.dwSize = sizeof(mode);
    if (st->mDirectDraw && Succeeded(st->mDirectDraw->GetDisplayMode(&mode)))
        st->mBitDepth = int32_t(mode.ddpfPixelFormat.dwRGBBitCount);
    st->mCreated = true;
}

void TPlatformData::ApplyInitialDeviceState() {
    IDirect3DDevice7* d = mState->mDevice;
    if (!d) return;
    // Each call takes the next tag from 100 up, so a logged failure names its state: 100 for
    // ambient, 101 for z-enable, and so on.
    int line = 100;
    auto rs = [&](D3DRENDERSTATETYPE s, DWORD v) { DxCall(d->SetRenderState(s, v), line++); };
    auto ts = [&](D3DTEXTURESTAGESTATETYPE s, DWORD v) { DxCall(d->SetTextureStageState(0, s, v), line++); };
    rs(D3DRENDERSTATE_AMBIENT, 0xFFFFFFFFu);
    rs(D3DRENDERSTATE_ZENABLE, 1);
    mState->mZTest = true;
    rs(D3DRENDERSTATE_ZWRITEENABLE, 1);
    mState->mZWrite = true;
    rs(D3DRENDERSTATE_COLORVERTEX, 1);
    rs(D3DRENDERSTATE_LIGHTING, 1);
    rs(D3DRENDERSTATE_NORMALIZENORMALS, 1);
    rs(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    rs(D3DRENDERSTATE_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL);
    rs(D3DRENDERSTATE_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
    rs(D3DRENDERSTATE_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
    rs(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    rs(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rs(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    rs(D3DRENDERSTATE_WRAP0, 0);
    ts(D3DTSS_MINFILTER, D3DTFN_LINEAR);
    ts(D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    ts(D3DTSS_MIPFILTER, D3DTFP_LINEAR);
    ts(D3DTSS_COLORARG1, D3DTA_TEXTURE);
    ts(D3DTSS_COLORARG2, D3DTA_CURRENT);
    // Texture colour and alpha are multiplied by the current stage input, which in stage 0 is the
    // lit vertex colour.
    ts(D3DTSS_COLOROP, D3DTOP_MODULATE);
    ts(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    ts(D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    ts(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    rs(D3DRENDERSTATE_ALPHATESTENABLE, 1);
    rs(D3DRENDERSTATE_ALPHAREF, 1);
    // With reference 1 and greater-or-equal, pixels whose alpha is 0 are discarded rather than
    // blended.
    rs(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    rs(D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD);
}

// --- recovery -------------------------------------------------------------------

void TPlatformData::MarkBroken() {
    // The time feeds the hosted retry wait in SetDisplay and the throttle below.
    mState->mLastBrokenTime = GetEngineTime();
    mState->mMarkedBroken = true;
    mState->mBroken = true;
    // The dxbroken setting follows mBroken; a successful rebuild or restore sets it back to 0.
    SetSetting(Setting("dxbroken"), "1");
}

void TPlatformData::MarkBrokenThrottled() {
    const uint32_t now = GetEngineTime();
    // Skipped within 250 engine-time units of the last mark: last 800, now 1000 gives 800 >= 750.
    // Before time 250 the unsigned subtraction wraps and the mark always happens.
    if (mState->mLastBrokenTime >= now - 250) return;
    MarkBroken();
}

bool TPlatformData::IsDeviceReady() {
    // A false answer also marks the display broken.
    if (!mState->mBroken && mState->mDirectDraw && mState->mD3D && mState->mDevice) return true;
    MarkBroken();
    return false;
}

// True only when the last setup completed and nothing has marked the display broken since, or
// Restore cleared it.
bool TPlatformData::IsDisplayActive() const { return mState->mCreated && !mState->mBroken; }

void TPlatformData::ResetWorkingCount() { mState->mWorkingCount = 0; }

void TPlatformData::RestoreAssets() {
    if (!IsDeviceReady()) {
        Log("RestoreAssets: DX broken");
        return;
    }
    if (TAssetManager* assets = TAssetManager::Get()) assets->RestoreAll();
    media::RunRestoreTasks();
    media::InvalidateWindows();
}

void TPlatformData::Restore() {
    TDisplayState* st = mState;
    // Re-entry counts as a broken display, so a later Restore retries.
    if (st->mRestoreGuard) {
        MarkBroken();
        SleepMs(50);
        return;
    }
    ReentryGuard guard(st->mRestoreGuard);
    if (!AppActive()) {
        SleepMs(100);
        return;
    }
    // Released before any test; paths below that return without SetDisplay or RestoreAssets leave
    // them released until a later call.
    if (TAssetManager* assets = TAssetManager::Get()) assets->ReleaseAll();
    int w = 0, h = 0;
    GetDisplayMode(&w, &h, nullptr);
    // No DirectDraw object, or a pending low-memory notice, means a forced, quiet rebuild.
    if (!st->mDirectDraw || st->mShowReconfigureNotice) {
        Log("TPlatformData::Restore: mDirectDraw NULL. Calling SetDisplay()");
        SetDisplay(w, h, st->mFullScreen, true, true, false);
        return;
    }
    HRESULT r = st->mDirectDraw->TestCooperativeLevel();
    const bool atOnce = Succeeded(r);
    // At most four rounds, each after a 100 ms wait; an unchanged failure code gives up after the
    // fourth. Only a lost exclusive mode is acted on inside the loop.
    for (int round = 0; Failed(r); ++round) {
        if (round > 3) return;
        if (r == DDERR_WRONGMODE) {
            SetDisplay(w, h, st->mFullScreen, true, false, false);
            return;
        }
        if (!AppActive()) return;
        SleepMs(100);
        // Another application holds exclusive mode; this call gives up after one wait.
        if (r == DDERR_EXCLUSIVEMODEALREADYSET) return;
        if (r == DDERR_NOEXCLUSIVEMODE)
            r = st->mDirectDraw->SetCooperativeLevel(win::GetSDLWindow(GameWindow()),
                                                     DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        if (Succeeded(r)) {
            // A success code other than 0 is still logged, with tag 6.
            if (r != 0) LogDxError(r, kDisplayHandlerSource, 6);
            Log("Restore: Test Cooperative level failed. Calling SetDisplay");
            SetDisplay(w, h, st->mFullScreen, true, false, false);
            return;
        }
    }
    // Reaching here means the first test succeeded. While mWorkingCount is below 3 the display is
    // rebuilt rather than restored; an inactive application only marks it broken.
    if (atOnce && st->mWorkingCount < 3) {
        if (!AppActive()) {
            MarkBroken();
            return;
        }
        Log("TPlatformData::Restore: Working count too small (%d). Calling SetDisplay()", int(st->mWorkingCount));
        SetDisplay(w, h, st->mFullScreen, true, false, false);
        return;
    }
    st->mWorkingCount = 0;
    st->mBroken = false;
    SetSetting(Setting("dxbroken"), "0");
    // Restoring surfaces brings back their memory, not their contents, so assets are restored
    // after it.
    r = st->mDirectDraw->RestoreAllSurfaces();
    if (Succeeded(r)) {
        RestoreAssets();
        media::ReapplyCursors();
        media::InvalidateWindows();
    } else if (r == DDERR_WRONGMODE) {
        Log("Restore: RestoreAllSurfaces resulted in DDERR_WRONGMODE. Calling SetDisplay.");
        SetDisplay(w, h, st->mFullScreen, true, false, false);
    } else {
        Log("RestoreAllSurfaces failed!\n");
        LogDxError(r, kDisplayHandlerSource, 7);
        SetDisplay(w, h, st->mFullScreen, true, false, false);
    }
}

// --- window, cursor and lock utilities ----------------------------------------------

int32_t TPlatformData::UpdateFrame(int x, int y) {
    win::POINT p;
    // The point the context fills is discarded; the result is always 0.
    mState->mContext->UpdateFrame(&p, x, y, false);
    return 0;
}

void TPlatformData::UpdateWindowBounds() { mState->mContext->UpdateWindowBounds(); }

void TPlatformData::RefreshCursor() {
    // The hardware cursor shows only while the cursor is visible and a cursor texture exists.
    const bool show = media::CursorShown() && mState->mContext->GetCursorTexture();
    mState->mContext->ShowHardwareCursor(show);
}

win::POINT TPlatformData::GetMousePosition() { return mState->mContext->GetMousePosition(); }
win::POINT TPlatformData::MapClientPoint(win::POINT client) { return mState->mContext->MapClientPoint(client); }
void TPlatformData::EraseMouseImage() { mState->mContext->EraseMouseImage(); }
win::POINT TPlatformData::GetWindowOrigin() { return mState->mContext->GetWindowOrigin(); }
void TPlatformData::SetHardwareCursor(bool hardware) { mState->mContext->SetHardwareCursor(hardware); }

void TPlatformData::SetMouseTexture(std::shared_ptr<TTexture> texture, int hotX, int hotY, bool slot1) {
    mState->mContext->SetMouseImage(std::move(texture), hotX, hotY, slot1);
}

void TPlatformData::SetVSync(bool on) { mState->mContext->mVSync = on; }
void TPlatformData::ResetMouseState() { mState->mContext->ResetMouseState(); }

void TPlatformData::FlipToGDISurface() {
    if (IDirectDraw7* dd = mState->mContext->GetDirectDraw()) dd->FlipToGDISurface();
}

TRect TPlatformData::GetViewport() const { return mState->mViewport; }

// The first surface is ignored; only the new target is set and, on success, recorded.
bool TPlatformData::SwitchRenderTarget(IDirectDrawSurface7*, IDirectDrawSurface7* target) {
    if (!mState->mDevice || !target) return false;
    const HRESULT hr = mState->mDevice->SetRenderTarget(target, 0);
    if (Succeeded(hr)) {
        mState->mRenderTarget = target;
        return true;
    }
    if (target->Format().dwRGBBitCount == 16) {
        Log("Failed to SetRenderTarget with bit depth 16");
        mState->mContext->m16BitTargetsFail = true;
    }
    LogDxError(hr, kDisplayHandlerSource, 8);
    return false;
}

TTextureData* TPlatformData::CreateTextureData() { return new TDxTextureData(); }

IDirectDrawSurface7* TPlatformData::GetBlitTarget() const { return mState->mContext->GetBackBuffer(); }

void CentreWindowOnMonitor(win::HWND window) {
    win::RECT r{};
    if (!win::GetWindowRect(window, &r)) return;
    // The display the rectangle overlaps most (the nearest when none).
    const int count = std::max(SDL_GetNumVideoDisplays(), 1);
    // Primary screen size, used when no display bounds can be read.
    SDL_Rect best{0, 0, win::GetSystemMetrics(win::SM_CXSCREEN), win::GetSystemMetrics(win::SM_CYSCREEN)};
    long bestArea = -1;
    for (int i = 0; i < count; ++i) {
        SDL_Rect b;
        // SDL_GetDisplayBounds returns 0 on success; a display it fails for is skipped.
        if (SDL_GetDisplayBounds(i, &b) != 0) continue;
        const long ow = std::max(0L, long(std::min<int>(r.right, b.x + b.w)) - std::max<int>(r.left, b.x));
        const long oh = std::max(0L, long(std::min<int>(r.bottom, b.y + b.h)) - std::max<int>(r.top, b.y));
        // bestArea starts at -1, so the first readable display wins even with no overlap, and a
        // tie keeps the earlier display.
        if (ow * oh > bestArea) {
            bestArea = ow * oh;
            best = b;
        }
    }
    const int w = r.right - r.left, h = r.bottom - r.top;
    // An 800x600 window on a 1920x1080 display at (0, 0) moves to (560, 240); size and z-order
    // stay.
    win::SetWindowPos(window, nullptr, best.x + (best.w - w) / 2, best.y + (best.h - h) / 2, 0, 0,
                      win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}
