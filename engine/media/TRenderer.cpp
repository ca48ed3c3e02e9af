/*
 * Keeps the draw state for the single renderer and passes each accepted call to TPlatformData,
 * which does the device work. Get creates the renderer lazily and stores it in a file-scope
 * pointer until Destroy. Its TRendererState holds the frame and mode flags, the clip stack, the
 * bound texture, the soft mask and the frame-rate meter. A frame runs BeginDraw or
 * BeginRenderTarget, then Begin2d or Begin3d, the draw calls, the matching End call, and EndDraw
 * or EndRenderTarget. The mode and vertex calls refuse out-of-order use with a log line. EndDraw
 * records the frame time and, when switched on, draws the statistics overlay into the still-open
 * frame.
 */
#include "engine/media/TRenderer.h"

#include <cmath>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TPlatformData.h"
#include "engine/media/TTexture.h"
#include "engine/media/TTextureData.h"

namespace {

// Get creates this and Destroy deletes it. Destroy also nulls it, so Peek then returns null and a
// later Get makes a fresh renderer.
TRenderer* gRenderer = nullptr;
// Set through SetOverlayTextFactory. While it is null, the statistics overlay draws only its
// background rectangle.
TOverlayTextFactory gOverlayTextFactory = nullptr;
// Limits the missing-layout message to one log line. Each new renderer's constructor resets it.
bool gOverlayTextMissingLogged = false;

// True only when the texture, its data and the kTexSimple flag are all present. A null texture or
// null data gives false.
bool IsSimple(const std::shared_ptr<TTexture>& texture) {
    return texture && texture->GetData() && (texture->GetData()->mFlags & kTexSimple);
}

}  // namespace

// --- frame rate ---------------------------------------------------------------------

void TFrameRateMeter::AddFrame(uint32_t now) {
    mTimes[mIndex] = now;
    mIndex = (mIndex + 1) % kRingSize;
    // Only the call that wraps the index back to 0 goes on, so with kRingSize 15 the rate is
    // refreshed once every 15 frames.
    if (mIndex != 0) return;
    // The ring holds kRingSize frames: kRingSize - 1 frame intervals lie
    // between its oldest entry and this frame.
    const uint32_t elapsed = now - mTimes[0];
    // For example, 14 intervals spanning 280 ms give 14 × 1000 / 280 = 50 frames per second.
    // Unsigned subtraction survives a wrap of the time counter. An elapsed time of 0 keeps the
    // previous rate.
    if (elapsed > 0) mFramesPerSecond = float(double(kRingSize - 1) * 1000.0 / double(elapsed));
}

TRendererState::~TRendererState() { delete mOverlayText; }

bool TSoftMask::AddSpot(const TVec2& centre, float inner, float outer) {
    // A full mask is left untouched, so a third spot is refused.
    if (count >= kMaxSpots) return false;
    spots[count++] = Spot{centre, inner, outer};
    return true;
}

float TSoftMask::FactorAt(const TVec2& point) const {
    // Each spot's share of `inside` at the point: 1 within its inner
    // radius, 0 from its outer one, smooth between; the spots' shares
    // combine as overlapping veils do.
    float clear = 1.0f;
    // For example, at t = 0.5 the smooth step gives 0.5 × 0.5 × (3 − 1) = 0.5. If two spots both
    // sit at t = 0.5, clear becomes 0.25; with inside 0 and outside 1 the factor is then 0.25.
    for (int i = 0; i < count; ++i) {
        const Spot& spot = spots[i];
        const float distance = std::hypot(point.x - spot.centre.x, point.y - spot.centre.y);
        // A spot whose outer radius the point has reached multiplies clear by 1, so it has no
        // effect.
        if (distance >= spot.outer) continue;
        // Inside any inner radius the result is exactly `inside`, whatever the other spots would
        // add.
        if (distance <= spot.inner) return inside;
        const float t = (distance - spot.inner) / (spot.outer - spot.inner);
        clear *= t * t * (3.0f - 2.0f * t);
    }
    return inside + (outside - inside) * clear;
}

void TRenderer::SetSoftMask(const TSoftMask& mask) {
    // The mask is copied by value, so later edits to the caller's mask have no effect until it is
    // set again.
    mState->mSoftMask = mask;
    mState->mHasSoftMask = true;
}

// --- lifetime ---------------------------------------------------------------------

TRenderer::TRenderer() : mState(new TRendererState()), mPlatformData(new TPlatformData()) {
    // Each renderer says once that it has no overlay text.
    gOverlayTextMissingLogged = false;
}

TRenderer::~TRenderer() {
    delete mPlatformData;
    delete mState;
}

TRenderer* TRenderer::Get() {
    // The first call builds the renderer together with its state and back end.
    if (!gRenderer) gRenderer = new TRenderer();
    return gRenderer;
}

TRenderer* TRenderer::Peek() { return gRenderer; }

void TRenderer::Destroy() {
    delete gRenderer;
    gRenderer = nullptr;
}

void TRenderer::SetOverlayTextFactory(TOverlayTextFactory factory) { gOverlayTextFactory = factory; }

// --- frame and mode ----------------------------------------------------------------

bool TRenderer::BeginDraw(bool copyFront) {
    // The flag holds the back end's answer, so a refused frame leaves IsDrawing false unless a
    // render target is open.
    mState->mInDraw = mPlatformData->BeginDraw(copyFront);
    return mState->mInDraw;
}

void TRenderer::EndDraw(bool present) {
    // The time is recorded even for a refused frame, so the rate counts EndDraw calls.
    mState->mFrameRate.AddFrame(GetEngineTime());
    // Only into an open frame: a refused frame leaves the screen alone.
    if (mState->mStatsOverlay && IsDrawing()) DrawStatsOverlay();
    mState->mInDraw = false;
    // The soft mask lasts for one frame only.
    mState->mHasSoftMask = false;
    mPlatformData->EndDraw(present);
}

bool TRenderer::BeginRenderTarget(std::shared_ptr<TTexture> target, int mode) {
    // Simple textures cannot be targets. A target cannot be opened inside an open frame or another
    // target.
    if (IsSimple(target) || IsDrawing()) return false;
    const bool ok = mPlatformData->BeginRenderTarget(std::move(target), mode);
    // mInDraw is set too, so Begin2d and Begin3d accept a render target as an open frame.
    mState->mInRenderTarget = mState->mInDraw = ok;
    return ok;
}

void TRenderer::EndRenderTarget() {
    mPlatformData->EndRenderTarget();
    mState->mInRenderTarget = mState->mInDraw = false;
}

bool TRenderer::Begin2d() { return BeginMode(true); }
bool TRenderer::Begin3d() { return BeginMode(false); }

bool TRenderer::BeginMode(bool twoD) {
    const char* call = twoD ? "Begin2d" : "Begin3d";
    // Either mode blocks both Begin calls, so 2-D and 3-D never overlap.
    if (mState->mIn2d) {
        Log("%s called when already in Begin2d state", call);
        return false;
    }
    if (mState->mIn3d) {
        Log("%s called when already in Begin3d state", call);
        return false;
    }
    if (!IsDrawing()) {
        Log("ERROR: Calling %s outside of a BeginDraw or BeginRenderTarget block!", call);
        return false;
    }
    bool& flag = twoD ? mState->mIn2d : mState->mIn3d;
    // The mode flag takes the back end's set-up result, so a failed set-up leaves the renderer
    // outside both modes.
    flag = twoD ? mPlatformData->Setup2d() : mPlatformData->Setup3d();
    return flag;
}

void TRenderer::End2d() {
    if (!mState->mIn2d) {
        Log("End2d called when not in Begin2d state");
        return;
    }
    // The call only logs here and still tears down, so the flag and the back end stay in step.
    if (!IsDrawing()) Log("ERROR: Calling End2d after EndDraw or EndRenderTarget!");
    mPlatformData->Teardown2d();
    mState->mIn2d = false;
}

void TRenderer::End3d() {
    if (!mState->mIn3d) {
        Log("End3d called when not in Begin3d state");
        return;
    }
    if (!IsDrawing()) Log("Calling End3d after EndDraw or EndRenderTarget!");
    mState->mIn3d = false;
}

// --- drawing ---------------------------------------------------------------------------

void TRenderer::DrawVertices(int primitiveType, const TVertexArray& vertices) {
    // Draws need a mode; FillRect does not check for one.
    if (!mState->mIn2d && !mState->mIn3d) {
        Log("DrawVertices called when not in Begin2d or Begin3d state");
        return;
    }
    mPlatformData->DrawVertices(primitiveType, vertices);
}

void TRenderer::DrawIndexedVertices(int primitiveType, const TVertexArray& vertices, const uint16_t* indices,
                                    int count) {
    if (!mState->mIn2d && !mState->mIn3d) {
        Log("DrawIndexedVertices called when not in Begin2d or Begin3d state");
        return;
    }
    mPlatformData->DrawIndexedVertices(primitiveType, vertices, indices, count);
}

void TRenderer::FillRect(const TRect& rect, const float colour[4], std::shared_ptr<TTexture> target) {
    TRect r = rect;
    if (!target) {
        const TRect viewport = GetViewport();
        // For example, a viewport of (100, 50, 740, 530) and a rect of (0, 0, 300, 64) give (100,
        // 50, 400, 114), which is then clipped to the viewport. A rect with a target is passed
        // through unshifted and unclipped.
        r = TRect(rect.left + viewport.left, rect.top + viewport.top, rect.right + viewport.left,
                  rect.bottom + viewport.top);
        r.Intersect(r, viewport);
    }
    mPlatformData->FillRect(r.left, r.top, r.right, r.bottom, colour, std::move(target));
}

void TRenderer::SetTexture(std::shared_ptr<TTexture> texture) {
    // A simple texture is bound as no texture. The stored state and the back end receive the same
    // value.
    if (IsSimple(texture)) texture.reset();
    mState->mTexture = texture;
    mPlatformData->SetTexture(std::move(texture));
}

void TRenderer::SetBlendMode(int mode) { mPlatformData->SetBlendMode(mode); }
void TRenderer::SetCullMode(int mode) { mPlatformData->SetCullMode(mode); }
void TRenderer::SetTextureFilter(int filter) { mPlatformData->SetTextureFilter(filter); }
bool TRenderer::NeedsSquareTextures() const { return mPlatformData->GetState()->mSquareTextures; }

// --- viewport and clip ----------------------------------------------------------------------

TRect TRenderer::GetViewport() const { return mPlatformData->GetViewport(); }

void TRenderer::PushViewport(const TRect& viewport) {
    mPlatformData->PushViewport(viewport.left, viewport.top, viewport.right, viewport.bottom);
}

void TRenderer::PopViewport() { mPlatformData->PopViewport(); }

void TRenderer::PushClipRect(const TRect& rect) {
    // The rectangle is stored on the stack and applied right away.
    mState->mClipStack.push_back(rect);
    mPlatformData->SetClipRect(rect);
}

void TRenderer::PopClipRect() {
    // An empty stack or a single entry is left as is, and the back end's clip is not touched.
    if (mState->mClipStack.size() <= 1) return;
    mState->mClipStack.pop_back();
    mPlatformData->SetClipRect(mState->mClipStack.back());
}

// An empty stack gives a default TRect.
TRect TRenderer::GetClipRect() const { return mState->mClipStack.empty() ? TRect() : mState->mClipStack.back(); }

// --- options and the statistics overlay --------------------------------------------------------

void TRenderer::SetRenderOption(TString name, TString value) {
    // Only "fps" is read here; any nonzero integer turns it on. Every option, "fps" included,
    // still goes to the back end as a hint.
    if (name == "fps") mState->mFpsOption = value.ToInt() != 0;
    mPlatformData->SetHint(name, value);
}

TString TRenderer::GetHint(TString name) const { return mPlatformData->GetHint(name); }

bool TRenderer::ToggleStatsOverlay() {
    const bool before = mState->mStatsOverlay;
    mState->mStatsOverlay = !before;
    return before;
}

TString TRenderer::FormatStatistics() const {
    // The <br> and <tab pos='150'> tags are markup for the overlay's text layout. The memory
    // values are divided by 1024 to give kB.
    return TString::Format(
        "Cindrel Version %d.%d.%d.%d<br>%f FPS<tab pos='150'>Sprites: %d<br>Mem: %dkB<tab pos='150'>TexMem: "
        "%dkB<br>MaxMem: %dkB<tab pos='150'>MaxTexMem: %dkB<br>",
        4, 0, 24, 2, double(mState->mFrameRate.mFramesPerSecond), GetSettingInt(Setting("current_sprite_count")),
        int(GetMemoryUsed() / 1024), GetSettingInt(Setting("texture_ram_allocated")) / 1024,
        int(GetMaxMemoryUsed() / 1024), GetSettingInt(Setting("max_texture_ram_allocated")) / 1024);
}

void TRenderer::DrawStatsOverlay() {
    // The layout is made once, on first use, and only while a factory is set. It is 512 by 512,
    // size 16, in opaque red.
    if (!mState->mOverlayText && gOverlayTextFactory) {
        const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
        mState->mOverlayText = gOverlayTextFactory(TString(), 512, 512, 0, 0, 16, red);
    }
    const TString text = FormatStatistics();
    // This fails when a mode is already open; drawing goes on anyway.
    const bool began = Begin2d();
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Clears a 300 by 64 band at the viewport's top-left corner to transparent black.
    FillRect(TRect(0, 0, 300, 64), clear, nullptr);
    if (mState->mOverlayText) {
        mState->mOverlayText->SetText(text);
        mState->mOverlayText->DrawInRect(TRect(0, 0, 512, 512), 1.0f);
    } else if (!gOverlayTextMissingLogged) {
        gOverlayTextMissingLogged = true;
        Log("TRenderer::EndDraw: no text layout to show the statistics overlay's text");
    }
    // Only a mode opened here is closed, so a caller's open mode survives.
    if (began) End2d();
}
