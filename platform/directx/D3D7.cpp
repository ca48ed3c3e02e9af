#include "platform/directx/D3D7.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/directx/DxInternal.h"
#include "platform/directx/DxTest.h"
#include "platform/directx/GLBackend.h"
#include "platform/directx/PixelFormat.h"

namespace dx {
namespace {

const D3DMATRIX kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

struct DeviceKind {
    const char* description;
    const char* name;
    const GUID* guid;
    DWORD caps;
};

std::vector<DeviceKind> DeviceKinds(const AdapterInfo& a) {
    std::vector<DeviceKind> out{
        {"Microsoft Direct3D RGB Software Emulation", "RGB Emulation", &IID_IDirect3DRGBDevice, 0}};
    if (a.hardware) {
        out.push_back({"Direct3D HAL", "Direct3D HAL", &IID_IDirect3DHALDevice, D3DDEVCAPS_HWRASTERIZATION});
        if (a.transformAndLight)
            out.push_back({"Direct3D T&L HAL", "Direct3D T&L HAL", &IID_IDirect3DTnLHalDevice,
                           D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_HWTRANSFORMANDLIGHT});
    }
    return out;
}

D3DDEVICEDESC7 Describe(const AdapterInfo& a, const DeviceKind& k) {
    D3DDEVICEDESC7 d{};
    d.dwDevCaps = k.caps;
    for (D3DPRIMCAPS* p : {&d.dpcLineCaps, &d.dpcTriCaps}) {
        p->dwSize = sizeof(D3DPRIMCAPS);
        p->dwShadeCaps = a.shadeCaps;
        p->dwTextureCaps = a.textureCaps;
        p->dwZCmpCaps = p->dwAlphaCmpCaps = 0xFF;
        p->dwSrcBlendCaps = p->dwDestBlendCaps = 0x1FFF;
    }
    d.dwDeviceRenderBitDepth = a.renderBitDepths;
    d.dwDeviceZBufferBitDepth = DDBD_16 | DDBD_24;
    d.dwMinTextureWidth = d.dwMinTextureHeight = 1;
    d.dwMaxTextureWidth = MaxTextureSize(a, false);
    d.dwMaxTextureHeight = MaxTextureSize(a, true);
    d.dwMaxTextureRepeat = 32768;
    d.dwMaxTextureAspectRatio = a.maxTextureAspectRatio ? a.maxTextureAspectRatio : d.dwMaxTextureWidth;
    d.wMaxTextureBlendStages = 8;
    d.wMaxSimultaneousTextures = 1;
    d.deviceGUID = *k.guid;
    return d;
}

GLenum BlendFactor(DWORD b) {
    switch (b) {
        case D3DBLEND_ZERO:
            return GL_ZERO;
        case D3DBLEND_ONE:
            return GL_ONE;
        case D3DBLEND_SRCCOLOR:
            return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR:
            return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA:
            return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA:
            return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA:
            return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR:
            return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR:
            return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT:
            return GL_SRC_ALPHA_SATURATE;
        default:
            return GL_ONE;
    }
}

GLenum CompareFunc(DWORD c) {
    switch (c) {
        case D3DCMP_NEVER:
            return GL_NEVER;
        case D3DCMP_LESS:
            return GL_LESS;
        case D3DCMP_EQUAL:
            return GL_EQUAL;
        case D3DCMP_LESSEQUAL:
            return GL_LEQUAL;
        case D3DCMP_GREATER:
            return GL_GREATER;
        case D3DCMP_NOTEQUAL:
            return GL_NOTEQUAL;
        case D3DCMP_GREATEREQUAL:
            return GL_GEQUAL;
        default:
            return GL_ALWAYS;
    }
}

GLenum AddressMode(DWORD a) {
    if (a == D3DTADDRESS_WRAP) return GL_REPEAT;
    if (a == D3DTADDRESS_MIRROR) return GL_MIRRORED_REPEAT;
    return GL_CLAMP_TO_EDGE;
}

GLenum ArgSource(DWORD arg) {
    switch (arg & D3DTA_SELECTMASK) {
        case D3DTA_TEXTURE:
            return GL_TEXTURE;
        case D3DTA_TFACTOR:
            return GL_CONSTANT;
        case D3DTA_CURRENT:
            return GL_PREVIOUS;
        default:
            return GL_PRIMARY_COLOR;
    }
}

GLenum ArgOperand(DWORD arg, bool alpha) {
    const bool complement = arg & D3DTA_COMPLEMENT;
    if (alpha || (arg & D3DTA_ALPHAREPLICATE)) return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// One combiner (colour or alpha) of texture stage 0.
void SetCombiner(bool alpha, DWORD op, DWORD arg1, DWORD arg2) {
    const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum src0 = alpha ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB, src1 = alpha ? GL_SOURCE1_ALPHA : GL_SOURCE1_RGB;
    const GLenum opd0 = alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB, opd1 = alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB;
    const GLenum scale = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
    GLenum mode = GL_MODULATE;
    float factor = 1.0f;
    if (op == D3DTOP_DISABLE) {
        op = D3DTOP_SELECTARG1;
        arg1 = D3DTA_DIFFUSE;
    }
    switch (op) {
        case D3DTOP_SELECTARG1:
            mode = GL_REPLACE;
            break;
        case D3DTOP_SELECTARG2:
            mode = GL_REPLACE;
            arg1 = arg2;
            break;
        case D3DTOP_MODULATE2X:
            factor = 2.0f;
            break;
        case D3DTOP_MODULATE4X:
            factor = 4.0f;
            break;
        case D3DTOP_ADD:
            mode = GL_ADD;
            break;
        case D3DTOP_ADDSIGNED:
            mode = GL_ADD_SIGNED;
            break;
        case D3DTOP_SUBTRACT:
            mode = GL_SUBTRACT;
            break;
        default:
            break;
    }
    glTexEnvi(GL_TEXTURE_ENV, combine, GLint(mode));
    glTexEnvi(GL_TEXTURE_ENV, src0, GLint(ArgSource(arg1)));
    glTexEnvi(GL_TEXTURE_ENV, opd0, GLint(ArgOperand(arg1, alpha)));
    glTexEnvi(GL_TEXTURE_ENV, src1, GLint(ArgSource(arg2)));
    glTexEnvi(GL_TEXTURE_ENV, opd1, GLint(ArgOperand(arg2, alpha)));
    glTexEnvf(GL_TEXTURE_ENV, scale, factor);
}

// Whether a combiner of stage 0 passes the diffuse colour (or alpha) on
// unchanged when the texture it reads is white: then the stage can be drawn
// with texturing off, which the rasteriser does far more cheaply than
// sampling a one-pixel white texture for every fragment.
bool DiffuseOnWhite(bool alpha, DWORD op, DWORD arg1, DWORD arg2) {
    auto diffuse = [alpha](DWORD a) {
        const DWORD source = a & D3DTA_SELECTMASK;
        if (source != D3DTA_DIFFUSE && source != D3DTA_CURRENT) return false;
        return !(a & D3DTA_COMPLEMENT) && (alpha || !(a & D3DTA_ALPHAREPLICATE));
    };
    auto white = [](DWORD a) { return (a & D3DTA_SELECTMASK) == D3DTA_TEXTURE && !(a & D3DTA_COMPLEMENT); };
    switch (op) {
        case D3DTOP_DISABLE:
            return true;
        case D3DTOP_SELECTARG1:
            return diffuse(arg1);
        case D3DTOP_SELECTARG2:
            return diffuse(arg2);
        case D3DTOP_MODULATE:
            return (white(arg1) && diffuse(arg2)) || (diffuse(arg1) && white(arg2));
        default:
            return false;
    }
}

// Whether stage 0 multiplies the texture by the diffuse colour in both its
// colour and alpha combiners: what the modulate program draws.
bool ModulatesTexture(const DWORD* st) {
    auto plain = [](DWORD a, DWORD source) { return (a & ~D3DTA_SELECTMASK) == 0 && (a & D3DTA_SELECTMASK) == source; };
    auto modulate = [&](DWORD op, DWORD arg1, DWORD arg2) {
        const bool diffuse1 = plain(arg1, D3DTA_DIFFUSE) || plain(arg1, D3DTA_CURRENT);
        const bool diffuse2 = plain(arg2, D3DTA_DIFFUSE) || plain(arg2, D3DTA_CURRENT);
        return op == D3DTOP_MODULATE &&
               ((plain(arg1, D3DTA_TEXTURE) && diffuse2) || (diffuse1 && plain(arg2, D3DTA_TEXTURE)));
    };
    return modulate(st[D3DTSS_COLOROP], st[D3DTSS_COLORARG1], st[D3DTSS_COLORARG2]) &&
           modulate(st[D3DTSS_ALPHAOP], st[D3DTSS_ALPHAARG1], st[D3DTSS_ALPHAARG2]);
}

void ColorToFloats(D3DCOLOR c, float* out) {
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = (c >> 24) / 255.0f;
}

// The vertex as GL reads it from the stream: colours as normalised bytes in
// GL's order (red, green, blue, alpha), w left to GL (always 1). Draws that
// use neither lighting nor the specular colour (all of the 2-D path) stream
// only the first kCompactBytes of each vertex: less to copy and to fetch.
struct GLVertex {
    float pos[3];
    uint8_t color[4];
    float uv[2];
    uint8_t specular[4];  // red, green, blue; the fourth byte is unused
    float normal[3];
};
static_assert(sizeof(GLVertex) == 40, "stream vertices are 40 bytes");
constexpr size_t kCompactBytes = offsetof(GLVertex, specular);
static_assert(kCompactBytes == 24, "compact stream vertices are 24 bytes");

// Where each part of a flexible vertex format sits.
struct FvfLayout {
    size_t normal, diffuse, specular, tex, stride;
};

FvfLayout Layout(DWORD fvf) {
    FvfLayout l{};
    size_t off = (fvf & D3DFVF_XYZRHW) ? 16 : 12;
    if (fvf & D3DFVF_RESERVED1) off += 4;
    l.normal = off;
    if (fvf & D3DFVF_NORMAL) off += 12;
    l.diffuse = off;
    if (fvf & D3DFVF_DIFFUSE) off += 4;
    l.specular = off;
    if (fvf & D3DFVF_SPECULAR) off += 4;
    l.tex = off;
    off += 8 * ((fvf >> 8) & 0xF);
    l.stride = off;
    return l;
}

void PackColor(D3DCOLOR c, uint8_t* out) {
    out[0] = uint8_t(c >> 16);
    out[1] = uint8_t(c >> 8);
    out[2] = uint8_t(c);
    out[3] = uint8_t(c >> 24);
}

// One D3D vertex as GL reads it. Missing parts read as D3D's defaults:
// white diffuse, black specular, zero normal and texture coordinates.
void Convert(const uint8_t* p, DWORD fvf, const FvfLayout& l, GLVertex& o) {
    std::memcpy(o.pos, p, sizeof(o.pos));
    if (fvf & D3DFVF_NORMAL)
        std::memcpy(o.normal, p + l.normal, sizeof(o.normal));
    else
        o.normal[0] = o.normal[1] = o.normal[2] = 0.0f;
    D3DCOLOR c = 0xFFFFFFFFu, s = 0;
    if (fvf & D3DFVF_DIFFUSE) std::memcpy(&c, p + l.diffuse, 4);
    if (fvf & D3DFVF_SPECULAR) std::memcpy(&s, p + l.specular, 4);
    PackColor(c, o.color);
    PackColor(s, o.specular);
    if ((fvf >> 8) & 0xF)
        std::memcpy(o.uv, p + l.tex, sizeof(o.uv));
    else
        o.uv[0] = o.uv[1] = 0.0f;
}

// Whether the matrix gives every point the same w (its w column is
// (0, 0, 0, c)): a product of such matrices does too.
bool ConstantW(const D3DMATRIX& m) { return m.m[0][3] == 0.0f && m.m[1][3] == 0.0f && m.m[2][3] == 0.0f; }

// The GL primitive that draws of a type are gathered as: strips and fans
// become lists, so that draws of one class join into one GL call.
GLenum BatchMode(D3DPRIMITIVETYPE type) {
    switch (type) {
        case D3DPT_POINTLIST:
            return GL_POINTS;
        case D3DPT_LINELIST:
        case D3DPT_LINESTRIP:
            return GL_LINES;
        default:
            return GL_TRIANGLES;
    }
}

// How many list vertices `n` vertices of a type make, and which input vertex
// the k-th of them is. Strip and fan triangles keep GL's own vertex order
// (the odd triangles of a strip swap their first two vertices), so winding,
// culling and the flat-shading vertex stay what GL gives the strip or fan.
size_t ListLength(D3DPRIMITIVETYPE type, size_t n) {
    switch (type) {
        case D3DPT_POINTLIST:
            return n;
        case D3DPT_LINELIST:
            return n - n % 2;
        case D3DPT_LINESTRIP:
            return n >= 2 ? 2 * (n - 1) : 0;
        case D3DPT_TRIANGLELIST:
            return n - n % 3;
        default:
            return n >= 3 ? 3 * (n - 2) : 0;  // strips and fans
    }
}

size_t ListVertex(D3DPRIMITIVETYPE type, size_t k) {
    switch (type) {
        case D3DPT_LINESTRIP:
            return k / 2 + k % 2;
        case D3DPT_TRIANGLESTRIP: {
            const size_t i = k / 3, corner = k % 3;
            if (corner == 2) return i + 2;
            return (i % 2 == 0) == (corner == 0) ? i : i + 1;
        }
        case D3DPT_TRIANGLEFAN: {
            const size_t corner = k % 3;
            return corner == 0 ? 0 : k / 3 + corner;
        }
        default:
            return k;
    }
}

// A batch is sent once it holds this many vertices, keeping the stream
// buffer at a size GL handles well.
constexpr size_t kBatchLimit = 1 << 16;

PFNGLSECONDARYCOLORPOINTERPROC SecondaryColorPointer() {
    static auto fn = reinterpret_cast<PFNGLSECONDARYCOLORPOINTERPROC>(SDL_GL_GetProcAddress("glSecondaryColorPointer"));
    return fn;
}

}  // namespace

// --- Direct3D object -----------------------------------------------------------------

IDirect3D7::IDirect3D7(IDirectDraw7* owner) : mOwner(owner) { mOwner->AddRef(); }
IDirect3D7::~IDirect3D7() { mOwner->Release(); }

HRESULT IDirect3D7::EnumDevices(LPD3DENUMDEVICESCALLBACK7 callback, void* context) {
    if (!callback) return DDERR_INVALIDPARAMS;
    const AdapterInfo& a = mOwner->Adapter();
    for (const DeviceKind& k : DeviceKinds(a)) {
        D3DDEVICEDESC7 d = Describe(a, k);
        std::string desc = k.description, name = k.name;
        if (callback(desc.data(), name.data(), &d, context) == D3DENUMRET_CANCEL) break;
    }
    return D3D_OK;
}

HRESULT IDirect3D7::EnumZBufferFormats(const GUID& device, LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) {
    if (!callback) return DDERR_INVALIDPARAMS;
    const AdapterInfo& a = mOwner->Adapter();
    const std::vector<DeviceKind> kinds = DeviceKinds(a);
    if (std::none_of(kinds.begin(), kinds.end(), [&](const DeviceKind& k) { return *k.guid == device; }))
        return DDERR_INVALIDPARAMS;
    for (DDPIXELFORMAT pf : ZBufferFormats(a))
        if (callback(&pf, context) == D3DENUMRET_CANCEL) break;
    return D3D_OK;
}

HRESULT IDirect3D7::CreateDevice(const GUID& device, IDirectDrawSurface7* target, IDirect3DDevice7** out) {
    if (!out || !target) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (const HRESULT hr = test::TakeFailure(test::Call::CreateDevice); Failed(hr)) return hr;
    const AdapterInfo& a = mOwner->Adapter();
    const std::vector<DeviceKind> kinds = DeviceKinds(a);
    auto it = std::find_if(kinds.begin(), kinds.end(), [&](const DeviceKind& k) { return *k.guid == device; });
    if (it == kinds.end()) return DDERR_INVALIDPARAMS;
    if (!(target->Caps() & DDSCAPS_3DDEVICE)) return DDERR_INVALIDPARAMS;
    if (target->MarkedLost()) return DDERR_SURFACELOST;
    if (target->Format().dwRGBBitCount <= 8) return DDERR_NOPALETTEATTACHED;
    const D3DDEVICEDESC7 desc = Describe(a, *it);
    if ((desc.dwDevCaps & D3DDEVCAPS_HWRASTERIZATION) && !target->InVideoMemory()) return D3DERR_SURFACENOTINVIDMEM;
    const DWORD depthBit = target->Format().dwRGBBitCount == 16 ? DDBD_16 : DDBD_32;
    if (!(desc.dwDeviceRenderBitDepth & depthBit)) return DDERR_INVALIDPIXELFORMAT;
    if (!gl::Current()) return DDERR_GENERIC;
    *out = new IDirect3DDevice7(mOwner, desc, target);
    return D3D_OK;
}

HRESULT IDirect3D7::EvictManagedTextures() { return D3D_OK; }

// --- Device --------------------------------------------------------------------

// Draws gathered since the state was applied, all of one GL primitive class
// and one vertex format. The buffers keep their capacity from batch to batch.
struct IDirect3DDevice7::Batch {
    bool open = false;  // state applied and draws may join
    GLenum mode = GL_TRIANGLES;
    DWORD fvf = 0;
    bool full = true;                  // normals and specular colours are streamed
    size_t stride = sizeof(GLVertex);  // bytes per streamed vertex
    std::vector<uint8_t> vertices;     // streamed vertices in draw order; only grows
    size_t used = 0;                   // bytes of it in use
    std::vector<GLVertex> source;      // one draw's vertices, converted once
    bool modulate = false;             // drawn through the modulate program
    bool plain = false;                // the vertex colour alone: no texture, lighting or colour sum
    bool texturedAlone = false;        // of the modulate program, every vertex opaque white
    std::vector<RECT> rects;           // the pixels of each rectangle of a batch (see Rectangles)
    std::vector<RECT> texels;          // the texels a batch copies onto those pixels
    bool affine = false;               // one clip-space w at every vertex, smooth colour
};

IDirect3DDevice7::IDirect3DDevice7(IDirectDraw7* owner, const D3DDEVICEDESC7& desc, IDirectDrawSurface7* target)
    : mOwner(owner),
      mDesc(desc),
      mTarget(target),
      mWorld(kIdentity),
      mView(kIdentity),
      mProjection(kIdentity),
      mBatch(std::make_unique<Batch>()) {
    mOwner->AddRef();
    mTarget->AddRef();
    mRender[D3DRENDERSTATE_ZENABLE] = target->AttachedZBuffer() ? 1 : 0;
    mRender[D3DRENDERSTATE_ZWRITEENABLE] = 1;
    mRender[D3DRENDERSTATE_ZFUNC] = D3DCMP_LESSEQUAL;
    mRender[D3DRENDERSTATE_SHADEMODE] = D3DSHADE_GOURAUD;
    mRender[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
    mRender[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
    mRender[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
    mRender[D3DRENDERSTATE_ALPHAFUNC] = D3DCMP_ALWAYS;
    mRender[D3DRENDERSTATE_LIGHTING] = 1;
    mRender[D3DRENDERSTATE_CLIPPING] = 1;
    mRender[D3DRENDERSTATE_COLORVERTEX] = 1;
    mRender[D3DRENDERSTATE_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    mRender[D3DRENDERSTATE_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    mRender[D3DRENDERSTATE_TEXTUREFACTOR] = 0xFFFFFFFFu;
    for (DWORD s = 0; s < kStageCount; ++s) {
        DWORD* st = mStage[s];
        st[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        st[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        st[D3DTSS_COLORARG1] = st[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        st[D3DTSS_COLORARG2] = st[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        st[D3DTSS_ADDRESS] = st[D3DTSS_ADDRESSU] = st[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        st[D3DTSS_MAGFILTER] = D3DTFG_POINT;
        st[D3DTSS_MINFILTER] = D3DTFN_POINT;
        st[D3DTSS_MIPFILTER] = D3DTFP_NONE;
    }
    mViewport = D3DVIEWPORT7{0, 0, target->Width(), target->Height(), 0.0f, 1.0f};
}

IDirect3DDevice7::~IDirect3DDevice7() {
    Flush();
    for (IDirectDrawSurface7*& t : mTextures)
        if (t) t->Release();
    mTarget->Release();
    mOwner->Release();
}

HRESULT IDirect3DDevice7::GetCaps(D3DDEVICEDESC7* desc) {
    if (!desc) return DDERR_INVALIDPARAMS;
    *desc = mDesc;
    return D3D_OK;
}

HRESULT IDirect3DDevice7::EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) {
    if (!callback) return DDERR_INVALIDPARAMS;
    for (DDPIXELFORMAT pf : TextureFormats(mOwner->Adapter()))
        if (callback(&pf, context) == D3DENUMRET_CANCEL) break;
    return D3D_OK;
}

HRESULT IDirect3DDevice7::CheckTarget() {
    if (mTarget->MarkedLost()) return DDERR_SURFACELOST;
    if (!gl::UseWindow(mOwner->Window())) return DDERR_GENERIC;
    return D3D_OK;
}

HRESULT IDirect3DDevice7::BeginScene() {
    if (mInScene) return D3DERR_SCENE_IN_SCENE;
    if (const HRESULT hr = CheckTarget(); Failed(hr)) return hr;
    if (const HRESULT hr = test::TakeFailure(test::Call::BeginScene); Failed(hr)) return hr;
    mInScene = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice7::EndScene() {
    if (!mInScene) return D3DERR_SCENE_NOT_IN_SCENE;
    Flush();
    mInScene = false;
    if (const HRESULT hr = test::TakeFailure(test::Call::EndScene); Failed(hr)) return hr;
    if (mTarget->MarkedLost()) return DDERR_SURFACELOST;
    return D3D_OK;
}

HRESULT IDirect3DDevice7::Clear(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD) {
    if (count && !rects) return DDERR_INVALIDPARAMS;
    Flush();
    if (const HRESULT hr = CheckTarget(); Failed(hr)) return hr;
    IDirectDrawSurface7* zbuf = mTarget->AttachedZBuffer();
    const bool colour = flags & D3DCLEAR_TARGET;
    const bool depth = (flags & D3DCLEAR_ZBUFFER) && zbuf;
    if (!colour && !depth) return D3D_OK;
    if (colour && !gl::BindTarget(mTarget)) return DDERR_GENERIC;
    const RECT vp{LONG(mViewport.dwX), LONG(mViewport.dwY), LONG(mViewport.dwX + mViewport.dwWidth),
                  LONG(mViewport.dwY + mViewport.dwHeight)};
    for (DWORD i = 0; i < std::max<DWORD>(count, 1); ++i) {
        RECT r = vp;
        if (count) {
            r.left = std::max(r.left, rects[i].x1);
            r.top = std::max(r.top, rects[i].y1);
            r.right = std::min(r.right, rects[i].x2);
            r.bottom = std::min(r.bottom, rects[i].y2);
        }
        if (r.left >= r.right || r.top >= r.bottom) continue;
        if (colour) gl::ClearBound(r, true, color, false, z);
        if (depth) gl::ClearDepth(mTarget, r, z);
    }
    if (colour) gl::GlWritten(mTarget);
    if (depth) gl::GlWritten(zbuf);
    return D3D_OK;
}

HRESULT IDirect3DDevice7::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (DWORD(state) >= kRenderStateCount) return DDERR_INVALIDPARAMS;
    if (mRender[state] != value) Flush();
    mRender[state] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice7::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (DWORD(state) >= kRenderStateCount || !value) return DDERR_INVALIDPARAMS;
    *value = mRender[state];
    return D3D_OK;
}

HRESULT IDirect3DDevice7::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
    if (stage >= kStageCount || DWORD(state) >= kStageStateCount) return DDERR_INVALIDPARAMS;
    if (mStage[stage][state] != value || state == D3DTSS_ADDRESS) Flush();
    mStage[stage][state] = value;
    if (state == D3DTSS_ADDRESS) mStage[stage][D3DTSS_ADDRESSU] = mStage[stage][D3DTSS_ADDRESSV] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice7::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value) {
    if (stage >= kStageCount || DWORD(state) >= kStageStateCount || !value) return DDERR_INVALIDPARAMS;
    *value = mStage[stage][state];
    return D3D_OK;
}

HRESULT IDirect3DDevice7::SetTexture(DWORD stage, IDirectDrawSurface7* texture) {
    if (stage >= kStageCount) return DDERR_INVALIDPARAMS;
    if (texture && !(texture->Caps() & DDSCAPS_TEXTURE)) return DDERR_INVALIDPARAMS;
    if (texture != mTextures[stage]) Flush();
    if (texture) texture->AddRef();
    if (mTextures[stage]) mTextures[stage]->Release();
    mTextures[stage] = texture;
    return D3D_OK;
}

HRESULT IDirect3DDevice7::GetTexture(DWORD stage, IDirectDrawSurface7** texture) {
    if (stage >= kStageCount || !texture) return DDERR_INVALIDPARAMS;
    *texture = mTextures[stage];
    if (*texture) (*texture)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice7::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* m) {
    if (!m) return DDERR_INVALIDPARAMS;
    D3DMATRIX* slot = nullptr;
    switch (type) {
        case D3DTRANSFORMSTATE_WORLD:
            slot = &mWorld;
            break;
        case D3DTRANSFORMSTATE_VIEW:
            slot = &mView;
            break;
        case D3DTRANSFORMSTATE_PROJECTION:
            slot = &mProjection;
            break;
    }
    if (!slot) return DDERR_INVALIDPARAMS;
    if (std::memcmp(slot, m, sizeof(D3DMATRIX)) != 0) Flush();
    *slot = *m;
    return D3D_OK;
}

HRESULT IDirect3DDevice7::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* m) {
    if (!m) return DDERR_INVALIDPARAMS;
    switch (type) {
        case D3DTRANSFORMSTATE_WORLD:
            *m = mWorld;
            return D3D_OK;
        case D3DTRANSFORMSTATE_VIEW:
            *m = mView;
            return D3D_OK;
        case D3DTRANSFORMSTATE_PROJECTION:
            *m = mProjection;
            return D3D_OK;
    }
    return DDERR_INVALIDPARAMS;
}

HRESULT IDirect3DDevice7::SetViewport(const D3DVIEWPORT7* vp) {
    if (!vp) return DDERR_INVALIDPARAMS;
    if (const HRESULT hr = test::TakeFailure(test::Call::SetViewport); Failed(hr)) return hr;
    // The viewport must lie inside the render target.
    if (!vp->dwWidth || !vp->dwHeight || uint64_t(vp->dwX) + vp->dwWidth > mTarget->Width() ||
        uint64_t(vp->dwY) + vp->dwHeight > mTarget->Height() || vp->dvMinZ < 0.0f || vp->dvMaxZ > 1.0f ||
        vp->dvMinZ > vp->dvMaxZ)
        return DDERR_INVALIDPARAMS;
    if (std::memcmp(&mViewport, vp, sizeof(D3DVIEWPORT7)) != 0) Flush();
    mViewport = *vp;
    return D3D_OK;
}

HRESULT IDirect3DDevice7::GetViewport(D3DVIEWPORT7* vp) {
    if (!vp) return DDERR_INVALIDPARAMS;
    *vp = mViewport;
    return D3D_OK;
}

HRESULT IDirect3DDevice7::SetMaterial(const D3DMATERIAL7* m) {
    if (!m) return DDERR_INVALIDPARAMS;
    if (std::memcmp(&mMaterial, m, sizeof(D3DMATERIAL7)) != 0) Flush();
    mMaterial = *m;
    return D3D_OK;
}

HRESULT IDirect3DDevice7::GetMaterial(D3DMATERIAL7* m) {
    if (!m) return DDERR_INVALIDPARAMS;
    *m = mMaterial;
    return D3D_OK;
}

HRESULT IDirect3DDevice7::SetRenderTarget(IDirectDrawSurface7* target, DWORD) {
    if (!target || !(target->Caps() & DDSCAPS_3DDEVICE)) return DDERR_INVALIDPARAMS;
    if (const HRESULT hr = test::TakeFailure(test::Call::SetRenderTarget); Failed(hr)) return hr;
    if (target->MarkedLost()) return DDERR_SURFACELOST;
    Flush();
    target->AddRef();
    mTarget->Release();
    mTarget = target;
    mViewport = D3DVIEWPORT7{0, 0, target->Width(), target->Height(), 0.0f, 1.0f};
    return D3D_OK;
}

HRESULT IDirect3DDevice7::GetRenderTarget(IDirectDrawSurface7** target) {
    if (!target) return DDERR_INVALIDPARAMS;
    mTarget->AddRef();
    *target = mTarget;
    return D3D_OK;
}

void IDirect3DDevice7::ApplyState(DWORD fvf) {
    const DWORD* rs = mRender;
    const bool transformed = fvf & D3DFVF_XYZRHW;
    glViewport(GLint(mViewport.dwX), GLint(mViewport.dwY), GLsizei(mViewport.dwWidth), GLsizei(mViewport.dwHeight));
    glDepthRange(mViewport.dvMinZ, mViewport.dvMaxZ);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    // Transforms: D3D's row-vector matrices load as GL's column-major ones.
    // The fix-up maps D3D's clip space onto GL's: y flipped (row 0 of every
    // framebuffer object is the top row), z from [0, 1] to [-1, 1], and half
    // a pixel so that pixel centres fall on integer coordinates as in D3D.
    const float w = float(mViewport.dwWidth), h = float(mViewport.dwHeight);
    glMatrixMode(GL_PROJECTION);
    if (transformed) {
        glLoadIdentity();
        const double x0 = mViewport.dwX - 0.5, y0 = mViewport.dwY - 0.5;
        glOrtho(x0, x0 + w, y0, y0 + h, 0.0, -1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    } else {
        const float fix[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0, 1.0f / w, 1.0f / h, -1, 1};
        glLoadMatrixf(fix);
        glMultMatrixf(&mProjection.m[0][0]);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(&mView.m[0][0]);
        glMultMatrixf(&mWorld.m[0][0]);
    }

    const bool hasZ = mTarget->AttachedZBuffer() != nullptr;
    if (rs[D3DRENDERSTATE_ZENABLE] && hasZ) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunc(rs[D3DRENDERSTATE_ZFUNC]));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(rs[D3DRENDERSTATE_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    // With clipping off (the 2-D mode) the device draws a primitive whatever
    // its depth; GL always cuts at the near and far planes, so clamping the
    // depth into the range stands in for that.
    if (gl::DepthClamp()) {
        if (rs[D3DRENDERSTATE_CLIPPING])
            glDisable(GL_DEPTH_CLAMP);
        else
            glEnable(GL_DEPTH_CLAMP);
    }

    if (rs[D3DRENDERSTATE_ALPHABLENDENABLE]) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(rs[D3DRENDERSTATE_SRCBLEND]), BlendFactor(rs[D3DRENDERSTATE_DESTBLEND]));
    } else {
        glDisable(GL_BLEND);
    }
    if (rs[D3DRENDERSTATE_ALPHATESTENABLE]) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(CompareFunc(rs[D3DRENDERSTATE_ALPHAFUNC]), (rs[D3DRENDERSTATE_ALPHAREF] & 0xFF) / 255.0f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    // With y flipped, D3D's clockwise on screen is GL's counter-clockwise.
    switch (rs[D3DRENDERSTATE_CULLMODE]) {
        case D3DCULL_CW:
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CW);
            glCullFace(GL_BACK);
            break;
        case D3DCULL_CCW:
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CCW);
            glCullFace(GL_BACK);
            break;
        default:
            glDisable(GL_CULL_FACE);
            break;
    }
    glShadeModel(rs[D3DRENDERSTATE_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);

    const bool lighting = rs[D3DRENDERSTATE_LIGHTING] && !transformed;
    if (lighting) {
        glEnable(GL_LIGHTING);
        float ambient[4];
        ColorToFloats(rs[D3DRENDERSTATE_AMBIENT], ambient);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &mMaterial.diffuse.r);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &mMaterial.ambient.r);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &mMaterial.specular.r);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &mMaterial.emissive.r);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(mMaterial.power, 0.0f, 128.0f));
        const bool vertexColour = rs[D3DRENDERSTATE_COLORVERTEX] && (fvf & D3DFVF_DIFFUSE);
        const bool diffuse = vertexColour && rs[D3DRENDERSTATE_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
        const bool amb = vertexColour && rs[D3DRENDERSTATE_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
        if (diffuse || amb) {
            glColorMaterial(GL_FRONT_AND_BACK, diffuse && amb ? GL_AMBIENT_AND_DIFFUSE
                                               : diffuse      ? GL_DIFFUSE
                                                              : GL_AMBIENT);
            glEnable(GL_COLOR_MATERIAL);
        } else {
            glDisable(GL_COLOR_MATERIAL);
        }
    } else {
        glDisable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
    }
    if (rs[D3DRENDERSTATE_NORMALIZENORMALS])
        glEnable(GL_NORMALIZE);
    else
        glDisable(GL_NORMALIZE);
    const bool colourSum = rs[D3DRENDERSTATE_SPECULARENABLE] && (fvf & D3DFVF_SPECULAR) && !lighting;
    if (colourSum)
        glEnable(GL_COLOR_SUM);
    else
        glDisable(GL_COLOR_SUM);
    // Without lighting GL reads no normal, and without the colour sum no
    // specular colour: the batch streams compact vertices then.
    mBatch->full = lighting || colourSum;
    mBatch->stride = mBatch->full ? sizeof(GLVertex) : kCompactBytes;

    // Texture stage 0 through GL_COMBINE.
    const DWORD* st = mStage[0];
    glActiveTexture(GL_TEXTURE0);
    mBatch->modulate = false;
    mBatch->plain = false;
    if (st[D3DTSS_COLOROP] == D3DTOP_DISABLE) {
        mBatch->plain = !lighting && !colourSum;
        glDisable(GL_TEXTURE_2D);
        gl::UseFixedFunction();
        return;
    }
    IDirectDrawSurface7* tex = mTextures[0];
    if (!tex || tex->MarkedLost() || !gl::BindTexture(tex)) {
        // No texture reads as white: where the stage then gives the diffuse
        // colour as it is, texturing stays off.
        if (DiffuseOnWhite(false, st[D3DTSS_COLOROP], st[D3DTSS_COLORARG1], st[D3DTSS_COLORARG2]) &&
            DiffuseOnWhite(true, st[D3DTSS_ALPHAOP], st[D3DTSS_ALPHAARG1], st[D3DTSS_ALPHAARG2])) {
            mBatch->plain = !lighting && !colourSum;
            glDisable(GL_TEXTURE_2D);
            gl::UseFixedFunction();
            return;
        }
        gl::BindWhite();
        tex = nullptr;
    }
    glEnable(GL_TEXTURE_2D);
    const bool mip = tex && tex->Store().mipmaps && st[D3DTSS_MIPFILTER] != D3DTFP_NONE;
    const bool minLinear = st[D3DTSS_MINFILTER] != D3DTFN_POINT;
    GLenum minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
    if (mip) {
        const bool mipLinear = st[D3DTSS_MIPFILTER] == D3DTFP_LINEAR;
        minFilter = minLinear ? (mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                              : (mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    st[D3DTSS_MAGFILTER] == D3DTFG_POINT ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(AddressMode(st[D3DTSS_ADDRESSU])));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(AddressMode(st[D3DTSS_ADDRESSV])));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    float factor[4];
    ColorToFloats(rs[D3DRENDERSTATE_TEXTUREFACTOR], factor);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
    SetCombiner(false, st[D3DTSS_COLOROP], st[D3DTSS_COLORARG1], st[D3DTSS_COLORARG2]);
    SetCombiner(true, st[D3DTSS_ALPHAOP], st[D3DTSS_ALPHAARG1], st[D3DTSS_ALPHAARG2]);
    // The commonest textured draw of the 2-D path goes through the modulate
    // program; lighting and the colour sum are the fixed function's alone.
    // Pre-transformed vertices reach GL with w = 1; others keep one w where
    // no matrix projects.
    mBatch->affine = rs[D3DRENDERSTATE_SHADEMODE] != D3DSHADE_FLAT &&
                     (transformed || (ConstantW(mProjection) && ConstantW(mView) && ConstantW(mWorld)));
    mBatch->modulate = tex && !lighting && !colourSum && ModulatesTexture(st) && gl::UseModulateProgram(mBatch->affine);
    if (!mBatch->modulate) gl::UseFixedFunction();
}

HRESULT IDirect3DDevice7::Draw(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD vertexCount,
                               const WORD* indices, DWORD indexCount) {
    if (type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN) return DDERR_INVALIDPARAMS;
    const bool xyz = fvf & D3DFVF_XYZ, rhw = fvf & D3DFVF_XYZRHW;
    if (xyz == rhw || (!vertices && vertexCount)) return DDERR_INVALIDPARAMS;
    if (!mInScene) return D3DERR_SCENE_NOT_IN_SCENE;
    if (const HRESULT hr = CheckTarget(); Failed(hr)) return hr;
    if (const HRESULT hr = test::TakeFailure(test::Call::DrawPrimitive); Failed(hr)) return hr;
    if (indices)
        for (DWORD i = 0; i < indexCount; ++i)
            if (indices[i] >= vertexCount) return DDERR_INVALIDPARAMS;
    if (vertexCount == 0 || (indices && indexCount == 0)) return D3D_OK;

    Batch& b = *mBatch;
    const GLenum mode = BatchMode(type);
    if (b.open && (b.mode != mode || b.fvf != fvf || b.used >= kBatchLimit * b.stride)) Flush();
    if (!b.open) {
        // The z-buffer is attached only for draws that test depth (without
        // the test GL writes no depth either).
        if (!gl::BindTarget(mTarget, mRender[D3DRENDERSTATE_ZENABLE] != 0)) return DDERR_GENERIC;
        ApplyState(fvf);
        b.open = true;
        b.mode = mode;
        b.fvf = fvf;
        gl::SetPending(&FlushThunk, this);
        gl::GlWritten(mTarget);
    }

    // Each input vertex is converted once; the list vertices are gathered
    // from the converted ones (through the indices of an indexed draw).
    const FvfLayout layout = Layout(fvf);
    const auto* base = static_cast<const uint8_t*>(vertices);
    if (b.source.size() < vertexCount) b.source.resize(vertexCount);
    for (DWORD i = 0; i < vertexCount; ++i) Convert(base + i * layout.stride, fvf, layout, b.source[i]);
    const size_t inputs = indices ? indexCount : vertexCount;
    const size_t added = ListLength(type, inputs);
    const size_t stride = b.stride, need = b.used + added * stride;
    if (b.vertices.size() < need) b.vertices.resize(std::max(need, b.vertices.size() * 2));
    uint8_t* out = b.vertices.data() + b.used;
    // The two strides as constants, so that each vertex is a few moves
    // rather than a call.
    auto gather = [&](auto bytes) {
        for (size_t k = 0; k < added; ++k, out += bytes) {
            const size_t input = ListVertex(type, k);
            std::memcpy(out, &b.source[indices ? indices[input] : input], bytes);
        }
    };
    if (stride == kCompactBytes)
        gather(std::integral_constant<size_t, kCompactBytes>());
    else
        gather(std::integral_constant<size_t, sizeof(GLVertex)>());
    b.used = need;
    return D3D_OK;
}

bool IDirect3DDevice7::CheaperModulate(size_t count, bool nearest) {
    const Batch& b = *mBatch;
    bool white = true, opaque = true;
    float u0 = 1e30f, v0 = 1e30f, u1 = -1e30f, v1 = -1e30f;
    for (size_t i = 0; i < count && opaque; ++i) {
        const auto* v = reinterpret_cast<const GLVertex*>(b.vertices.data() + i * b.stride);
        opaque = v->color[3] == 0xFF;
        white = white && v->color[0] == 0xFF && v->color[1] == 0xFF && v->color[2] == 0xFF;
        u0 = std::min(u0, v->uv[0]);
        u1 = std::max(u1, v->uv[0]);
        v0 = std::min(v0, v->uv[1]);
        v1 = std::max(v1, v->uv[1]);
    }
    // Every vertex opaque white: the texture alone is the same picture,
    // with no colour to interpolate.
    mBatch->texturedAlone = opaque && white;
    if (opaque && white) gl::UseTextureProgram(b.affine);
    // Blending a source of alpha 1 over anything gives the source: where
    // every vertex and every texel the draw can sample (the texels round
    // its texture coordinates, one more each way for linear filtering) is
    // opaque, the draw goes out without blending.
    const DWORD* rs = mRender;
    IDirectDrawSurface7* tex = mTextures[0];
    if (!opaque || !tex || !rs[D3DRENDERSTATE_ALPHABLENDENABLE] || rs[D3DRENDERSTATE_SRCBLEND] != D3DBLEND_SRCALPHA ||
        rs[D3DRENDERSTATE_DESTBLEND] != D3DBLEND_INVSRCALPHA ||
        (tex->Store().mipmaps && mStage[0][D3DTSS_MIPFILTER] != D3DTFP_NONE))
        return false;
    const int w = int(tex->Width()), h = int(tex->Height());
    // Texel ranges, a texel wider each way than the filter reaches so that
    // rounding cannot miss one (the nearest texel of a draw that puts texel
    // centres on pixel centres is exact); out of the texture they clamp to
    // its edge, or, where it repeats, the whole row or column counts.
    auto range = [nearest](float lo, float hi, int size, DWORD address, int& first, int& last) {
        if (!(hi - lo < 1e6f)) return false;
        if (nearest) {
            first = int(std::ceil(lo * float(size) - 0.501f));
            last = int(std::floor(hi * float(size) - 0.499f));
        } else {
            first = int(std::floor(lo * float(size) - 0.5f)) - 1;
            last = int(std::floor(hi * float(size) - 0.5f)) + 2;
        }
        if (first < 0 || last >= size) {
            if (AddressMode(address) == GL_CLAMP_TO_EDGE) {
                first = std::clamp(first, 0, size - 1);
                last = std::clamp(last, 0, size - 1);
            } else {
                first = 0;
                last = size - 1;
            }
        }
        return true;
    };
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!range(u0, u1, w, mStage[0][D3DTSS_ADDRESSU], x0, x1) ||
        !range(v0, v1, h, mStage[0][D3DTSS_ADDRESSV], y0, y1) || !gl::Opaque(tex, x0, y0, x1, y1))
        return false;
    glDisable(GL_BLEND);
    return true;
}

// How a batch of triangles samples its texture. Where every triangle puts
// one texel on each pixel, texel centres on pixel centres, the nearest
// texel is what linear filtering gives there, at a fraction of a software
// rasteriser's cost. Where every triangle maps texels onto pixels by an
// axis-aligned scale and the draw blends by source alpha, pixels that can
// only sample texels of zero alpha keep what lies under them: the scissor
// box leaves them out, and a batch with none to change is not drawn.
struct IDirect3DDevice7::TexelFit {
    bool nearest = false;         // sample the nearest texel
    bool boxed = false;           // draw only inside `box` (target pixels, inclusive)
    bool empty = false;           // nothing would change: no draw
    int box[4] = {0, 0, -1, -1};  // left, top, right, bottom
};

namespace {

D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) out.m[r][c] += a.m[r][k] * b.m[k][c];
    return out;
}

}  // namespace

bool IDirect3DDevice7::TargetPoint(const float* pos, const D3DMATRIX& toClip, float& x, float& y) const {
    if (mBatch->fvf & D3DFVF_XYZRHW) {
        x = pos[0];
        y = pos[1];
    } else {
        float clip[4];
        for (int c = 0; c < 4; ++c)
            clip[c] = pos[0] * toClip.m[0][c] + pos[1] * toClip.m[1][c] + pos[2] * toClip.m[2][c] + toClip.m[3][c];
        if (!(clip[3] > 0.0f)) return false;
        x = float(mViewport.dwX) + (clip[0] / clip[3] + 1.0f) * 0.5f * float(mViewport.dwWidth);
        y = float(mViewport.dwY) + (1.0f - clip[1] / clip[3]) * 0.5f * float(mViewport.dwHeight);
    }
    return std::isfinite(x) && std::isfinite(y);
}

IDirect3DDevice7::TexelFit IDirect3DDevice7::FitTexels(size_t count) {
    TexelFit fit;
    const Batch& b = *mBatch;
    IDirectDrawSurface7* tex = mTextures[0];
    const DWORD* st = mStage[0];
    const DWORD* rs = mRender;
    if (!tex || b.mode != GL_TRIANGLES || (tex->Store().mipmaps && st[D3DTSS_MIPFILTER] != D3DTFP_NONE)) return fit;
    const bool linear = st[D3DTSS_MINFILTER] != D3DTFN_POINT || st[D3DTSS_MAGFILTER] != D3DTFG_POINT;
    const bool blendsBySourceAlpha = rs[D3DRENDERSTATE_ALPHABLENDENABLE] &&
                                     rs[D3DRENDERSTATE_SRCBLEND] == D3DBLEND_SRCALPHA &&
                                     rs[D3DRENDERSTATE_DESTBLEND] == D3DBLEND_INVSRCALPHA;
    const bool writesDepth = rs[D3DRENDERSTATE_ZWRITEENABLE] && mTarget->AttachedZBuffer();
    bool trim = blendsBySourceAlpha && !writesDepth;
    if (!linear && !trim) return fit;
    const D3DMATRIX toClip = Multiply(Multiply(mWorld, mView), mProjection);
    const float size[2] = {float(tex->Width()), float(tex->Height())};

    // Per triangle: corners on the target, in texels, and the scale of the
    // axis-aligned map between them (texels per pixel).
    struct Corners {
        float at[3][2], texel[3][2], scale[2];
    };
    auto corners = [&](size_t first, Corners& c) {
        for (int k = 0; k < 3; ++k) {
            const auto* v = reinterpret_cast<const GLVertex*>(b.vertices.data() + (first + size_t(k)) * b.stride);
            if (!TargetPoint(v->pos, toClip, c.at[k][0], c.at[k][1])) return false;
            c.texel[k][0] = v->uv[0] * size[0];
            c.texel[k][1] = v->uv[1] * size[1];
        }
        const float d1x = c.at[1][0] - c.at[0][0], d1y = c.at[1][1] - c.at[0][1];
        const float d2x = c.at[2][0] - c.at[0][0], d2y = c.at[2][1] - c.at[0][1];
        const float e1u = c.texel[1][0] - c.texel[0][0], e1v = c.texel[1][1] - c.texel[0][1];
        const float e2u = c.texel[2][0] - c.texel[0][0], e2v = c.texel[2][1] - c.texel[0][1];
        const float det = d1x * d2y - d1y * d2x;
        if (det == 0.0f) {
            c.scale[0] = c.scale[1] = 0.0f;  // covers no pixel
            return true;
        }
        const float uX = (e1u * d2y - e2u * d1y) / det, uY = (e2u * d1x - e1u * d2x) / det;
        const float vX = (e1v * d2y - e2v * d1y) / det, vY = (e2v * d1x - e1v * d2x) / det;
        const float spanX = std::max({std::fabs(d1x), std::fabs(d2x), std::fabs(d1x - d2x)});
        const float spanY = std::max({std::fabs(d1y), std::fabs(d2y), std::fabs(d1y - d2y)});
        // Turned or sheared by less than a thousandth of a texel across the
        // triangle counts as axis-aligned.
        if (uX == 0.0f || vY == 0.0f || std::fabs(uY) * spanY > 1e-3f || std::fabs(vX) * spanX > 1e-3f) return false;
        c.scale[0] = uX;
        c.scale[1] = vY;
        return true;
    };

    bool onPixels = linear;
    int box[4] = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    const int target[4] = {int(mViewport.dwX), int(mViewport.dwY), int(mViewport.dwX + mViewport.dwWidth) - 1,
                           int(mViewport.dwY + mViewport.dwHeight) - 1};
    for (size_t i = 0; i + 3 <= count; i += 3) {
        Corners c;
        if (!corners(i, c)) return fit;
        if (c.scale[0] == 0.0f) continue;
        for (int axis = 0; axis < 2 && onPixels; ++axis) {
            // One texel per pixel with texel centres on pixel centres: the
            // texel coordinate less the pixel's (mirrored or not) is the same
            // half-integer at every corner.
            const float sign = c.scale[axis] > 0.0f ? 1.0f : -1.0f;
            const float offset = c.texel[0][axis] - sign * c.at[0][axis];
            for (int k = 0; k < 3 && onPixels; ++k)
                onPixels = std::fabs(c.texel[k][axis] - sign * c.at[k][axis] - offset) < 1e-3f;
            onPixels = onPixels && std::fabs(offset - 0.5f - std::round(offset - 0.5f)) < 1e-3f;
        }
    }
    fit.nearest = onPixels;
    if (!trim) return fit;

    for (size_t i = 0; i + 3 <= count && trim; i += 3) {
        Corners c;
        if (!corners(i, c)) return fit;
        if (c.scale[0] == 0.0f) continue;
        int first[2], last[2];
        bool open[2][2] = {{false, false}, {false, false}};  // a side clamped to the texture's edge
        for (int axis = 0; axis < 2 && trim; ++axis) {
            const float lo = std::min({c.texel[0][axis], c.texel[1][axis], c.texel[2][axis]});
            const float hi = std::max({c.texel[0][axis], c.texel[1][axis], c.texel[2][axis]});
            if (fit.nearest) {
                first[axis] = int(std::ceil(lo - 0.501f));
                last[axis] = int(std::floor(hi - 0.499f));
            } else {
                first[axis] = int(std::floor(lo - 0.5f)) - 1;
                last[axis] = int(std::floor(hi - 0.5f)) + 2;
            }
            const int n = int(size[axis]);
            const DWORD address = st[axis == 0 ? D3DTSS_ADDRESSU : D3DTSS_ADDRESSV];
            if ((first[axis] < 0 || last[axis] >= n) && AddressMode(address) != GL_CLAMP_TO_EDGE) trim = false;
            if (first[axis] > last[axis] || last[axis] < 0 || first[axis] >= n) trim = false;
            open[axis][0] = first[axis] <= 0;
            open[axis][1] = last[axis] >= n - 1;
            first[axis] = std::clamp(first[axis], 0, n - 1);
            last[axis] = std::clamp(last[axis], 0, n - 1);
        }
        if (!trim || !gl::NarrowToVisible(tex, first[0], first[1], last[0], last[1])) {
            trim = false;
            break;
        }
        if (first[0] > last[0]) continue;  // samples only texels of zero alpha
        int pixels[2][2];
        for (int axis = 0; axis < 2; ++axis) {
            // The texel coordinates at which the box's texels can be
            // sampled, and the target pixels whose centres map there (one
            // more each way against rounding); a side at a clamped edge of
            // the texture reaches the whole target.
            const float reach = fit.nearest ? 0.0f : 0.5f;
            const float lo = float(first[axis]) - reach, hi = float(last[axis]) + 1.0f + reach;
            float a = c.at[0][axis] + (lo - c.texel[0][axis]) / c.scale[axis];
            float z = c.at[0][axis] + (hi - c.texel[0][axis]) / c.scale[axis];
            bool openLow = open[axis][0] && first[axis] == 0,
                 openHigh = open[axis][1] && last[axis] == int(size[axis]) - 1;
            if (a > z) {
                std::swap(a, z);
                std::swap(openLow, openHigh);
            }
            pixels[axis][0] = openLow ? target[axis] : int(std::ceil(a)) - 1;
            pixels[axis][1] = openHigh ? target[axis + 2] : int(std::floor(z)) + 1;
        }
        box[0] = std::min(box[0], pixels[0][0]);
        box[1] = std::min(box[1], pixels[1][0]);
        box[2] = std::max(box[2], pixels[0][1]);
        box[3] = std::max(box[3], pixels[1][1]);
    }
    if (!trim) return fit;
    for (int k = 0; k < 2; ++k) {
        box[k] = std::max(box[k], target[k]);
        box[k + 2] = std::min(box[k + 2], target[k + 2]);
    }
    fit.empty = box[0] > box[2] || box[1] > box[3];
    fit.boxed = !fit.empty;
    std::copy(box, box + 4, fit.box);
    return fit;
}

namespace {

// Whether the alpha test lets a fragment of alpha 1 through.
bool OpaquePassesAlphaTest(const DWORD* rs) {
    if (!rs[D3DRENDERSTATE_ALPHATESTENABLE]) return true;
    const DWORD ref = rs[D3DRENDERSTATE_ALPHAREF] & 0xFF;
    switch (rs[D3DRENDERSTATE_ALPHAFUNC]) {
        case D3DCMP_NEVER:
        case D3DCMP_LESS:
            return false;
        case D3DCMP_EQUAL:
            return ref == 0xFF;
        case D3DCMP_LESSEQUAL:
            return ref == 0xFF;
        case D3DCMP_GREATER:
        case D3DCMP_NOTEQUAL:
            return ref != 0xFF;
        default:
            return true;
    }
}

}  // namespace

IDirect3DDevice7::ColourCut IDirect3DDevice7::CutByColour(size_t count) {
    const Batch& b = *mBatch;
    const DWORD* rs = mRender;
    const bool blends = rs[D3DRENDERSTATE_ALPHABLENDENABLE] != 0;
    const DWORD source = rs[D3DRENDERSTATE_SRCBLEND], dest = rs[D3DRENDERSTATE_DESTBLEND];
    if (blends && source != D3DBLEND_SRCALPHA) return ColourCut::kNone;
    bool clear = true, opaque = true;
    for (size_t i = 0; i < count && (clear || opaque); ++i) {
        const auto* v = reinterpret_cast<const GLVertex*>(b.vertices.data() + i * b.stride);
        opaque = opaque && v->color[3] == 0xFF;
        clear = clear && v->color[3] == 0;
    }
    const bool depthTest = rs[D3DRENDERSTATE_ZENABLE] && mTarget->AttachedZBuffer();
    // A source of alpha 0 weighs nothing: the target keeps its pixels
    // (texture or not, since the texture is multiplied by that alpha), and
    // what is left to write is depth.
    if (clear && blends && (dest == D3DBLEND_INVSRCALPHA || dest == D3DBLEND_ONE) &&
        !(depthTest && rs[D3DRENDERSTATE_ZWRITEENABLE]))
        return ColourCut::kHidden;
    // Blending an opaque source over anything gives the source.
    if (!b.plain || !opaque || (blends && dest != D3DBLEND_INVSRCALPHA)) return ColourCut::kNone;

    // Rectangles of one colour are the pixels they cover set to that colour:
    // a clear of those pixels, far cheaper for a software rasteriser than
    // drawing them.
    bool oneColour = Rectangles(count);
    for (size_t q = 0; q < count && oneColour; q += 6) {
        const auto* first = reinterpret_cast<const GLVertex*>(b.vertices.data() + q * b.stride);
        for (size_t k = 1; k < 6 && oneColour; ++k)
            oneColour = std::memcmp(reinterpret_cast<const GLVertex*>(b.vertices.data() + (q + k) * b.stride)->color,
                                    first->color, sizeof(first->color)) == 0;
    }
    if (oneColour) {
        for (size_t q = 0; q < count; q += 6) {
            const RECT& rect = mBatch->rects[q / 6];
            const uint8_t* c = reinterpret_cast<const GLVertex*>(b.vertices.data() + q * b.stride)->color;
            if (rect.left < rect.right && rect.top < rect.bottom)
                gl::ClearBound(rect, true, uint32_t(c[3]) << 24 | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2],
                               false, 1.0f);
        }
        return ColourCut::kCleared;
    }
    if (!blends) return ColourCut::kNone;
    glDisable(GL_BLEND);
    return ColourCut::kUnblended;
}

bool IDirect3DDevice7::Rectangles(size_t count) {
    const Batch& b = *mBatch;
    const DWORD* rs = mRender;
    if (b.mode != GL_TRIANGLES || count == 0 || count % 6 != 0 ||
        (rs[D3DRENDERSTATE_ZENABLE] && mTarget->AttachedZBuffer()) || !OpaquePassesAlphaTest(rs) ||
        rs[D3DRENDERSTATE_CULLMODE] != D3DCULL_NONE)
        return false;
    const D3DMATRIX toClip = Multiply(Multiply(mWorld, mView), mProjection);
    std::vector<RECT>& rects = mBatch->rects;
    rects.clear();
    for (size_t q = 0; q < count; q += 6) {
        float at[6][2];
        float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
        for (size_t k = 0; k < 6; ++k) {
            const auto* v = reinterpret_cast<const GLVertex*>(b.vertices.data() + (q + k) * b.stride);
            if (!TargetPoint(v->pos, toClip, at[k][0], at[k][1])) return false;
            for (int axis = 0; axis < 2; ++axis) {
                lo[axis] = std::min(lo[axis], at[k][axis]);
                hi[axis] = std::max(hi[axis], at[k][axis]);
            }
        }
        // Each triangle holds three corners of the box, and the corners the
        // two leave out face each other: they meet on a diagonal and cover
        // the box.
        int missing[2] = {0, 0};
        for (int t = 0; t < 2; ++t) {
            int corners = 0;
            for (int k = 0; k < 3; ++k) {
                const float* p = at[t * 3 + k];
                int corner = 0;
                for (int axis = 0; axis < 2; ++axis) {
                    if (std::fabs(p[axis] - hi[axis]) < 1e-4f)
                        corner |= 1 << axis;
                    else if (std::fabs(p[axis] - lo[axis]) >= 1e-4f)
                        return false;
                }
                corners |= 1 << corner;
            }
            if (std::popcount(unsigned(corners)) != 3) return false;
            missing[t] = std::countr_zero(unsigned(~corners & 0xF));
        }
        if ((missing[0] ^ missing[1]) != 3) return false;
        // The pixels whose centres lie inside, within the viewport.
        const float first[2] = {float(mViewport.dwX), float(mViewport.dwY)};
        const float last[2] = {float(mViewport.dwX + mViewport.dwWidth) - 1.0f,
                               float(mViewport.dwY + mViewport.dwHeight) - 1.0f};
        LONG box[2][2];
        for (int axis = 0; axis < 2; ++axis) {
            const float a = std::max(lo[axis], first[axis] - 0.5f), z = std::min(hi[axis], last[axis] + 0.5f);
            for (float edge : {a, z})
                if (std::fabs(edge - std::round(edge)) < 1.0f / 16) return false;
            box[axis][0] = LONG(std::ceil(a));
            box[axis][1] = LONG(std::floor(z)) + 1;
        }
        rects.push_back(RECT{box[0][0], box[1][0], box[0][1], box[1][1]});
    }
    return true;
}

bool IDirect3DDevice7::CopyTexels(size_t count) {
    const Batch& b = *mBatch;
    IDirectDrawSurface7* tex = mTextures[0];
    if (!tex || tex == mTarget || !Rectangles(count)) return false;
    const D3DMATRIX toClip = Multiply(Multiply(mWorld, mView), mProjection);
    const LONG w = LONG(tex->Width()), h = LONG(tex->Height());
    std::vector<RECT>& from = mBatch->texels;
    from.clear();
    for (size_t q = 0; q < count; q += 6) {
        // Texel coordinates run with the pixels' (not mirrored), a whole
        // number of texels from them.
        float offset[2] = {0, 0};
        for (size_t k = 0; k < 6; ++k) {
            const auto* v = reinterpret_cast<const GLVertex*>(b.vertices.data() + (q + k) * b.stride);
            float at[2];
            if (!TargetPoint(v->pos, toClip, at[0], at[1])) return false;
            for (int axis = 0; axis < 2; ++axis) {
                const float o = v->uv[axis] * float(axis == 0 ? w : h) - at[axis] - 0.5f;
                if (k == 0) offset[axis] = o;
                if (std::fabs(o - offset[axis]) > 1e-3f) return false;
            }
        }
        LONG shift[2];
        for (int axis = 0; axis < 2; ++axis) {
            if (std::fabs(offset[axis] - std::round(offset[axis])) > 1e-3f) return false;
            shift[axis] = LONG(std::lround(offset[axis]));
        }
        const RECT& to = mBatch->rects[q / 6];
        const RECT r{to.left + shift[0], to.top + shift[1], to.right + shift[0], to.bottom + shift[1]};
        if (to.left < to.right && to.top < to.bottom && (r.left < 0 || r.top < 0 || r.right > w || r.bottom > h))
            return false;
        from.push_back(r);
    }
    for (size_t i = 0; i < from.size(); ++i) {
        const RECT& to = mBatch->rects[i];
        if (to.left < to.right && to.top < to.bottom && !gl::CopyTexels(mTarget, to, tex, from[i])) return false;
    }
    return true;
}

void IDirect3DDevice7::FlushThunk(void* device) { static_cast<IDirect3DDevice7*>(device)->Flush(); }

void IDirect3DDevice7::Flush() {
    Batch& b = *mBatch;
    if (!b.open) return;
    b.open = false;
    gl::ClearPending(this);
    const size_t count = b.used / b.stride;
    if (count == 0 || !gl::Current()) {
        b.used = 0;
        return;
    }
    const uint8_t* data = b.vertices.data();
    const bool streamed = gl::StreamVertices(data, b.used);
    // Offsets into the stream buffer, or addresses in client memory.
    auto at = [&](size_t offset) -> const void* {
        return streamed ? reinterpret_cast<const void*>(offset) : data + offset;
    };
    const GLsizei stride = GLsizei(b.stride);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, at(offsetof(GLVertex, pos)));
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, at(offsetof(GLVertex, color)));
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, at(offsetof(GLVertex, uv)));
    const bool full = b.full;
    if (full) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, at(offsetof(GLVertex, normal)));
    }
    const auto secondary = full ? SecondaryColorPointer() : nullptr;
    if (secondary) {
        glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
        secondary(3, GL_UNSIGNED_BYTE, stride, at(offsetof(GLVertex, specular)));
    }
    const TexelFit fit = b.modulate && detail::gTexelFit ? FitTexels(count) : TexelFit{};
    detail::gTexelFits.nearest += fit.nearest;
    detail::gTexelFits.boxed += fit.boxed;
    detail::gTexelFits.skipped += fit.empty;
    if (fit.nearest) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    if (fit.boxed) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(fit.box[0], fit.box[1], fit.box[2] - fit.box[0] + 1, fit.box[3] - fit.box[1] + 1);
    }
    b.texturedAlone = false;
    const ColourCut cut = (b.modulate || b.plain) && detail::gTexelFit ? CutByColour(count) : ColourCut::kNone;
    detail::gTexelFits.hidden += cut == ColourCut::kHidden;
    detail::gTexelFits.unblended += cut == ColourCut::kUnblended;
    detail::gTexelFits.cleared += cut == ColourCut::kCleared;
    const bool unblended =
        cut == ColourCut::kUnblended || (cut == ColourCut::kNone && b.modulate && CheaperModulate(count, fit.nearest));
    // An opaque texture alone, one texel on each pixel: a copy of its texels.
    const bool copied =
        cut == ColourCut::kNone && fit.nearest && b.texturedAlone &&
        (unblended || !(mRender[D3DRENDERSTATE_ALPHABLENDENABLE] || mRender[D3DRENDERSTATE_ALPHATESTENABLE])) &&
        CopyTexels(count);
    detail::gTexelFits.copied += copied;
    if (!fit.empty && cut != ColourCut::kHidden && cut != ColourCut::kCleared && !copied)
        glDrawArrays(b.mode, 0, GLsizei(count));
    if (unblended) glEnable(GL_BLEND);
    if (fit.boxed) glDisable(GL_SCISSOR_TEST);
    if (fit.nearest) {
        // Back to the stage's own filter, which later batches of this
        // texture expect.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        mStage[0][D3DTSS_MINFILTER] == D3DTFN_POINT ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                        mStage[0][D3DTSS_MAGFILTER] == D3DTFG_POINT ? GL_NEAREST : GL_LINEAR);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (full) glDisableClientState(GL_NORMAL_ARRAY);
    if (secondary) glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
    if (streamed) gl::EndStream();
    b.used = 0;
}

HRESULT IDirect3DDevice7::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD count, DWORD) {
    return Draw(type, fvf, vertices, count, nullptr, 0);
}

HRESULT IDirect3DDevice7::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices,
                                               DWORD vertexCount, const WORD* indices, DWORD indexCount, DWORD) {
    if (!indices) return DDERR_INVALIDPARAMS;
    return Draw(type, fvf, vertices, vertexCount, indices, indexCount);
}

}  // namespace dx
