#pragma once
// The one renderer through which everything draws: the window toolkit,
// sprites, particles, the vector-font rasteriser and the movie host. It owns
// no device objects. It keeps the draw-state machine (frame open, 2-D or 3-D
// mode, render target), the clip stack, the bound texture and the
// statistics overlay, refuses calls made in the wrong state with one log
// line, and forwards every accepted call to the display back end
// (TPlatformData). Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/TRect.h"
#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "engine/media/TVertexArray.h"

class TPlatformData;
class TTexture;

// Frame times of the last frames and the frame rate measured over them.
struct TFrameRateMeter {
    static constexpr uint32_t kRingSize = 15;

    // Stores the engine time of a finished frame; each time the ring has
    // gone round, the rate is measured over the frames it holds.
    void AddFrame(uint32_t now);

    uint32_t mIndex = 0;
    float mFramesPerSecond = 0.0f;
    uint32_t mTimes[kRingSize] = {};
};

// The statistics overlay's text as the window toolkit lays it out and draws
// it. The renderer owns the layout it was given.
class TOverlayText {
public:
    virtual ~TOverlayText() = default;
    // Replaces the text; lays out again only when it differs.
    virtual void SetText(TString text) = 0;
    virtual void DrawInRect(const TRect& rect, float opacity) = 0;
};
// Makes a layout: text, the two extents, two zero arguments, the size
// argument and the colour (red, green, blue, alpha).
using TOverlayTextFactory = TOverlayText* (*)(TString text, int width, int height, int a, int b, int size,
                                              const float colour[4]);

// A soft mask of round spots over what textures draw: within `inner`
// pixels of a spot's centre (relative to the viewport, as the vertices are)
// a texture's opacity is multiplied by `inside`, from `outer` on by
// `outside`, and between the two it passes smoothly from one to the other.
// Where spots overlap, each draws the opacity further toward `inside`. It
// holds up to kMaxSpots spots (the cost of a masked draw grows with them).
struct TSoftMask {
    static constexpr int kMaxSpots = 2;
    struct Spot {
        TVec2 centre;
        float inner = 0.0f, outer = 0.0f;
    };
    Spot spots[kMaxSpots];
    int count = 0;
    float inside = 1.0f, outside = 1.0f;
    // Adds a spot; false, with the mask unchanged, when it holds kMaxSpots.
    bool AddSpot(const TVec2& centre, float inner, float outer);
    // The opacity factor at a point.
    float FactorAt(const TVec2& point) const;
};

struct TRendererState {
    TRendererState() = default;
    ~TRendererState();
    TRendererState(const TRendererState&) = delete;
    TRendererState& operator=(const TRendererState&) = delete;

    TFrameRateMeter mFrameRate;
    bool mStatsOverlay = false;
    TOverlayText* mOverlayText = nullptr;  // owned, made on first use
    std::shared_ptr<TTexture> mTexture;
    std::vector<TRect> mClipStack;
    bool mIn2d = false, mIn3d = false, mInDraw = false, mInRenderTarget = false;
    bool mFpsOption = true;  // the option "fps"; stored only
    TSoftMask mSoftMask;
    bool mHasSoftMask = false;
};

class TRenderer {
public:
    // The renderer, made with its display back end on the first call.
    static TRenderer* Get();
    // The renderer when it exists; never makes one.
    static TRenderer* Peek();
    // Deletes the back end, the state and the renderer.
    static void Destroy();

    // Frame and mode.
    bool BeginDraw(bool copyFront);
    void EndDraw(bool present);
    // Draws into the back buffer's top-left region and copies it into the
    // target when it ends; modes 0 to 4 (TPlatformData::BeginRenderTarget).
    bool BeginRenderTarget(std::shared_ptr<TTexture> target, int mode);
    void EndRenderTarget();
    bool Begin2d();
    bool Begin3d();
    void End2d();
    void End3d();
    bool IsIn2d() const { return mState->mIn2d; }
    bool IsIn3d() const { return mState->mIn3d; }
    bool IsDrawing() const { return mState->mInDraw || mState->mInRenderTarget; }

    // Drawing (only in 2-D or 3-D mode). Primitive types are Direct3D 7's:
    // 4 a triangle list, 6 a triangle fan.
    void DrawVertices(int primitiveType, const TVertexArray& vertices);
    void DrawIndexedVertices(int primitiveType, const TVertexArray& vertices, const uint16_t* indices, int count);
    // Colour as red, green, blue, alpha from 0 to 1. Without a target the
    // rectangle is relative to the viewport and clipped to it; with one it
    // is in the target's pixels.
    void FillRect(const TRect& rect, const float colour[4], std::shared_ptr<TTexture> target);
    void SetTexture(std::shared_ptr<TTexture> texture);
    std::shared_ptr<TTexture> GetTexture() const { return mState->mTexture; }
    void SetBlendMode(int mode);
    void SetCullMode(int mode);
    void SetTextureFilter(int filter);
    bool NeedsSquareTextures() const;

    // Viewport and clip.
    TRect GetViewport() const;
    void PushViewport(const TRect& viewport);
    // Refused with a log line when nothing was pushed.
    void PopViewport();
    void PushClipRect(const TRect& rect);
    // Keeps the bottom entry.
    void PopClipRect();
    TRect GetClipRect() const;
    // The soft mask textures draw through until it is cleared (a frame's
    // end clears it too); null when there is none.
    void SetSoftMask(const TSoftMask& mask);
    void ClearSoftMask() { mState->mHasSoftMask = false; }
    const TSoftMask* GetSoftMask() const { return mState->mHasSoftMask ? &mState->mSoftMask : nullptr; }

    // Options ("fps" and the back end's hints) and hints.
    void SetRenderOption(TString name, TString value);
    TString GetHint(TString name) const;

    // Flips the statistics overlay; returns the state before the flip.
    bool ToggleStatsOverlay();
    bool IsStatsOverlayOn() const { return mState->mStatsOverlay; }
    float GetFramesPerSecond() const { return mState->mFrameRate.mFramesPerSecond; }
    // The overlay's text as it would be shown now.
    TString FormatStatistics() const;
    // The window toolkit hands over its text layout here; without one the
    // overlay shows its background only.
    static void SetOverlayTextFactory(TOverlayTextFactory factory);

    TPlatformData* GetPlatformData() const { return mPlatformData; }

private:
    TRenderer();
    ~TRenderer();
    TRenderer(const TRenderer&) = delete;
    TRenderer& operator=(const TRenderer&) = delete;
    // Begin2d and Begin3d: the state tests, then the back end's set-up.
    bool BeginMode(bool twoD);
    void DrawStatsOverlay();

    TRendererState* mState;
    TPlatformData* mPlatformData;
};
