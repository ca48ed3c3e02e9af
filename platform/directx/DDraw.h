#pragma once
// DirectDraw 7 over OpenGL: the DirectDraw object, surfaces and clippers.
//
// Every surface keeps its pixels in CPU memory, in a GL texture (with a
// framebuffer object when something renders into it), or in both, and knows
// which copy is current. Lock brings the pixels to the CPU; drawing, blits
// between GL-current surfaces and presentation bring them to GL. The primary
// surface also has its own texture: presenting draws its window part into the
// window's default framebuffer and swaps, so the primary keeps its contents
// for front-to-back copies as DirectDraw's primary does.
//
// All objects are reference counted (AddRef/Release) and run on the thread
// that owns the GL context.
#include <memory>
#include <vector>

#include "platform/directx/DxTypes.h"

namespace dx {

class IDirectDraw7;
class IDirectDrawSurface7;
class IDirect3D7;
class IDirect3DDevice7;
struct AdapterInfo;
struct SurfaceStore;

// Reference counting shared by every object of the stand-in.
class Unknown {
public:
    DWORD AddRef() { return ++mRefs; }
    DWORD Release();
    DWORD RefCount() const { return mRefs; }

protected:
    Unknown() = default;
    virtual ~Unknown() = default;
    Unknown(const Unknown&) = delete;
    Unknown& operator=(const Unknown&) = delete;

private:
    DWORD mRefs = 1;
};

class IDirectDrawClipper : public Unknown {
public:
    HRESULT SetHWnd(DWORD flags, WindowHandle window);
    HRESULT GetHWnd(WindowHandle* window);

private:
    friend class IDirectDraw7;
    IDirectDrawClipper() = default;
    WindowHandle mWindow = nullptr;
};

using LPDDENUMSURFACESCALLBACK2 = HRESULT (*)(DDSURFACEDESC2* desc, void* context);

class IDirectDrawSurface7 : public Unknown {
public:
    HRESULT AddAttachedSurface(IDirectDrawSurface7* surface);
    HRESULT DeleteAttachedSurface(DWORD flags, IDirectDrawSurface7* surface);
    HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** out);
    HRESULT Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx);
    HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags);
    HRESULT Flip(IDirectDrawSurface7* target, DWORD flags);
    HRESULT GetFlipStatus(DWORD flags);
    HRESULT GetBltStatus(DWORD flags);
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc);
    HRESULT GetPixelFormat(DDPIXELFORMAT* format);
    HRESULT GetCaps(DDSCAPS2* caps);
    HRESULT IsLost();
    HRESULT Restore();
    HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, void* event);
    HRESULT Unlock(RECT* rect);
    HRESULT SetClipper(IDirectDrawClipper* clipper);
    HRESULT GetClipper(IDirectDrawClipper** clipper);

    // Stand-in internals (the device, the GL back end and the test controls).
    DWORD Width() const { return mWidth; }
    DWORD Height() const { return mHeight; }
    const DDPIXELFORMAT& Format() const { return mFormat; }
    DWORD Caps() const { return mCaps.dwCaps; }
    bool IsZBuffer() const { return mCaps.dwCaps & DDSCAPS_ZBUFFER; }
    bool IsPrimary() const { return mCaps.dwCaps & DDSCAPS_PRIMARYSURFACE; }
    bool InVideoMemory() const { return mCaps.dwCaps & DDSCAPS_VIDEOMEMORY; }
    IDirectDrawSurface7* AttachedZBuffer() const;
    IDirectDraw7* Owner() const { return mOwner; }
    SurfaceStore& Store() { return *mStore; }
    LONG Pitch() const;
    bool MarkedLost() const { return mLost; }
    bool Locked() const { return mLocked; }
    void MarkLost();

private:
    friend class IDirectDraw7;
    IDirectDrawSurface7(IDirectDraw7* owner, const DDSURFACEDESC2& desc, DWORD caps, DWORD caps2);
    ~IDirectDrawSurface7() override;

    bool ClipToSurface(RECT& r) const;
    HRESULT ColorFill(const RECT& rect, DWORD raw);
    HRESULT CopyFrom(IDirectDrawSurface7* source, const RECT& src, const RECT& dst);

    IDirectDraw7* mOwner;
    DWORD mWidth, mHeight;
    DDPIXELFORMAT mFormat;
    DDSCAPS2 mCaps;
    DWORD mTextureStage;
    DWORD mMipLevels;
    std::unique_ptr<SurfaceStore> mStore;
    std::vector<IDirectDrawSurface7*> mAttached;  // referenced
    IDirectDrawSurface7* mFlipPartner = nullptr;  // the other surface of a flipping chain
    IDirectDrawClipper* mClipper = nullptr;       // referenced
    bool mLost = false;
    bool mLocked = false;
    bool mLockReadOnly = false;
    size_t mVideoBytes = 0;
};

using LPDDENUMMODESCALLBACK2 = HRESULT (*)(DDSURFACEDESC2* desc, void* context);
using LPDDENUMCALLBACKEXA = BOOL (*)(GUID* guid, char* description, char* driverName, void* context, void* monitor);

class IDirectDraw7 : public Unknown {
public:
    HRESULT QueryInterface(const GUID& iid, void** out);
    HRESULT SetCooperativeLevel(WindowHandle window, DWORD flags);
    HRESULT TestCooperativeLevel();
    HRESULT GetCaps(DDCAPS* driverCaps, DDCAPS* emulationCaps);
    HRESULT GetDeviceIdentifier(DDDEVICEIDENTIFIER2* id, DWORD flags);
    HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC2* filter, void* context, LPDDENUMMODESCALLBACK2 callback);
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD refresh, DWORD flags);
    HRESULT RestoreDisplayMode();
    HRESULT GetDisplayMode(DDSURFACEDESC2* desc);
    HRESULT GetMonitorFrequency(DWORD* frequency);
    HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** out, void* outer);
    HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** out, void* outer);
    HRESULT WaitForVerticalBlank(DWORD flags, void* event);
    HRESULT FlipToGDISurface();
    HRESULT RestoreAllSurfaces();

    // Stand-in internals.
    const AdapterInfo& Adapter() const;
    WindowHandle Window() const { return mWindow; }
    bool Exclusive() const { return mExclusive; }
    void Register(IDirectDrawSurface7* s) { mSurfaces.push_back(s); }
    void Unregister(IDirectDrawSurface7* s);
    const std::vector<IDirectDrawSurface7*>& Surfaces() const { return mSurfaces; }
    size_t& VideoMemoryUsed() { return mVideoUsed; }
    // Shows the primary's window part in the window and swaps.
    void PresentPrimary(IDirectDrawSurface7* primary);

private:
    friend HRESULT DirectDrawCreateEx(GUID* guid, void** out, const GUID& iid, void* outer);
    explicit IDirectDraw7(int adapter);
    ~IDirectDraw7() override;

    int mAdapter;
    WindowHandle mWindow = nullptr;
    bool mExclusive = false;
    bool mModeSet = false;
    DWORD mModeWidth = 0, mModeHeight = 0, mModeBits = 0;
    std::vector<IDirectDrawSurface7*> mSurfaces;  // not referenced
    size_t mVideoUsed = 0;
};

// Creates the DirectDraw object of an adapter: null for the default adapter,
// or the GUID an enumeration reported.
HRESULT DirectDrawCreateEx(GUID* guid, void** out, const GUID& iid, void* outer);
// Reports every adapter: first the default display driver (no GUID), then
// each adapter with its GUID.
HRESULT DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA callback, void* context, DWORD flags);

// The desktop: size, bits per pixel and refresh rate (test controls may
// replace it). ColourCount is what a device context reports as NUMCOLORS:
// 2^bits up to 8 bits, -1 above.
struct DesktopMode {
    int width, height, bits, refresh;
};
DesktopMode GetDesktopMode();
int DesktopColourCount();

// The pixel format the stand-in uses for a display of this depth.
DDPIXELFORMAT DisplayFormat(int bits);

}  // namespace dx
