// The display back end's frames: opening and closing the renderer's frames,
// handing finished frames to the display context, render-to-texture in the
// back buffer's top-left region, and the one-time measurement of the texel
// offset that puts 2-D texels exactly on pixels.
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TDXContext.h"
#include "engine/media/TDxError.h"
#include "engine/media/TDxTextureData.h"
#include "engine/media/TMediaPlatform.h"
#include "engine/media/TPlatformData.h"
#include "engine/media/TRenderer.h"
#include "engine/media/TTexture.h"
#include "engine/media/TVertexArray.h"

using namespace dx;

namespace {

const char kFrameSource[] = "dxframe";

// The platform's viewport scale while a render target draws at 1:1.
TVec2 gSavedViewportScale{1.0f, 1.0f};

using media::InDrawPass;
using media::InvalidateWindows;
using media::SetViewportScale;

// The top 8 bits of one channel of a raw pixel.
uint32_t ChannelByte(uint32_t raw, uint32_t mask) {
    // A zero mask means the format has no such channel, so it reads as 0; the first loop below
    // needs a set bit to stop on.
    if (!mask) return 0;
    // low ends as the index of the mask's lowest set bit, and bits as the width of the run of set
    // bits above it; e.g. mask 0xF800 gives low 11 and bits 5.
    int low = 0;
    while (!(mask & (1u << low))) ++low;
    int bits = 0;
    while (low + bits < 32 && (mask & (1u << (low + bits)))) ++bits;
    const uint32_t value = (raw & mask) >> low;
    // Wider channels keep their top 8 bits; narrower ones are scaled, e.g. a 5-bit value of 31
    // gives 31*255/31 = 255 and 16 gives 16*255/31 = 131.
    if (bits >= 8) return value >> (bits - 8);
    return value * 255 / ((1u << bits) - 1);  // a narrow channel spread over the byte
}

// Builds the pixel little-endian from `bytes` bytes, e.g. bytes {0x34, 0x12} give 0x1234.
uint32_t ReadRaw(const uint8_t* p, int bytes) {
    uint32_t raw = 0;
    for (int i = 0; i < bytes; ++i) raw |= uint32_t(p[i]) << (8 * i);
    return raw;
}

// A texture of its own size that can be drawn into.
std::shared_ptr<TTexture> MakeRenderTexture(TPlatformData* platform, uint32_t width, uint32_t height) {
    // The flags are set before the surface is created; if creation fails the caller gets null.
    TTextureData* data = platform->CreateTextureData();
    data->mFlags = kTexGenerated | kTexRenderTarget;
    auto texture = std::make_shared<TTexture>(data);
    if (!data->CreateSurface(width, height, true)) return nullptr;
    return texture;
}

// A surface of the region's size holding the back buffer's pixels there, or
// null (logged as error `code`). Reading it back reads only the region, where
// locking the back buffer would read the whole screen back from GL.
IDirectDrawSurface7* CopyRegion(TDisplayState* st, IDirectDrawSurface7* back, const RECT& region, int code) {
    // The copy has the back buffer's own pixel format and exactly the region's size, so the Blt
    // below copies without scaling or conversion.
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = DWORD(region.right - region.left);
    desc.dwHeight = DWORD(region.bottom - region.top);
    desc.ddpfPixelFormat = back->Format();
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface7* copy = nullptr;
    // Without a DirectDraw object no surface is made, and the failure path below logs E_POINTER.
    HRESULT hr = st->mDirectDraw ? st->mDirectDraw->CreateSurface(&desc, &copy, nullptr) : E_POINTER;
    if (Succeeded(hr)) {
        RECT whole{0, 0, LONG(desc.dwWidth), LONG(desc.dwHeight)};
        RECT from = region;
        hr = copy->Blt(&whole, back, &from, DDBLT_WAIT, nullptr);
    }
    // A failure in either creating or blitting releases whatever surface was made and yields null.
    if (Failed(hr)) {
        LogDxError(hr, kFrameSource, code);
        if (copy) copy->Release();
        copy = nullptr;
    }
    return copy;
}

// Walks the back buffer's region (through a copy of just the region)
// together with the locked texture; `visit` gets the raw back-buffer pixel
// and the texel.
template <typename Visit>
bool WalkRegion(TDisplayState* st, IDirectDrawSurface7* back, const std::shared_ptr<TTexture>& texture,
                const TRect& region, Visit visit) {
    // Every failure below undoes what was locked or created before it and returns false, so the
    // caller need not clean up.
    IDirectDrawSurface7* copy = CopyRegion(st, back, RECT{region.left, region.top, region.right, region.bottom}, 2);
    if (!copy) return false;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof(desc);
    HRESULT hr = copy->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr);
    if (Failed(hr)) {
        LogDxError(hr, kFrameSource, 1);
        copy->Release();
        return false;
    }
    uint32_t* texels = nullptr;
    uint32_t pitch = 0;
    if (!texture->Lock(&texels, &pitch)) {
        copy->Unlock(nullptr);
        copy->Release();
        Log("ERROR: TPlatformData::EndRenderTarget: the target texture cannot be locked");
        return false;
    }
    // Bytes per pixel, rounded up: 16 bits give 2, 24 give 3, 32 give 4.
    const int bytes = int((desc.ddpfPixelFormat.dwRGBBitCount + 7) / 8);
    for (int y = region.top; y < region.bottom; ++y) {
        // Rows of the copy count from the region's top and lPitch is in bytes; texels use the
        // absolute x and y with a pitch in texels, since the texture's top-left matches the back
        // buffer's.
        const auto* row = static_cast<const uint8_t*>(desc.lpSurface) + size_t(y - region.top) * size_t(desc.lPitch);
        for (int x = region.left; x < region.right; ++x)
            visit(ReadRaw(row + size_t(x - region.left) * size_t(bytes), bytes), texels[size_t(y) * pitch + size_t(x)],
                  desc.ddpfPixelFormat);
    }
    // Unlocks in the reverse order of locking, then drops the copy.
    texture->Unlock();
    copy->Unlock(nullptr);
    copy->Release();
    return true;
}

// Copies the back buffer's region aside before a render target draws in it.
void SaveUnderTarget(TDisplayState* st, IDirectDrawSurface7* back, const RECT& region) {
    // A failed copy leaves null here, which RestoreUnderTarget then treats as a request to clear
    // the region.
    st->mTargetSaveUnder = CopyRegion(st, back, region, 32);
    st->mTargetSaveRect = region;
}

// Puts the saved pixels back into the back buffer's region; without a saved
// copy the region is cleared, so that the target's drawing is gone either way.
void RestoreUnderTarget(TDisplayState* st, IDirectDrawSurface7* back) {
    // The saved surface is taken out of the state before use, and the rectangle is emptied at the
    // end, so a second restore without a new save leaves the back buffer alone.
    IDirectDrawSurface7* copy = st->mTargetSaveUnder;
    st->mTargetSaveUnder = nullptr;
    RECT region = st->mTargetSaveRect;
    if (back && region.right > region.left && region.bottom > region.top) {
        HRESULT hr;
        if (copy) {
            RECT whole{0, 0, region.right - region.left, region.bottom - region.top};
            hr = back->Blt(&region, copy, &whole, DDBLT_WAIT, nullptr);
        } else {
            DDBLTFX fx{};
            fx.dwSize = sizeof(fx);
            fx.dwFillColor = 0;
            hr = back->Blt(&region, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
        }
        if (Failed(hr)) LogDxError(hr, kFrameSource, 33);
    }
    if (copy) copy->Release();
    st->mTargetSaveRect = RECT{};
}

}  // namespace

// --- frames ----------------------------------------------------------------------------

bool TPlatformData::BeginDraw(bool copyFront) {
    // Returns false without starting a scene whenever the device is missing or broken, a buffer is
    // absent or lost, or a flip is still pending.
    TDisplayState* st = mState;
    if (!st->mDevice || st->mBroken) return false;
    TDXContext* context = st->mContext;
    IDirectDrawSurface7* back = context->GetBackBuffer();
    IDirectDrawSurface7* front = context->GetFrontBuffer();
    if (!back || !front) return false;
    // A lost back buffer marks the device broken only while in the foreground; in the background
    // the frame is just skipped.
    if (back->IsLost() == DDERR_SURFACELOST) {
        if (media::Foreground()) MarkBroken();
        return false;
    }
    if (front->IsLost() == DDERR_SURFACELOST) return false;
    // A pending flip skips this frame rather than waiting; any other flip-status error is only
    // logged and the frame goes on.
    HRESULT hr = back->GetFlipStatus(DDGFS_ISFLIPDONE);
    if (hr == DDERR_WASSTILLDRAWING) return false;
    if (Failed(hr)) LogDxError(hr, kFrameSource, 10);
    // When copyFront is asked for, a failed SyncBackBuffer marks the device broken.
    if (copyFront && !context->SyncBackBuffer()) {
        MarkBroken();
        return false;
    }
    hr = st->mDevice->BeginScene();
    // A surface loss at BeginScene gets one Restore and one retry; while mRestoreGuard is set, no
    // restore is tried and the device is marked broken instead.
    if (hr == DDERR_SURFACELOST) {
        Log("TRenderer::BeginDraw: DDERR_SURFACELOST on BeginScene");
        if (st->mRestoreGuard) {
            MarkBroken();
            return false;
        }
        Restore();
        if (st->mBroken || !st->mDevice) {
            st->mInScene = false;
            return false;
        }
        hr = st->mDevice->BeginScene();
        if (Failed(hr)) {
            LogDxError(hr, kFrameSource, 11);
            MarkBroken();
            st->mInScene = false;
            return false;
        }
    } else if (Failed(hr)) {
        LogDxError(hr, kFrameSource, 12);
        st->mInScene = false;
        return false;
    }
    // mWorkingCount counts each scene that actually began.
    ++st->mWorkingCount;
    const TRect viewport = st->mViewport;
    // The stored viewport is reapplied at each scene start, and only the depth buffer is cleared,
    // so colour already in the back buffer stays.
    SetViewport(viewport.left, viewport.top, viewport.right, viewport.bottom);
    context->Clear(D3DCLEAR_ZBUFFER);
    st->mInScene = true;
    return true;
}

void TPlatformData::EndDraw(bool present) {
    TDisplayState* st = mState;
    // Outside a scene this does nothing; the flag is cleared before any device call, so a failure
    // below cannot leave it set.
    if (!st->mInScene) return;
    st->mInScene = false;
    if (!st->mDevice) return;
    HRESULT hr = st->mDevice->EndScene();
    // A failed scene end marks the device broken with no restore attempt.
    if (hr == D3DERR_SCENE_END_FAILED) {
        MarkBroken();
        return;
    }
    // Presents only when asked, outside a draw pass, and after a successful EndScene; a surface
    // loss or any other failure from either call then triggers Restore.
    if (present && !InDrawPass() && Succeeded(hr)) hr = st->mContext->Present();
    if (hr == DDERR_SURFACELOST) {
        Log("TPlatform::EndDraw: DDERR_SURFACELOST on UpdateFrame or EndScene");
        Restore();
    } else if (Failed(hr)) {
        LogDxError(hr, kFrameSource, 20);
        Log("TPlatform::EndDraw: Unexpected error (see above) on UpdateFrame or EndScene");
        Restore();
    }
}

// A windowed context presents by blit and a full-screen one by flip, so the matching status is
// queried; any answer but still-drawing, errors included, counts as done.
bool TPlatformData::IsPresentDone() {
    TDXContext* context = mState->mContext;
    IDirectDrawSurface7* front = context ? context->GetFrontBuffer() : nullptr;
    if (!front) return false;
    const HRESULT hr =
        context->IsWindowed() ? front->GetBltStatus(DDGBS_ISBLTDONE) : front->GetFlipStatus(DDGFS_ISFLIPDONE);
    return hr != DDERR_WASSTILLDRAWING;
}

void TPlatformData::WaitForFlip() {
    IDirectDrawSurface7* back = mState->mContext ? mState->mContext->GetBackBuffer() : nullptr;
    // Polls every millisecond for as long as a flip is pending; with no context or back buffer it
    // returns at once.
    while (back && back->GetFlipStatus(DDGFS_ISFLIPDONE) == DDERR_WASSTILLDRAWING)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// --- render targets -----------------------------------------------------------------------

bool TPlatformData::BeginRenderTarget(std::shared_ptr<TTexture> target, int mode) {
    TDisplayState* st = mState;
    if (!st->mDevice || st->mBroken) return false;
    if (!target) {
        Log("ERROR: TPlatformData::BeginRenderTarget: no target texture");
        return false;
    }
    IDirectDrawSurface7* surface = DxSurfaceOf(target);
    if (!surface) {
        MarkBroken();
        return false;
    }
    // Mode and target are stored before anything can fail; fail() resets the target but leaves the
    // mode as set.
    st->mRenderTargetMode = mode;
    st->mTarget = target;
    WaitForFlip();
    // The current scale is saved only when a platform exists, otherwise the last saved value
    // stays; the forced 1:1 scale maps the target's pixels onto back-buffer pixels.
    if (media::HasPlatform()) gSavedViewportScale = media::ViewportScale();
    SetViewportScale(TVec2(1.0f, 1.0f));

    PushViewport(0, 0, int(target->GetWidth()), int(target->GetHeight()));
    // mSavedTargetViewport is what EndRenderTarget later reads to find the region.
    st->mSavedTargetViewport = st->mViewport;
    InvalidateWindows();
    // Every way out after this point takes the viewport and scale back.
    auto fail = [&]() {
        RestoreUnderTarget(st, st->mContext->GetBackBuffer());
        st->mTarget.reset();
        PopViewport();
        SetViewportScale(gSavedViewportScale);
        return false;
    };
    IDirectDrawSurface7* back = st->mContext->GetBackBuffer();
    const int displayWidth = st->mDisplayRect.right - st->mDisplayRect.left;
    const int displayHeight = st->mDisplayRect.bottom - st->mDisplayRect.top;
    // The region is the target's viewport clipped to the display, e.g. a viewport reaching 1024,
    // 512 on an 800×600 display gives 0,0–800,512.
    RECT region{0, 0, std::min(st->mSavedTargetViewport.right, displayWidth),
                std::min(st->mSavedTargetViewport.bottom, displayHeight)};
    if (!back || region.right <= 0 || region.bottom <= 0) return fail();
    // Saved before anything draws in the region, so EndRenderTarget can put back what the screen
    // showed.
    SaveUnderTarget(st, back, region);
    // Modes other than 2, 3 and 4 start from whatever the back buffer already holds in the region.
    if (mode == 2 || mode == 3) {
        // Unscaled: the texture's own pixels of the region.
        const HRESULT hr = back->Blt(&region, surface, &region, DDBLT_WAIT, nullptr);
        if (Failed(hr)) {
            LogDxError(hr, kFrameSource, 30);
            Log("BeginRenderTarget failed because of the above DX error.");
            return fail();
        }
    } else if (mode == 4) {
        // Coverage accumulates from nothing: the back buffer's region is
        // cleared, not the picture on screen.
        DDBLTFX fx{};
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = 0;
        const HRESULT hr = back->Blt(&region, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
        // A failed clear is logged, but the target still begins.
        if (Failed(hr)) LogDxError(hr, kFrameSource, 31);
    }
    // The wait keeps BeginDraw from refusing on a pending flip, and copyFront false keeps
    // SyncBackBuffer from running over the region prepared above.
    WaitForFlip();
    if (!BeginDraw(false)) return fail();
    return true;
}

void TPlatformData::EndRenderTarget() {
    TDisplayState* st = mState;
    // Without a current target there was no matching begin, so nothing happens.
    if (!st->mTarget) return;
    // Target and viewport are copied first, since EndDraw, PopViewport and the reset below change
    // that state; the local copy keeps the texture alive to the end.
    const std::shared_ptr<TTexture> target = st->mTarget;
    const TRect saved = st->mSavedTargetViewport;
    // The scene ends without presenting, and the saved viewport falls back to the display
    // rectangle.
    EndDraw(false);
    PopViewport();
    st->mSavedTargetViewport = st->mDisplayRect;
    SetViewportScale(gSavedViewportScale);

    const int displayWidth = st->mDisplayRect.right - st->mDisplayRect.left;
    const int displayHeight = st->mDisplayRect.bottom - st->mDisplayRect.top;
    // Clipped as in BeginRenderTarget, so it matches the rectangle saved under the target while
    // the display size is unchanged.
    const TRect region(0, 0, std::min(saved.right, displayWidth), std::min(saved.bottom, displayHeight));
    IDirectDrawSurface7* back = st->mContext->GetBackBuffer();
    const bool alpha = target->GetData()->mFlags & kTexAlpha;
    const int mode = st->mRenderTargetMode;
    if (back && region.right > 0 && region.bottom > 0) {
        // Modes 0 to 3 bring the drawn colour back into the texture.
        if (mode >= 0 && mode <= 3) {
            IDirectDrawSurface7* surface = DxSurfaceOf(target);
            if (!surface) {
                MarkBroken();
                RestoreUnderTarget(st, back);
                st->mTarget.reset();
                return;
            }
            HRESULT hr = E_FAIL;
            // The direct blit is only tried on a 32-bit back buffer; hr starts as E_FAIL, so other
            // formats, and a failed blit, fall to the pixel-by-pixel walk.
            if (back->Format().dwRGBBitCount == 32) {
                RECT r{region.left, region.top, region.right, region.bottom};
                hr = surface->Blt(&r, back, &r, DDBLT_WAIT, nullptr);
                if (Failed(hr)) LogDxError(hr, kFrameSource, 40);
            }
            if (Failed(hr)) {
                WalkRegion(st, back, target, region, [](uint32_t raw, uint32_t& texel, const DDPIXELFORMAT& f) {
                    // Keeps the texel's alpha and rebuilds its colour from 8-bit channels; e.g. a
                    // 5-6-5 pixel 0xF800 gives colour 0xFF0000.
                    texel = (texel & 0xFF000000u) | ChannelByte(raw, f.dwRBitMask) << 16 |
                            ChannelByte(raw, f.dwGBitMask) << 8 | ChannelByte(raw, f.dwBBitMask);
                });
            }
            // Apart from mode 1, an alpha texture is made opaque across its whole size, not only
            // the region.
            if (mode != 1 && alpha) {
                uint32_t* texels = nullptr;
                uint32_t pitch = 0;
                if (target->Lock(&texels, &pitch)) {
                    for (int y = 0; y < target->GetHeight(); ++y)
                        for (int x = 0; x < target->GetWidth(); ++x)
                            texels[size_t(y) * pitch + size_t(x)] |= 0xFF000000u;
                    target->Unlock();
                }
            }
        } else if (mode == 4 && alpha) {
            // The grey level drawn is the coverage: it becomes the texel's
            // alpha, the colour stays.
            WalkRegion(st, back, target, region, [](uint32_t raw, uint32_t& texel, const DDPIXELFORMAT& f) {
                // On a 32-bit back buffer the low byte is taken as is; otherwise the blue channel
                // is scaled to 8 bits.
                const uint32_t grey = f.dwRGBBitCount == 32 ? (raw & 0xFF) : ChannelByte(raw, f.dwBBitMask);
                texel = (texel & 0x00FFFFFFu) | grey << 24;
            });
        }
    }
    // The back buffer gets back what it showed before the target drew.
    RestoreUnderTarget(st, back);
    // The target is held through the restore and only then released.
    st->mTarget.reset();
}

// --- texel calibration -------------------------------------------------------------------------

void TPlatformData::CalibrateTexelOffset() {
    TDisplayState* st = mState;
    // The flag is set at once and cleared on each early failure; after the target has begun, the
    // run counts as done even when no offset matches.
    if (st->mTexelCalibrated) return;
    st->mTexelCalibrated = true;
    TRenderer* renderer = TRenderer::Peek();
    if (!renderer) {
        st->mTexelCalibrated = false;
        return;
    }

    // A white square whose top-left and bottom-right texels are black.
    const std::shared_ptr<TTexture> probe = MakeRenderTexture(this, 16, 16);
    const std::shared_ptr<TTexture> target = MakeRenderTexture(this, 1024, 512);
    if (!probe || !target) {
        Log("TPlatformData::CalibrateTexelOffset: cannot make the test textures");
        st->mTexelCalibrated = false;
        return;
    }
    const float white[4] = {1, 1, 1, 1}, red[4] = {1, 0, 0, 1}, black[4] = {0, 0, 0, 1};
    FillRect(0, 0, 16, 16, white, probe);
    uint32_t* texels = nullptr;
    uint32_t pitch = 0;
    // If the probe cannot be locked its corners stay white, no candidate can match, and the offset
    // stays at -0.5.
    if (probe->Lock(&texels, &pitch)) {
        texels[0] = 0xFF000000u;
        texels[15 * pitch + 15] = 0xFF000000u;
        probe->Unlock();
    }
    FillRect(0, 0, 512, 512, red, target);

    if (!renderer->BeginRenderTarget(target, 0)) {
        st->mTexelCalibrated = false;
        return;
    }
    constexpr int kCandidates = 10;
    struct Spot {
        int x, y;
    };
    std::vector<Spot> spots;
    const bool began2d = renderer->Begin2d();
    renderer->SetTextureFilter(0);
    renderer->SetTexture(probe);
    // The UV end fits the image inside a possibly larger surface, e.g. 16 texels on a
    // 32-texel-wide surface give 0.5; max keeps a zero size from dividing by zero.
    const TVec2 uvEnd(16.0f / float(std::max(probe->GetData()->mSurfaceWidth, 1u)),
                      16.0f / float(std::max(probe->GetData()->mSurfaceHeight, 1u)));
    int x = 0, y = 0;
    for (int i = 0; i < kCandidates; ++i) {
        // Candidates run -0.5, -0.4 … 0.4; the projection is marked dirty so each draw uses its
        // own offset.
        st->mTexelOffset = float(i) * 0.1f - 0.5f;
        st->mProjectionDirty = true;
        TVec2 corners[4] = {TVec2(0, 0), TVec2(16, 0), TVec2(16, 16), TVec2(0, 16)};
        TVertex quad[4];
        BuildQuadVertices(TVec2(float(x), float(y)), quad, corners, TVec2(0, 0), uvEnd, TMat3(), 1.0f, 1.0f, 1.0f,
                          1.0f);
        renderer->DrawVertices(D3DPT_TRIANGLEFAN, TVertexArray::Create(quad, 4));
        spots.push_back({x, y});
        // Each probe goes 16 pixels further right, wrapping past 784 and stopping past 496; the
        // ten candidates fill only the first row, x 0 to 144.
        x += 16;
        if (x > 784) {
            x = 0;
            y += 16;
        }
        if (y > 496) break;
    }
    // The filter goes back to 1 and 2-D mode ends before the target ends.
    renderer->SetTextureFilter(1);
    if (began2d) renderer->End2d();
    // EndRenderTarget copies the drawn region into the target, which is read below.
    renderer->EndRenderTarget();

    // The first offset whose corners came out black puts texels on pixels.
    float found = -0.5f;
    bool matched = false;
    if (target->Lock(&texels, &pitch)) {
        // Spots are checked in drawing order, so the lowest matching offset wins; only colour is
        // compared, since the end of the target may have made alpha opaque.
        for (size_t i = 0; i < spots.size() && !matched; ++i) {
            const uint32_t topLeft = texels[size_t(spots[i].y) * pitch + size_t(spots[i].x)];
            const uint32_t bottomRight = texels[size_t(spots[i].y + 15) * pitch + size_t(spots[i].x + 15)];
            if ((topLeft & 0xFFFFFF) == 0 && (bottomRight & 0xFFFFFF) == 0) {
                found = float(i) * 0.1f - 0.5f;
                matched = true;
            }
        }
        target->Unlock();
    }
    if (!matched && IsEnabled(Setting("verbosedebug"))) Log("TPlatformData::CalibrateTexelOffset: no offset matched");
    // Without a match the offset is left at -0.5.
    st->mTexelOffset = found;
    st->mProjectionDirty = true;

    // The display is filled black within its own clip rectangle once the probes are done.
    const TRect display = st->mDisplayRect;
    renderer->PushClipRect(display);
    renderer->FillRect(display, black, nullptr);
    renderer->PopClipRect();
}
