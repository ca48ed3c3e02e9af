/*
 * Implements the sprite tree. Construction keeps a process-wide live count, published as a
 * setting, and the last sprite to die frees the shared hit-test render target. AddChild,
 * RemoveChild and SetLayer keep each child list sorted by layer and keep the parent back-pointers
 * in step, and Draw relies on that order to split the children around the image. GetBounds and
 * HitTest walk the same tree with the same combined specs. HitTest draws the subtree into the
 * shared target and reads back the alpha of one pixel.
 */
#include "engine/media/TSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/TSettings.h"
#include "engine/media/TRenderer.h"
#include "engine/media/TTexture.h"

namespace {

// Its address serves as the class id, which is unique to this type.
void SpriteClassTag() {}

int gLiveSprites = 0;
// The 4 x 4 target of pixel hit tests, shared while sprites live.
std::shared_ptr<TTexture> gHitTarget;

// An inverted rectangle, with left beyond right and top beyond bottom; it is the starting bounds
// of a sprite with no image, and WithChildBounds merges the children's bounds into it.
const TRect kNoBounds(10000000, 10000000, -10000000, -10000000);

void PublishCount() { SetSetting(Setting("current_sprite_count"), TString::Format("%d", gLiveSprites)); }

}  // namespace

TClassId TSprite::ClassId() { return reinterpret_cast<TClassId>(&SpriteClassTag); }
const char* TSprite::GetClassName() const { return "TSprite"; }
bool TSprite::IsKindOf(TClassId id) const { return id == ClassId(); }

TSprite::TSprite(int layer) : mLayer(layer) {
    ++gLiveSprites;
    PublishCount();
}

TSprite::~TSprite() {
    for (const auto& child : mChildren) child->mParent = nullptr;
    mChildren.clear();
    // The last live sprite releases the shared hit-test target; the next pixel test creates it
    // again.
    if (--gLiveSprites == 0) gHitTarget.reset();
    PublishCount();
}

std::shared_ptr<TSprite> TSprite::Create(int layer, std::shared_ptr<TTexture> texture) {
    std::shared_ptr<TSprite> sprite(new TSprite(layer));
    if (texture) sprite->SetImage(std::move(texture));
    return sprite;
}

int TSprite::GetLiveCount() { return gLiveSprites; }

void TSprite::AddChild(std::shared_ptr<TSprite> child) {
    // Adding a child that already belongs to this sprite, or adding the sprite to itself, does
    // nothing, so the list never holds duplicates.
    if (!child || child->mParent == this || child.get() == this) return;
    // The by-value shared_ptr keeps the child alive while its old parent erases its own reference
    // to it.
    if (child->mParent) child->mParent->RemoveChild(child.get());
    mChildren.push_back(child);
    SortChildren();
    child->mParent = this;
}

bool TSprite::RemoveChild(TSprite* child) {
    auto it = std::find_if(mChildren.begin(), mChildren.end(), [child](const auto& c) { return c.get() == child; });
    if (it == mChildren.end()) return false;
    child->mParent = nullptr;
    mChildren.erase(it);
    return true;
}

void TSprite::RemoveAllChildren() {
    for (const auto& child : mChildren) child->mParent = nullptr;
    mChildren.clear();
}

void TSprite::SetLayer(int layer) {
    if (layer == mLayer) return;
    mLayer = layer;
    if (mParent) mParent->SortChildren();
}

void TSprite::SetImage(std::shared_ptr<TTexture> texture) { mImage = std::move(texture); }

void TSprite::SortChildren() {
    // Children with a layer below zero end up at the front of the list, where Draw draws them
    // before the image.
    mChildren.sort([](const auto& a, const auto& b) { return a->mLayer < b->mLayer; });
}

void TSprite::Draw(const TDrawSpec& parent, int depth) {
    if (!mVisible) return;
    const TDrawSpec s = TDrawSpec::Combine(mSpec, parent);
    auto it = mChildren.begin();
    // A depth of 0 skips the children; a negative depth never reaches 0 when decremented, so the
    // whole subtree is drawn.
    if (depth != 0)
        for (; it != mChildren.end() && (*it)->mLayer < 0; ++it) (*it)->Draw(s, depth - 1);
    if (mImage) mImage->Draw(s);
    if (depth != 0)
        for (; it != mChildren.end(); ++it) (*it)->Draw(s, depth - 1);
}

TRect TSprite::TransformedBounds(const TVec2& offset, float w, float h, const TMat3& transform) {
    const TVec2 corners[4] = {offset, offset + TVec2(w, 0), offset + TVec2(0, h), offset + TVec2(w, h)};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const TVec2 p = TransformPoint(corners[i], transform);
        minX = i ? std::min(minX, p.x) : p.x;
        maxX = i ? std::max(maxX, p.x) : p.x;
        minY = i ? std::min(minY, p.y) : p.y;
        maxY = i ? std::max(maxY, p.y) : p.y;
    }
    // Truncation rounds toward zero, so -3.7 becomes -3 and 3.7 becomes 3.
    return TRect(int32_t(std::trunc(minX)), int32_t(std::trunc(minY)), int32_t(std::trunc(maxX)),
                 int32_t(std::trunc(maxY)));
}

TRect TSprite::WithChildBounds(TRect r, const TDrawSpec& combined, int depth) {
    if (depth == 0) return r;
    for (const auto& child : mChildren) r.Union(r, child->GetBounds(combined, depth - 1));
    return r;
}

TRect TSprite::GetBounds(const TDrawSpec& parent, int depth) {
    const TDrawSpec s = TDrawSpec::Combine(mSpec, parent);
    TRect r = kNoBounds;
    if (mImage) {
        float w, h;
        if (s.flags & kDrawSourceRect) {
            w = float(s.sourceRect.right - s.sourceRect.left);
            h = float(s.sourceRect.bottom - s.sourceRect.top);
        } else {
            w = float(mImage->GetWidth());
            h = float(mImage->GetHeight());
        }
        // A 64 x 32 image without kDrawUseOrigin is centred: the offset is (-32, -16), which gives
        // (-32, -16, 32, 16) under an identity transform.
        const TVec2 offset = (mSpec.flags & kDrawUseOrigin) ? -mSpec.origin : TVec2(-w * 0.5f, -h * 0.5f);
        r = TransformedBounds(offset, w, h, s.transform);
    }
    return WithChildBounds(r, s, depth);
}

bool TSprite::HitTest(int x, int y, const TDrawSpec& parent, int threshold, int depth) {
    // A sprite without an image is tested only when the hittestchildren setting is on.
    if (!mImage && !IsEnabled(Setting("hittestchildren"))) return false;
    if (!mVisible) return false;
    const TRect b = GetBounds(parent, depth);
    if (!(b.left <= x && x < b.right && b.top <= y && y < b.bottom)) return false;
    if (threshold < 0) return true;

    TRenderer* renderer = TRenderer::Peek();
    if (!renderer) return false;
    if (!gHitTarget) gHitTarget = TTexture::CreateRenderTarget(4, 4, true);
    if (!gHitTarget || !renderer->BeginRenderTarget(gHitTarget, 4)) return false;
    const float clear[4] = {0, 0, 0, 0};
    renderer->FillRect(TRect(1, 1, 2, 2), clear, nullptr);
    // 2-D mode is ended afterwards only when this call started it.
    const bool began2d = !renderer->IsIn2d() && renderer->Begin2d();
    // The tested point lands on pixel (1, 1) of the target.
    TDrawSpec moved = parent;
    // For a test at x = 100, the translation moves by -99.
    moved.transform.m[2].x += float(1 - x);
    moved.transform.m[2].y += float(1 - y);
    Draw(moved, depth);
    if (began2d) renderer->End2d();
    renderer->EndRenderTarget();

    uint32_t* pixels = nullptr;
    uint32_t pitch = 0;
    if (!gHitTarget->Lock(&pixels, &pitch)) return false;
    // Thresholds above 240 are lowered to 240 when the renderer's 16bitmode hint is non-zero.
    if (renderer->GetHint("16bitmode").ToInt() != 0 && threshold > 240) threshold = 240;
    // Compares the top byte of the pixel pitch + 1 entries from the start, which is pixel (1, 1)
    // when pitch counts pixels.
    const bool hit = int(pixels[pitch + 1] >> 24) >= threshold;
    gHitTarget->Unlock();
    return hit;
}
