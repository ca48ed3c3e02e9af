#pragma once
// Adapters of the DirectX stand-in, and the controls that tests use to run
// the display code's failure paths (the game never calls dx::test).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/directx/DxTypes.h"

namespace dx {

class IDirectDrawSurface7;

// One display adapter as DirectDraw and Direct3D report it.
struct AdapterInfo {
    std::string driver;
    std::string description;
    int64_t driverVersion = 0;
    DWORD vendorId = 0, deviceId = 0, subSysId = 0, revision = 0;
    GUID guid{};
    bool hardware = true;                             // a hardware rasteriser exists
    bool transformAndLight = true;                    // ... with transform and lighting
    DWORD maxTextureWidth = 0, maxTextureHeight = 0;  // 0: read from GL
    DWORD maxTextureAspectRatio = 0;                  // 0: the maximum texture size
    DWORD textureCaps = D3DPTEXTURECAPS_ALPHA;
    DWORD shadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB;
    DWORD renderBitDepths = DDBD_16 | DDBD_32;
    std::vector<DDPIXELFORMAT> textureFormats;  // empty: the stand-in's own list
    std::vector<DDPIXELFORMAT> zbufferFormats;  // empty: 16 and 24 bits
    uint64_t videoMemory = 256ull << 20;
    // Plain off-screen surfaces without a memory flag land in system memory.
    bool plainSurfacesInSystemMemory = false;
};

// The adapters in use: the test table when one is set, else the one GL
// adapter (its identification strings and limits come from GL).
const std::vector<AdapterInfo>& Adapters();
// Texture and z-buffer formats of an adapter, defaults filled in.
std::vector<DDPIXELFORMAT> TextureFormats(const AdapterInfo& adapter);
std::vector<DDPIXELFORMAT> ZBufferFormats(const AdapterInfo& adapter);
// The adapter's maximum texture size (GL's limit when the entry says 0).
DWORD MaxTextureSize(const AdapterInfo& adapter, bool height);

namespace test {

// Calls whose next results can be forced.
enum class Call {
    DirectDrawCreate,
    SetCooperativeLevel,
    SetDisplayMode,
    CreateSurface,       // any surface
    CreateVideoSurface,  // surfaces in video memory only
    CreateDevice,
    CreateTexture,  // D3DXCreateTexture
    SetRenderTarget,
    BeginScene,
    EndScene,
    Blt,
    BltFast,
    Flip,
    Lock,
    SetViewport,
    DrawPrimitive,
    Count
};

// The next `times` calls of `call` fail with `result` (before they change
// anything).
void FailNext(Call call, HRESULT result, int times = 1);
// Consumed by the stand-in: the forced result of this call, or S_OK.
HRESULT TakeFailure(Call call);

// Replaces the adapters with a table (empty restores the GL adapter).
void SetAdapters(std::vector<AdapterInfo> adapters);
// The default GL adapter with the given fields changed by the caller.
AdapterInfo GLAdapter();

// Desktop size and depth (bits 4 gives 16 colours, 8 a 256-colour palette).
void SetDesktop(int width, int height, int bits);
// Display modes reported by EnumDisplayModes (width, height, bits each).
struct Mode {
    int width, height, bits;
};
void SetDisplayModes(std::vector<Mode> modes);

// Device loss: every surface reports DDERR_SURFACELOST and loses its
// pixels; TestCooperativeLevel answers `answer` until EndDeviceLoss; surfaces
// stay lost until restored.
void LoseDevice(HRESULT answer = DDERR_NOEXCLUSIVEMODE);
void EndDeviceLoss();
bool DeviceLost();

// The picture shown by the last presentation, as ARGB rows top-down.
// False when nothing was presented yet.
bool ReadPresentedFrame(std::vector<uint32_t>& pixels, int& width, int& height);
// Number of presentations since the last Reset.
int PresentCount();
// Number of waits for the vertical blank since the last Reset.
int VerticalBlankWaits();

// What the device did with textured batches since the last Reset: drawn
// sampling the nearest texel in place of linear filtering, drawn inside a
// box that leaves out pixels they cannot change, or not drawn at all; and
// with batches by their vertex colours: not drawn, every vertex being
// transparent (`hidden`), of the vertex colour alone drawn opaque without
// blending (`unblended`), or made as clears of one-colour rectangles
// (`cleared`); and textured rectangles made as copies of their texels
// (`copied`).
struct TexelFits {
    int nearest = 0, boxed = 0, skipped = 0;
    int hidden = 0, unblended = 0, cleared = 0;
    int copied = 0;
};
TexelFits TexelFitCounts();
// Off, every batch is drawn as it comes (for comparing pictures); on by
// default and after Reset. Both kinds of work above follow it.
void SetTexelFit(bool on);

// Whether the surface holds a CPU copy of its pixels in memory: false for a
// picture that gave it up to its GL copy (and for one never written).
bool HoldsCpuCopy(IDirectDrawSurface7* surface);
// Whether that CPU copy is packed, waiting for its next use.
bool CpuCopyPacked(IDirectDrawSurface7* surface);

// Back to defaults: no forced failures, GL adapter, real desktop and modes.
void Reset();

}  // namespace test
}  // namespace dx
