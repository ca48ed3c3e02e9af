/*
 * Keeps a texture's DirectDraw surface: CreateSurface makes it from the texture flags, through
 * DirectDraw with fallbacks of format and memory for plain and render-target surfaces, otherwise
 * through D3DX, and counts its bytes into the display state's texture memory. WritePixels and
 * ReadPixels convert between 32-bit ARGB image words and the surface format. Lock lends the
 * surface's own pixels when they are already 32-bit RGB, otherwise a converted copy that Unlock
 * writes back, so each Lock needs its Unlock. Restore rebuilds a lost surface from its files or
 * blank, and BlitTo copies to another surface.
 */
#include "engine/media/TDxTextureData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TRect.h"
#include "engine/media/TDXContext.h"
#include "engine/media/TDxError.h"
#include "engine/media/TMediaPlatform.h"
#include "engine/media/TPlatformData.h"
#include "engine/media/TTexture.h"
#include "platform/directx/D3DX.h"
#include "platform/directx/PixelFormat.h"

using namespace dx;

namespace {

// Source name handed to LogDxError, which turns it into the file text of every error line here.
const char kTextureDataSource[] = "dxtexturedata";
// The largest side a texture surface may have.
constexpr uint32_t kMaxSurfaceSide = 16384;

// The outcome of the last alpha-format search, shared by every texture: valid is false until a
// search ran, and a search that found nothing is kept too (found false), so a miss is not
// enumerated again for the same bit count.
struct AlphaFormatCache {
    bool valid = false;
    DWORD bits = 0;
    bool found = false;
    DDPIXELFORMAT format{};
};
AlphaFormatCache gAlphaFormat;

// Smallest power of two not below v, never less than 2: 1 and 2 give 2, 3 gives 4, 300 gives 512.
// CreateSurface limits sides to kMaxSurfaceSide before calling it.
uint32_t Pow2(uint32_t v) {
    uint32_t p = 2;
    while (p < v) p <<= 1;
    return p;
}

// Null whenever the platform data does not exist yet, so each caller checks before use.
TDisplayState* State() {
    TPlatformData* data = TPlatformData::Get();
    return data ? data->GetState() : nullptr;
}

using media::Hosted;
float ViewportScale() { return media::ViewportScaleX(); }

// Goes through the throttled marker of the platform data, and does nothing when there is none.
void FlagBroken() {
    if (TPlatformData* data = TPlatformData::Get()) data->MarkBrokenThrottled();
}

// The description is zeroed and its dwSize set before the call because DirectDraw reads that size;
// a failure is logged with the caller's site and the result says whether d may be read.
bool DescOf(IDirectDrawSurface7* s, DDSURFACEDESC2* d, int site) {
    *d = DDSURFACEDESC2{};
    d->dwSize = sizeof(*d);
    const HRESULT hr = s->GetSurfaceDesc(d);
    if (Failed(hr)) LogDxError(hr, kTextureDataSource, site);
    return Succeeded(hr);
}

// The device's alpha texture format of a bit count: alpha and RGB, not
// luminance; a later one replaces the choice when it has more alpha bits and
// at least 3 blue bits.
bool FindAlphaFormat(IDirect3DDevice7* device, DWORD bits, DDPIXELFORMAT* out) {
    // Only one bit count is remembered, so asking for 16 then 32 then 16 enumerates three times;
    // ClearFormatCache forces the next call to enumerate again.
    if (!gAlphaFormat.valid || gAlphaFormat.bits != bits) {
        struct Search {
            DWORD bits;
            bool found = false;
            DDPIXELFORMAT best{};
        } search{bits};
        device->EnumTextureFormats(
            [](DDPIXELFORMAT* pf, void* ctx) -> HRESULT {
                auto* s = static_cast<Search*>(ctx);
                // Luminance formats and those without both alpha and RGB, or of another bit count,
                // are skipped and the enumeration goes on.
                if (!(pf->dwFlags & DDPF_ALPHAPIXELS) || !(pf->dwFlags & DDPF_RGB) || (pf->dwFlags & DDPF_LUMINANCE) ||
                    pf->dwRGBBitCount != s->bits)
                    return D3DENUMRET_OK;
                // The first match is taken outright; for example, with A1R5G5B5 first and A4R4G4B4
                // later, the later one wins with 4 alpha bits over 1 and 4 blue bits.
                if (!s->found || (MaskBitCount(pf->dwRGBAlphaBitMask) > MaskBitCount(s->best.dwRGBAlphaBitMask) &&
                                  MaskBitCount(pf->dwBBitMask) >= 3)) {
                    s->best = *pf;
                    s->found = true;
                }
                return D3DENUMRET_OK;
            },
            &search);
        // Stored even when nothing matched, so found carries the miss to later calls.
        gAlphaFormat = AlphaFormatCache{true, bits, search.found, search.best};
    }
    if (gAlphaFormat.found) *out = gAlphaFormat.format;
    return gAlphaFormat.found;
}

// Channel value of a mask moved so that the mask's top bit lands on bit 7.
uint32_t ReadChannel(uint32_t pixel, uint32_t mask) {
    if (!mask) return 0;
    // The shift puts the mask's top bit on bit 7: for mask 0xF800, 11 - 8 + 5 = 8, so 0xF800 reads
    // as 0xF8; for mask 0x000F, 0 - 8 + 4 = -4, so 0xF reads as 0xF0. Low bits stay zero, so a
    // full 5-bit field reads 248, not 255.
    const int shift = MaskShift(mask) - 8 + MaskBitCount(mask);
    const uint32_t v = pixel & mask;
    return (shift >= 0 ? v >> shift : v << -shift) & 0xFF;
}

// Keeps the top bits of the 8-bit value that fit the mask and moves them to the mask's lowest bit:
// 0xFF into 0xF800 is 0xFF >> 3 = 31, then << 11 = 0xF800.
uint32_t WriteChannel(uint32_t value8, uint32_t mask) {
    if (!mask) return 0;
    return ((value8 >> (8 - std::min(MaskBitCount(mask), 8))) << MaskShift(mask)) & mask;
}

// Sets the top byte of every pixel of a width x height block, rows `pitch`
// pixels apart, to that of `top`.
void SetUnusedByte(uint32_t* pixels, uint32_t pitch, uint32_t width, uint32_t height, uint32_t top) {
    // Lock uses it with 0xFF000000 to make an X8R8G8B8 surface read as opaque while lent, and
    // Unlock with 0 to put the unused byte back.
    for (uint32_t y = 0; y < height; ++y) {
        uint32_t* row = pixels + size_t(y) * pitch;
        for (uint32_t x = 0; x < width; ++x) row[x] = (row[x] & 0xFFFFFFu) | top;
    }
}

}  // namespace

// Needed whenever the device's texture formats may differ, since the cache keys only on bit count.
void TDxTextureData::ClearFormatCache() { gAlphaFormat = AlphaFormatCache{}; }

// The conversion copy of an unfinished Lock is dropped without writing back.
TDxTextureData::~TDxTextureData() {
    delete[] mConversion;
    mConversion = nullptr;
    if (mSurface) {
        DDSCAPS2 caps{DDSCAPS_ZBUFFER, 0, 0, 0};
        IDirectDrawSurface7* z = nullptr;
        // A z-buffer attached by CreateSurface for a render target is detached first;
        // GetAttachedSurface added a reference that z->Release drops.
        if (Succeeded(mSurface->GetAttachedSurface(&caps, &z)) && z) {
            mSurface->DeleteAttachedSurface(0, z);
            z->Release();
        }
        ReleaseSurface();
    }
}

void TDxTextureData::ReleaseSurface() {
    if (!mSurface) return;
    DDSURFACEDESC2 d;
    // Subtracts the same height times pitch that creation added; when the description cannot be
    // read the count is not lowered.
    if (DescOf(mSurface, &d, 1) && State()) State()->mTextureMemory -= int64_t(d.dwHeight) * d.lPitch;
    mSurface->Release();
    mSurface = nullptr;
}

// Returns true with no surface in some cases (no device, an unsupported mode, a device not ready),
// so callers cannot take success to mean that mSurface exists.
bool TDxTextureData::CreateSurface(uint32_t width, uint32_t height, bool clear) {
    // Sizes come from image files: refuse what no surface can have before
    // anything is sized from them.
    if (width == 0 || height == 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
        Log("TDxTextureData::CreateSurface: refused image size %ux%u", width, height);
        return false;
    }
    // Kept because width and height may be widened to a square, while the image sizes and the D3DX
    // borders are measured from the request.
    const uint32_t requestedWidth = width, requestedHeight = height;
    TDisplayState* st = State();
    mBorderX = mBorderY = 0;
    // Square textures centre the image in a power-of-two square: 300x100 becomes 512x512 with
    // borders (512 - 300) / 2 = 106 and (512 - 100) / 2 = 206.
    if (!(mFlags & kTexSimple) && st && st->mSquareTextures && width != height) {
        const uint32_t side = Pow2(std::max(width, height));
        mBorderX = (side - width) / 2;
        mBorderY = (side - height) / 2;
        width = height = side;
    }
    // Without a device only power-of-two image sizes are recorded, and the result is true only
    // when kTexGenerated is set.
    if (!st || !st->mDevice || !st->mDirectDraw) {
        mImageWidth = Pow2(width);
        mImageHeight = Pow2(height);
        return mFlags & kTexGenerated;
    }
    TDXContext* context = st->mContext;
    IDirectDrawSurface7* back = context ? context->GetBackBuffer() : nullptr;
    DDSURFACEDESC2 backDesc{};
    // The back buffer's pixel format decides every format below, so without one nothing is made.
    if (!back || !DescOf(back, &backDesc, 232)) return false;
    const DDPIXELFORMAT& backFormat = backDesc.ddpfPixelFormat;
    const bool alpha = mFlags & kTexAlpha;
    HRESULT hr = S_OK;

    // Any earlier surface is released here, so its bytes leave the texture-memory count before the
    // new ones are added.
    ReleaseSurface();
    // Render targets and simple surfaces are made through DirectDraw; any other texture, or one
    // whose attempts here all fail, goes on to D3DX below.
    if (mFlags & (kTexRenderTarget | kTexSimple)) {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof(d);
        d.dwFlags =
            DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | (st->mTextureStage ? DDSD_TEXTURESTAGE : 0);
        d.dwWidth = width;
        d.dwHeight = height;
        d.dwTextureStage = 0;
        DWORD caps = (mFlags & kTexSimple) ? DDSCAPS_OFFSCREENPLAIN : DDSCAPS_TEXTURE;
        if (mFlags & kTexRenderTarget) caps |= DDSCAPS_3DDEVICE;
        // A software device gets system memory for every surface; with a hardware device only a
        // simple surface flagged kTexSystemMemory does.
        const bool systemMemory = !(context->mHardwareDevice) || ((mFlags & kTexSimple) && (mFlags & kTexSystemMemory));
        d.ddsCaps.dwCaps = caps | (systemMemory ? DDSCAPS_SYSTEMMEMORY : DDSCAPS_VIDEOMEMORY);
        IDirectDraw7* dd = st->mDirectDraw;
        if (!alpha) {
            d.ddpfPixelFormat = backFormat;
            hr = dd->CreateSurface(&d, &mSurface, nullptr);
            // An unsupported mode leaves no surface and answers as the no-device case does:
            // power-of-two image sizes, success only for kTexGenerated.
            if (hr == DDERR_UNSUPPORTEDMODE) {
                mSurface = nullptr;
                mImageWidth = Pow2(width);
                mImageHeight = Pow2(height);
                return mFlags & kTexGenerated;
            }
            if (Failed(hr)) {
                LogDxError(hr, kTextureDataSource, 456);
                // The XOR swaps system memory for video memory or the other way round, so the
                // second try uses the other pool.
                d.ddsCaps.dwCaps ^= DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY;
                hr = dd->CreateSurface(&d, &mSurface, nullptr);
                if (Failed(hr)) LogDxError(hr, kTextureDataSource, 459);
            }
        } else {
            // Render targets ask for 32 bits when the context records that 16-bit targets fail,
            // otherwise the back buffer's bit count.
            const DWORD wanted =
                ((mFlags & kTexRenderTarget) && context->m16BitTargetsFail) ? 32 : backFormat.dwRGBBitCount;
            DDPIXELFORMAT format{};
            hr = E_FAIL;
            if (FindAlphaFormat(st->mDevice, wanted, &format)) {
                d.ddpfPixelFormat = format;
                hr = dd->CreateSurface(&d, &mSurface, nullptr);
                if (Failed(hr)) LogDxError(hr, kTextureDataSource, 355);
            }
            // When the device offers no such alpha format or creation failed, the back format is
            // widened with alpha: a 16-bit buffer gets 4 bits each of alpha, red, green and blue,
            // anything else a 32-bit layout with an 8-bit alpha mask.
            if (Failed(hr)) {
                DDPIXELFORMAT pf = backFormat;
                pf.dwFlags |= DDPF_ALPHAPIXELS;
                if (backFormat.dwRGBBitCount == 16) {
                    pf.dwRGBAlphaBitMask = 0xF000;
                    pf.dwRBitMask = 0x0F00;
                    pf.dwGBitMask = 0x00F0;
                    pf.dwBBitMask = 0x000F;
                } else {
                    pf.dwRGBBitCount = 32;
                    pf.dwRGBAlphaBitMask = 0xFF000000u;
                }
                d.ddpfPixelFormat = pf;
                hr = dd->CreateSurface(&d, &mSurface, nullptr);
                if (Failed(hr)) {
                    // The custom alpha format is tried again in video memory.
                    d.ddsCaps.dwCaps = (d.ddsCaps.dwCaps & ~DDSCAPS_SYSTEMMEMORY) | DDSCAPS_VIDEOMEMORY;
                    hr = dd->CreateSurface(&d, &mSurface, nullptr);
                }
                // Clearing kTexRenderTarget and starting over with the requested sizes takes the
                // request to a plain path; the recursion goes one level, since the flag stays
                // cleared.
                if (Failed(hr) && (mFlags & kTexRenderTarget)) {
                    mFlags &= uint8_t(~kTexRenderTarget);
                    return CreateSurface(requestedWidth, requestedHeight, clear);
                }
                // Last try: a plain texture in the back buffer's format, dropping alpha, the
                // memory choice and the 3-D capability; the check at the description below logs
                // the lost alpha.
                if (Failed(hr)) {
                    d.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
                    d.ddpfPixelFormat = backFormat;
                    hr = dd->CreateSurface(&d, &mSurface, nullptr);
                }
            }
        }
        // A failed creation may leave mSurface written, so it is nulled here; a null surface sends
        // the request on to D3DX.
        if (Failed(hr)) mSurface = nullptr;
        if (mSurface) {
            DDSURFACEDESC2 made;
            if (DescOf(mSurface, &made, 1)) {
                mSurfaceWidth = made.dwWidth;
                mSurfaceHeight = made.dwHeight;
                // Height times pitch is the measure of texture memory; ReleaseSurface subtracts
                // the same product.
                st->mTextureMemory += int64_t(made.dwHeight) * made.lPitch;
                if (alpha && !(made.ddpfPixelFormat.dwFlags & DDPF_ALPHAPIXELS))
                    Log("SURFACE request FAILED to get DDPF_ALPHAPIXELS.");
            }
            if (clear) Clear();
            // A render target gets its own z-buffer copying the format and caps of the current
            // render target's z-buffer, sized to this surface; with no current z-buffer none is
            // made and the failure is only logged.
            if (mFlags & kTexRenderTarget) {
                IDirectDrawSurface7* current = nullptr;
                IDirectDrawSurface7* currentZ = nullptr;
                st->mDevice->GetRenderTarget(&current);
                DDSCAPS2 zcaps{DDSCAPS_ZBUFFER, 0, 0, 0};
                if (current) current->GetAttachedSurface(&zcaps, &currentZ);
                hr = E_FAIL;
                if (currentZ) {
                    DDSURFACEDESC2 zd;
                    DescOf(currentZ, &zd, 1);
                    DDSURFACEDESC2 nz{};
                    nz.dwSize = sizeof(nz);
                    nz.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
                    nz.dwWidth = mSurfaceWidth;
                    nz.dwHeight = mSurfaceHeight;
                    nz.ddpfPixelFormat = zd.ddpfPixelFormat;
                    nz.ddsCaps = zd.ddsCaps;
                    IDirectDrawSurface7* z = nullptr;
                    hr = dd->CreateSurface(&nz, &z, nullptr);
                    if (Failed(hr)) {
                        LogDxError(hr, kTextureDataSource, 519);
                        Log("FAILED to create z-buffer for render surface!");
                    } else {
                        hr = mSurface->AddAttachedSurface(z);
                        if (Failed(hr)) {
                            LogDxError(hr, kTextureDataSource, 528);
                            Log("FAILED to attach z-buffer for render surface!");
                        }
                        z->Release();
                    }
                    // References taken by GetAttachedSurface and GetRenderTarget are dropped here;
                    // the attached z-buffer is kept alive by the attachment.
                    currentZ->Release();
                }
                if (current) current->Release();
                if (Failed(hr)) LogDxError(hr, kTextureDataSource, 535);
            }
        }
    }
    if (!mSurface) {
        // Without kTexMipmaps, D3DX is told to make no mipmaps; mMipLevels -1 marks a full chain,
        // which WritePixels loads with linear filtering.
        DWORD flags = (mFlags & kTexMipmaps) ? 0 : D3DX_TEXTURE_NOMIPMAP;
        mMipLevels = (mFlags & kTexMipmaps) ? -1 : 0;
        DWORD w = width, h = height;
        // The format follows the back buffer's depth: 16-bit buffers get A4R4G4B4 or R5G6B5,
        // others A8R8G8B8 or X8R8G8B8.
        D3DX_SURFACEFORMAT format = backFormat.dwRGBBitCount == 16 ? (alpha ? D3DX_SF_A4R4G4B4 : D3DX_SF_R5G6B5)
                                                                   : (alpha ? D3DX_SF_A8R8G8B8 : D3DX_SF_X8R8G8B8);
        const D3DX_SURFACEFORMAT asked = format;
        // D3DX may change flags, w, h and format, which is why they are passed by address and
        // checked afterwards.
        hr = D3DXCreateTexture(st->mDevice, &flags, &w, &h, &format, nullptr, &mSurface, nullptr);
        if (Failed(hr)) {
            mSurface = nullptr;
            LogDxError(hr, kTextureDataSource, 642);
        } else {
            // Borders come from the size D3DX returned: if a 300x100 request came back 512x128,
            // they would be 106 and 14.
            mBorderX = (w - requestedWidth) / 2;
            mBorderY = (h - requestedHeight) / 2;
            // A different format on a 32-bit back buffer is reported as running out of video
            // memory, which the platform answers by reconfiguring.
            if (format != asked && backFormat.dwRGBBitCount == 32) {
                Log("D3DXCreateTexture::CreateSurface: Created a 16 bit texture when requesting 32 bits. "
                    "Switching to 16 bit mode");
                TPlatformData::Get()->OutOfVideoMemory();
            }
            mSurfaceWidth = w;
            mSurfaceHeight = h;
            mMadeByD3DX = true;
            DDSURFACEDESC2 made;
            if (DescOf(mSurface, &made, 1)) st->mTextureMemory += int64_t(made.dwHeight) * made.lPitch;
        }
    }
    // Set to the request even when creation failed, so Restore can retry with the same sizes.
    mImageWidth = requestedWidth;
    mImageHeight = requestedHeight;
    if (Failed(hr) || !mSurface) {
        // While the device is not ready, or for an unsupported mode, a missing surface still
        // counts as success.
        if (!TPlatformData::Get()->IsDeviceReady() || hr == DDERR_UNSUPPORTEDMODE) return true;
        LogDxError(hr, kTextureDataSource, 704);
        ReleaseSurface();
        return false;
    }
    // An alpha render target is made the device's target once and, when that switch succeeds, the
    // previous target is put back, leaving the device as it was.
    if ((mFlags & kTexRenderTarget) && alpha) {
        IDirectDrawSurface7* current = nullptr;
        st->mDevice->GetRenderTarget(&current);
        if (current && TPlatformData::Get()->SwitchRenderTarget(current, mSurface))
            TPlatformData::Get()->SwitchRenderTarget(mSurface, current);
        if (current) current->Release();
    }
    return true;
}

// pixels holds ARGB words, pitch words per row; D3DX textures are loaded through D3DX into the
// pitch-by-height rectangle and report success even when the load fails, which is only logged.
bool TDxTextureData::WritePixels(uint32_t pitch, uint32_t height, const uint32_t* pixels) {
    if (!mSurface || !pixels) return false;
    if (mMadeByD3DX) {
        TDisplayState* st = State();
        dx::RECT dest{0, 0, LONG(pitch), LONG(height)};
        const HRESULT hr = D3DXLoadTextureFromMemory(
            st ? st->mDevice : nullptr, mSurface, mMipLevels == -1 ? D3DX_DEFAULT : DWORD(mMipLevels), pixels, nullptr,
            D3DX_SF_A8R8G8B8, D3DX_DEFAULT, &dest, mMipLevels == -1 ? D3DX_FT_LINEAR : D3DX_FT_POINT);
        if (Failed(hr)) LogDxError(hr, kTextureDataSource, 1);
        return true;
    }
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    HRESULT hr = mSurface->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
    if (Failed(hr)) {
        LogDxError(hr, kTextureDataSource, 2);
        return false;
    }
    const DDPIXELFORMAT& pf = d.ddpfPixelFormat;
    const DWORD bits = pf.dwRGBBitCount;
    const bool keepAlpha = mFlags & kTexAlpha;
    const uint32_t alphaMask = (pf.dwFlags & DDPF_ALPHAPIXELS) ? pf.dwRGBAlphaBitMask : 0;
    // Rows and columns are clipped to the image, the caller's buffer and the surface, whichever is
    // smallest.
    const uint32_t rows = std::min({mImageHeight, height, d.dwHeight});
    const uint32_t cols = std::min({mImageWidth, pitch, d.dwWidth});
    if (IsRgb32(pf)) {
        // The image's own words: copied, with the alpha byte made opaque
        // when the texture drops alpha, or cleared when the format has none.
        const uint32_t fill = keepAlpha ? 0 : alphaMask;
        const uint32_t keep = keepAlpha ? alphaMask | 0xFFFFFFu : 0xFFFFFFu;
        for (uint32_t y = 0; y < rows; ++y) {
            auto* row = static_cast<uint8_t*>(d.lpSurface) + size_t(y) * d.lPitch;
            const uint32_t* in = pixels + size_t(y) * pitch;
            // With alpha kept and an 8-bit alpha mask, keep is all ones and the row is copied
            // whole; otherwise each word is masked and filled.
            if (keep == 0xFFFFFFFFu) {
                std::memcpy(row, in, size_t(cols) * 4);
                continue;
            }
            for (uint32_t x = 0; x < cols; ++x) {
                const uint32_t v = (in[x] & keep) | fill;
                std::memcpy(row + size_t(x) * 4, &v, 4);
            }
        }
    } else if (bits == 15 || bits == 16 || bits == 24 || bits == 32) {
        for (uint32_t y = 0; y < rows; ++y) {
            auto* row = static_cast<uint8_t*>(d.lpSurface) + size_t(y) * d.lPitch;
            for (uint32_t x = 0; x < cols; ++x) {
                const uint32_t p = pixels[size_t(y) * pitch + x];
                // Alpha is forced to 255 when the texture drops it; a format with an alpha mask
                // then gets that whole mask set, and one without gets none.
                const uint32_t a = keepAlpha ? p >> 24 : 255;
                const uint32_t v =
                    WriteChannel((p >> 16) & 0xFF, pf.dwRBitMask) | WriteChannel((p >> 8) & 0xFF, pf.dwGBitMask) |
                    WriteChannel(p & 0xFF, pf.dwBBitMask) | (keepAlpha ? WriteChannel(a, alphaMask) : alphaMask);
                // Bytes per pixel: 15 and 16 bits take 2, 24 takes 3, 32 takes 4; the low bytes of
                // v are stored, as the pixel layout is little-endian. Other bit counts leave the
                // surface as it was.
                const int bytes = bits == 24 ? 3 : int((bits + 7) / 8);
                std::memcpy(row + size_t(x) * bytes, &v, size_t(bytes));
            }
        }
    }
    hr = mSurface->Unlock(nullptr);
    if (Failed(hr)) {
        LogDxError(hr, kTextureDataSource, 3);
        return false;
    }
    return true;
}

// Returns true even when Unlock fails, which is only logged; rows and columns are clipped as in
// WritePixels.
bool TDxTextureData::ReadPixels(uint32_t pitch, uint32_t height, uint32_t* pixels) {
    if (!mSurface || !pixels) return false;
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    HRESULT hr = mSurface->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr);
    if (Failed(hr)) {
        LogDxError(hr, kTextureDataSource, 4);
        return false;
    }
    const DDPIXELFORMAT& pf = d.ddpfPixelFormat;
    const DWORD bits = pf.dwRGBBitCount;
    // Only 15, 16, 24 and 32 bits are decoded; others unlock and report failure.
    if (bits != 15 && bits != 16 && bits != 24 && bits != 32) {
        mSurface->Unlock(nullptr);
        return false;
    }
    // Alpha is read only when the texture asks for it and the surface has a non-zero alpha mask;
    // otherwise every pixel reads opaque.
    const bool alpha = (mFlags & kTexAlpha) && (pf.dwFlags & DDPF_ALPHAPIXELS) && pf.dwRGBAlphaBitMask;
    const int bytes = bits == 24 ? 3 : int((bits + 7) / 8);
    const uint32_t rows = std::min({mImageHeight, height, d.dwHeight});
    const uint32_t cols = std::min({mImageWidth, pitch, d.dwWidth});
    if (IsRgb32(pf)) {
        // Stored as the image's words: copied, opaque unless alpha is read.
        for (uint32_t y = 0; y < rows; ++y) {
            const auto* row = static_cast<const uint8_t*>(d.lpSurface) + size_t(y) * d.lPitch;
            uint32_t* out = pixels + size_t(y) * pitch;
            std::memcpy(out, row, size_t(cols) * 4);
            if (!alpha)
                for (uint32_t x = 0; x < cols; ++x) out[x] |= 0xFF000000u;
        }
    } else {
        for (uint32_t y = 0; y < rows; ++y) {
            const auto* row = static_cast<const uint8_t*>(d.lpSurface) + size_t(y) * d.lPitch;
            for (uint32_t x = 0; x < cols; ++x) {
                uint32_t p = 0;
                std::memcpy(&p, row + size_t(x) * bytes, size_t(bytes));
                // With no alpha, a = 255; an R5G6B5 pixel 0xFFFF reads as 0xFFF8FCF8, since
                // ReadChannel leaves the low bits zero.
                const uint32_t a = alpha ? ReadChannel(p, pf.dwRGBAlphaBitMask) : 255;
                pixels[size_t(y) * pitch + x] = (a << 24) | (ReadChannel(p, pf.dwRBitMask) << 16) |
                                                (ReadChannel(p, pf.dwGBitMask) << 8) | ReadChannel(p, pf.dwBBitMask);
            }
        }
    }
    hr = mSurface->Unlock(nullptr);
    if (Failed(hr)) LogDxError(hr, kTextureDataSource, 5);
    return true;
}

// The pitch handed out is in 32-bit words: the surface's lPitch / 4 when lent in place, the
// surface width for the copy.
bool TDxTextureData::Lock(uint32_t** pixels, uint32_t* pitch) {
    if (!mSurface || !pixels || !pitch) return false;
    DDSURFACEDESC2 d;
    if (!DescOf(mSurface, &d, 1202)) return false;
    const DDPIXELFORMAT& pf = d.ddpfPixelFormat;
    // rgb8 is a 32-bit layout with red, green and blue one byte each, the byte order of the image
    // words.
    const bool rgb8 =
        pf.dwRGBBitCount == 32 && pf.dwRBitMask == 0xFF0000u && pf.dwGBitMask == 0xFF00u && pf.dwBBitMask == 0xFFu;
    const bool argb = rgb8 && (pf.dwFlags & DDPF_ALPHAPIXELS) && pf.dwRGBAlphaBitMask == 0xFF000000u;
    // X8R8G8B8 whose image fills the surface is lent in place too, its
    // unused byte reading as opaque while locked (as the converted copy
    // reads) and stored as 0 again by Unlock: no copy of the whole surface
    // each way.
    const bool opaque =
        rgb8 && !(pf.dwFlags & DDPF_ALPHAPIXELS) && d.dwWidth == mImageWidth && d.dwHeight == mImageHeight;
    // When the in-place Lock fails, the converted copy below is tried instead.
    if (argb || opaque) {
        d.dwSize = sizeof(d);
        if (Succeeded(mSurface->Lock(nullptr, &d, DDLOCK_WAIT, nullptr))) {
            *pixels = static_cast<uint32_t*>(d.lpSurface);
            *pitch = uint32_t(d.lPitch / 4);
            if (opaque) {
                // Remembered so Unlock knows the surface is lent in place and must clear the
                // unused byte again.
                mLentOpaque = LentPixels{*pixels, *pitch};
                SetUnusedByte(*pixels, *pitch, d.dwWidth, d.dwHeight, 0xFF000000u);
            }
            return true;
        }
    }
    // The copy covers the whole surface, not just the image, since the caller gets the surface
    // width as pitch.
    delete[] mConversion;
    // The read-back fills the image's part; only the rest of the surface is
    // cleared, not the whole buffer first.
    mConversion = new uint32_t[size_t(d.dwWidth) * d.dwHeight];
    if (!ReadPixels(d.dwWidth, d.dwHeight, mConversion)) {
        delete[] mConversion;
        mConversion = nullptr;
        return false;
    }
    const uint32_t rows = std::min(mImageHeight, d.dwHeight), cols = std::min(mImageWidth, d.dwWidth);
    // Clears the part outside the image: for a 512x512 surface holding 300x100, columns 300 to 511
    // of rows 0 to 99 here, and rows 100 to 511 in the fill below.
    for (uint32_t y = 0; y < rows; ++y)
        std::fill(mConversion + size_t(y) * d.dwWidth + cols, mConversion + size_t(y + 1) * d.dwWidth, 0u);
    std::fill(mConversion + size_t(rows) * d.dwWidth, mConversion + size_t(d.dwWidth) * d.dwHeight, 0u);
    *pixels = mConversion;
    *pitch = d.dwWidth;
    return true;
}

// Must follow a successful Lock: with no copy the surface is still locked from Lock and is
// unlocked here; with a copy the converted pixels are written back.
void TDxTextureData::Unlock() {
    if (!mSurface) return;
    if (!mConversion) {
        // The image sizes equal the surface sizes on this path, since Lock lends X8R8G8B8 in place
        // only when the image fills the surface.
        if (mLentOpaque.pixels) SetUnusedByte(mLentOpaque.pixels, mLentOpaque.pitch, mImageWidth, mImageHeight, 0);
        mLentOpaque = LentPixels{};
        mSurface->Unlock(nullptr);
        return;
    }
    DDSURFACEDESC2 d;
    if (DescOf(mSurface, &d, 1244)) {
        // WritePixels would load a D3DX texture through D3DX; clearing the flag makes it lock and
        // convert instead, and the flag is restored afterwards.
        const bool madeByD3DX = mMadeByD3DX;
        mMadeByD3DX = false;  // write the converted pixels back directly
        if (!WritePixels(d.dwWidth, d.dwHeight, mConversion)) FlagBroken();
        mMadeByD3DX = madeByD3DX;
    }
    delete[] mConversion;
    mConversion = nullptr;
}

// Fills the whole surface with 0; a lost surface is restored and filled once more, and any further
// failure is only logged.
void TDxTextureData::Clear() {
    if (!mSurface) return;
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0;
    HRESULT hr = mSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    if (hr == DDERR_SURFACELOST) {
        hr = mSurface->Restore();
        if (Failed(hr)) LogDxError(hr, kTextureDataSource, 796);
        hr = mSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
        if (Failed(hr)) LogDxError(hr, kTextureDataSource, 797);
    } else if (Failed(hr)) {
        LogDxError(hr, kTextureDataSource, 800);
    }
}

// The stored file names choose the rebuild: none makes a blank surface, a colour file alone
// reloads it, and both reload colour with a separate alpha file.
void TDxTextureData::Restore() {
    if (mColourFile.Length() == 0) {
        if (!CreateSurface(mImageWidth, mImageHeight, true)) {
            Log("TDxTextureData::Restore: Failed to restore %dx%d texture (%d,%d)", int(mImageWidth), int(mImageHeight),
                int(mSurfaceWidth), int(mSurfaceHeight));
            FlagBroken();
        }
        return;
    }
    if (mAlphaFile.Length() == 0) {
        if (!LoadFromFiles(mColourFile, nullptr)) {
            Log("TDxTextureData::Restore: Failed to restore from file %s.", mColourFile.CStr());
            // A failed load marks the display broken only when the file exists under one of the
            // image suffixes; a missing file is only logged.
            if (FileExistsWithImageSuffix(mColourFile)) FlagBroken();
        }
        return;
    }
    const TString alpha = mAlphaFile;
    if (!LoadFromFiles(mColourFile, &alpha)) {
        Log("TDxTextureData::Restore: Failed to restore from file %s and %s.", mColourFile.CStr(), alpha.CStr());
        if (FileExistsWithImageSuffix(mColourFile) && FileExistsWithImageSuffix(alpha)) FlagBroken();
    }
}

// target names another texture to copy into; without one the copy goes to the platform's blit
// target.
void TDxTextureData::BlitTo(int x, int y, const TRect* source, std::shared_ptr<TTexture> target) {
    if (!mSurface) return;
    IDirectDrawSurface7* dest = nullptr;
    if (target) {
        // A target whose data is not a DirectX texture gives no surface, which marks the display
        // broken below.
        auto* data = dynamic_cast<TDxTextureData*>(target->GetData());
        dest = data ? data->mSurface : nullptr;
    } else if (TPlatformData* pd = TPlatformData::Get()) {
        dest = pd->GetBlitTarget();
    }
    dx::RECT src = source ? dx::RECT{source->left, source->top, source->right, source->bottom}
                          : dx::RECT{0, 0, LONG(mImageWidth), LONG(mImageHeight)};
    if (!dest) {
        FlagBroken();
        return;
    }
    // Only copies to the blit target while hosted are scaled; x and y are then ignored and the
    // source rectangle is scaled to place it: scale 1.5 turns {10, 20, 110, 70} into {15, 30, 165,
    // 105}.
    const bool scaled = !target && Hosted();
    dx::RECT to = src;
    HRESULT hr;
    if (scaled) {
        const float s = ViewportScale();
        to = dx::RECT{LONG(std::lround(src.left * s)), LONG(std::lround(src.top * s)), LONG(std::lround(src.right * s)),
                      LONG(std::lround(src.bottom * s))};
        hr = dest->Blt(&to, mSurface, &src, DDBLT_WAIT, nullptr);
    } else {
        // Kept for the pixel copy below, which needs the destination rectangle in both cases.
        to = dx::RECT{x, y, x + (src.right - src.left), y + (src.bottom - src.top)};
        hr = dest->BltFast(DWORD(x), DWORD(y), mSurface, &src, DDBLTFAST_WAIT);
    }
    // A lost surface marks the display broken and skips the pixel copy.
    if (hr == DDERR_SURFACELOST) {
        FlagBroken();
        return;
    }
    if (Succeeded(hr)) return;
    // Each kind of failure is logged once per run, indexed by whether the copy was scaled.
    static bool sLogged[2] = {false, false};
    if (!sLogged[scaled]) {
        sLogged[scaled] = true;
        LogDxError(hr, kTextureDataSource, scaled ? 1134 : 1172);
    }
    // Copy through locked pixels instead, clipped to both surfaces.
    DDSURFACEDESC2 sd{}, dd{};
    sd.dwSize = dd.dwSize = sizeof(sd);
    if (Failed(mSurface->Lock(nullptr, &sd, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) return;
    if (Failed(dest->Lock(nullptr, &dd, DDLOCK_WAIT, nullptr))) {
        mSurface->Unlock(nullptr);
        return;
    }
    const int sb = BytesPerPixel(sd.ddpfPixelFormat), db = BytesPerPixel(dd.ddpfPixelFormat);
    const LONG tw = to.right - to.left, th = to.bottom - to.top, sw = src.right - src.left, sh = src.bottom - src.top;
    // Nearest-pixel copy: rows outside the destination are clipped, and source rows outside the
    // source surface are skipped; with th 150 and sh 100, row offset 3 reads source row offset 3 *
    // 100 / 150 = 2.
    for (LONG ty = std::max<LONG>(to.top, 0); ty < std::min<LONG>(to.bottom, LONG(dd.dwHeight)) && th > 0; ++ty) {
        const LONG sy = src.top + (ty - to.top) * sh / th;
        if (sy < 0 || sy >= LONG(sd.dwHeight)) continue;
        for (LONG tx = std::max<LONG>(to.left, 0); tx < std::min<LONG>(to.right, LONG(dd.dwWidth)) && tw > 0; ++tx) {
            const LONG sx = src.left + (tx - to.left) * sw / tw;
            if (sx < 0 || sx >= LONG(sd.dwWidth)) continue;
            const uint32_t argb =
                DecodePixel(sd.ddpfPixelFormat, static_cast<uint8_t*>(sd.lpSurface) + size_t(sy) * sd.lPitch + sx * sb);
            EncodePixel(dd.ddpfPixelFormat, argb,
                        static_cast<uint8_t*>(dd.lpSurface) + size_t(ty) * dd.lPitch + tx * db);
        }
    }
    // Unlocked in the reverse order of locking.
    dest->Unlock(nullptr);
    mSurface->Unlock(nullptr);
}

// Text from a '?' on is dropped, then the bare name and the .jp2, .png and .jpg forms are tried in
// turn: "a/b?x" checks "a/b", "a/b.jp2", "a/b.png" and "a/b.jpg".
bool FileExistsWithImageSuffix(TString name) {
    const int q = name.FindChar('?');
    if (q >= 0) name = name.Substring(0, q);
    for (const char* suffix : {"", ".jp2", ".png", ".jpg"})
        if (FileExists((name + suffix).CStr())) return true;
    return false;
}

// Null for a null texture or for data that is not a TDxTextureData, so callers can test the result
// alone.
IDirectDrawSurface7* DxSurfaceOf(const std::shared_ptr<TTexture>& texture) {
    auto* data = texture ? dynamic_cast<TDxTextureData*>(texture->GetData()) : nullptr;
    return data ? data->GetSurface() : nullptr;
}
