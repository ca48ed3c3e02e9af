#pragma once
// Pixel formats of the stand-in's surfaces and the conversions between a
// surface's format and 32-bit ARGB (0xAARRGGBB, blue byte first in memory).
#include "platform/directx/DxTypes.h"

namespace dx {

enum class FormatKind { Argb8888, Xrgb8888, R5G6B5, A4R4G4B4, X1R5G5B5, A1R5G5B5 };

// A complete DDPIXELFORMAT of one of the kinds above.
DDPIXELFORMAT MakePixelFormat(FormatKind kind);

// Number of set bits and position of the lowest set bit of a channel mask.
int MaskBitCount(uint32_t mask);
int MaskShift(uint32_t mask);

// True when the stand-in can store pixels of this format (RGB with 16 or 32
// bits per pixel and non-empty colour masks).
bool IsSupportedFormat(const DDPIXELFORMAT& pf);
int BytesPerPixel(const DDPIXELFORMAT& pf);

// One pixel of the format to and from ARGB. A format without an alpha mask
// reads as opaque.
uint32_t DecodePixel(const DDPIXELFORMAT& pf, const uint8_t* src);
void EncodePixel(const DDPIXELFORMAT& pf, uint32_t argb, uint8_t* dst);

// The raw pixel value of an ARGB colour in the format, and back.
uint32_t PackColor(const DDPIXELFORMAT& pf, uint32_t argb);
uint32_t UnpackColor(const DDPIXELFORMAT& pf, uint32_t raw);

bool SameFormat(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b);

// 32 bits with the 8-bit red, green and blue bytes of ARGB: A8R8G8B8 when the
// alpha byte is in the format (Rgb32Alpha), X8R8G8B8 when not. Rows of these
// convert to and from ARGB with a copy or a single mask; other formats
// convert pixel by pixel.
bool IsRgb32(const DDPIXELFORMAT& pf);
bool IsRgb32Alpha(const DDPIXELFORMAT& pf);

// `count` pixels of a row, the same as DecodePixel / EncodePixel on each.
void DecodeRow(const DDPIXELFORMAT& pf, const uint8_t* src, uint32_t* argb, size_t count);
void EncodeRow(const DDPIXELFORMAT& pf, const uint32_t* argb, uint8_t* dst, size_t count);

}  // namespace dx
