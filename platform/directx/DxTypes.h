/*
 * Declares the integer aliases, result codes, flag sets and plain records that the DirectDraw 7
 * and Direct3D 7 calls of this system take and return. Results are 32-bit HRESULTs read only by
 * their sign, so every error code built here has its top bit set and every success code is zero or
 * positive. Most records are plain structs with a dwSize field and flag words, and each group of
 * flag constants belongs to one record field. Render-state and texture-stage enumerators are small
 * integers, and the count constants that follow them give table sizes that hold every enumerator.
 */
#pragma once
// Basic types, result codes, flags and records of the DirectDraw 7 /
// Direct3D 7 stand-in. Every declaration is written here for this system; the
// numeric values of flags and result codes are the documented ones.
#include <cstdint>
#include <cstring>

// Declared only by name, so WindowHandle can be a typed pointer without this header including SDL.
struct SDL_Window;

namespace dx {

using HRESULT = int32_t;
using DWORD = uint32_t;
using WORD = uint16_t;
using BYTE = uint8_t;
using LONG = int32_t;
using BOOL = int;
using D3DVALUE = float;
using D3DCOLOR = uint32_t;  // packed 0xAARRGGBB

// The display window: the stand-in draws into SDL windows.
using WindowHandle = SDL_Window*;

// Any code with the top bit set is negative as int32_t and so fails; for example E_FAIL,
// 0x80004005, is read as a negative number.
inline bool Failed(HRESULT hr) { return hr < 0; }
// Zero and every positive value succeed, so the enumeration results DDENUMRET_OK (1) and
// DDENUMRET_CANCEL (0) both count as success.
inline bool Succeeded(HRESULT hr) { return hr >= 0; }

// ORs the code into 0x88760000, so the top bit is set and Failed() is true; for example 130 is
// 0x82, which gives 0x88760082. Every code passed below is under 0x10000, so it never reaches the
// fixed high half.
constexpr HRESULT MakeDDResult(uint32_t code) { return static_cast<HRESULT>(0x88760000u | code); }

// S_OK, DD_OK and D3D_OK are the same zero, so a result can be compared against any of the three.
constexpr HRESULT S_OK = 0;
constexpr HRESULT DD_OK = 0;
constexpr HRESULT D3D_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
// These DirectDraw names share the values of the generic codes above, so a test against either
// name matches the same result.
constexpr HRESULT DDERR_GENERIC = E_FAIL;
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DDERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DDERR_INVALIDOBJECT = MakeDDResult(130);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = MakeDDResult(145);
constexpr HRESULT DDERR_INVALIDRECT = MakeDDResult(150);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MakeDDResult(225);
constexpr HRESULT DDERR_NOTFOUND = MakeDDResult(255);
constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = MakeDDResult(380);
constexpr HRESULT DDERR_SURFACEALREADYATTACHED = MakeDDResult(410);
constexpr HRESULT DDERR_SURFACEBUSY = MakeDDResult(430);
constexpr HRESULT DDERR_SURFACELOST = MakeDDResult(450);
constexpr HRESULT DDERR_WASSTILLDRAWING = MakeDDResult(540);
constexpr HRESULT DDERR_NOPALETTEATTACHED = MakeDDResult(572);
constexpr HRESULT DDERR_EXCLUSIVEMODEALREADYSET = MakeDDResult(581);
constexpr HRESULT DDERR_NOTLOCKED = MakeDDResult(584);
constexpr HRESULT DDERR_WRONGMODE = MakeDDResult(587);
constexpr HRESULT DDERR_UNSUPPORTEDMODE = MakeDDResult(590);
constexpr HRESULT D3DERR_SCENE_IN_SCENE = MakeDDResult(730);
constexpr HRESULT D3DERR_SCENE_NOT_IN_SCENE = MakeDDResult(731);
constexpr HRESULT D3DERR_SCENE_END_FAILED = MakeDDResult(733);
constexpr HRESULT D3DERR_SURFACENOTINVIDMEM = MakeDDResult(747);

// Sixteen bytes in all (4 + 2 + 2 + 8), with no padding between the fields on common ABIs.
struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
    // Compares the raw bytes of both identifiers, so two GUIDs are equal only when all sixteen
    // bytes match.
    bool operator==(const GUID& o) const { return std::memcmp(this, &o, sizeof(GUID)) == 0; }
};

// Interface and device identifiers of the stand-in.
extern const GUID IID_IDirectDraw7;
extern const GUID IID_IDirect3D7;
extern const GUID IID_IDirect3DHALDevice;
extern const GUID IID_IDirect3DTnLHalDevice;
extern const GUID IID_IDirect3DRGBDevice;

// Right and bottom lie one past the last column and row, so the width is right - left.
struct RECT {
    LONG left, top, right, bottom;
};
struct POINT {
    LONG x, y;
};

// --- DirectDraw flags -------------------------------------------------------

constexpr DWORD DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PITCH = 0x8, DDSD_BACKBUFFERCOUNT = 0x20,
                DDSD_LPSURFACE = 0x800, DDSD_PIXELFORMAT = 0x1000, DDSD_MIPMAPCOUNT = 0x20000,
                DDSD_REFRESHRATE = 0x40000, DDSD_TEXTURESTAGE = 0x100000;

// These bits go in DDSCAPS2::dwCaps and can be combined, for example PRIMARYSURFACE | FLIP |
// COMPLEX for a flipping chain.
constexpr DWORD DDSCAPS_BACKBUFFER = 0x4, DDSCAPS_COMPLEX = 0x8, DDSCAPS_FLIP = 0x10, DDSCAPS_FRONTBUFFER = 0x20,
                DDSCAPS_OFFSCREENPLAIN = 0x40, DDSCAPS_PRIMARYSURFACE = 0x200, DDSCAPS_SYSTEMMEMORY = 0x800,
                DDSCAPS_TEXTURE = 0x1000, DDSCAPS_3DDEVICE = 0x2000, DDSCAPS_VIDEOMEMORY = 0x4000,
                DDSCAPS_ZBUFFER = 0x20000, DDSCAPS_MIPMAP = 0x400000;
// These bits go in dwCaps2, not in dwCaps.
constexpr DWORD DDSCAPS2_TEXTUREMANAGE = 0x10, DDSCAPS2_HINTANTIALIASING = 0x100;

// These are the DDPIXELFORMAT::dwFlags bits. With DDPF_ZBUFFER, dwRGBBitCount holds the depth in
// bits instead of the colour bits.
constexpr DWORD DDPF_ALPHAPIXELS = 0x1, DDPF_RGB = 0x40, DDPF_ZBUFFER = 0x400, DDPF_LUMINANCE = 0x20000;

// DDBLT_COLORFILL takes its colour from DDBLTFX::dwFillColor, and DDBLT_DDFX takes its effect bits
// from DDBLTFX::dwDDFX.
constexpr DWORD DDBLT_COLORFILL = 0x400, DDBLT_DDFX = 0x800, DDBLT_WAIT = 0x1000000;
constexpr DWORD DDBLTFX_NOTEARING = 0x8;
constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x0, DDBLTFAST_WAIT = 0x10;
constexpr DWORD DDLOCK_WAIT = 0x1, DDLOCK_READONLY = 0x10, DDLOCK_WRITEONLY = 0x20;
constexpr DWORD DDSCL_FULLSCREEN = 0x1, DDSCL_NORMAL = 0x8, DDSCL_EXCLUSIVE = 0x10, DDSCL_FPUPRESERVE = 0x1000;
constexpr DWORD DDWAITVB_BLOCKBEGIN = 0x1, DDWAITVB_BLOCKEND = 0x4;
constexpr DWORD DDGFS_CANFLIP = 0x1, DDGFS_ISFLIPDONE = 0x2;
constexpr DWORD DDGBS_CANBLT = 0x1, DDGBS_ISBLTDONE = 0x2;
constexpr DWORD DDENUM_ATTACHEDSECONDARYDEVICES = 0x1, DDENUM_DETACHEDSECONDARYDEVICES = 0x2;
// An enumeration callback returns OK to be called again and CANCEL to stop the enumeration.
constexpr HRESULT DDENUMRET_CANCEL = 0, DDENUMRET_OK = 1;
constexpr HRESULT D3DENUMRET_CANCEL = 0, D3DENUMRET_OK = 1;

// Depth bits of D3DDEVICEDESC7::dwDeviceRenderBitDepth.
constexpr DWORD DDBD_8 = 0x800, DDBD_16 = 0x400, DDBD_24 = 0x200, DDBD_32 = 0x100;

// The four masks pick each channel's bits out of one pixel value of dwRGBBitCount bits. A mask of
// zero means the pixel has no such channel.
struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;  // also the z-buffer depth for DDPF_ZBUFFER
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
};

struct DDSCAPS2 {
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCaps3;
    DWORD dwCaps4;
};

// lPitch is signed and counts the bytes per row, which can exceed dwWidth times the pixel size.
// The DDSD_* bits in dwFlags tell which of these fields hold meaning.
struct DDSURFACEDESC2 {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;
    DWORD dwBackBufferCount;
    DWORD dwMipMapCount;
    DWORD dwRefreshRate;
    void* lpSurface;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS2 ddsCaps;
    DWORD dwTextureStage;
};

// The capability bits use the same DDSCAPS2 layout as a surface description.
struct DDCAPS {
    DWORD dwSize;
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwVidMemTotal;
    DWORD dwVidMemFree;
    DWORD dwMaxVisibleOverlays;
    DDSCAPS2 ddsCaps;
};

// The names are fixed 512-byte character arrays held inline in the record.
struct DDDEVICEIDENTIFIER2 {
    char szDriver[512];
    char szDescription[512];
    int64_t liDriverVersion;
    DWORD dwVendorId;
    DWORD dwDeviceId;
    DWORD dwSubSysId;
    DWORD dwRevision;
    GUID guidDeviceIdentifier;
    DWORD dwWHQLLevel;
};

// dwFillColor is a raw pixel value in the destination's format, used with DDBLT_COLORFILL.
struct DDBLTFX {
    DWORD dwSize;
    DWORD dwDDFX;
    DWORD dwFillColor;
};

// --- Direct3D 7 ----------------------------------------------------------------

constexpr DWORD D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000, D3DDEVCAPS_HWRASTERIZATION = 0x80000;
// These are dwShadeCaps bits of D3DPRIMCAPS.
constexpr DWORD D3DPSHADECAPS_COLORGOURAUDRGB = 0x8, D3DPSHADECAPS_SPECULARGOURAUDRGB = 0x200;
// These are dwTextureCaps bits. POW2 and SQUAREONLY limit the texture sizes a caller may make.
constexpr DWORD D3DPTEXTURECAPS_POW2 = 0x2, D3DPTEXTURECAPS_ALPHA = 0x4, D3DPTEXTURECAPS_SQUAREONLY = 0x20;

struct D3DPRIMCAPS {
    DWORD dwSize;
    DWORD dwMiscCaps;
    DWORD dwRasterCaps;
    DWORD dwZCmpCaps;
    DWORD dwSrcBlendCaps;
    DWORD dwDestBlendCaps;
    DWORD dwAlphaCmpCaps;
    DWORD dwShadeCaps;
    DWORD dwTextureCaps;
    DWORD dwTextureFilterCaps;
    DWORD dwTextureBlendCaps;
    DWORD dwTextureAddressCaps;
};

// dwDeviceRenderBitDepth and dwDeviceZBufferBitDepth are sets of DDBD_* bits, one bit per
// supported depth.
struct D3DDEVICEDESC7 {
    DWORD dwDevCaps;
    D3DPRIMCAPS dpcLineCaps;
    D3DPRIMCAPS dpcTriCaps;
    DWORD dwDeviceRenderBitDepth;
    DWORD dwDeviceZBufferBitDepth;
    DWORD dwMinTextureWidth, dwMinTextureHeight;
    DWORD dwMaxTextureWidth, dwMaxTextureHeight;
    DWORD dwMaxTextureRepeat;
    DWORD dwMaxTextureAspectRatio;
    DWORD dwMaxAnisotropy;
    WORD wMaxTextureBlendStages;
    WORD wMaxSimultaneousTextures;
    DWORD dwMaxActiveLights;
    GUID deviceGUID;
};

// dvMinZ and dvMaxZ set the depth range onto which clip-space z is mapped.
struct D3DVIEWPORT7 {
    DWORD dwX, dwY, dwWidth, dwHeight;
    D3DVALUE dvMinZ, dvMaxZ;
};

struct D3DMATRIX {
    // Because vectors are rows, the translation sits in m[3][0..2], and the product A * B applies
    // A first.
    D3DVALUE m[4][4];  // row-major, row vectors: v' = v * M
};

struct D3DCOLORVALUE {
    D3DVALUE r, g, b, a;
};

// power is the specular exponent, used only when specular lighting is on.
struct D3DMATERIAL7 {
    D3DCOLORVALUE diffuse, ambient, specular, emissive;
    D3DVALUE power;
};

struct D3DRECT {
    LONG x1, y1, x2, y2;
};

// Numbering starts at 1, so zero names no primitive type.
enum D3DPRIMITIVETYPE : DWORD {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

enum D3DTRANSFORMSTATETYPE : DWORD {
    D3DTRANSFORMSTATE_WORLD = 1,
    D3DTRANSFORMSTATE_VIEW = 2,
    D3DTRANSFORMSTATE_PROJECTION = 3
};

// Each value is an index into a render-state table; the largest one listed is 148.
enum D3DRENDERSTATETYPE : DWORD {
    D3DRENDERSTATE_ANTIALIAS = 2,
    D3DRENDERSTATE_ZENABLE = 7,
    D3DRENDERSTATE_SHADEMODE = 9,
    D3DRENDERSTATE_ZWRITEENABLE = 14,
    D3DRENDERSTATE_ALPHATESTENABLE = 15,
    D3DRENDERSTATE_SRCBLEND = 19,
    D3DRENDERSTATE_DESTBLEND = 20,
    D3DRENDERSTATE_CULLMODE = 22,
    D3DRENDERSTATE_ZFUNC = 23,
    D3DRENDERSTATE_ALPHAREF = 24,
    D3DRENDERSTATE_ALPHAFUNC = 25,
    D3DRENDERSTATE_DITHERENABLE = 26,
    D3DRENDERSTATE_ALPHABLENDENABLE = 27,
    D3DRENDERSTATE_SPECULARENABLE = 29,
    D3DRENDERSTATE_TEXTUREFACTOR = 60,
    D3DRENDERSTATE_WRAP0 = 128,
    D3DRENDERSTATE_CLIPPING = 136,
    D3DRENDERSTATE_LIGHTING = 137,
    D3DRENDERSTATE_AMBIENT = 139,
    D3DRENDERSTATE_COLORVERTEX = 141,
    D3DRENDERSTATE_NORMALIZENORMALS = 143,
    D3DRENDERSTATE_DIFFUSEMATERIALSOURCE = 145,
    D3DRENDERSTATE_SPECULARMATERIALSOURCE = 146,
    D3DRENDERSTATE_AMBIENTMATERIALSOURCE = 147,
    D3DRENDERSTATE_EMISSIVEMATERIALSOURCE = 148,
};
// The render-state table has 256 slots, which holds every enumerator above with room to spare.
constexpr DWORD kRenderStateCount = 256;

enum D3DTEXTURESTAGESTATETYPE : DWORD {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_ADDRESS = 12,
    D3DTSS_ADDRESSU = 13,
    D3DTSS_ADDRESSV = 14,
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18,
};
// Stage states go up to 18 in 32 slots per stage, and there are eight stages.
constexpr DWORD kStageStateCount = 32;
constexpr DWORD kStageCount = 8;

constexpr DWORD D3DANTIALIAS_NONE = 0, D3DANTIALIAS_SORTINDEPENDENT = 2;
constexpr DWORD D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2;
constexpr DWORD D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3;
// Each comparison passes when the new value relates to the stored one as named, for example LESS
// when the new depth is smaller.
constexpr DWORD D3DCMP_NEVER = 1, D3DCMP_LESS = 2, D3DCMP_EQUAL = 3, D3DCMP_LESSEQUAL = 4, D3DCMP_GREATER = 5,
                D3DCMP_NOTEQUAL = 6, D3DCMP_GREATEREQUAL = 7, D3DCMP_ALWAYS = 8;
constexpr DWORD D3DBLEND_ZERO = 1, D3DBLEND_ONE = 2, D3DBLEND_SRCCOLOR = 3, D3DBLEND_INVSRCCOLOR = 4,
                D3DBLEND_SRCALPHA = 5, D3DBLEND_INVSRCALPHA = 6, D3DBLEND_DESTALPHA = 7, D3DBLEND_INVDESTALPHA = 8,
                D3DBLEND_DESTCOLOR = 9, D3DBLEND_INVDESTCOLOR = 10, D3DBLEND_SRCALPHASAT = 11;
// Each material-source state picks a colour from the material (0) or from the first or second
// vertex colour.
constexpr DWORD D3DMCS_MATERIAL = 0, D3DMCS_COLOR1 = 1, D3DMCS_COLOR2 = 2;
constexpr DWORD D3DTOP_DISABLE = 1, D3DTOP_SELECTARG1 = 2, D3DTOP_SELECTARG2 = 3, D3DTOP_MODULATE = 4,
                D3DTOP_MODULATE2X = 5, D3DTOP_MODULATE4X = 6, D3DTOP_ADD = 7, D3DTOP_ADDSIGNED = 8,
                D3DTOP_SUBTRACT = 10;
// The low four bits (SELECTMASK) pick the argument, and COMPLEMENT and ALPHAREPLICATE are modifier
// bits ORed on top. For example TEXTURE | COMPLEMENT is 0x12, and 0x12 & 0xF is 2, which is
// TEXTURE.
constexpr DWORD D3DTA_SELECTMASK = 0xF, D3DTA_DIFFUSE = 0, D3DTA_CURRENT = 1, D3DTA_TEXTURE = 2, D3DTA_TFACTOR = 3,
                D3DTA_SPECULAR = 4, D3DTA_COMPLEMENT = 0x10, D3DTA_ALPHAREPLICATE = 0x20;
constexpr DWORD D3DTADDRESS_WRAP = 1, D3DTADDRESS_MIRROR = 2, D3DTADDRESS_CLAMP = 3;
constexpr DWORD D3DTFG_POINT = 1, D3DTFG_LINEAR = 2;
constexpr DWORD D3DTFN_POINT = 1, D3DTFN_LINEAR = 2;
constexpr DWORD D3DTFP_NONE = 1, D3DTFP_POINT = 2, D3DTFP_LINEAR = 3;
// These bits combine, so one clear can reset the colour and the depth together.
constexpr DWORD D3DCLEAR_TARGET = 1, D3DCLEAR_ZBUFFER = 2, D3DCLEAR_STENCIL = 4;

// Each bit adds a field to a vertex, in the order the fields are stored: position, normal,
// reserved word, diffuse, specular, then one pair of texture coordinates for TEX1.
constexpr DWORD D3DFVF_XYZ = 0x2, D3DFVF_XYZRHW = 0x4, D3DFVF_NORMAL = 0x10, D3DFVF_RESERVED1 = 0x20,
                D3DFVF_DIFFUSE = 0x40, D3DFVF_SPECULAR = 0x80, D3DFVF_TEX1 = 0x100;
// This vertex holds three position floats, three normal floats and one (u, v) pair: eight floats,
// or 32 bytes.
constexpr DWORD D3DFVF_VERTEX = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;  // 0x112
// RESERVED1 keeps an unused 32-bit word after the position, so the two colours and (u, v) follow
// at the same offsets as in the 32-byte lit vertex.
constexpr DWORD D3DFVF_LVERTEX =
    D3DFVF_XYZ | D3DFVF_RESERVED1 | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;                // 0x1E2
// XYZRHW holds screen x and y, a depth z and the reciprocal of w. This vertex is already
// transformed, so it is drawn without the transform and lighting steps.
constexpr DWORD D3DFVF_TLVERTEX = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;  // 0x1C4

}  // namespace dx
