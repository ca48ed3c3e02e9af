#pragma once
// Direct3D 7 over OpenGL 2.1 (compatibility profile): device enumeration,
// z-buffer formats and the immediate-mode device with its render states,
// texture-stage states, transforms, viewport, material and draw calls.
//
// The device gathers consecutive draws made under the same state into one
// batch and sends it to GL as one draw call from a streamed vertex buffer.
// A batch goes out before anything that could see or change its result: a
// state change, another primitive class or vertex format, a render-target
// switch, a clear, the end of the scene, and (through the GL back end) every
// lock, blit, fill, read-back and presentation of any surface. What lands
// in the target is what drawing one call at a time gives.
#include <memory>

#include "platform/directx/DDraw.h"

namespace dx {

using LPD3DENUMDEVICESCALLBACK7 = HRESULT (*)(char* description, char* name, D3DDEVICEDESC7* desc, void* context);
using LPD3DENUMPIXELFORMATSCALLBACK = HRESULT (*)(DDPIXELFORMAT* format, void* context);

class IDirect3D7 : public Unknown {
public:
    HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK7 callback, void* context);
    HRESULT EnumZBufferFormats(const GUID& device, LPD3DENUMPIXELFORMATSCALLBACK callback, void* context);
    HRESULT CreateDevice(const GUID& device, IDirectDrawSurface7* target, IDirect3DDevice7** out);
    HRESULT EvictManagedTextures();

private:
    friend class IDirectDraw7;
    explicit IDirect3D7(IDirectDraw7* owner);
    ~IDirect3D7() override;
    IDirectDraw7* mOwner;  // referenced
};

class IDirect3DDevice7 : public Unknown {
public:
    HRESULT GetCaps(D3DDEVICEDESC7* desc);
    HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, void* context);
    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT Clear(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD stencil);
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value);
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value);
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value);
    HRESULT SetTexture(DWORD stage, IDirectDrawSurface7* texture);
    HRESULT GetTexture(DWORD stage, IDirectDrawSurface7** texture);
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix);
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix);
    HRESULT SetViewport(const D3DVIEWPORT7* viewport);
    HRESULT GetViewport(D3DVIEWPORT7* viewport);
    HRESULT SetMaterial(const D3DMATERIAL7* material);
    HRESULT GetMaterial(D3DMATERIAL7* material);
    HRESULT SetRenderTarget(IDirectDrawSurface7* target, DWORD flags);
    HRESULT GetRenderTarget(IDirectDrawSurface7** target);
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD count, DWORD flags);
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD vertexCount,
                                 const WORD* indices, DWORD indexCount, DWORD flags);

    bool IsHardware() const { return mDesc.dwDevCaps & D3DDEVCAPS_HWRASTERIZATION; }

private:
    friend class IDirect3D7;
    IDirect3DDevice7(IDirectDraw7* owner, const D3DDEVICEDESC7& desc, IDirectDrawSurface7* target);
    ~IDirect3DDevice7() override;

    HRESULT CheckTarget();
    void ApplyState(DWORD fvf);
    HRESULT Draw(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD vertexCount, const WORD* indices,
                 DWORD indexCount);
    // Sends the gathered draws to GL (nothing when none wait).
    void Flush();
    static void FlushThunk(void* device);
    // For a batch of the modulate program, about to be drawn: the texture
    // program where every vertex colour is opaque white, and blending off
    // where the source is opaque wherever it can sample (true then; the
    // caller turns blending back on after the draw).
    bool CheaperModulate(size_t count, bool nearest);
    // What the vertex colours of a batch of the modulate program or of the
    // vertex colour alone allow, blending by source alpha: nothing to draw
    // where every vertex is transparent; for the vertex colour alone,
    // blending off where every vertex is opaque (the caller turns it back
    // on after the draw), and opaque rectangles of one colour made as clears
    // of the pixels they cover (done here).
    enum class ColourCut { kNone, kHidden, kUnblended, kCleared };
    ColourCut CutByColour(size_t count);
    // Whether a batch of triangles is rectangles on the target's axes (two
    // triangles each, every pixel of the box covered once), each covering
    // the pixels whose centres it holds (edges that pass close to a pixel
    // centre are left to the rasteriser), that nothing else decides about
    // (depth, culling, an alpha test an opaque source would fail); those
    // pixels, within the viewport, go to the batch's `rects`.
    bool Rectangles(size_t count);
    // For a batch of rectangles of the texture alone, unblended, each texel
    // on one pixel with texel centres on pixel centres: the texels copied
    // onto the pixels (true, done), the same picture without shading them.
    bool CopyTexels(size_t count);
    // Where a batch of triangles samples its texture (see TexelFit).
    struct TexelFit;
    TexelFit FitTexels(size_t count);
    // A vertex's position on the target in pixels (pixel centres on whole
    // numbers); false when it has none (behind the eye, not finite).
    bool TargetPoint(const float* pos, const D3DMATRIX& toClip, float& x, float& y) const;

    IDirectDraw7* mOwner;  // referenced
    D3DDEVICEDESC7 mDesc;
    IDirectDrawSurface7* mTarget;                      // referenced
    IDirectDrawSurface7* mTextures[kStageCount] = {};  // referenced
    DWORD mRender[kRenderStateCount] = {};
    DWORD mStage[kStageCount][kStageStateCount] = {};
    D3DMATRIX mWorld, mView, mProjection;
    D3DVIEWPORT7 mViewport;
    D3DMATERIAL7 mMaterial{};
    bool mInScene = false;
    struct Batch;
    std::unique_ptr<Batch> mBatch;  // the gathered draws and the conversion buffer
};

}  // namespace dx
