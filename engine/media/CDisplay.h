#pragma once
// The DirectDraw side of the display: the DirectDraw object, the front and
// back buffers and the window rectangle. Opens a full-screen display (a
// flipping chain with one back buffer) or a windowed one (a primary surface
// with a clipper and a separate back buffer), makes extra surfaces and shows
// finished frames.
#include "platform/directx/DDraw.h"
#include "platform/win32/Win32Window.h"

// Flags of the open calls.
constexpr uint32_t kDisplayKeepWindow = 2;  // windowed: leave style, size and place alone
constexpr uint32_t kDisplayAntialias = 4;   // ask for the antialiasing hint

// A surface made by the display, with its description as read back.
class CDisplaySurface {
public:
    CDisplaySurface() = default;
    ~CDisplaySurface();
    CDisplaySurface(const CDisplaySurface&) = delete;
    CDisplaySurface& operator=(const CDisplaySurface&) = delete;

    dx::HRESULT Create(dx::IDirectDraw7* directDraw, dx::DDSURFACEDESC2* desc);
    dx::HRESULT Release();
    dx::IDirectDrawSurface7* GetSurface() const { return mSurface; }
    const dx::DDSURFACEDESC2& GetDesc() const { return mDesc; }

private:
    dx::IDirectDrawSurface7* mSurface = nullptr;
    dx::DDSURFACEDESC2 mDesc{};
};

class CDisplay {
public:
    CDisplay() = default;
    virtual ~CDisplay();
    CDisplay(const CDisplay&) = delete;
    CDisplay& operator=(const CDisplay&) = delete;

    virtual dx::HRESULT Close();

    dx::HRESULT OpenFullScreen(win::HWND window, uint32_t width, uint32_t height, uint32_t bits, uint32_t flags);
    dx::HRESULT OpenWindowed(win::HWND window, win::HWND clipperWindow, uint32_t width, uint32_t height,
                             bool backBufferInVideoMemory, uint32_t flags);
    // A new surface (z-buffer, cursor surfaces): the format and capabilities
    // given, or an off-screen plain surface.
    dx::HRESULT CreateDepthSurface(CDisplaySurface** out, uint32_t width, uint32_t height,
                                   const dx::DDPIXELFORMAT* format, const dx::DDSCAPS2* caps);
    dx::HRESULT ShowFrame();
    dx::HRESULT RefreshWindowRect();
    void ResetDisplayMode();
    win::POINT GetClientOrigin();

    dx::IDirectDraw7* GetDirectDraw() const { return mDirectDraw; }
    dx::IDirectDrawSurface7* GetFrontBuffer() const { return mFrontBuffer; }
    dx::IDirectDrawSurface7* GetBackBuffer() const { return mBackBuffer; }
    win::HWND GetWindow() const { return mWindow; }
    const win::RECT& GetWindowRect() const { return mWindowRect; }
    bool IsWindowed() const { return mWindowed; }

private:
    dx::HRESULT CooperativeLevel(dx::IDirectDraw7* dd, win::HWND window, uint32_t flags);

    dx::IDirectDraw7* mDirectDraw = nullptr;
    dx::IDirectDrawSurface7* mFrontBuffer = nullptr;
    dx::IDirectDrawSurface7* mBackBuffer = nullptr;
    win::HWND mWindow = nullptr;
    win::RECT mWindowRect{0, 0, 0, 0};
    bool mWindowed = false;
    bool mOpenedOnce = false;
};
