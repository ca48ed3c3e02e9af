/*
 * Emulates DirectDraw 7 objects on top of SDL windows and a GL backend. Each IDirectDraw7 is
 * listed in a global vector and keeps its surfaces registered, so device loss can mark every
 * surface lost and restoring can walk them. A surface holds a SurfaceStore with a CPU copy and a
 * GL copy. Operations ask the gl layer to make the CPU copy current before touching it and report
 * CPU writes afterwards; the blit, lock, flip and attach calls flush gathered GL draws first.
 * Changes to a primary surface are pushed to the window through PresentPrimary, and Flip swaps
 * stores between the front and back surfaces, not the objects.
 */
#include "platform/directx/DDraw.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/directx/D3D7.h"
#include "platform/directx/DxInternal.h"
#include "platform/directx/GLBackend.h"
#include "platform/directx/PixelFormat.h"
#include "platform/win32/Win32Window.h"

namespace dx {
namespace {

// Every live DirectDraw object, added by its constructor and removed by its destructor;
// LoseAllSurfaces walks it.
std::vector<IDirectDraw7*> gDirectDraws;

// True only for a non-empty rectangle lying entirely within a w by h surface. Edges equal to w or
// h are allowed, since right and bottom are exclusive.
bool RectInside(const RECT& r, DWORD w, DWORD h) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && DWORD(r.right) <= w &&
           DWORD(r.bottom) <= h;
}

RECT Whole(const IDirectDrawSurface7* s) { return RECT{0, 0, LONG(s->Width()), LONG(s->Height())}; }

// The window's client area in screen coordinates.
RECT WindowRect(WindowHandle window) {
    int x = 0, y = 0, w = 0, h = 0;
    if (window) {
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &w, &h);
    }
    return RECT{x, y, x + w, y + h};
}

}  // namespace

// The object deletes itself when the last reference goes. The returned count must not be followed
// by any use of the object once it is zero.
DWORD Unknown::Release() {
    const DWORD left = --mRefs;
    if (left == 0) delete this;
    return left;
}

// Marks every surface of every DirectDraw object lost. Each one's CPU pixels are cleared, and its
// lock is dropped.
void LoseAllSurfaces() {
    for (IDirectDraw7* dd : gDirectDraws)
        for (IDirectDrawSurface7* s : dd->Surfaces()) s->MarkLost();
}

// --- Clipper --------------------------------------------------------------------

HRESULT IDirectDrawClipper::SetHWnd(DWORD, WindowHandle window) {
    mWindow = window;
    return DD_OK;
}

HRESULT IDirectDrawClipper::GetHWnd(WindowHandle* window) {
    if (!window) return DDERR_INVALIDPARAMS;
    *window = mWindow;
    return DD_OK;
}

// --- Surface --------------------------------------------------------------------

IDirectDrawSurface7::IDirectDrawSurface7(IDirectDraw7* owner, const DDSURFACEDESC2& desc, DWORD caps, DWORD caps2)
    : mOwner(owner),
      mWidth(desc.dwWidth),
      mHeight(desc.dwHeight),
      mFormat(desc.ddpfPixelFormat),
      mCaps{caps, caps2, 0, 0},
      mTextureStage(desc.dwTextureStage),
      mMipLevels(1),
      mStore(std::make_unique<SurfaceStore>()) {
    // The owner is kept alive by each of its surfaces and released last in the destructor.
    mOwner->AddRef();
    mOwner->Register(this);
    // The CPU copy is sized to the padded pitch times the height, matching the offsets Lock and
    // the copy loops compute.
    mStore->cpu.SetSize(size_t(Pitch()) * mHeight);
    mStore->mipmaps = (caps & DDSCAPS_MIPMAP) != 0;
}

IDirectDrawSurface7::~IDirectDrawSurface7() {
    for (IDirectDrawSurface7* a : mAttached) a->Release();
    if (mClipper) mClipper->Release();
    // Clears the partner's link back to this surface so it never reaches a deleted object.
    if (mFlipPartner) mFlipPartner->mFlipPartner = nullptr;
    if (detail::gPresentedPrimary == this) detail::gPresentedPrimary = nullptr;
    gl::Free(*mStore);
    mOwner->VideoMemoryUsed() -= mVideoBytes;
    mOwner->Unregister(this);
    // Released last, because dropping this reference may delete the owner that the lines above
    // still use.
    mOwner->Release();
}

LONG IDirectDrawSurface7::Pitch() const {
    // Colour surfaces count at least one byte per pixel, while z-buffers use their bit count as
    // given.
    const DWORD bits = IsZBuffer() ? mFormat.dwRGBBitCount : std::max<DWORD>(mFormat.dwRGBBitCount, 8);
    // Rows are padded to a multiple of 4 bytes: a 33-pixel 16-bit surface gives 66 bytes, rounded
    // up to 68.
    return LONG(((mWidth * ((bits + 7) / 8)) + 3) & ~3u);
}

IDirectDrawSurface7* IDirectDrawSurface7::AttachedZBuffer() const {
    for (IDirectDrawSurface7* a : mAttached)
        if (a->IsZBuffer()) return a;
    return nullptr;
}

void IDirectDrawSurface7::MarkLost() {
    mLost = true;
    mLocked = false;
    // A lost surface's contents are gone, so its CPU copy is zeroed and reported as written to the
    // gl layer.
    mStore->cpu.Zero();
    gl::CpuWritten(this);
}

HRESULT IDirectDrawSurface7::AddAttachedSurface(IDirectDrawSurface7* s) {
    gl::FlushPending();  // a new z-buffer changes what gathered draws test against
    if (!s || s == this) return DDERR_INVALIDPARAMS;
    if (mLost || s->mLost) return DDERR_SURFACELOST;
    if (std::find(mAttached.begin(), mAttached.end(), s) != mAttached.end()) return DDERR_SURFACEALREADYATTACHED;
    // Only one z-buffer may be attached, and nothing other than a z-buffer can be attached this
    // way.
    if (!s->IsZBuffer() || AttachedZBuffer()) return DDERR_INVALIDPARAMS;
    // The attachment holds its own reference, dropped by DeleteAttachedSurface or the destructor.
    s->AddRef();
    mAttached.push_back(s);
    return DD_OK;
}

HRESULT IDirectDrawSurface7::DeleteAttachedSurface(DWORD, IDirectDrawSurface7* s) {
    gl::FlushPending();
    // A null surface detaches and releases everything attached.
    if (!s) {
        for (IDirectDrawSurface7* a : mAttached) a->Release();
        mAttached.clear();
        return DD_OK;
    }
    auto it = std::find(mAttached.begin(), mAttached.end(), s);
    if (it == mAttached.end()) return DDERR_NOTFOUND;
    mAttached.erase(it);
    s->Release();
    return DD_OK;
}

HRESULT IDirectDrawSurface7::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** out) {
    if (!caps || !out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    for (IDirectDrawSurface7* a : mAttached) {
        // The first attached surface whose caps contain every requested bit wins; the caller
        // receives its own reference.
        if ((a->mCaps.dwCaps & caps->dwCaps) == caps->dwCaps) {
            a->AddRef();
            *out = a;
            return DD_OK;
        }
    }
    return DDERR_NOTFOUND;
}

// Clamps r to the surface bounds and returns false if nothing remains.
bool IDirectDrawSurface7::ClipToSurface(RECT& r) const {
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, LONG(mWidth));
    r.bottom = std::min<LONG>(r.bottom, LONG(mHeight));
    return r.left < r.right && r.top < r.bottom;
}

HRESULT IDirectDrawSurface7::ColorFill(const RECT& r, DWORD raw) {
    SurfaceStore& st = *mStore;
    // When only the GL copy is current and a context exists, the fill happens in GL alone.
    if (!st.cpuValid && gl::Current()) {
        if (!gl::Fill(this, r, UnpackColor(mFormat, raw))) return DDERR_GENERIC;
    } else if (raw == 0 && st.cpuValid && !st.cpu.Allocated()) {
        // Nothing written yet: the surface holds zeros already.
    } else {
        // The CPU copy first: a fill that cannot reach it changes neither.
        if (!gl::EnsureCPU(this)) return DDERR_GENERIC;
        // A fill of the whole surface while both copies hold its pixels
        // clears the GL copy to the same colour too, so that no upload
        // follows.
        const int bpp = BytesPerPixel(mFormat);
        uint8_t pixel[4] = {0, 0, 0, 0};
        // Only the low bytes of raw that fit one pixel are kept, so a 16-bit fill uses the low two
        // bytes.
        std::memcpy(pixel, &raw, size_t(std::min(bpp, 4)));
        const bool both = gl::GLCurrentWhole(this, r) && gl::ClearBoth(this, DecodePixel(mFormat, pixel));
        const size_t count = size_t(r.right - r.left);
        // The zero-range shortcut needs full-width rows, because only then are the rows contiguous
        // in the CPU copy.
        if (std::all_of(pixel, pixel + bpp, [](uint8_t b) { return b == 0; }) && r.left == 0 &&
            DWORD(r.right) == mWidth) {
            // Whole rows of zero bytes: one range, most of it dropped pages.
            st.cpu.Zero(size_t(r.top) * Pitch(), size_t(r.bottom - r.top) * Pitch());
        } else {
            for (LONG y = r.top; y < r.bottom; ++y) {
                uint8_t* p = st.cpu.data() + size_t(y) * Pitch() + size_t(r.left) * bpp;
                // Rows start on a multiple of the pixel size.
                if (bpp == 4)
                    std::fill_n(reinterpret_cast<uint32_t*>(p), count, uint32_t(raw));
                else if (bpp == 2)
                    std::fill_n(reinterpret_cast<uint16_t*>(p), count, uint16_t(raw));
                else
                    for (size_t x = 0; x < count; ++x, p += bpp) std::memcpy(p, &raw, size_t(bpp));
            }
        }
        if (!both) gl::CpuWritten(this, r);
    }
    // Changes to the primary become visible at once.
    if (IsPrimary()) mOwner->PresentPrimary(this);
    return DD_OK;
}

HRESULT IDirectDrawSurface7::CopyFrom(IDirectDrawSurface7* src, const RECT& r, const RECT& d) {
    // A screen of the flip chain that was never written is drawn by GL from
    // now on: a box copied onto it goes to its GL copy, instead of making a
    // CPU copy of the whole screen for it that no draw keeps current.
    const bool unwrittenScreen = mFlipPartner && mStore->cpuValid && !mStore->cpu.Allocated();
    // Self-copies always take the CPU path. GL is used when either side's CPU copy is stale, or
    // when the destination is an unwritten screen of a flip chain.
    const bool useGL = gl::Current() && src != this && (!src->mStore->cpuValid || !mStore->cpuValid || unwrittenScreen);
    if (useGL) {
        // Tries reading into the destination first and falls back to a GL blit.
        if (!gl::ReadInto(this, d, src, r) && !gl::Blit(this, d, src, r)) return DDERR_GENERIC;
    } else if (SameFormat(src->mFormat, mFormat) && src != this && src->mStore->cpuValid &&
               !src->mStore->cpu.Allocated() && mStore->cpuValid && !mStore->cpu.Allocated()) {
        // Neither copy was ever written: both hold zeros already.
        gl::CpuWritten(this, d);
    } else {
        if (!gl::EnsureCPU(src) || !gl::EnsureCPU(this)) return DDERR_GENERIC;
        // A copy within one surface reads from a snapshot, so overlapping source rows are read
        // before they are overwritten.
        const std::vector<uint8_t> copy =
            src == this ? std::vector<uint8_t>(mStore->cpu.data(), mStore->cpu.data() + mStore->cpu.size())
                        : std::vector<uint8_t>();
        const uint8_t* sp = src == this ? copy.data() : src->mStore->cpu.data();
        const int sb = BytesPerPixel(src->mFormat), db = BytesPerPixel(mFormat);
        const bool same = SameFormat(src->mFormat, mFormat);
        const LONG dw = d.right - d.left, dh = d.bottom - d.top, sw = r.right - r.left, sh = r.bottom - r.top;
        // Unscaled between equal formats: whole rows at once.
        const bool rows = same && dw == sw && dh == sh;
        for (LONG y = 0; rows && y < dh; ++y)
            std::memcpy(mStore->cpu.data() + size_t(d.top + y) * Pitch() + size_t(d.left) * db,
                        sp + size_t(r.top + y) * src->Pitch() + size_t(r.left) * sb, size_t(dw) * size_t(db));
        for (LONG y = 0; !rows && y < dh; ++y) {
            // Nearest-sample scaling: with sh=4 and dh=8, rows y=0..7 read source rows
            // 0,0,1,1,2,2,3,3. int64 keeps the product from overflowing.
            const LONG sy = r.top + LONG(int64_t(y) * sh / dh);
            uint8_t* out = mStore->cpu.data() + size_t(d.top + y) * Pitch() + size_t(d.left) * db;
            const uint8_t* row = sp + size_t(sy) * src->Pitch();
            for (LONG x = 0; x < dw; ++x, out += db) {
                const uint8_t* in = row + size_t(r.left + LONG(int64_t(x) * sw / dw)) * sb;
                if (same)
                    std::memcpy(out, in, size_t(db));
                else
                    EncodePixel(mFormat, DecodePixel(src->mFormat, in), out);
            }
        }
        gl::CpuWritten(this, d);
    }
    if (IsPrimary()) mOwner->PresentPrimary(this);
    return DD_OK;
}

HRESULT IDirectDrawSurface7::Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags,
                                 DDBLTFX* fx) {
    gl::FlushPending();
    if (mLost || (source && source->mLost)) return DDERR_SURFACELOST;
    if (mLocked || (source && source->mLocked)) return DDERR_SURFACEBUSY;
    if (const HRESULT hr = test::TakeFailure(test::Call::Blt); Failed(hr)) return hr;
    // A null destination rectangle means the whole surface.
    RECT d = destRect ? *destRect : Whole(this);
    if (flags & DDBLT_COLORFILL) {
        if (!fx) return DDERR_INVALIDPARAMS;
        // With a clipper the fill is cut to the surface and an empty result succeeds silently;
        // without one, a rectangle that leaves the surface is rejected.
        if (mClipper) {
            if (!ClipToSurface(d)) return DD_OK;
        } else if (!RectInside(d, mWidth, mHeight)) {
            return DDERR_INVALIDRECT;
        }
        return ColorFill(d, fx->dwFillColor);
    }
    // Z-buffers take part in colour fills only, never in copies.
    if (!source || IsZBuffer() || source->IsZBuffer()) return DDERR_INVALIDPARAMS;
    RECT r = sourceRect ? *sourceRect : Whole(source);
    if (!RectInside(r, source->mWidth, source->mHeight)) return DDERR_INVALIDRECT;
    if (mClipper) {
        // Clip the destination to the clipper's window and the surface,
        // moving the source edges in proportion.
        WindowHandle w = nullptr;
        mClipper->GetHWnd(&w);
        // A clipper without a window clips to the surface itself.
        RECT clip = w ? WindowRect(w) : Whole(this);
        RECT c = d;
        c.left = std::max(c.left, clip.left);
        c.top = std::max(c.top, clip.top);
        c.right = std::min(c.right, clip.right);
        c.bottom = std::min(c.bottom, clip.bottom);
        if (!ClipToSurface(c)) return DD_OK;
        // Source pixels per destination pixel. With d={-10,0,90,100} and r={0,0,200,200}, sx is 2,
        // so clipping d.left to 0 moves r.left to 20.
        const double sx = double(r.right - r.left) / (d.right - d.left);
        const double sy = double(r.bottom - r.top) / (d.bottom - d.top);
        r = RECT{r.left + LONG((c.left - d.left) * sx), r.top + LONG((c.top - d.top) * sy),
                 r.right - LONG((d.right - c.right) * sx), r.bottom - LONG((d.bottom - c.bottom) * sy)};
        d = c;
        // Rounding can empty the source even when the destination is not; that case draws nothing
        // and succeeds.
        if (r.left >= r.right || r.top >= r.bottom) return DD_OK;
    } else if (!RectInside(d, mWidth, mHeight)) {
        return DDERR_INVALIDRECT;
    }
    return CopyFrom(source, r, d);
}

HRESULT IDirectDrawSurface7::BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, RECT* sourceRect, DWORD) {
    gl::FlushPending();
    if (!source) return DDERR_INVALIDPARAMS;
    if (mLost || source->mLost) return DDERR_SURFACELOST;
    if (mLocked || source->mLocked) return DDERR_SURFACEBUSY;
    if (const HRESULT hr = test::TakeFailure(test::Call::BltFast); Failed(hr)) return hr;
    // BltFast does not clip or scale, so a surface with a clipper is refused and the copy keeps
    // the source size at (x, y).
    if (mClipper || IsZBuffer() || source->IsZBuffer()) return DDERR_UNSUPPORTED;
    const RECT r = sourceRect ? *sourceRect : Whole(source);
    if (!RectInside(r, source->mWidth, source->mHeight)) return DDERR_INVALIDRECT;
    const RECT d{LONG(x), LONG(y), LONG(x) + (r.right - r.left), LONG(y) + (r.bottom - r.top)};
    if (!RectInside(d, mWidth, mHeight)) return DDERR_INVALIDRECT;
    return CopyFrom(source, r, d);
}

HRESULT IDirectDrawSurface7::Flip(IDirectDrawSurface7*, DWORD) {
    // Gathered draws go into the store they were aimed at, before the swap.
    gl::FlushPending();
    // Only the front surface of a chain can flip.
    if (!mFlipPartner || !IsPrimary()) return DDERR_INVALIDOBJECT;
    if (mLost || mFlipPartner->mLost) return DDERR_SURFACELOST;
    if (mLocked || mFlipPartner->mLocked) return DDERR_SURFACEBUSY;
    if (const HRESULT hr = test::TakeFailure(test::Call::Flip); Failed(hr)) return hr;
    // The surface objects stay put and their pixels trade places, so the front object now shows
    // what was drawn into the back one.
    std::swap(mStore, mFlipPartner->mStore);
    mOwner->PresentPrimary(this);
    return DD_OK;
}

HRESULT IDirectDrawSurface7::GetFlipStatus(DWORD) { return mLost ? DDERR_SURFACELOST : DD_OK; }
HRESULT IDirectDrawSurface7::GetBltStatus(DWORD) { return mLost ? DDERR_SURFACELOST : DD_OK; }

HRESULT IDirectDrawSurface7::GetSurfaceDesc(DDSURFACEDESC2* desc) {
    if (!desc) return DDERR_INVALIDPARAMS;
    std::memset(desc, 0, sizeof(*desc));
    desc->dwSize = sizeof(*desc);
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = mWidth;
    desc->dwHeight = mHeight;
    desc->lPitch = Pitch();
    desc->ddpfPixelFormat = mFormat;
    desc->ddsCaps = mCaps;
    desc->dwTextureStage = mTextureStage;
    // A chain's front reports its single back buffer.
    if (mFlipPartner && IsPrimary()) {
        desc->dwFlags |= DDSD_BACKBUFFERCOUNT;
        desc->dwBackBufferCount = 1;
    }
    if (mCaps.dwCaps & DDSCAPS_MIPMAP) {
        desc->dwFlags |= DDSD_MIPMAPCOUNT;
        desc->dwMipMapCount = mMipLevels;
    }
    return DD_OK;
}

HRESULT IDirectDrawSurface7::GetPixelFormat(DDPIXELFORMAT* format) {
    if (!format) return DDERR_INVALIDPARAMS;
    *format = mFormat;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::GetCaps(DDSCAPS2* caps) {
    if (!caps) return DDERR_INVALIDPARAMS;
    *caps = mCaps;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::IsLost() { return mLost ? DDERR_SURFACELOST : DD_OK; }

HRESULT IDirectDrawSurface7::Restore() {
    if (!mLost) return DD_OK;
    // While the test hook reports the device lost, the surface stays lost.
    if (test::DeviceLost()) return DDERR_WRONGMODE;
    mLost = false;
    // Restoring a flipping chain's front restores the whole chain.
    if (mFlipPartner && IsPrimary()) mFlipPartner->Restore();
    for (IDirectDrawSurface7* a : mAttached) a->Restore();
    return DD_OK;
}

HRESULT IDirectDrawSurface7::Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, void*) {
    gl::FlushPending();
    if (!desc) return DDERR_INVALIDPARAMS;
    if (mLost) return DDERR_SURFACELOST;
    if (mLocked) return DDERR_SURFACEBUSY;
    if (const HRESULT hr = test::TakeFailure(test::Call::Lock); Failed(hr)) return hr;
    if (IsZBuffer()) return DDERR_UNSUPPORTED;
    const RECT r = rect ? *rect : Whole(this);
    if (!RectInside(r, mWidth, mHeight)) return DDERR_INVALIDRECT;
    // Lock always exposes the CPU copy, so it is made current first.
    if (!gl::EnsureCPU(this)) return DDERR_GENERIC;
    GetSurfaceDesc(desc);
    desc->dwFlags |= DDSD_LPSURFACE;
    // Points at the rectangle's top-left pixel. lPitch is still the whole surface's, so rows of
    // the rectangle step by the full pitch.
    desc->lpSurface = mStore->cpu.data() + size_t(r.top) * Pitch() + size_t(r.left) * BytesPerPixel(mFormat);
    mLocked = true;
    mLockReadOnly = (flags & DDLOCK_READONLY) != 0;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::Unlock(RECT*) {
    if (!mLocked) return DDERR_NOTLOCKED;
    mLocked = false;
    // A read-only lock leaves both copies as they were and presents nothing.
    if (!mLockReadOnly) {
        gl::CpuWritten(this);
        if (IsPrimary()) mOwner->PresentPrimary(this);
    }
    return DD_OK;
}

HRESULT IDirectDrawSurface7::SetClipper(IDirectDrawClipper* clipper) {
    // The new clipper is referenced before the old one is released, so setting the same clipper
    // again cannot delete it.
    if (clipper) clipper->AddRef();
    if (mClipper) mClipper->Release();
    mClipper = clipper;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::GetClipper(IDirectDrawClipper** clipper) {
    if (!clipper) return DDERR_INVALIDPARAMS;
    *clipper = mClipper;
    // With no clipper set, the caller gets null and DDERR_NOTFOUND.
    if (!mClipper) return DDERR_NOTFOUND;
    mClipper->AddRef();
    return DD_OK;
}

// --- DirectDraw object -------------------------------------------------------------

IDirectDraw7::IDirectDraw7(int adapter) : mAdapter(adapter) { gDirectDraws.push_back(this); }

IDirectDraw7::~IDirectDraw7() {
    RestoreDisplayMode();
    // The window's GL hold is taken in SetCooperativeLevel; it is released only if one was taken.
    if (mWindow) gl::Release();
    gDirectDraws.erase(std::remove(gDirectDraws.begin(), gDirectDraws.end(), this), gDirectDraws.end());
}

void IDirectDraw7::Unregister(IDirectDrawSurface7* s) {
    mSurfaces.erase(std::remove(mSurfaces.begin(), mSurfaces.end(), s), mSurfaces.end());
}

const AdapterInfo& IDirectDraw7::Adapter() const {
    const std::vector<AdapterInfo>& all = Adapters();
    // An adapter index beyond the list is clamped to the last adapter.
    return all[std::min<size_t>(size_t(mAdapter), all.size() - 1)];
}

HRESULT IDirectDraw7::QueryInterface(const GUID& iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IDirect3D7) {
        *out = new IDirect3D7(this);
        return S_OK;
    }
    if (iid == IID_IDirectDraw7) {
        AddRef();
        *out = this;
        return S_OK;
    }
    return E_NOINTERFACE;
}

HRESULT IDirectDraw7::SetCooperativeLevel(WindowHandle window, DWORD flags) {
    if (const HRESULT hr = test::TakeFailure(test::Call::SetCooperativeLevel); Failed(hr)) return hr;
    const bool exclusive = flags & DDSCL_EXCLUSIVE;
    // Exclusive mode needs both a window and the full-screen flag.
    if (exclusive && (!window || !(flags & DDSCL_FULLSCREEN))) return DDERR_INVALIDPARAMS;
    if (window && window != mWindow) {
        // The new window is acquired before the old one is released, so a failure leaves the
        // previous window in use.
        if (!gl::Acquire(window)) return DDERR_GENERIC;
        if (mWindow) gl::Release();
        mWindow = window;
    }
    // Leaving exclusive mode puts the display mode back.
    if (mExclusive && !exclusive) RestoreDisplayMode();
    mExclusive = exclusive;
    return DD_OK;
}

HRESULT IDirectDraw7::TestCooperativeLevel() { return test::LostAnswer(); }

HRESULT IDirectDraw7::GetCaps(DDCAPS* driverCaps, DDCAPS* emulationCaps) {
    if (!driverCaps && !emulationCaps) return DDERR_INVALIDPARAMS;
    if (driverCaps) {
        std::memset(driverCaps, 0, sizeof(*driverCaps));
        driverCaps->dwSize = sizeof(*driverCaps);
        // Video memory is reported in 32 bits, so larger amounts are capped; free memory never
        // goes below zero.
        const uint64_t total = std::min<uint64_t>(Adapter().videoMemory, 0xFFFFFFFFu);
        driverCaps->dwVidMemTotal = DWORD(total);
        driverCaps->dwVidMemFree = DWORD(total > mVideoUsed ? total - mVideoUsed : 0);
        driverCaps->ddsCaps.dwCaps = DDSCAPS_3DDEVICE | DDSCAPS_TEXTURE | DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY |
                                     DDSCAPS_FLIP | DDSCAPS_PRIMARYSURFACE | DDSCAPS_OFFSCREENPLAIN;
    }
    if (emulationCaps) {
        std::memset(emulationCaps, 0, sizeof(*emulationCaps));
        emulationCaps->dwSize = sizeof(*emulationCaps);
    }
    return DD_OK;
}

HRESULT IDirectDraw7::GetDeviceIdentifier(DDDEVICEIDENTIFIER2* id, DWORD) {
    if (!id) return DDERR_INVALIDPARAMS;
    std::memset(id, 0, sizeof(*id));
    const AdapterInfo& a = Adapter();
    std::snprintf(id->szDriver, sizeof(id->szDriver), "%s", a.driver.c_str());
    std::snprintf(id->szDescription, sizeof(id->szDescription), "%s", a.description.c_str());
    id->liDriverVersion = a.driverVersion;
    id->dwVendorId = a.vendorId;
    id->dwDeviceId = a.deviceId;
    id->dwSubSysId = a.subSysId;
    id->dwRevision = a.revision;
    id->guidDeviceIdentifier = a.guid;
    return DD_OK;
}

HRESULT IDirectDraw7::EnumDisplayModes(DWORD, DDSURFACEDESC2* filter, void* context, LPDDENUMMODESCALLBACK2 callback) {
    if (!callback) return DDERR_INVALIDPARAMS;
    std::vector<test::Mode> modes = DisplayModes();
    if (mWindow) {
        // The window's own size can always be shown full screen.
        int w = 0, h = 0;
        SDL_GetWindowSize(mWindow, &w, &h);
        for (int bits : {16, 32}) {
            const bool known = std::any_of(modes.begin(), modes.end(), [&](const test::Mode& m) {
                return m.width == w && m.height == h && m.bits == bits;
            });
            // The window's size is added in 16 and 32 bits only if it is missing from the list and
            // non-empty.
            if (!known && w > 0 && h > 0) modes.push_back({w, h, bits});
        }
    }
    const int refresh = GetDesktopMode().refresh;
    for (const test::Mode& m : modes) {
        // The filter is matched on width and height only; other fields are ignored.
        if (filter && (filter->dwFlags & DDSD_WIDTH) && filter->dwWidth != DWORD(m.width)) continue;
        if (filter && (filter->dwFlags & DDSD_HEIGHT) && filter->dwHeight != DWORD(m.height)) continue;
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof(d);
        d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
        d.dwWidth = DWORD(m.width);
        d.dwHeight = DWORD(m.height);
        d.ddpfPixelFormat = DisplayFormat(m.bits);
        // Enumerated pitches are unpadded: width times bytes per pixel.
        d.lPitch = LONG(m.width * ((m.bits + 7) / 8));
        d.dwRefreshRate = DWORD(refresh);
        if (callback(&d, context) == DDENUMRET_CANCEL) break;
    }
    return DD_OK;
}

HRESULT IDirectDraw7::SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD, DWORD) {
    if (const HRESULT hr = test::TakeFailure(test::Call::SetDisplayMode); Failed(hr)) return hr;
    if (!mExclusive || !mWindow) return DDERR_NOEXCLUSIVEMODE;
    if (bits != 16 && bits != 32) return DDERR_UNSUPPORTEDMODE;
    bool known = false;
    DDSURFACEDESC2 filter{};
    filter.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    filter.dwWidth = width;
    filter.dwHeight = height;
    // The callback records the first mode with this size and stops the enumeration. The bit depth
    // is checked separately above.
    EnumDisplayModes(0, &filter, &known, [](DDSURFACEDESC2*, void* ctx) -> HRESULT {
        *static_cast<bool*>(ctx) = true;
        return DDENUMRET_CANCEL;
    });
    if (!known) return DDERR_UNSUPPORTEDMODE;
    // The screen keeps the desktop's video mode: the window covers the
    // desktop and the picture is scaled to it with its proportions kept.
    // The window is first given the desktop's size at its origin: without a
    // window manager (a bare X server) the full-screen request alone leaves
    // the X window at its old size while SDL reports the desktop's, and the
    // picture would be cut to the window's corner.
    // The window's picture goes first: X moves a window with its pixels, and
    // the picture of before would show at the desktop's corner, cut by the
    // new size, until the first frame at the new size comes.
    if (!(SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN)) {
        if (gl::Current()) gl::ShowBlack(mWindow);
        const DesktopMode desktop = GetDesktopMode();
        if (desktop.width > 0 && desktop.height > 0) {
            SDL_SetWindowPosition(mWindow, 0, 0);
            SDL_SetWindowSize(mWindow, desktop.width, desktop.height);
        }
    }
    // A refused full-screen request is logged, and the mode is still recorded as set.
    if (SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "DirectX stand-in: full screen refused: %s", SDL_GetError());
    mModeSet = true;
    mModeWidth = width;
    mModeHeight = height;
    mModeBits = bits;
    // The window's messages and cursor speak the mode's pixels, as the
    // screen would after a real mode change.
    win::SetScaledPicture(win::WindowFromSDLId(SDL_GetWindowID(mWindow)), int(width), int(height));
    return DD_OK;
}

HRESULT IDirectDraw7::RestoreDisplayMode() {
    // Only a mode set through SetDisplayMode is undone; otherwise the call merely clears the flag.
    if (mModeSet && mWindow) {
        // As entering full screen: no stretched picture of before shows in
        // the window's old size and place, cut, while the program places it.
        if (gl::Current()) gl::ShowBlack(mWindow);
        SDL_SetWindowFullscreen(mWindow, 0);
        win::SetScaledPicture(win::WindowFromSDLId(SDL_GetWindowID(mWindow)), 0, 0);
    }
    mModeSet = false;
    return DD_OK;
}

HRESULT IDirectDraw7::GetDisplayMode(DDSURFACEDESC2* desc) {
    if (!desc) return DDERR_INVALIDPARAMS;
    const DesktopMode dm = GetDesktopMode();
    std::memset(desc, 0, sizeof(*desc));
    desc->dwSize = sizeof(*desc);
    desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    // A set mode is reported in place of the desktop's, but the refresh rate is always the
    // desktop's.
    desc->dwWidth = mModeSet ? mModeWidth : DWORD(dm.width);
    desc->dwHeight = mModeSet ? mModeHeight : DWORD(dm.height);
    const int bits = mModeSet ? int(mModeBits) : dm.bits;
    desc->ddpfPixelFormat = DisplayFormat(bits);
    desc->lPitch = LONG(desc->dwWidth * DWORD((bits + 7) / 8));
    desc->dwRefreshRate = DWORD(dm.refresh);
    return DD_OK;
}

HRESULT IDirectDraw7::GetMonitorFrequency(DWORD* frequency) {
    if (!frequency) return DDERR_INVALIDPARAMS;
    *frequency = DWORD(GetDesktopMode().refresh);
    return DD_OK;
}

HRESULT IDirectDraw7::CreateSurface(DDSURFACEDESC2* in, IDirectDrawSurface7** out, void*) {
    if (!in || !out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (const HRESULT hr = test::TakeFailure(test::Call::CreateSurface); Failed(hr)) return hr;
    DDSURFACEDESC2 desc = *in;
    // Without DDSD_CAPS a surface is treated as plain offscreen.
    DWORD caps = (desc.dwFlags & DDSD_CAPS) ? desc.ddsCaps.dwCaps : DDSCAPS_OFFSCREENPLAIN;
    const DWORD caps2 = (desc.dwFlags & DDSD_CAPS) ? desc.ddsCaps.dwCaps2 : 0;
    if (!(desc.dwFlags & DDSD_TEXTURESTAGE)) desc.dwTextureStage = 0;
    DDSURFACEDESC2 mode{};
    GetDisplayMode(&mode);
    const AdapterInfo& adapter = Adapter();

    const bool primary = caps & DDSCAPS_PRIMARYSURFACE;
    const bool chain = primary && (caps & DDSCAPS_FLIP);
    if (primary) {
        if (!mWindow) return DDERR_GENERIC;
        if (chain && (!mExclusive || !(desc.dwFlags & DDSD_BACKBUFFERCOUNT) || desc.dwBackBufferCount != 1))
            return DDERR_INVALIDPARAMS;
        // The primary always takes the current display mode's size and format, whatever the
        // description asked.
        desc.dwWidth = mode.dwWidth;
        desc.dwHeight = mode.dwHeight;
        desc.ddpfPixelFormat = mode.ddpfPixelFormat;
    } else {
        if (!(desc.dwFlags & DDSD_WIDTH) || !(desc.dwFlags & DDSD_HEIGHT) || !desc.dwWidth || !desc.dwHeight ||
            desc.dwWidth > 16384 || desc.dwHeight > 16384)
            return DDERR_INVALIDPARAMS;
        if (caps & DDSCAPS_ZBUFFER) {
            if (!(desc.dwFlags & DDSD_PIXELFORMAT)) {
                // A z-buffer without a pixel format gets a 16-bit depth format.
                desc.ddpfPixelFormat = DDPIXELFORMAT{sizeof(DDPIXELFORMAT), DDPF_ZBUFFER, 0, 16, 0xFFFF, 0, 0, 0};
            } else if (!(desc.ddpfPixelFormat.dwFlags & DDPF_ZBUFFER)) {
                return DDERR_INVALIDPIXELFORMAT;
            }
        } else if (desc.dwFlags & DDSD_PIXELFORMAT) {
            if (!IsSupportedFormat(desc.ddpfPixelFormat)) return DDERR_INVALIDPIXELFORMAT;
        } else {
            desc.ddpfPixelFormat = mode.ddpfPixelFormat;
        }
        if (caps & DDSCAPS_TEXTURE) {
            if (desc.dwWidth > MaxTextureSize(adapter, false) || desc.dwHeight > MaxTextureSize(adapter, true))
                return DDERR_INVALIDPARAMS;
            const std::vector<DDPIXELFORMAT> formats = TextureFormats(adapter);
            if (std::none_of(formats.begin(), formats.end(),
                             [&](const DDPIXELFORMAT& f) { return SameFormat(f, desc.ddpfPixelFormat); }))
                return DDERR_INVALIDPIXELFORMAT;
        }
    }

    // Memory placement: asked for, or video memory while it lasts.
    const bool plain = !(caps & (DDSCAPS_TEXTURE | DDSCAPS_ZBUFFER)) && !primary;
    bool video = caps & DDSCAPS_VIDEOMEMORY;
    if (!(caps & (DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY)))
        video = primary || !(plain && adapter.plainSurfacesInSystemMemory);
    const uint64_t perSurface = uint64_t(desc.dwWidth) * desc.dwHeight * ((desc.ddpfPixelFormat.dwRGBBitCount + 7) / 8);
    // A flip chain needs room for both buffers: 640x480 at 16 bits is 614400 bytes per surface,
    // 1228800 in all.
    const uint64_t bytes = perSurface * (chain ? 2 : 1);
    if (video) {
        const bool explicitVideo = caps & DDSCAPS_VIDEOMEMORY;
        HRESULT hr = test::TakeFailure(test::Call::CreateVideoSurface);
        if (Succeeded(hr) && mVideoUsed + bytes > adapter.videoMemory) hr = DDERR_OUTOFVIDEOMEMORY;
        if (Failed(hr)) {
            // An explicit video-memory request or a primary fails outright; anything else falls
            // back to system memory.
            if (explicitVideo || primary) return hr;
            video = false;  // no memory flag: fall back to system memory
        }
    }
    caps &= ~(DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY);
    caps |= video ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY;
    if (primary) caps |= chain ? DDSCAPS_FRONTBUFFER : 0;

    auto* s = new IDirectDrawSurface7(this, desc, caps, caps2);
    if (video) {
        s->mVideoBytes = size_t(perSurface);
        mVideoUsed += s->mVideoBytes;
    }
    if (chain) {
        DWORD backCaps = (caps & ~(DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER)) | DDSCAPS_BACKBUFFER;
        auto* back = new IDirectDrawSurface7(this, desc, backCaps, caps2);
        back->mVideoBytes = size_t(perSurface);
        mVideoUsed += back->mVideoBytes;
        // The front's attachment is the back buffer's only reference, so the back lives as long as
        // the front.
        s->mAttached.push_back(back);  // the chain's reference
        s->mFlipPartner = back;
        back->mFlipPartner = s;
    }
    *out = s;
    return DD_OK;
}

HRESULT IDirectDraw7::CreateClipper(DWORD, IDirectDrawClipper** out, void*) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = new IDirectDrawClipper();
    return DD_OK;
}

HRESULT IDirectDraw7::WaitForVerticalBlank(DWORD flags, void*) {
    if (!(flags & (DDWAITVB_BLOCKBEGIN | DDWAITVB_BLOCKEND))) return DDERR_INVALIDPARAMS;
    ++detail::gVerticalBlankWaits;
    // No driver here tells when its blank begins (a software rasteriser or a
    // virtual X server has none): the wait ends at the next tick of a clock
    // that runs at the display's refresh rate, so that frames follow it. The
    // clock's first tick is the first wait of the process, which therefore
    // returns at once: the first frame shows without waiting for a blank
    // that nothing would have shown before it.
    int refresh = GetDesktopMode().refresh;
    // Refresh rates outside 24..240 Hz are treated as 60.
    if (refresh < 24 || refresh > 240) refresh = 60;
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point firstTick = Clock::now();
    static std::atomic<bool> ticked{false};
    if (!ticked.exchange(true)) return DD_OK;
    const auto period = std::chrono::nanoseconds(1000000000LL / refresh);
    const auto sinceFirst = Clock::now() - firstTick;
    // The next tick after now: at 60 Hz the period is 16666666 ns, so a call 40 ms after the first
    // tick sleeps until 50 ms.
    const auto next = firstTick + (sinceFirst / period + 1) * period;
    std::this_thread::sleep_until(next);
    return DD_OK;
}

HRESULT IDirectDraw7::FlipToGDISurface() { return DD_OK; }

HRESULT IDirectDraw7::RestoreAllSurfaces() {
    if (const HRESULT hr = test::LostAnswer(); Failed(hr)) return hr;
    // Stops early only if the test hook reports the device still lost; otherwise every surface of
    // this object is restored.
    for (IDirectDrawSurface7* s : mSurfaces) s->Restore();
    return DD_OK;
}

void IDirectDraw7::PresentPrimary(IDirectDrawSurface7* primary) {
    // Without a window there is nothing to show.
    if (!mWindow) return;
    RECT src{0, 0, LONG(primary->Width()), LONG(primary->Height())};
    const bool fullScreen = mExclusive && mModeSet;
    if (!fullScreen) {
        const RECT w = WindowRect(mWindow);
        // In a window, only the part of the screen-sized primary under the client area is shown: a
        // 640x480 window at (100,50) shows {100,50,740,530}.
        src = RECT{std::max<LONG>(w.left, 0), std::max<LONG>(w.top, 0), std::min<LONG>(w.right, src.right),
                   std::min<LONG>(w.bottom, src.bottom)};
        if (src.left >= src.right || src.top >= src.bottom) return;
    }
    detail::gPresentedPrimary = primary;
    detail::gPresentedRect = src;
    ++detail::gPresentCount;
    if (gl::Current()) gl::Present(primary, src, mWindow, fullScreen);
    // After each present the gl layer may pack idle copies of this object's surfaces.
    gl::PackIdleCopies(mSurfaces);
}

// --- Creation and enumeration ---------------------------------------------------------

HRESULT DirectDrawCreateEx(GUID* guid, void** out, const GUID& iid, void*) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!(iid == IID_IDirectDraw7)) return E_NOINTERFACE;
    if (const HRESULT hr = test::TakeFailure(test::Call::DirectDrawCreate); Failed(hr)) return hr;
    int adapter = 0;
    // A null GUID selects adapter 0, and an unknown GUID is rejected.
    if (guid) {
        const std::vector<AdapterInfo>& all = Adapters();
        auto it = std::find_if(all.begin(), all.end(), [&](const AdapterInfo& a) { return a.guid == *guid; });
        if (it == all.end()) return DDERR_INVALIDPARAMS;
        adapter = int(it - all.begin());
    }
    *out = new IDirectDraw7(adapter);
    return DD_OK;
}

HRESULT DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA callback, void* context, DWORD) {
    if (!callback) return DDERR_INVALIDPARAMS;
    char desc[] = "Primary Display Driver";
    char name[] = "display";
    // The primary display is reported first with a null GUID. A callback returning false stops the
    // enumeration there or at any later adapter.
    if (!callback(nullptr, desc, name, context, nullptr)) return DD_OK;
    for (const AdapterInfo& a : Adapters()) {
        GUID g = a.guid;
        // The strings are copied because the callback takes writable char pointers.
        std::string d = a.description, n = a.driver;
        if (!callback(&g, d.data(), n.data(), context, nullptr)) break;
    }
    return DD_OK;
}

}  // namespace dx
