// The display back end's drawing side: the device state of 2-D and 3-D
// mode, blend modes with their texture-stage set-up, hints, vertex formats
// and draw calls, rectangle fills, the viewport stack, the clip rectangle
// and the transforms. Failed device calls are logged and otherwise ignored
// unless said otherwise.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatformUtils.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TDXContext.h"
#include "engine/media/TDxError.h"
#include "engine/media/TDxTextureData.h"
#include "engine/media/TMediaPlatform.h"
#include "engine/media/TPlatformData.h"
#include "engine/media/TRenderer.h"
#include "engine/media/TTexture.h"
#include "engine/media/TVertexArray.h"
#include "platform/directx/D3DX.h"

using namespace dx;

namespace {

// Source name given to every logged device failure in this file; the integer site passed to Check
// alongside it tells the calls apart.
const char kDrawSource[] = "dxdraw";
// The largest value a uint16_t index can hold: it caps the shared identity index buffer and sizes
// the pieces of the brokenindexedverts path.
constexpr int kMaxIndexedVertices = 65535;

// One buffer for the software expansion of indexed draws, kept between
// draws and only grown.
std::vector<TVertex> gExpanded;

// Only logs: a failed call is not retried, does not mark the device broken and does not stop the
// caller.
void Check(HRESULT hr, int site) {
    if (Failed(hr)) LogDxError(hr, kDrawSource, site);
}

using media::ViewportScale;
// When hosted, device viewports and front-buffer fill rectangles are scaled by ViewportScale.
bool Embedded() { return media::Hosted(); }

// False while no renderer exists, so the 2-D projection is then never rebuilt.
bool RendererIn2d() {
    TRenderer* r = TRenderer::Peek();
    return r && r->IsIn2d();
}

// Copies the 16 floats in storage order with no transpose, so TMat4 must store its elements in
// D3DMATRIX order.
D3DMATRIX ToD3D(const TMat4& m) {
    D3DMATRIX out;
    std::memcpy(out.m, m.m, sizeof(out.m));
    return out;
}

// Kinds 1 and 2 carry their own colour (lit vertices), kind 3 is already transformed, and every
// other kind, 0 included, is an untransformed vertex the device lights.
DWORD VertexFormat(int kind) {
    if (kind == 1 || kind == 2) return D3DFVF_LVERTEX;
    if (kind == 3) return D3DFVF_TLVERTEX;
    return D3DFVF_VERTEX;
}

// A colour for a colour fill in the surface's own format: each channel's
// float times its mask, masked, the four added.
DWORD FillColour(const DDPIXELFORMAT& f, const float colour[4]) {
    // Clamped to 0..1, scaled by the whole mask, then masked so bits below the channel fall away:
    // 0.5 with red mask 0xF800 gives 31744 = 0x7C00, masked to 0x7800.
    auto part = [](float c, DWORD mask) {
        const double v = std::clamp(double(c), 0.0, 1.0) * double(mask);
        return DWORD(uint64_t(v) & mask);
    };
    // Without alpha pixels the mask is 0, so colour[3] adds nothing.
    const DWORD alpha = (f.dwFlags & DDPF_ALPHAPIXELS) ? f.dwRGBAlphaBitMask : 0;
    return part(colour[0], f.dwRBitMask) + part(colour[1], f.dwGBitMask) + part(colour[2], f.dwBBitMask) +
           part(colour[3], alpha);
}

// Truncates rather than rounds and saturates: 0.999 gives 254, 1.2 gives 255, anything at or below
// 0 gives 0.
uint8_t ColourByte(float c) {
    const float v = std::trunc(c * 255.0f);
    return uint8_t(v > 255.0f ? 255.0f : v > 0.0f ? v : 0.0f);
}

}  // namespace

// --- hints -------------------------------------------------------------------------

void TPlatformData::SetHint(TString name, TString value) {
    TDisplayState* st = mState;
    // Only values above zero turn a hint on; names not listed below are ignored.
    const bool on = value.ToInt() > 0;
    if (name == "antialias") {
        st->mAntialias = on;
        // Antialiasing is the one hint sent to the device at once; without a device it is only
        // stored. The other three are read later by SetBlendMode and the stage set-up, so they
        // take effect at the next blend or texture change.
        if (st->mDevice)
            Check(st->mDevice->SetRenderState(D3DRENDERSTATE_ANTIALIAS,
                                              on ? D3DANTIALIAS_SORTINDEPENDENT : D3DANTIALIAS_NONE),
                  1);
    } else if (name == "hint_antialias") {
        st->mHintAntialias = on;
    } else if (name == "new_subtractive") {
        st->mNewSubtractive = on;
    } else if (name == "new_render_blend") {
        st->mNewRenderBlend = on;
    }
}

TString TPlatformData::GetHint(TString name) const {
    const TDisplayState* st = mState;
    if (name == "antialias") return st->mAntialias ? "1" : "0";
    if (name == "hint_antialias") return st->mHintAntialias ? "1" : "0";
    if (name == "new_subtractive") return st->mNewSubtractive ? "1" : "0";
    // Read-only and derived: SetHint has no matching name. Reports 1 when memory is low or the
    // current depth is 15 or 16 bits; unknown names give an empty string.
    if (name == "16bitmode") return (st->mLowMemory || st->mBitDepth == 16 || st->mBitDepth == 15) ? "1" : "0";
    return TString();
}

// --- mode set-up ----------------------------------------------------------------------

bool TPlatformData::Setup2d() {
    // Runs without a device too: each setter below stores what it stores and skips the device, so
    // the function always returns true.
    TDisplayState* st = mState;
    if (IDirect3DDevice7* d = st->mDevice) {
        Check(d->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, 0), 10);
        Check(d->SetRenderState(D3DRENDERSTATE_CLIPPING, 0), 11);
    }
    // 3 maps to clamp in both directions; SetTextureAddress turns every value but 1 and 2 into
    // clamp.
    SetTextureAddress(3, 3);
    SetBlendMode(0);
    SetTextureFilter(1);
    SetZTest(false);
    SetZWrite(false);
    // 1 means no culling, since SetCullMode only knows 2 and 3.
    SetCullMode(1);
    const TMat4 identity;
    SetWorldTransform(identity);
    SetViewTransform(identity);
    // The 2-D orthographic projection is built lazily by SelectFormat at the next 2-D draw, over
    // the viewport and clip current then.
    st->mProjectionDirty = true;
    return true;
}

// Leaves blend, filter, z and culling as they are; the next Setup2d or Setup3d sets them again.
void TPlatformData::Teardown2d() {
    // Through the renderer, so that its current texture is forgotten too.
    if (TRenderer* renderer = TRenderer::Peek())
        renderer->SetTexture(nullptr);
    else
        SetTexture(nullptr);
    const TMat4 identity;
    SetWorldTransform(identity);
    SetViewTransform(identity);
}

// The projection is not touched here: 3-D draws use whatever SetProjection or SetPerspective set
// last.
bool TPlatformData::Setup3d() {
    TDisplayState* st = mState;
    if (IDirect3DDevice7* d = st->mDevice) {
        Check(d->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, st->mNoSpecular ? 0 : 1), 12);
        Check(d->SetRenderState(D3DRENDERSTATE_CLIPPING, 1), 13);
    }
    SetZTest(true);
    SetZWrite(true);
    SetBlendMode(0);
    SetTextureFilter(1);
    SetTextureAddress(1, 1);
    // 3 selects counter-clockwise culling; wrap addressing (1) tiles textures.
    SetCullMode(3);
    return true;
}

// --- blend modes and the texture stage --------------------------------------------------

namespace {

// A mode-4 render target is active: coverage is drawn as grey levels.
bool ClearedTarget(const TDisplayState* st) { return st->mTarget && st->mRenderTargetMode == 4; }

// GetTexture adds a reference to the surface it returns, so it is released at once; a failed query
// counts as no texture.
bool TextureBound(IDirect3DDevice7* d) {
    IDirectDrawSurface7* bound = nullptr;
    if (Failed(d->GetTexture(0, &bound)) || !bound) return false;
    bound->Release();
    return true;
}

// Must run after every blend-mode or texture change, because its choice depends on both;
// SetBlendMode and SetTexture call it last.
void ApplyStageSetup(TDisplayState* st) {
    IDirect3DDevice7* d = st->mDevice;
    if (!d) return;
    const int mode = st->mBlendMode;
    // Sites are 30 plus the stage-state type, so a logged failure names the state that failed.
    auto ts = [d](D3DTEXTURESTAGESTATETYPE s, DWORD v) { Check(d->SetTextureStageState(0, s, v), 30 + int(s)); };
    // A white texture factor makes every D3DTA_TFACTOR argument below mean full colour and full
    // alpha.
    Check(d->SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, 0xFFFFFFFFu), 29);
    // Into a mode-4 target colour is replaced by coverage: the chosen alpha replicated into all
    // channels, with the alpha written fixed at full.
    if (ClearedTarget(st)) {
        if (mode == 3 && st->mNewSubtractive) {
            ts(D3DTSS_COLORARG1, D3DTA_TFACTOR);
        } else if (TextureBound(d)) {
            ts(D3DTSS_COLORARG1, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE);
            if (st->mNewRenderBlend) ts(D3DTSS_COLORARG2, D3DTA_DIFFUSE | D3DTA_ALPHAREPLICATE);
            ts(D3DTSS_COLOROP, D3DTOP_MODULATE);
        } else {
            ts(D3DTSS_COLORARG1, D3DTA_DIFFUSE | D3DTA_ALPHAREPLICATE);
            if (st->mNewRenderBlend) ts(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        }
        // Without new_render_blend the colour op ends as argument 1 alone in every branch,
        // replacing the modulate chosen above.
        if (!st->mNewRenderBlend) ts(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        ts(D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
        ts(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        return;
    }
    ts(D3DTSS_COLORARG1, D3DTA_TEXTURE);
    if (st->mNewRenderBlend) ts(D3DTSS_COLORARG2, D3DTA_CURRENT);
    ts(D3DTSS_COLOROP, D3DTOP_MODULATE);
    // Opaque mode 1, and subtractive mode 3 under new_subtractive, take full alpha from the
    // factor; other modes modulate the texture's alpha with the stage's second alpha argument as
    // the device has it.
    if (mode == 1 || (mode == 3 && st->mNewSubtractive)) {
        ts(D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
        ts(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    } else {
        ts(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        ts(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    }
}

}  // namespace

// The mode is stored even without a device, so a later stage set-up still sees it. Values outside
// 0 to 4 leave the blend states as they were but still reapply the stage.
void TPlatformData::SetBlendMode(int mode) {
    TDisplayState* st = mState;
    st->mBlendMode = mode;
    IDirect3DDevice7* d = st->mDevice;
    if (!d) return;
    const bool cleared = ClearedTarget(st);
    auto blend = [d](DWORD source, DWORD dest) {
        Check(d->SetRenderState(D3DRENDERSTATE_SRCBLEND, source), 20);
        Check(d->SetRenderState(D3DRENDERSTATE_DESTBLEND, dest), 21);
        Check(d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1), 22);
    };
    switch (mode) {
        case 0:
            // In a cleared target normal blending becomes additive, so coverage piles up as grey
            // levels instead of replacing what is below.
            if (cleared)
                blend(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
            else
                blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
            break;
        case 1:
            // Only switches blending off; the source and destination factors keep their previous
            // values.
            Check(d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0), 23);
            break;
        case 2:
            blend(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
            break;
        case 3:
            // Outside a cleared target the destination is scaled by one minus the source colour,
            // darkening by it; inside one, new_subtractive adds instead and otherwise normal alpha
            // blending is used.
            if (!cleared)
                blend(D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR);
            else if (st->mNewSubtractive)
                blend(D3DBLEND_ONE, D3DBLEND_ONE);
            else
                blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
            break;
        case 4:
            // Multiplies the destination by the source colour.
            blend(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR);
            break;
        default:
            break;
    }
    ApplyStageSetup(st);
}

void TPlatformData::SetTexture(std::shared_ptr<TTexture> texture) {
    // Gated on IsDeviceReady rather than only on a device, so nothing is bound while the device is
    // not ready.
    if (!IsDeviceReady()) return;
    Check(mState->mDevice->SetTexture(0, DxSurfaceOf(texture)), 40);
    // Reapplied because in a cleared target the colour arguments depend on whether a texture is
    // bound.
    ApplyStageSetup(mState);
}

// --- small state setters ---------------------------------------------------------------

void TPlatformData::SetCullMode(int mode) {
    if (!mState->mDevice) return;
    // 2 clockwise, 3 counter-clockwise, any other value none.
    const DWORD cull = mode == 2 ? D3DCULL_CW : mode == 3 ? D3DCULL_CCW : D3DCULL_NONE;
    Check(mState->mDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, cull), 50);
}

void TPlatformData::SetTextureFilter(int filter) {
    IDirect3DDevice7* d = mState->mDevice;
    // Values other than 0 (point) and 1 (linear) change nothing; the mip filter follows the same
    // choice.
    if (!d || (filter != 0 && filter != 1)) return;
    const bool linear = filter == 1;
    Check(d->SetTextureStageState(0, D3DTSS_MAGFILTER, linear ? D3DTFG_LINEAR : D3DTFG_POINT), 51);
    Check(d->SetTextureStageState(0, D3DTSS_MINFILTER, linear ? D3DTFN_LINEAR : D3DTFN_POINT), 52);
    Check(d->SetTextureStageState(0, D3DTSS_MIPFILTER, linear ? D3DTFP_LINEAR : D3DTFP_POINT), 53);
}

void TPlatformData::SetTextureAddress(int u, int v) {
    IDirect3DDevice7* d = mState->mDevice;
    if (!d) return;
    auto mode = [](int m) { return m == 1 ? D3DTADDRESS_WRAP : m == 2 ? D3DTADDRESS_MIRROR : D3DTADDRESS_CLAMP; };
    Check(d->SetTextureStageState(0, D3DTSS_ADDRESSU, mode(u)), 54);
    Check(d->SetTextureStageState(0, D3DTSS_ADDRESSV, mode(v)), 55);
}

void TPlatformData::SetZTest(bool on) {
    // The flag is stored even when there is no device to receive it.
    mState->mZTest = on;
    if (mState->mDevice) Check(mState->mDevice->SetRenderState(D3DRENDERSTATE_ZENABLE, on ? 1 : 0), 56);
}

void TPlatformData::SetZWrite(bool on) {
    mState->mZWrite = on;
    if (mState->mDevice) Check(mState->mDevice->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, on ? 1 : 0), 57);
}

void TPlatformData::SetShadeMode(int mode) {
    if (!mState->mDevice) return;
    // 2 is Gouraud; any other value gives flat shading.
    Check(mState->mDevice->SetRenderState(D3DRENDERSTATE_SHADEMODE, mode == 2 ? D3DSHADE_GOURAUD : D3DSHADE_FLAT), 58);
}

void TPlatformData::SetAmbient(const TVec4& colour) {
    if (mState->mDevice) Check(mState->mDevice->SetRenderState(D3DRENDERSTATE_AMBIENT, TColor(colour).Value()), 59);
}

void TPlatformData::SetMaterial(const D3DMATERIAL7& material) {
    if (mState->mDevice) Check(mState->mDevice->SetMaterial(&material), 60);
}

// --- transforms --------------------------------------------------------------------------

void TPlatformData::SetWorldTransform(const TMat4& matrix) {
    if (!mState->mDevice) return;
    const D3DMATRIX m = ToD3D(matrix);
    Check(mState->mDevice->SetTransform(D3DTRANSFORMSTATE_WORLD, &m), 61);
}

void TPlatformData::SetViewTransform(const TMat4& matrix) {
    if (!mState->mDevice) return;
    const D3DMATRIX m = ToD3D(matrix);
    Check(mState->mDevice->SetTransform(D3DTRANSFORMSTATE_VIEW, &m), 62);
}

void TPlatformData::SetProjection(const TMat4& matrix) {
    // Stored and the dirty flag cleared even without a device, so an explicit projection stays
    // until a viewport, clip or Setup2d marks it dirty again.
    mState->mProjection = matrix;
    mState->mProjectionDirty = false;
    if (!mState->mDevice) return;
    const D3DMATRIX m = ToD3D(matrix);
    Check(mState->mDevice->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &m), 63);
}

void TPlatformData::SetPerspective(float nearPlane, float farPlane, float fieldOfView, float aspect) {
    TDisplayState* st = mState;
    // Near and far are also used by the 2-D orthographic projection SelectFormat builds.
    st->mNear = nearPlane;
    st->mFar = farPlane;
    TRect visible;
    visible.Intersect(st->mViewport, st->mDisplayRect);
    // At least 1 each way, so an empty overlap cannot divide by zero; an aspect of 0 asks for the
    // visible width over height.
    const float width = float(std::max(visible.right - visible.left, 1));
    const float height = float(std::max(visible.bottom - visible.top, 1));
    if (aspect == 0.0f) aspect = width / height;
    // A viewport showing part of the display sees a wider angle, so that
    // the scene keeps the scale it has on the whole display.
    const float displayHeight = float(std::max(st->mDisplayRect.bottom - st->mDisplayRect.top, 1));
    // Example: a 60 degree angle with 300 visible rows of a 600-row display becomes 2 atan(tan 30°
    // × 2) ≈ 98 degrees.
    if (height < displayHeight) fieldOfView = 2.0f * std::atan(std::tan(fieldOfView * 0.5f) * displayHeight / height);
    TMat4 projection;
    projection.SetPerspective(nearPlane, farPlane, fieldOfView, aspect, TVec2(0.0f, 0.0f));
    SetProjection(projection);
}

// --- viewport and clip -------------------------------------------------------------------

namespace {

// Sets the device viewport: the rectangle (already intersected with the clip
// rectangle by the caller) clamped to the display and scaled when embedded.
HRESULT ApplyDeviceViewport(TDisplayState* st, TRect r) {
    // Without a device this reports success, so SetViewport keeps the new rectangle.
    if (!st->mDevice) return D3D_OK;
    const int w = st->mDisplayRect.right - st->mDisplayRect.left;
    const int h = st->mDisplayRect.bottom - st->mDisplayRect.top;
    // On an 800×600 display, (-10, 50, 900, 700) becomes (0, 50, 800, 600); right and bottom never
    // fall below left and top, so width and height are never negative.
    r.left = std::clamp(r.left, 0, std::max(w - 1, 0));
    r.top = std::clamp(r.top, 0, std::max(h - 1, 0));
    r.right = std::clamp(r.right, r.left, std::max(w, r.left));
    r.bottom = std::clamp(r.bottom, r.top, std::max(h, r.top));
    // Scaling comes after clamping, so the clamp is in unscaled display coordinates.
    if (Embedded()) {
        const TVec2 s = ViewportScale();
        r = TRect(int(std::lround(r.left * s.x)), int(std::lround(r.top * s.y)), int(std::lround(r.right * s.x)),
                  int(std::lround(r.bottom * s.y)));
    }
    const D3DVIEWPORT7 vp{DWORD(r.left), DWORD(r.top), DWORD(r.right - r.left), DWORD(r.bottom - r.top), 0.0f, 1.0f};
    return st->mDevice->SetViewport(&vp);
}

// The device viewport is always the stored viewport intersected with the clip rectangle.
HRESULT ApplyViewport(TDisplayState* st) {
    TRect r;
    r.Intersect(st->mViewport, st->mClipRect);
    return ApplyDeviceViewport(st, r);
}

}  // namespace

void TPlatformData::SetViewport(int left, int top, int right, int bottom) {
    TDisplayState* st = mState;
    const TRect previous = st->mViewport;
    st->mViewport = TRect(left, top, right, bottom);
    // Marked dirty so the next 2-D draw rebuilds its projection over the new rectangle.
    st->mProjectionDirty = true;
    const HRESULT hr = ApplyViewport(st);
    // On failure the previous rectangle is put back and reapplied; the outcome of that reapply is
    // not checked.
    if (Failed(hr)) {
        Log("Bad viewport: %d, %d, %d, %d", left, top, right, bottom);
        st->mViewport = previous;
        ApplyViewport(st);
    }
}

void TPlatformData::PushViewport(int left, int top, int right, int bottom) {
    // Saves the stored viewport, not the clip-intersected one the device received.
    mState->mViewportStack.push_front(mState->mViewport);
    SetViewport(left, top, right, bottom);
}

void TPlatformData::PopViewport() {
    TDisplayState* st = mState;
    // An empty stack is logged and nothing changes.
    if (st->mViewportStack.empty()) {
        Log("ERROR: TPlatformData::PopViewport called with no viewport pushed");
        return;
    }
    st->mViewport = st->mViewportStack.front();
    st->mViewportStack.pop_front();
    st->mProjectionDirty = true;
    // Applied through the clip rectangle like every other viewport, so that
    // the device viewport matches the projection built over that overlap.
    Check(ApplyViewport(st), 70);
}

// A single rectangle, not stacked: each call replaces the last and reapplies the viewport.
void TPlatformData::SetClipRect(const TRect& clip) {
    mState->mClipRect = clip;
    mState->mProjectionDirty = true;
    Check(ApplyViewport(mState), 71);
}

// --- drawing -------------------------------------------------------------------------------

namespace {

// The device's vertex format for a kind, with lighting to match; rebuilds
// the 2-D projection when it is out of date.
DWORD SelectFormat(TDisplayState* st, int kind) {
    // Lighting is off for kinds 1 to 3, whose colours are given, and on for any other kind.
    Check(st->mDevice->SetRenderState(D3DRENDERSTATE_LIGHTING, kind >= 1 && kind <= 3 ? 0 : 1), 80);
    // Rebuilt only for non-transformed kinds while dirty and in 2-D; during 3-D the flag stays set
    // until the next 2-D draw.
    if (kind != 3 && st->mProjectionDirty && RendererIn2d()) {
        // Orthographic over the visible part of the viewport, in
        // coordinates relative to the viewport's top-left corner, each edge
        // moved by the calibrated texel offset.
        TRect visible;
        visible.Intersect(st->mViewport, st->mDisplayRect);
        visible.Intersect(visible, st->mClipRect);
        // Example: viewport (100, 50, 500, 350) fully visible with the default offset -0.5 gives
        // left 0.5, right 400.5, top 0.5, bottom 300.5.
        const float shift = -st->mTexelOffset;
        const float left = float(visible.left - st->mViewport.left) + shift;
        const float right = float(visible.right - st->mViewport.left) + shift;
        const float top = float(visible.top - st->mViewport.top) + shift;
        const float bottom = float(visible.bottom - st->mViewport.top) + shift;
        D3DMATRIX m;
        // Bottom and top are passed swapped so y grows downward. An empty overlap sets no matrix
        // yet still clears the flag, so nothing is rebuilt until the next change marks it dirty.
        if (right != left && bottom != top) {
            D3DXMatrixOrthoOffCenter(&m, left, right, bottom, top, st->mNear, st->mFar);
            Check(st->mDevice->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &m), 81);
            std::memcpy(st->mProjection.m, m.m, sizeof(m.m));
        }
        st->mProjectionDirty = false;
    }
    return VertexFormat(kind);
}

// Entry i holds i, so an indexed draw through these equals a plain draw in order. The count must
// not exceed kMaxIndexedVertices.
void EnsureIdentityIndices(TDisplayState* st, int count) {
    if (st->mIdentityCapacity >= count) return;
    int capacity = std::max<int>(st->mIdentityCapacity, 1);
    while (capacity < count) capacity = std::min(capacity * 2, kMaxIndexedVertices);
    auto* indices = new uint16_t[size_t(capacity)];
    for (int i = 0; i < capacity; ++i) indices[i] = uint16_t(i);
    // The old array is freed only after the new one is filled.
    delete[] st->mIdentityIndices;
    st->mIdentityIndices = indices;
    st->mIdentityCapacity = uint16_t(capacity);
}

}  // namespace

void TPlatformData::DrawVertices(int primitiveType, const TVertexArray& vertices) {
    TDisplayState* st = mState;
    // Skipped while the device is broken or missing; zero vertices with no data pass through to
    // the device.
    if (st->mBroken || !st->mDevice) return;
    const int count = vertices.GetCount();
    if (count < 0 || (count > 0 && !vertices.GetVertices())) {
        Log("ERROR: TPlatformData::DrawVertices: %d vertices without data", count);
        return;
    }
    if (IsEnabled(Setting("brokenindexedverts"))) {
        // This device draws only through indices, at most 65535 vertices at
        // a time: larger batches go in pieces that keep every primitive
        // whole.
        const auto* base = static_cast<const TVertex*>(vertices.GetVertices());
        // Line lists use 65534 so no line is split; line strips and fans repeat one vertex between
        // pieces; triangle strips use an even 65534 and repeat two, so each piece starts at an
        // even offset and keeps its winding.
        int piece = kMaxIndexedVertices, overlap = 0;
        switch (primitiveType) {
            case D3DPT_LINELIST:
                piece = kMaxIndexedVertices - 1;
                break;
            case D3DPT_LINESTRIP:
                overlap = 1;
                break;
            case D3DPT_TRIANGLESTRIP:
                piece = kMaxIndexedVertices - 1;
                overlap = 2;
                break;
            case D3DPT_TRIANGLEFAN:
                overlap = 1;
                break;
            default:
                break;  // points and triangle lists: 65535 is a multiple of 1 and 3
        }
        auto make = [&vertices](const void* data, int n) {
            // Kind 3 pieces are made through CreateKind3; every other kind goes through Create.
            return vertices.GetKind() == 3 ? TVertexArray::CreateKind3(data, n) : TVertexArray::Create(data, n);
        };
        std::vector<TVertex> fan;
        for (int start = 0; start < count;) {
            TVertexArray part;
            int consumed = 0;  // vertices of the batch this piece covers, from start
            if (primitiveType == D3DPT_TRIANGLEFAN && start > 0) {
                // Every piece of a fan starts from the fan's first vertex.
                consumed = std::min(piece - 1, count - start);
                fan.assign(1, base[0]);
                fan.insert(fan.end(), base + start, base + start + consumed);
                part = make(fan.data(), consumed + 1);
            } else {
                consumed = std::min(piece, count - start);
                part = make(base + start, consumed);
            }
            EnsureIdentityIndices(st, part.GetCount());
            DrawIndexedVertices(primitiveType, part, st->mIdentityIndices, part.GetCount());
            // Stops before advancing, so the last piece never repeats.
            if (start + consumed >= count) break;
            start += consumed - overlap;
        }
        return;
    }
    const DWORD fvf = SelectFormat(st, vertices.GetKind());
    const HRESULT hr =
        st->mDevice->DrawPrimitive(D3DPRIMITIVETYPE(primitiveType), fvf, vertices.GetVertices(), DWORD(count), 0);
    // Out of video memory goes to OutOfVideoMemory; any other failure marks the device broken,
    // which stops later draws until recovery.
    if (hr == DDERR_OUTOFVIDEOMEMORY) {
        Log("DrawVertices out of video memory");
        OutOfVideoMemory();
    } else if (Failed(hr)) {
        LogDxError(hr, kDrawSource, 90);
        MarkBroken();
    }
}

void TPlatformData::DrawIndexedVertices(int primitiveType, const TVertexArray& vertices, const uint16_t* indices,
                                        int count) {
    TDisplayState* st = mState;
    if (st->mBroken || !st->mDevice) return;
    const int vertexCount = vertices.GetCount();
    // Checked before any device state changes; a bad call draws nothing.
    if (count < 0 || vertexCount < 0 || (count > 0 && !indices) || (vertexCount > 0 && !vertices.GetVertices())) {
        Log("ERROR: TPlatformData::DrawIndexedVertices: %d indices over %d vertices without data", count, vertexCount);
        return;
    }
    // Lighting and the 2-D projection are set here, before the index check below, so they change
    // even if that check aborts the draw.
    const DWORD fvf = SelectFormat(st, vertices.GetKind());
    HRESULT hr;
    // Expansion copies each indexed vertex into the shared buffer and draws it unindexed; one
    // index past the vertices aborts the whole draw, while the hardware path does not check
    // indices.
    if (mExpandIndexed && mBrokenIndexHardware) {
        const auto* base = static_cast<const TVertex*>(vertices.GetVertices());
        if (gExpanded.size() < size_t(count)) gExpanded.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            if (indices[i] >= vertexCount) {
                Log("ERROR: TPlatformData::DrawIndexedVertices: index %d beyond %d vertices", int(indices[i]),
                    vertexCount);
                return;
            }
            gExpanded[size_t(i)] = base[indices[i]];
        }
        hr = st->mDevice->DrawPrimitive(D3DPRIMITIVETYPE(primitiveType), fvf, gExpanded.data(), DWORD(count), 0);
    } else {
        hr = st->mDevice->DrawIndexedPrimitive(D3DPRIMITIVETYPE(primitiveType), fvf, vertices.GetVertices(),
                                               DWORD(vertexCount), indices, DWORD(count), 0);
    }
    // Unlike DrawVertices, a failure here is only logged: the device is not marked broken and
    // memory shortage is not reported.
    Check(hr, 91);
}

// --- rectangle fills --------------------------------------------------------------------------

void TPlatformData::FillRect(int left, int top, int right, int bottom, const float colour[4],
                             std::shared_ptr<TTexture> target) {
    TDisplayState* st = mState;
    TRenderer* renderer = TRenderer::Peek();
    // Inside a frame with no target, the fill is drawn as an untextured quad so it is ordered with
    // other drawing; otherwise it is a direct colour blit.
    if (!target && renderer && renderer->IsDrawing()) {
        // Inside a frame: a quad in the colour, in 2-D mode, untextured.
        const bool was3d = renderer->IsIn3d();
        if (was3d) renderer->End3d();
        // 2-D is begun only if not already active and ended below only if begun here; 3-D is ended
        // and restarted around the quad.
        const bool began2d = !renderer->IsIn2d() && renderer->Begin2d();
        const std::shared_ptr<TTexture> previous = renderer->GetTexture();
        renderer->SetTexture(nullptr);
        // Blend mode 0 is left in place afterwards; only the renderer's mode and texture are
        // restored.
        SetBlendMode(0);
        const uint32_t diffuse =
            TColor(ColourByte(colour[0]), ColourByte(colour[1]), ColourByte(colour[2]), ColourByte(colour[3])).Value();
        // Relative to the viewport's top-left corner, matching the 2-D projection SelectFormat
        // builds.
        const float x0 = float(left - st->mViewport.left), y0 = float(top - st->mViewport.top);
        const float x1 = float(right - st->mViewport.left), y1 = float(bottom - st->mViewport.top);
        const uint32_t black = 0xFF000000u;
        const TVertex quad[4] = {{x0, y0, 0.1f, 0.5f, diffuse, black, 0, 0},
                                 {x1, y0, 0.1f, 0.5f, diffuse, black, 1, 0},
                                 {x1, y1, 0.1f, 0.5f, diffuse, black, 1, 1},
                                 {x0, y1, 0.1f, 0.5f, diffuse, black, 0, 1}};
        DrawVertices(D3DPT_TRIANGLEFAN, TVertexArray::Create(quad, 4));
        if (began2d) renderer->End2d();
        if (was3d) renderer->Begin3d();
        renderer->SetTexture(previous);
        return;
    }

    IDirectDrawSurface7* surface = nullptr;
    TRect r(left, top, right, bottom);
    if (target) {
        surface = DxSurfaceOf(target);
        // A target fill is clipped to the texture's size; a front-buffer fill is clipped to the
        // renderer's clip rectangle, or the stored one without a renderer, then scaled when
        // hosted.
        r.Intersect(r, TRect(0, 0, int(target->GetWidth()), int(target->GetHeight())));
    } else {
        surface = st->mContext->GetFrontBuffer();
        r.Intersect(r, renderer ? renderer->GetClipRect() : st->mClipRect);
        if (Embedded()) {
            const TVec2 s = ViewportScale();
            r = TRect(int(std::lround(r.left * s.x)), int(std::lround(r.top * s.y)), int(std::lround(r.right * s.x)),
                      int(std::lround(r.bottom * s.y)));
        }
    }
    // No surface, an empty rectangle or an unreadable pixel format ends the fill with nothing
    // drawn.
    if (!surface || r.right <= r.left || r.bottom <= r.top) return;
    DDPIXELFORMAT format{};
    format.dwSize = sizeof(format);
    if (Failed(surface->GetPixelFormat(&format))) return;
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = FillColour(format, colour);
    RECT dest{r.left, r.top, r.right, r.bottom};
    // DDBLT_WAIT makes the blit wait while the blitter is busy instead of failing; a failure is
    // only logged.
    const HRESULT hr = surface->Blt(&dest, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    Check(hr, 100);
}
