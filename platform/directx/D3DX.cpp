/*
 * Implements the D3DX helpers on top of the emulated device and DirectDraw objects. Texture
 * creation fits the requested size to the device's texture caps and picks a format from those the
 * device enumerates. It then creates the surface through the DirectDraw object that owns the
 * device's render target. Loading converts 32-bit ARGB or XRGB source pixels into the texture's
 * own format while the surface is locked. FormatOf and FormatCode map between D3DX codes and pixel
 * format descriptions in both directions, so the chosen format can be reported back as a code.
 */
#include "platform/directx/D3DX.h"

#include <algorithm>
#include <cstring>

#include "platform/directx/DxTest.h"
#include "platform/directx/PixelFormat.h"

namespace dx {
namespace {

// Returns false for any code outside the six listed, including D3DX_SF_UNKNOWN; callers then use
// their own default format.
bool FormatOf(D3DX_SURFACEFORMAT f, DDPIXELFORMAT& out) {
    switch (f) {
        case D3DX_SF_A8R8G8B8:
            out = MakePixelFormat(FormatKind::Argb8888);
            return true;
        case D3DX_SF_X8R8G8B8:
            out = MakePixelFormat(FormatKind::Xrgb8888);
            return true;
        case D3DX_SF_R5G6B5:
            out = MakePixelFormat(FormatKind::R5G6B5);
            return true;
        case D3DX_SF_R5G5B5:
            out = MakePixelFormat(FormatKind::X1R5G5B5);
            return true;
        case D3DX_SF_A1R5G5B5:
            out = MakePixelFormat(FormatKind::A1R5G5B5);
            return true;
        case D3DX_SF_A4R4G4B4:
            out = MakePixelFormat(FormatKind::A4R4G4B4);
            return true;
        default:
            return false;
    }
}

// Inverse of FormatOf: tries each known code and compares its description with pf, so any format
// outside the six yields D3DX_SF_UNKNOWN.
D3DX_SURFACEFORMAT FormatCode(const DDPIXELFORMAT& pf) {
    for (D3DX_SURFACEFORMAT f :
         {D3DX_SF_A8R8G8B8, D3DX_SF_X8R8G8B8, D3DX_SF_R5G6B5, D3DX_SF_R5G5B5, D3DX_SF_A1R5G5B5, D3DX_SF_A4R4G4B4}) {
        DDPIXELFORMAT k{};
        FormatOf(f, k);
        if (SameFormat(k, pf)) return f;
    }
    return D3DX_SF_UNKNOWN;
}

// Smallest power of two not below v, for example 100 gives 128 and 128 stays 128; 0 and 1 both
// give 1.
DWORD NextPow2(DWORD v) {
    DWORD p = 1;
    while (p < v) p <<= 1;
    return p;
}

// The offered format closest to the wanted one: the same, else one with the
// same alpha presence and bit count, else the same alpha presence, else the
// first one.
bool ChooseFormat(const std::vector<DDPIXELFORMAT>& offered, const DDPIXELFORMAT& want, DDPIXELFORMAT& out) {
    if (offered.empty()) return false;
    const bool alpha = want.dwFlags & DDPF_ALPHAPIXELS;
    const DDPIXELFORMAT* sameAlpha = nullptr;
    const DDPIXELFORMAT* sameBits = nullptr;
    for (const DDPIXELFORMAT& f : offered) {
        // Formats the rest of the code cannot encode never count as a match or as a fallback.
        if (!IsSupportedFormat(f)) continue;
        if (SameFormat(f, want)) {
            out = f;
            return true;
        }
        const bool fa = f.dwFlags & DDPF_ALPHAPIXELS;
        // Only the first candidate of each kind is kept, so the device's enumeration order breaks
        // ties.
        if (fa == alpha && f.dwRGBBitCount == want.dwRGBBitCount && !sameBits) sameBits = &f;
        if (fa == alpha && !sameAlpha) sameAlpha = &f;
    }
    // If nothing shares the alpha presence, the first offered format is taken, which may itself be
    // unsupported; the check below then reports failure.
    out = sameBits ? *sameBits : sameAlpha ? *sameAlpha : offered.front();
    return IsSupportedFormat(out);
}

}  // namespace

// No global state is kept, so both calls only report success.
HRESULT D3DXInitialize() { return S_OK; }
HRESULT D3DXUninitialize() { return S_OK; }

HRESULT D3DXCreateTexture(IDirect3DDevice7* device, DWORD* flags, DWORD* width, DWORD* height,
                          D3DX_SURFACEFORMAT* format, void*, IDirectDrawSurface7** texture, DWORD* mipLevels) {
    // flags, palette and mipLevels may be null; the others are required.
    if (!device || !texture || !width || !height || !format) return E_INVALIDARG;
    *texture = nullptr;
    if (const HRESULT hr = test::TakeFailure(test::Call::CreateTexture); Failed(hr)) return hr;
    D3DDEVICEDESC7 caps;
    device->GetCaps(&caps);
    // A zero size is treated as 1 so that the power-of-two and aspect steps below never divide by
    // zero.
    DWORD w = std::max<DWORD>(*width, 1), h = std::max<DWORD>(*height, 1);
    const DWORD texCaps = caps.dpcTriCaps.dwTextureCaps;
    // Worked example with POW2 and SQUAREONLY caps: 100x30 becomes 128x32 here and then 128x128
    // below.
    if (texCaps & D3DPTEXTURECAPS_POW2) {
        w = NextPow2(w);
        h = NextPow2(h);
    }
    if (texCaps & D3DPTEXTURECAPS_SQUAREONLY) w = h = std::max(w, h);
    // A ratio of 0 means no limit. With ratio 2 and 128x32, 128/32 = 4 exceeds it, so h becomes
    // (128 + 1) / 2 = 64.
    if (caps.dwMaxTextureAspectRatio) {
        if (w / h > caps.dwMaxTextureAspectRatio)
            h = (w + caps.dwMaxTextureAspectRatio - 1) / caps.dwMaxTextureAspectRatio;
        if (h / w > caps.dwMaxTextureAspectRatio)
            w = (h + caps.dwMaxTextureAspectRatio - 1) / caps.dwMaxTextureAspectRatio;
    }
    w = std::min(w, caps.dwMaxTextureWidth);
    h = std::min(h, caps.dwMaxTextureHeight);

    DDPIXELFORMAT want{};
    // An unknown requested code falls back to 32-bit ARGB as the wanted format.
    if (!FormatOf(*format, want)) want = MakePixelFormat(FormatKind::Argb8888);
    std::vector<DDPIXELFORMAT> offered;
    device->EnumTextureFormats(
        [](DDPIXELFORMAT* pf, void* ctx) -> HRESULT {
            static_cast<std::vector<DDPIXELFORMAT>*>(ctx)->push_back(*pf);
            return D3DENUMRET_OK;
        },
        &offered);
    DDPIXELFORMAT chosen{};
    if (!ChooseFormat(offered, want, chosen)) return DDERR_INVALIDPIXELFORMAT;

    // Null flags means mipmaps are wanted.
    const bool mip = !flags || !(*flags & D3DX_TEXTURE_NOMIPMAP);
    DWORD levels = 1;
    // One level per halving of the longer side until it reaches 1: 128 gives 128, 64, ..., 1,
    // which is 8 levels.
    if (mip)
        for (DWORD s = std::max(w, h); s > 1; s >>= 1) ++levels;

    IDirectDrawSurface7* target = nullptr;
    // The DirectDraw object is reached through the render target's owner, because the device
    // interface exposes no direct link to it.
    device->GetRenderTarget(&target);
    IDirectDraw7* dd = target ? target->Owner() : nullptr;
    if (target) target->Release();
    if (!dd) return E_FAIL;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = w;
    desc.dwHeight = h;
    desc.ddpfPixelFormat = chosen;
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY | (mip ? DDSCAPS_MIPMAP | DDSCAPS_COMPLEX : 0);
    if (mip) {
        desc.dwFlags |= DDSD_MIPMAPCOUNT;
        desc.dwMipMapCount = levels;
    }
    // The caller's width, height and format are only overwritten once the surface exists; on
    // failure they keep their requested values.
    const HRESULT hr = dd->CreateSurface(&desc, texture, nullptr);
    if (Failed(hr)) return hr;
    *width = w;
    *height = h;
    *format = FormatCode(chosen);
    if (mipLevels) *mipLevels = levels;
    return S_OK;
}

HRESULT D3DXLoadTextureFromMemory(IDirect3DDevice7*, IDirectDrawSurface7* texture, DWORD level, const void* pixels,
                                  void*, D3DX_SURFACEFORMAT sourceFormat, DWORD sourcePitch, const RECT* destRect,
                                  DWORD) {
    if (!texture || !pixels) return E_INVALIDARG;
    // Only 32-bit source pixels are accepted, and the palette and filter arguments are ignored.
    if (sourceFormat != D3DX_SF_A8R8G8B8 && sourceFormat != D3DX_SF_X8R8G8B8) return E_INVALIDARG;
    // Only the top level can be written; level 0 and D3DX_DEFAULT are treated alike.
    if (level != 0 && level != D3DX_DEFAULT) return E_INVALIDARG;  // lower levels follow level 0
    RECT r = destRect ? *destRect : RECT{0, 0, LONG(texture->Width()), LONG(texture->Height())};
    if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom) return E_INVALIDARG;
    const LONG srcWidth = r.right - r.left;
    // The default pitch uses the rectangle's unclipped width, so source rows keep their stride
    // when clipping drops columns. A 300-wide rectangle on a 256-wide texture reads rows 1200
    // bytes apart but writes 256 pixels per row.
    const DWORD pitch = sourcePitch == D3DX_DEFAULT ? DWORD(srcWidth) * 4 : sourcePitch;
    r.right = std::min<LONG>(r.right, LONG(texture->Width()));
    r.bottom = std::min<LONG>(r.bottom, LONG(texture->Height()));
    // A rectangle wholly outside the texture writes nothing and still succeeds, without locking.
    if (r.left >= r.right || r.top >= r.bottom) return S_OK;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    if (const HRESULT hr = texture->Lock(&r, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr); Failed(hr)) return hr;
    const auto* src = static_cast<const uint8_t*>(pixels);
    const int bpp = BytesPerPixel(desc.ddpfPixelFormat);
    const size_t count = size_t(r.right - r.left);
    // Whole rows at once when the source words can be read in place.
    const bool rows = sourceFormat == D3DX_SF_A8R8G8B8 && (reinterpret_cast<uintptr_t>(src) | pitch) % 4 == 0;
    for (LONG y = 0; y < r.bottom - r.top; ++y) {
        uint8_t* out = static_cast<uint8_t*>(desc.lpSurface) + size_t(y) * desc.lPitch;
        if (rows) {
            EncodeRow(desc.ddpfPixelFormat, reinterpret_cast<const uint32_t*>(src + size_t(y) * pitch), out, count);
            continue;
        }
        for (size_t x = 0; x < count; ++x) {
            uint32_t argb;
            std::memcpy(&argb, src + size_t(y) * pitch + x * 4, 4);
            // X8R8G8B8 source pixels get full alpha before encoding, so the unused byte never
            // reaches an alpha channel.
            if (sourceFormat == D3DX_SF_X8R8G8B8) argb |= 0xFF000000u;
            EncodePixel(desc.ddpfPixelFormat, argb, out + x * bpp);
        }
    }
    return texture->Unlock(&r);
}

// Row-vector layout with the translation in row 3. With l=0 and r=640, x=0 maps to -1 and x=640
// maps to 1; z maps zn to 0 and zf to 1.
D3DXMATRIX* D3DXMatrixOrthoOffCenter(D3DXMATRIX* out, float l, float r, float b, float t, float zn, float zf) {
    if (!out) return out;
    std::memset(out, 0, sizeof(*out));
    out->m[0][0] = 2.0f / (r - l);
    out->m[1][1] = 2.0f / (t - b);
    out->m[2][2] = 1.0f / (zf - zn);
    out->m[3][0] = (l + r) / (l - r);
    out->m[3][1] = (t + b) / (b - t);
    out->m[3][2] = zn / (zn - zf);
    out->m[3][3] = 1.0f;
    return out;
}

}  // namespace dx
