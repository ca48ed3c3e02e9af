#pragma once
// The D3DX utility calls the display code uses: texture creation with the
// device's size rules, loading pixels into a texture, and the orthographic
// off-centre projection.
#include "platform/directx/D3D7.h"

namespace dx {

enum D3DX_SURFACEFORMAT : DWORD {
    D3DX_SF_UNKNOWN = 0,
    D3DX_SF_A8R8G8B8 = 2,
    D3DX_SF_X8R8G8B8 = 3,
    D3DX_SF_R5G6B5 = 4,
    D3DX_SF_R5G5B5 = 5,
    D3DX_SF_A1R5G5B5 = 8,
    D3DX_SF_A4R4G4B4 = 10,
};

constexpr DWORD D3DX_DEFAULT = 0xFFFFFFFFu;
constexpr DWORD D3DX_TEXTURE_NOMIPMAP = 1u << 8;
constexpr DWORD D3DX_FT_POINT = 0x01, D3DX_FT_LINEAR = 0x02;

using D3DXMATRIX = D3DMATRIX;

HRESULT D3DXInitialize();
HRESULT D3DXUninitialize();

// Creates a texture surface. Width and height grow to what the device
// accepts (powers of two, square, within its limits); the format becomes the
// closest one the device offers; without D3DX_TEXTURE_NOMIPMAP a full
// mipmap chain is made and its level count returned.
HRESULT D3DXCreateTexture(IDirect3DDevice7* device, DWORD* flags, DWORD* width, DWORD* height,
                          D3DX_SURFACEFORMAT* format, void* palette, IDirectDrawSurface7** texture, DWORD* mipLevels);

// Writes pixels of `sourceFormat` (A8R8G8B8 or X8R8G8B8; `sourcePitch` in
// bytes, D3DX_DEFAULT for tightly packed rows) into the destination
// rectangle (null: the whole texture) of a level (D3DX_DEFAULT: level 0,
// the others follow from it).
HRESULT D3DXLoadTextureFromMemory(IDirect3DDevice7* device, IDirectDrawSurface7* texture, DWORD level,
                                  const void* pixels, void* palette, D3DX_SURFACEFORMAT sourceFormat, DWORD sourcePitch,
                                  const RECT* destRect, DWORD filter);

D3DXMATRIX* D3DXMatrixOrthoOffCenter(D3DXMATRIX* out, float left, float right, float bottom, float top, float zNear,
                                     float zFar);

}  // namespace dx
