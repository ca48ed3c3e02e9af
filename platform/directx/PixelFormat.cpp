/*
 * Builds DirectDraw pixel-format descriptions for six RGB layouts and converts pixels between a
 * described layout and 32-bit ARGB. For single pixels, UnpackColor and PackColor rescale each
 * channel between its mask's width and 8 bits. DecodePixel and EncodePixel read and write the 2-
 * or 4-byte storage around those two calls. DecodeRow and EncodeRow first test for 32-bit layouts
 * whose colour bytes already sit where ARGB has them, and handle those with a copy or a mask.
 * Other layouts go through the per-pixel path. Every function reads only the format passed in and
 * keeps no shared state.
 */
#include "platform/directx/PixelFormat.h"

#include <cstring>

namespace dx {

DDPIXELFORMAT MakePixelFormat(FormatKind kind) {
    DDPIXELFORMAT pf{};
    pf.dwSize = sizeof(pf);
    pf.dwFlags = DDPF_RGB;
    switch (kind) {
        case FormatKind::Argb8888:
            // Each alpha kind sets its alpha bit and mask, then falls through to the colour masks
            // of the matching kind without alpha. A1R5G5B5 below does the same with alpha in bit
            // 15.
            pf.dwFlags |= DDPF_ALPHAPIXELS;
            pf.dwRGBAlphaBitMask = 0xFF000000u;
            [[fallthrough]];
        case FormatKind::Xrgb8888:
            pf.dwRGBBitCount = 32;
            pf.dwRBitMask = 0xFF0000u;
            pf.dwGBitMask = 0xFF00u;
            pf.dwBBitMask = 0xFFu;
            break;
        case FormatKind::R5G6B5:
            pf.dwRGBBitCount = 16;
            pf.dwRBitMask = 0xF800u;
            pf.dwGBitMask = 0x07E0u;
            pf.dwBBitMask = 0x001Fu;
            break;
        case FormatKind::A4R4G4B4:
            pf.dwFlags |= DDPF_ALPHAPIXELS;
            pf.dwRGBBitCount = 16;
            pf.dwRGBAlphaBitMask = 0xF000u;
            pf.dwRBitMask = 0x0F00u;
            pf.dwGBitMask = 0x00F0u;
            pf.dwBBitMask = 0x000Fu;
            break;
        case FormatKind::A1R5G5B5:
            pf.dwFlags |= DDPF_ALPHAPIXELS;
            pf.dwRGBAlphaBitMask = 0x8000u;
            [[fallthrough]];
        case FormatKind::X1R5G5B5:
            pf.dwRGBBitCount = 16;
            pf.dwRBitMask = 0x7C00u;
            pf.dwGBitMask = 0x03E0u;
            pf.dwBBitMask = 0x001Fu;
            break;
    }
    return pf;
}

// MaskBitCount(0xF800) is 5 and MaskShift(0xF800) is 11. A zero mask gives 0 for both, and
// MaskShift tests for zero because ctz of zero is undefined.
int MaskBitCount(uint32_t mask) { return __builtin_popcount(mask); }

int MaskShift(uint32_t mask) { return mask ? __builtin_ctz(mask) : 0; }

bool IsSupportedFormat(const DDPIXELFORMAT& pf) {
    // The alpha flag and mask are not checked, so any alpha layout within 16 or 32 bits passes.
    return (pf.dwFlags & DDPF_RGB) && (pf.dwRGBBitCount == 16 || pf.dwRGBBitCount == 32) && pf.dwRBitMask &&
           pf.dwGBitMask && pf.dwBBitMask;
}

// Rounds bits up to whole bytes: 16 bits give 2 and 32 bits give 4.
int BytesPerPixel(const DDPIXELFORMAT& pf) { return static_cast<int>((pf.dwRGBBitCount + 7) / 8); }

namespace {

// Channel value of a mask scaled to 8 bits (rounded).
uint32_t Expand(uint32_t raw, uint32_t mask) {
    if (!mask) return 0;
    const uint32_t max = mask >> MaskShift(mask);
    const uint32_t v = (raw & mask) >> MaskShift(mask);
    // Scales the field from 0..max to 0..255 with rounding. For a 5-bit field (max 31), 16 gives
    // (16*255+15)/31 = 132 and 31 gives 255.
    return (v * 255u + max / 2) / max;
}

uint32_t Reduce(uint32_t value8, uint32_t mask) {
    if (!mask) return 0;
    const uint32_t max = mask >> MaskShift(mask);
    // Inverse of Expand: maps 0..255 to 0..max with rounding, then shifts the value into place.
    // For max 31, 128 gives (128*31+127)/255 = 16.
    return (((value8 * max + 127u) / 255u) << MaskShift(mask)) & mask;
}

}  // namespace

uint32_t UnpackColor(const DDPIXELFORMAT& pf, uint32_t raw) {
    // Alpha counts only when the alpha flag is set. Otherwise, or when the mask is zero, the
    // colour reads as opaque (255).
    const uint32_t alphaMask = (pf.dwFlags & DDPF_ALPHAPIXELS) ? pf.dwRGBAlphaBitMask : 0;
    const uint32_t a = alphaMask ? Expand(raw, alphaMask) : 255u;
    return (a << 24) | (Expand(raw, pf.dwRBitMask) << 16) | (Expand(raw, pf.dwGBitMask) << 8) |
           Expand(raw, pf.dwBBitMask);
}

uint32_t PackColor(const DDPIXELFORMAT& pf, uint32_t argb) {
    const uint32_t alphaMask = (pf.dwFlags & DDPF_ALPHAPIXELS) ? pf.dwRGBAlphaBitMask : 0;
    // Without alpha, Reduce gets a zero mask and contributes nothing, so the source alpha is
    // dropped.
    return Reduce(argb >> 24, alphaMask) | Reduce((argb >> 16) & 0xFF, pf.dwRBitMask) |
           Reduce((argb >> 8) & 0xFF, pf.dwGBitMask) | Reduce(argb & 0xFF, pf.dwBBitMask);
}

uint32_t DecodePixel(const DDPIXELFORMAT& pf, const uint8_t* src) {
    uint32_t raw = 0;
    if (pf.dwRGBBitCount <= 8) return 0xFF000000u | (uint32_t(src[0]) * 0x010101u);  // palette index as grey
    // 16-bit pixels are read as two bytes in host order, and every other width above 8 bits is
    // read as four bytes.
    if (pf.dwRGBBitCount == 16) {
        uint16_t v;
        std::memcpy(&v, src, 2);
        raw = v;
    } else {
        std::memcpy(&raw, src, 4);
    }
    return UnpackColor(pf, raw);
}

void EncodePixel(const DDPIXELFORMAT& pf, uint32_t argb, uint8_t* dst) {
    if (pf.dwRGBBitCount <= 8) {
        dst[0] = uint8_t((argb >> 8) & 0xFF);
        return;
    }
    const uint32_t raw = PackColor(pf, argb);
    if (pf.dwRGBBitCount == 16) {
        const uint16_t v = static_cast<uint16_t>(raw);
        std::memcpy(dst, &v, 2);
    } else {
        std::memcpy(dst, &raw, 4);
    }
}

bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b) {
    // Alpha masks take part only when their flag is set. No other flag bits are compared.
    const uint32_t aa = (a.dwFlags & DDPF_ALPHAPIXELS) ? a.dwRGBAlphaBitMask : 0;
    const uint32_t ba = (b.dwFlags & DDPF_ALPHAPIXELS) ? b.dwRGBAlphaBitMask : 0;
    return a.dwRGBBitCount == b.dwRGBBitCount && a.dwRBitMask == b.dwRBitMask && a.dwGBitMask == b.dwGBitMask &&
           a.dwBBitMask == b.dwBBitMask && aa == ba;
}

bool IsRgb32(const DDPIXELFORMAT& pf) {
    // The alpha mask passes when the flag is off, the mask is zero, or the mask is exactly the top
    // byte. So X8R8G8B8 with a stray alpha flag still qualifies.
    return pf.dwRGBBitCount == 32 && pf.dwRBitMask == 0xFF0000u && pf.dwGBitMask == 0xFF00u && pf.dwBBitMask == 0xFFu &&
           (!(pf.dwFlags & DDPF_ALPHAPIXELS) || !pf.dwRGBAlphaBitMask || pf.dwRGBAlphaBitMask == 0xFF000000u);
}

bool IsRgb32Alpha(const DDPIXELFORMAT& pf) {
    return IsRgb32(pf) && (pf.dwFlags & DDPF_ALPHAPIXELS) && pf.dwRGBAlphaBitMask == 0xFF000000u;
}

void DecodeRow(const DDPIXELFORMAT& pf, const uint8_t* src, uint32_t* argb, size_t count) {
    if (IsRgb32Alpha(pf)) {
        // The in-memory layout already equals ARGB, so the whole row is one copy of count*4 bytes.
        std::memcpy(argb, src, count * 4);
    } else if (IsRgb32(pf)) {
        // No alpha in the format: opaque.
        for (size_t x = 0; x < count; ++x) {
            uint32_t v;
            std::memcpy(&v, src + x * 4, 4);
            // OR-ing sets alpha to 255 whatever the stored top byte holds.
            argb[x] = v | 0xFF000000u;
        }
    } else {
        const int bpp = BytesPerPixel(pf);
        for (size_t x = 0; x < count; ++x) argb[x] = DecodePixel(pf, src + x * size_t(bpp));
    }
}

void EncodeRow(const DDPIXELFORMAT& pf, const uint32_t* argb, uint8_t* dst, size_t count) {
    if (IsRgb32Alpha(pf)) {
        // memmove allows the two ranges to overlap, and an in-place call with the same pointer
        // skips the copy entirely.
        if (static_cast<const void*>(argb) != dst) std::memmove(dst, argb, count * 4);
    } else if (IsRgb32(pf)) {
        // The format keeps no alpha: its top byte is stored as 0.
        for (size_t x = 0; x < count; ++x) {
            const uint32_t v = argb[x] & 0xFFFFFFu;
            std::memcpy(dst + x * 4, &v, 4);
        }
    } else {
        // Any other layout is converted one pixel at a time, stepping by the format's byte width.
        const int bpp = BytesPerPixel(pf);
        for (size_t x = 0; x < count; ++x) EncodePixel(pf, argb[x], dst + x * size_t(bpp));
    }
}

}  // namespace dx
