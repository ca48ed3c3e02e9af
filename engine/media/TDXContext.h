#pragma once
// The Direct3D 7 device context behind the display back end: creates the
// display (through CDisplay), the z-buffer and the device, identifies the
// adapter, clears and presents frames, and draws the engine's own mouse
// cursor with save-under surfaces so that it moves between frames without a
// redraw. The mouse mutex keeps creation, presentation and every cursor
// operation of the main thread and the presentation thread apart.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/foundation/TString.h"
#include "engine/foundation/TTask.h"
#include "engine/media/CDisplay.h"
#include "platform/directx/D3D7.h"

class TTexture;
struct SDL_Cursor;

// One cursor pixel prepared for blending into the display format: the
// colour terms already multiplied by alpha, and 255 - alpha.
struct CursorPixel {
    uint16_t red, green, blue;
    uint8_t inverseAlpha;
};

// A horizontal run of opaque cursor pixels starting at (x, y) of the image.
struct CursorRun {
    uint16_t x, y;
    std::vector<CursorPixel> pixels;
};

CursorPixel MakeCursorPixel(const dx::DDPIXELFORMAT& format, uint32_t argb);
// The hexadecimal dump of a record: two upper-case digits per byte.
TString HexDump(const void* data, size_t size);

class TDXContext;

// Restore task: re-applies the cursor images after the device came back.
class MouseTextureListener : public TTask {
public:
    explicit MouseTextureListener(TDXContext* context) : mContext(context) {}
    ~MouseTextureListener() override;
    bool Run() override;
    TDXContext* mContext;
};

class TDXContext {
public:
    TDXContext();
    virtual ~TDXContext();
    TDXContext(const TDXContext&) = delete;
    TDXContext& operator=(const TDXContext&) = delete;

    bool Create(win::HWND window, bool fullScreen, int width, int height, int bits, uint32_t flags);
    void ReleaseDevice();
    dx::HRESULT Present();
    void Clear(uint32_t flags);
    bool SyncBackBuffer();
    void SetDesktopMode(int colours, int width, int height);
    bool IsWindowTooLarge(int width, int height) const;

    dx::IDirectDraw7* GetDirectDraw() const { return mDisplay.GetDirectDraw(); }
    dx::IDirectDrawSurface7* GetFrontBuffer() const { return mDisplay.GetFrontBuffer(); }
    dx::IDirectDrawSurface7* GetBackBuffer() const { return mDisplay.GetBackBuffer(); }
    dx::IDirect3D7* GetDirect3D() const { return mD3D; }
    dx::IDirect3DDevice7* GetDevice() const { return mDevice; }
    const dx::DDSURFACEDESC2& GetDisplayModeDescription() const { return mDisplayMode; }
    win::POINT GetWindowOrigin() { return mDisplay.GetClientOrigin(); }
    bool IsWindowed() const { return mDisplay.IsWindowed(); }

    // Cursor.
    bool SetMouseImage(std::shared_ptr<TTexture> texture, int hotX, int hotY, bool slot1);
    void RestoreMouseImage();
    void UpdateFrame(win::POINT* out, int x, int y, bool atPresent);
    void EraseMouseImage();
    void SetHardwareCursor(bool shown);
    bool ShowHardwareCursor(bool shown);
    win::POINT GetMousePosition();
    // A point of the window's client area (a mouse event's own point) in
    // display coordinates, kept as the mouse position; without a window,
    // the pointer's place now.
    win::POINT MapClientPoint(win::POINT client);
    void UpdateWindowBounds();
    void ResetMouseState();
    std::shared_ptr<TTexture> GetCursorTexture() const;

    // The names the frame and presentation code of the renderer uses.
    void ReleaseObjects() { ReleaseDevice(); }
    void ClearZ(uint32_t flags) { Clear(flags); }
    bool CopyFrontToBack() { return SyncBackBuffer(); }
    dx::IDirectDrawSurface7* GetFrontSurface() const { return GetFrontBuffer(); }
    dx::DDPIXELFORMAT GetBackBufferFormat() const {
        return GetBackBuffer() ? GetBackBuffer()->Format() : dx::DDPIXELFORMAT{};
    }
    void SetMouseTexture(std::shared_ptr<TTexture> texture, int hotX, int hotY) {
        SetMouseImage(std::move(texture), hotX, hotY, false);
    }
    std::shared_ptr<TTexture> GetMouseTexture() const { return mImage[0]; }
    void RefreshWindowBounds() { UpdateWindowBounds(); }

    // The mouse mutex: recursive, so a creation retry on the same thread
    // enters again.
    bool LockMouse(bool waitForever);
    void UnlockMouse();
    const TString& GetMouseMutexName() const { return mMouseMutexName; }

    TString mDeviceText;
    win::HWND mClipperWindow = nullptr;
    bool mHardwareDevice = false;
    bool mTooFewColours = false;
    bool mWindowedImpossible = false;
    bool mBackBufferInVideoMemory = false;
    bool m16BitTargetsFail = false;
    int32_t mDesktopColours = -1;
    int32_t mDesktopWidth = 0, mDesktopHeight = 0;
    bool mVSync = false;

    // Cursor state (read by tests and the display back end).
    bool mCursorDrawn = false;
    bool mSurfacesUnavailable = false;
    bool mSurfacesLost = false;
    bool mSurfacesRecreate = false;
    win::POINT mMouse{-1, -1};
    win::POINT mLastDrawn{-1, -1};
    win::POINT mCursorOffset{0, 0};
    int32_t mCursorWidth = 0, mCursorHeight = 0;
    bool mPositionKnown = false;
    std::shared_ptr<TTexture> mImage[2];
    std::vector<CursorRun> mRuns[2];
    bool mSlot1Active = false;
    bool mCursorShown = true;
    SDL_Cursor* mHardwareCursor = nullptr;
    win::POINT mSlot1HotSpot{0, 0};
    win::POINT mHotSpot[2] = {{0, 0}, {0, 0}};  // as last set, per slot

    // False while the previous full-screen frame is still being presented;
    // a window is always done.
    bool IsFlipDone();

private:
    friend class MouseTextureListener;
    struct DeviceChoice;
    static dx::HRESULT ChooseDevice(char* description, char* name, dx::D3DDEVICEDESC7* desc, void* context);

    bool Fail();
    void ReadDesktop();
    void UpdateMousePosition();
    // mMouse from a point of the desktop.
    void PlaceMouse(win::POINT screen);
    bool GetCursorRects(win::POINT p, const win::RECT& clip, dx::RECT* dest, dx::RECT* source) const;
    bool BuildRuns(int slot);
    void BlendCursorRuns(const dx::DDSURFACEDESC2& desc, const std::vector<CursorRun>& runs);
    bool CreateCursorSurfaces();
    void DestroyCursorSurfaces();
    bool SetHardwareCursorImage(std::shared_ptr<TTexture> texture, int hotX, int hotY);
    bool ShouldDrawCursor(const win::RECT& windowRect, bool moved);
    win::RECT CursorClip(bool atPresent) const;
    // Puts the saved background back over the last drawn cursor on the
    // target; false when a surface was lost.
    bool EraseCursorAt(dx::IDirectDrawSurface7* target, const win::RECT& clip);
    void EraseCursorFromBackBuffer();
    void LogError(dx::HRESULT hr, int site);

    CDisplay mDisplay;
    dx::IDirect3D7* mD3D = nullptr;
    dx::IDirect3DDevice7* mDevice = nullptr;
    dx::D3DDEVICEDESC7 mDeviceDesc{};
    dx::DDSURFACEDESC2 mDisplayMode{};
    dx::DDPIXELFORMAT mZBufferFormat{};

    MouseTextureListener* mListener = nullptr;
    int mSaveIndex = 0;
    uint32_t mLastCursorTime = 0;
    bool mTargetIsBackBuffer = false;
    CDisplaySurface* mSave[2] = {nullptr, nullptr};
    CDisplaySurface* mCompose = nullptr;

    TString mMouseMutexName;
    std::recursive_timed_mutex mMouseMutex;
};
