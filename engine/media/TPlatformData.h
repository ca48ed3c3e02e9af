#pragma once
// The display back end: owns the display context, brings the display up
// windowed or full screen, refuses or forces modes that cannot work on the
// user's desktop, remembers a shortage of video memory in
// "common:display.xml", notices a broken device and recovers it.
#include <cstdint>
#include <list>
#include <memory>

#include "engine/foundation/TMat.h"
#include "engine/foundation/TRect.h"
#include "engine/foundation/TString.h"
#include "platform/directx/D3D7.h"
#include "platform/win32/Win32Window.h"

class TDXContext;
class TTextureData;
class TTexture;
class TVertexArray;

struct TDisplayState {
    TDisplayState();
    ~TDisplayState();
    TDisplayState(const TDisplayState&) = delete;
    TDisplayState& operator=(const TDisplayState&) = delete;

    dx::IDirectDraw7* mDirectDraw = nullptr;  // copied from the context after set-up
    dx::IDirect3D7* mD3D = nullptr;
    dx::IDirect3DDevice7* mDevice = nullptr;
    TDXContext* mContext = nullptr;                    // owned
    dx::IDirectDrawSurface7* mRenderTarget = nullptr;  // current render target
    std::list<TRect> mViewportStack;                   // most recent first
    TRect mViewport, mDisplayRect, mClipRect, mSavedTargetViewport;
    dx::IDirectDrawSurface7* mDefaultRenderTarget = nullptr;
    bool mFullScreen = false;
    int32_t mBlendMode = -1;
    int32_t mBitDepth = 0;
    bool mCreated = false;
    bool mBroken = false;
    bool mShowReconfigureNotice = false;
    bool mZWrite = false, mZTest = false;
    int32_t mRenderTargetMode = 0;
    std::shared_ptr<TTexture> mTarget;
    // The back buffer's pixels under the render-target region, put back when
    // the target ends so that the target's drawing never reaches the screen.
    dx::IDirectDrawSurface7* mTargetSaveUnder = nullptr;
    dx::RECT mTargetSaveRect{};
    bool mFallbackTried = false;
    bool mFatal = false;
    bool mNoSpecular = false;
    bool mSquareTextures = false;
    bool mTextureStage = false;  // surface descriptions name texture stage 0
    bool mUse16Bit = false;      // later display set-ups ask for 16 bits
    uint32_t mWorkingCount = 0;
    uint32_t mLastBrokenTime = 0;
    bool mMarkedBroken = false;  // the last-broken time holds a real time
    bool mBeenFullScreen = false;
    bool mLowMemory = false;
    bool mSetupGuard = false, mRestoreGuard = false;
    bool mInScene = false;
    bool mProjectionDirty = true;
    TMat4 mProjection;
    float mNear = 0.1f, mFar = 1000.0f;
    bool mAntialias = false, mHintAntialias = false, mNewSubtractive = false, mNewRenderBlend = false;
    bool mTexelCalibrated = false;
    float mTexelOffset = -0.5f;
    uint16_t* mIdentityIndices = nullptr;
    uint16_t mIdentityCapacity = 0;
    int64_t mTextureMemory = 0;  // bytes of texture surfaces alive
};

class TPlatformData {
public:
    TPlatformData();
    virtual ~TPlatformData();
    TPlatformData(const TPlatformData&) = delete;
    TPlatformData& operator=(const TPlatformData&) = delete;

    // The display back end, or null before it exists.
    static TPlatformData* Get();
    TDisplayState* GetState() const { return mState; }
    TDXContext* GetContext() const;

    void SetDisplay(int width, int height, bool fullScreen, bool force, bool quiet, bool hosted);
    bool SetFullScreen(bool full);
    void GetDisplayMode(int* width, int* height, bool* fullScreen) const;
    bool IsFullScreen() const;
    void UpdateDesktopMode();
    void OutOfVideoMemory();

    // Lost-device recovery.
    void MarkBroken();
    void MarkBrokenThrottled();
    bool IsDeviceReady();
    bool IsDisplayActive() const;
    void ResetWorkingCount();
    void RestoreAssets();
    void Restore();

    // Window, cursor and lock utilities.
    int32_t UpdateFrame(int x, int y);
    void UpdateWindowBounds();
    void RefreshCursor();
    win::POINT GetMousePosition();
    win::POINT MapClientPoint(win::POINT client);
    void EraseMouseImage();
    win::POINT GetWindowOrigin();
    void SetHardwareCursor(bool hardware);
    void SetMouseTexture(std::shared_ptr<TTexture> texture, int hotX, int hotY, bool slot1);
    void SetVSync(bool on);
    void ResetMouseState();
    void FlipToGDISurface();
    TRect GetViewport() const;
    bool SwitchRenderTarget(dx::IDirectDrawSurface7* current, dx::IDirectDrawSurface7* target);
    TTextureData* CreateTextureData();
    // The surface a texture blit without a target lands on (the back buffer).
    dx::IDirectDrawSurface7* GetBlitTarget() const;

    // Frames, presentation, render targets and texel calibration
    // (TPlatformDataFrame.cpp).
    bool BeginDraw(bool copyFront);
    void EndDraw(bool present);
    bool IsPresentDone();
    void WaitForFlip();
    bool BeginRenderTarget(std::shared_ptr<TTexture> target, int mode);
    void EndRenderTarget();
    void CalibrateTexelOffset();

    // Render states, hints, drawing, viewports and transforms
    // (TPlatformDataDraw.cpp).
    void SetHint(TString name, TString value);
    TString GetHint(TString name) const;
    bool Setup2d();
    void Teardown2d();
    bool Setup3d();
    void SetBlendMode(int mode);
    void SetCullMode(int mode);
    void SetTextureFilter(int filter);
    void SetTextureAddress(int u, int v);
    void SetZTest(bool on);
    void SetZWrite(bool on);
    void SetShadeMode(int mode);
    void SetAmbient(const TVec4& colour);
    void SetMaterial(const dx::D3DMATERIAL7& material);
    void SetTexture(std::shared_ptr<TTexture> texture);
    void SetWorldTransform(const TMat4& matrix);
    void SetViewTransform(const TMat4& matrix);
    void SetProjection(const TMat4& matrix);
    void SetPerspective(float nearPlane, float farPlane, float fieldOfView, float aspect);
    void DrawVertices(int primitiveType, const TVertexArray& vertices);
    void DrawIndexedVertices(int primitiveType, const TVertexArray& vertices, const uint16_t* indices, int count);
    void FillRect(int left, int top, int right, int bottom, const float colour[4], std::shared_ptr<TTexture> target);
    void SetViewport(int left, int top, int right, int bottom);
    void PushViewport(int left, int top, int right, int bottom);
    void PopViewport();
    void SetClipRect(const TRect& clip);

    // Set for the adapter whose 16-bit mode is preferred ("largevramusage").
    bool mAdapterFlag = false;
    // Both set: indexed draws are expanded in software.
    bool mExpandIndexed = true;
    bool mBrokenIndexHardware = false;

    // Process-wide texture pixel format cache of the texture data, cleared
    // by every set-up.
    static void ClearTextureFormatCache();

private:
    void ApplyInitialDeviceState();
    void DxCall(dx::HRESULT hr, int line);

    TDisplayState* mState;
};

// Centres a window on the monitor it overlaps most (the whole monitor, not
// the work area), without resizing or activating it.
void CentreWindowOnMonitor(win::HWND window);

// Scoped hold of the display context's mouse mutex: without limit, or for
// at most 5 ms; releases only what it obtained.
class TDXContextMouseLock {
public:
    TDXContextMouseLock(TDXContext* context, bool waitForever);
    ~TDXContextMouseLock();
    TDXContextMouseLock(const TDXContextMouseLock&) = delete;
    TDXContextMouseLock& operator=(const TDXContextMouseLock&) = delete;
    bool Obtained() const { return mObtained; }

private:
    TDXContext* mContext;
    bool mObtained;
};
