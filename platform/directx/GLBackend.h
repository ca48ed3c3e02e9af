#pragma once
// The OpenGL side of the DirectX stand-in: the one GL context (made current
// with the display window), the GL copies of surfaces and the operations on
// them. Internal to platform/directx.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "platform/directx/DDraw.h"

namespace dx {

// A surface's CPU pixels, of a size fixed when the surface is made and
// allocated only when first needed: until then they read as all zero. A
// copy about to be overwritten whole is allocated without being cleared.
// A copy left unused for a while may be packed (runs of equal 32-bit
// words: pictures are mostly clear or flat) and is unpacked, byte for
// byte, by the next use of its bytes.
class PixelBytes {
public:
    void SetSize(size_t bytes) {
        mBytes.reset();
        DropPacked();
        mSize = bytes;
    }
    size_t size() const { return mSize; }
    bool Allocated() const { return mBytes != nullptr || !mPacked.empty(); }
    // Null until allocated.
    uint8_t* data() {
        Touch();
        return mBytes.get();
    }
    const uint8_t* data() const {
        Touch();
        return mBytes.get();
    }
    uint8_t& operator[](size_t i) { return data()[i]; }
    // Zeroed by the system (large blocks come as fresh zero pages, cleared
    // only where they are touched); false when out of memory.
    bool AllocateZeroed() {
        DropPacked();
        mBytes.reset(static_cast<uint8_t*>(std::calloc(mSize ? mSize : 1, 1)));
        return Allocated();
    }
    bool AllocateForOverwrite() {
        DropPacked();
        mBytes.reset(static_cast<uint8_t*>(std::malloc(mSize ? mSize : 1)));
        return Allocated();
    }
    // All zero again, allocated or not.
    void Zero() { Zero(0, mSize); }
    // Bytes [offset, offset + count) zero again. Whole pages of a large
    // range are handed back to the system instead of written (they read as
    // zero and cost nothing until written again); the ends are cleared.
    void Zero(size_t offset, size_t count);

    // Packs the bytes when that takes at most half of them; true when packed.
    bool Pack();
    bool Packed() const { return !mPacked.empty(); }
    // Packing rounds since the bytes were last used.
    unsigned IdleRounds() const { return mIdleRounds; }
    void CountIdleRound() { ++mIdleRounds; }
    // Tried and found not worth packing since the bytes were last used.
    bool Unpackable() const { return mUnpackable; }

private:
    struct FreeBytes {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    void Touch() const {
        mIdleRounds = 0;
        mUnpackable = false;
        if (!mPacked.empty()) Unpack();
    }
    void Unpack() const;
    void DropPacked() {
        mPacked.clear();
        mPacked.shrink_to_fit();
    }
    // The bytes of a copy that is packed are made again on its next use.
    mutable std::unique_ptr<uint8_t[], FreeBytes> mBytes;
    // Pairs of (count, word), in order.
    mutable std::vector<uint32_t> mPacked;
    mutable unsigned mIdleRounds = 0;
    mutable bool mUnpackable = false;
    size_t mSize = 0;
};

// Where a surface's pixels live. The CPU copy is `cpu` (rows of Pitch()
// bytes, top row first); the GL copy is an RGBA8 texture with the top row at
// t = 0, plus a framebuffer object once something renders into it.
struct SurfaceStore {
    PixelBytes cpu;
    bool cpuValid = true;  // the CPU copy holds the current pixels
    bool glValid = false;  // the GL copy holds the current pixels
    // With glValid false: the box (right and bottom exclusive) that holds
    // every pixel written on the CPU since the GL copy was last current,
    // outside of which the GL copy is still current; empty when the whole GL
    // copy is stale. Only the box is uploaded then.
    RECT glStale{};
    unsigned texture = 0;
    unsigned framebuffer = 0;
    unsigned depth = 0;       // renderbuffer of a z-buffer surface
    unsigned generation = 0;  // context generation the GL names belong to
    bool mipmaps = false;
    // Per row, how many texels from its left end are opaque in the CPU
    // copy; empty until asked, and again whenever the pixels change.
    std::vector<int> opaqueRun;
    // Per row, the first and the last texel whose alpha is not zero (first
    // past last in a row without any), kept the same way.
    std::vector<int> alphaExtent;
    // A z-buffer's clears (rectangle and depth, oldest first) not yet made in
    // GL: they wait until a draw tests depth, and until then targets draw
    // without their z-buffer attached, which the software rasteriser draws
    // faster (2-D frames never test depth, yet clear it every frame).
    std::vector<std::pair<RECT, float>> depthClears;
    // A picture the game no longer writes gives up its CPU copy once it is
    // drawn from its GL copy (`cpuDropped`: the GL copy alone holds the
    // pixels, the two tables above stay), and gets it back from GL when
    // something needs it. One written on the CPU after it was given up
    // (`cpuKept`) keeps both copies from then on, as surfaces the game draws
    // into do.
    bool cpuDropped = false;
    bool cpuGivenUp = false;  // given up at least once
    bool cpuKept = false;
};

namespace gl {

// Takes a use of the GL context for a window (creating the context on first
// use); false with a log line when no context can be made.
bool Acquire(WindowHandle window);
void Release();
bool Current();
// Makes the context current with the window (the context follows the
// window that presents).
bool UseWindow(WindowHandle window);
int MaxTextureSize();
// Whether the context can clamp depth instead of clipping at the near and
// far planes.
bool DepthClamp();
// GL identification strings ("" without a context).
const char* Vendor();
const char* Renderer();
const char* Version();

// Brings the current pixels to GL or to the CPU. EnsureGL fails without a
// context; EnsureCPU reads a given-up CPU copy back from GL.
bool EnsureGL(IDirectDrawSurface7* s);
bool EnsureCPU(IDirectDrawSurface7* s);
// After a write on one side, the other copy is stale: after a CPU write
// inside `box` (right and bottom exclusive), only that box of it.
void CpuWritten(IDirectDrawSurface7* s);
void CpuWritten(IDirectDrawSurface7* s, const RECT& box);
void GlWritten(IDirectDrawSurface7* s);
// Whether `box` is the whole surface and both copies hold its pixels: a
// fill of it can then keep both current (ClearBoth), with no upload after.
// Never for a mipmapped surface, whose smaller levels only an upload makes.
bool GLCurrentWhole(IDirectDrawSurface7* s, const RECT& box);
// Clears the whole GL copy to `argb` (what the CPU copy's filled pixel
// decodes to); both copies stay current. False when the surface cannot be
// drawn into.
bool ClearBoth(IDirectDrawSurface7* s, uint32_t argb);
void Free(SurfaceStore& store);

// Binds the surface's framebuffer for drawing, with the depth buffer of its
// attached z-buffer when `depth` is set (its waiting clears made first) and
// without any depth buffer otherwise.
bool BindTarget(IDirectDrawSurface7* s, bool depth = false);
// Clears `rect` of the z-buffer attached to `target` to `z`, when a draw
// next binds it.
void ClearDepth(IDirectDrawSurface7* target, const RECT& rect, float z);
// Binds the surface's texture (its GL copy made current). A picture the game
// no longer writes then gives up its CPU copy (see SurfaceStore).
bool BindTexture(IDirectDrawSurface7* s);
// Binds a 1x1 white texture (what a missing texture argument reads as).
void BindWhite();
// The texture of unit 0 modulated by the vertex colour, as one small GLSL
// program (cheaper on a software rasteriser than the fixed-function state
// that does the same): true when it is in use. UseFixedFunction returns to
// the fixed-function state. `affine`: every vertex of the draws has the same
// clip-space w and the colour is shaded smoothly, so values may be
// interpolated without the perspective divide.
bool UseModulateProgram(bool affine);
// The texture of unit 0 alone, the same way: what the modulate program
// gives when every vertex colour is opaque white.
bool UseTextureProgram(bool affine);
void UseFixedFunction();
// Whether every texel of [x0, x1] x [y0, y1] (inclusive, inside the
// surface) is opaque in the current pixels; false when unknown (they are
// only in GL and the table was not counted before).
bool Opaque(IDirectDrawSurface7* s, int x0, int y0, int x1, int y1);
// Narrows [x0, x1] x [y0, y1] (inclusive, inside the surface) to a box that
// holds every texel of it whose alpha is not zero (x0 > x1 when there is
// none); false, the box unchanged, when the pixels are only in GL.
bool NarrowToVisible(IDirectDrawSurface7* s, int& x0, int& y0, int& x1, int& y1);
bool Blit(IDirectDrawSurface7* dst, const RECT& dstRect, IDirectDrawSurface7* src, const RECT& srcRect);
// An unscaled copy into a surface that lives in memory (no GL copy yet, its
// CPU copy allocated and holding its pixels): the source's GL pixels are
// read straight into that CPU copy, rather than GL making a texture for it,
// uploading it whole and copying into it. False, nothing done, where that
// does not apply.
bool ReadInto(IDirectDrawSurface7* dst, const RECT& dstRect, IDirectDrawSurface7* src, const RECT& srcRect);
// Copies box `r` of the texture of `src` unscaled onto `d` of the target
// `dst` (both GL copies current), reading the texture through a framebuffer
// of the context's own, so the picture gets none and stays one the game
// does not draw into. The target stays bound. False when GL cannot.
bool CopyTexels(IDirectDrawSurface7* dst, const RECT& d, IDirectDrawSurface7* src, const RECT& r);
bool Fill(IDirectDrawSurface7* s, const RECT& rect, uint32_t argb);
// Clears colour and/or depth of a bound target inside a rectangle.
void ClearBound(const RECT& rect, bool colour, uint32_t argb, bool depth, float z);
// Shows black in the whole window: before the window changes place or size,
// so that X, which carries a window's pixels along, shows no picture of
// before at the old place.
void ShowBlack(WindowHandle window);
// Draws `source` of the primary into the window's framebuffer and swaps.
void Present(IDirectDrawSurface7* primary, const RECT& source, WindowHandle window, bool stretch);
// Called as each frame is presented: now and then packs the CPU copies of
// the surfaces that went unused for some seconds (pictures loaded and not
// drawn yet, copies kept beside their GL copy), a few megabytes a round.
void PackIdleCopies(const std::vector<IDirectDrawSurface7*>& surfaces);

// Gathered drawing. A device that holds draws not yet sent to GL registers
// its flush here; every operation that reads or writes a surface's pixels,
// binds a framebuffer, presents or drops the context sends them first, so
// the gathered draws land before anything that could see or change their
// result. Registering a new owner sends the previous owner's draws.
using FlushFn = void (*)(void* owner);
void SetPending(FlushFn flush, void* owner);
// Forgets the owner's registration (its draws were sent or dropped).
void ClearPending(void* owner);
void FlushPending();

// Binds the stream vertex buffer and fills it with `bytes` of vertex data
// (the previous contents are orphaned, so GL never waits on them). Vertex
// pointers then take offsets into it. False (nothing bound) when the
// context offers no buffer objects.
bool StreamVertices(const void* data, size_t bytes);
// Unbinds the stream buffer so that client-memory pointers work again.
void EndStream();

}  // namespace gl
}  // namespace dx
