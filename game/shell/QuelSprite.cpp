#include "game/shell/QuelSprite.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/media/TAnimatedSprite.h"
#include "engine/media/TAnimatedTexture.h"
#include "engine/media/TDrawSpec.h"
#include "engine/media/TRenderer.h"
#include "engine/media/TSprite.h"
#include "engine/media/TTexture.h"
#include "engine/ui/TModalWindow.h"
#include "engine/ui/TWindowManager.h"
#include "game/shell/QuelGardenView.h"

namespace Quel {

namespace {

GardenView* gGardenView = nullptr;

// The renderer's blend modes as the sprites use them.
constexpr int32_t kBlendNormal = 0;
constexpr int32_t kBlendAdditiveAlpha = 2;
// The share of the see-through spot's radius, round the pointer, where the
// picture is faint all through; from there to the rim it turns plain.
constexpr float kSpotCore = 0.35f;
// The same share of the spot round the gardener: wide, so that his whole
// figure shows faintly covered, fading to plain just beyond it.
constexpr float kGardenerSpotCore = 0.6f;
// A balloon in the pointer's spot: what it covers (the flower aimed at)
// shows through it, while the balloon itself stays readable, so that the
// player sees which plant is thirsty or dying at the moment he aims.
constexpr float kBalloonInSpotAlpha = 0.8f;

// The 800 x 600 view the garden is drawn into.
constexpr float kViewWidth = 800.0f;
constexpr float kViewHeight = 600.0f;

const TDrawSpec& DefaultSpec() {
    static const TDrawSpec spec(TVec2(0, 0), 1.0f, 1.0f, 0);
    return spec;
}

}  // namespace

GardenView* GetGardenView() { return gGardenView; }
void SetGardenView(GardenView* view) { gGardenView = view; }

// ---------------------------------------------------------------- Sprite

Sprite* Sprite::CreateFromTexture(TString textureName, int layer) {
    return new Sprite(TSprite::Create(layer, TTexture::GetWithFlags(textureName, 0)));
}

Sprite::Sprite(std::shared_ptr<TSprite> engineSprite) : mSprite(std::move(engineSprite)) {
    mSprite->GetSpec().transform = TMat3();
}

Sprite::~Sprite() {
    mSprite->RemoveAllChildren();
    for (Sprite* child : mChildren) delete child;
}

bool Sprite::AddChild(Sprite* child) {
    if (!child || child->mParent || child == this) return false;
    child->mParent = this;
    mChildren.push_back(child);
    mSprite->AddChild(child->mSprite);
    return true;
}

TVec2 Sprite::GetPosition() const {
    const TVec3& t = mSprite->GetSpec().transform.m[2];
    return TVec2(t.x, t.y);
}

void Sprite::SetPosition(const TVec2& position) {
    mSprite->GetSpec().transform.m[2] = TVec3(position.x, position.y, 1.0f);
}

void Sprite::SetRotation(float angle) {
    mRotation = angle;
    TMat3 m = TMat3::MakeRotation(angle);
    m.Scale(mScale.x, mScale.y);
    TMat3& transform = mSprite->GetSpec().transform;
    transform.m[0] = m.m[0];
    transform.m[1] = m.m[1];
}

void Sprite::SetColor(const TVec4& color) { mSprite->GetSpec().colour = color; }

TVec4 Sprite::GetColor() const { return mSprite->GetSpec().colour; }

TRect Sprite::GetBounds(TRect* out) const {
    const TRect bounds = mSprite->GetBounds(DefaultSpec(), -1);
    if (out) *out = bounds;
    return bounds;
}

bool Sprite::HitTest(int32_t x, int32_t y) { return mSprite->HitTest(x, y, DefaultSpec(), -1, -1); }

bool Sprite::IsOpaqueAt(int32_t x, int32_t y) {
    constexpr int kOpaqueAlpha = 200;
    TDrawSpec& spec = mSprite->GetSpec();
    const int32_t blend = spec.blendMode;
    const float alpha = spec.alpha;
    spec.blendMode = kBlendNormal;
    spec.alpha = 1.0f;
    const bool hit = mSprite->HitTest(x, y, DefaultSpec(), kOpaqueAlpha, -1);
    spec.blendMode = blend;
    spec.alpha = alpha;
    return hit;
}

void Sprite::UpdateHover(int32_t x, int32_t y) {
    const bool hit = HitTest(x, y);
    if (hit) {
        if (mHover) {
            OnHoverStay();
        } else {
            OnHoverEnter();
        }
    } else {
        OnHoverOutside();
    }
    mHover = hit;
}

bool Sprite::ApplyLook() {
    TDrawSpec& spec = mSprite->GetSpec();
    auto set = [&spec](int32_t blend, float alpha) {
        spec.blendMode = blend;
        spec.alpha = alpha;
    };
    if (mName == "npc") {
        // The visitors' hover code owns a highlighted visitor's look.
        if (!mHighlight) set(kBlendNormal, 1.0f);
        return false;
    }
    const GardenView* garden = GetGardenView();
    if (!garden) return false;
    const bool seeThrough = garden->IsSeeThrough();
    const bool dragging = garden->HasDraggedItem();
    const bool isMarker = dragging && garden->GetDraggedMarker() == this;
    const bool isTree = mName == "tree";
    const bool fades = isTree || mName == "monkey" || mName == "orchid";
    // Each rule that holds overwrites the look of the one before it.
    bool faint = false;
    if (seeThrough) {
        set(kBlendAdditiveAlpha, 0.1f);
        faint = true;
    }
    if (dragging && !isMarker && !isTree) {
        set(kBlendNormal, 1.0f);
        faint = false;
    }
    if (!fades && !isMarker) {
        set(kBlendNormal, 1.0f);
        faint = false;
    }
    if (!seeThrough && fades) set(kBlendNormal, 1.0f);
    // Balloons and bubbles give way in the spot too: the plant one asks
    // about, or the flower under the pointer, shows through it (unless the
    // garden draws them over what covers their plant, or the pointer is on
    // the balloon itself).
    return (faint && fades) ||
           (mName == "Balloon" && !isMarker && garden->BalloonsGiveWay() && !garden->IsPointedBalloon(this));
}

void Sprite::DrawSeeThrough(bool spotted) {
    const GardenView* garden = GetGardenView();
    TRect pointerSpot, gardenerSpot;
    const bool hasGardenerSpot = garden && garden->GetGardenerSpot(this, &gardenerSpot);
    if (!spotted && !hasGardenerSpot) {
        mSprite->Draw(DefaultSpec(), -1);
        return;
    }
    TRenderer* renderer = TRenderer::Get();
    const bool hasPointerSpot =
        spotted && renderer && garden->GetAimedTree() != this && garden->GetSeeThroughSpot(&pointerSpot);
    // The see-through look is for the spots only: the sprite is drawn
    // plainly around them (all over when there is none or it is the tree the
    // held tool is aimed at), faint at their heart, and from one to the
    // other over the ring between. The look the rules gave stays on the
    // sprite.
    TDrawSpec& spec = mSprite->GetSpec();
    const int32_t blend = spec.blendMode;
    const float alpha = spec.alpha;
    spec.blendMode = kBlendNormal;
    spec.alpha = 1.0f;
    // The spots that meet the picture, round in the mask (the viewport's
    // pixels, as the vertices are), and the box round their squares where
    // they meet it in the renderer's clip coordinates (the screen's pixels).
    TSoftMask mask;
    mask.inside = 0.0f;
    mask.outside = 1.0f;
    TRect inside(0, 0, 0, 0), clip, drawn;
    if (renderer && (hasPointerSpot || hasGardenerSpot)) {
        const TRect view = renderer->GetViewport();
        clip = renderer->GetClipRect();
        const TRect b = mSprite->GetBounds(DefaultSpec(), -1);
        drawn.Intersect(TRect(b.left + view.left, b.top + view.top, b.right + view.left, b.bottom + view.top), clip);
    }
    auto addSpot = [&](const TRect& spot, float core) {
        const TRect view = renderer->GetViewport();
        TRect met;
        met.Intersect(TRect(spot.left + view.left, spot.top + view.top, spot.right + view.left, spot.bottom + view.top),
                      drawn);
        if (met.right <= met.left || met.bottom <= met.top) return false;
        const float outer = float(spot.right - spot.left) * 0.5f;
        mask.AddSpot(TVec2(float(spot.left + spot.right) * 0.5f, float(spot.top + spot.bottom) * 0.5f), outer * core,
                     outer);
        if (inside.right > inside.left)
            inside.Union(inside, met);
        else
            inside = met;
        return true;
    };
    // A balloon is small: in the pointer's spot it gives way whole rather
    // than cut in two, and only partly: it is still read there.
    const bool balloonGivesWay = hasPointerSpot && addSpot(pointerSpot, kSpotCore) && mName == "Balloon";
    if (!balloonGivesWay && hasGardenerSpot && renderer) addSpot(gardenerSpot, kGardenerSpotCore);
    if (balloonGivesWay) {
        spec.alpha = kBalloonInSpotAlpha;
        mSprite->Draw(DefaultSpec(), -1);
    } else if (mask.count == 0 || clip.right <= clip.left) {
        // (A clip stack with no entry of its own keeps its bottom entry on a
        // pop: the spots' clip would stay.)
        mSprite->Draw(DefaultSpec(), -1);
    } else {
        // Soft round spots: the plain picture fades out toward their
        // centres, and the faint one fades in there, so that nothing marks
        // where a spot ends.
        renderer->SetSoftMask(mask);
        mSprite->Draw(DefaultSpec(), -1);
        std::swap(mask.inside, mask.outside);
        renderer->SetSoftMask(mask);
        spec.blendMode = kBlendAdditiveAlpha;
        spec.alpha = 0.1f;
        // The faint picture shows in the spots only.
        renderer->PushClipRect(inside);
        mSprite->Draw(DefaultSpec(), -1);
        renderer->PopClipRect();
        renderer->ClearSoftMask();
    }
    spec.blendMode = blend;
    spec.alpha = alpha;
}

void Sprite::Draw() {
    const bool spotted = ApplyLook();
    const GardenView* garden = GetGardenView();
    TVec2 camera;
    if (!garden || !garden->GetCamera(&camera)) {
        DrawSeeThrough(spotted);
        return;
    }
    const TRect bounds = mSprite->GetBounds(DefaultSpec(), -1);
    const TVec2 topLeft = WorldToScreen(TVec2(float(bounds.left), float(bounds.top)), camera);
    const TVec2 bottomRight = WorldToScreen(TVec2(float(bounds.right), float(bounds.bottom)), camera);
    if (bottomRight.x < 0.0f || topLeft.x > kViewWidth || bottomRight.y < 0.0f || topLeft.y > kViewHeight) return;
    const TVec2 position = GetPosition();
    SetPosition(WorldToScreen(position, camera));
    DrawSeeThrough(spotted);
    SetPosition(position);
}

// ---------------------------------------------------------------- AnimatedSprite

AnimatedSprite* AnimatedSprite::Create(TString animationName, int layer) {
    std::shared_ptr<TAnimatedSprite> sprite = TAnimatedSprite::Create(layer);
    sprite->SetImage(TAnimatedTexture::Get(animationName, "", ""));
    if (TWindowManager* manager = TWindowManager::Get()) {
        TWindow* top = manager->GetTopModal();
        if (top && top->IsKindOf(TModalWindow::ClassId())) {
            sprite->SetClock(static_cast<TModalWindow*>(top)->ShareClock());
        }
    }
    return new AnimatedSprite(sprite);
}

AnimatedSprite::AnimatedSprite(std::shared_ptr<TAnimatedSprite> engineSprite)
    : Sprite(engineSprite), mAnimated(std::move(engineSprite)) {
    StartAnimation("DoAnim");
}

AnimatedSprite::~AnimatedSprite() = default;

void AnimatedSprite::StartAnimation(TString name) {
    if (name == mAnimation) return;
    mAnimation = name;
    mAnimated->Play(name);
}

void AnimatedSprite::SetAnimation(TString name) { StartAnimation(name); }
void AnimatedSprite::SetCurrentFrame(int frame) { mAnimated->SetCurrentFrame(frame); }
int AnimatedSprite::GetFrameCount() { return mAnimated->GetFrameCount(); }
int AnimatedSprite::GetCurrentFrame() { return mAnimated->GetCurrentFrame(); }
bool AnimatedSprite::IsFinished() { return mAnimated->IsFinished(-1); }
bool AnimatedSprite::IsPlaying() { return mAnimated->IsPlaying(-1); }
TString AnimatedSprite::GetAnimation() { return mAnimation; }
void AnimatedSprite::SetVisible(bool visible) { mAnimated->SetVisible(visible); }
bool AnimatedSprite::IsVisible() { return mAnimated->IsVisible(); }
void AnimatedSprite::SetImage(std::shared_ptr<TTexture> image) { mAnimated->SetImage(std::move(image)); }

bool AnimatedSprite::IsOpaqueInLoopAt(int32_t x, int32_t y) {
    const std::vector<int>& list = mAnimated->GetFrameList();
    if (list.empty()) return IsOpaqueAt(x, y);
    // The same picture in the same place gives the same answer.
    LoopLook look;
    look.valid = true;
    look.x = x;
    look.y = y;
    look.animation = mAnimated->GetAnimation().get();
    look.frames = list;
    const TDrawSpec& spec = mAnimated->GetSpec();
    for (int row = 0; row < 3; ++row) {
        look.transform[3 * row] = spec.transform.m[row].x;
        look.transform[3 * row + 1] = spec.transform.m[row].y;
        look.transform[3 * row + 2] = spec.transform.m[row].z;
    }
    look.originX = spec.origin.x;
    look.originY = spec.origin.y;
    look.flags = spec.flags;
    look.children = GetChildren().size();
    look.visible = mAnimated->IsVisible();
    const LoopLook& last = mLoopLook;
    if (last.valid && last.x == x && last.y == y && last.animation == look.animation && last.frames == look.frames &&
        std::equal(std::begin(last.transform), std::end(last.transform), std::begin(look.transform)) &&
        last.originX == look.originX && last.originY == look.originY && last.flags == look.flags &&
        last.children == look.children && last.visible == look.visible)
        return last.hit;
    const int shown = mAnimated->GetCurrentFrame();
    for (size_t i = 0; i < list.size() && !look.hit; ++i) {
        mAnimated->SetCurrentFrame(list[i]);
        look.hit = IsOpaqueAt(x, y);
    }
    mAnimated->SetCurrentFrame(shown);
    mLoopLook = std::move(look);
    return mLoopLook.hit;
}

TRect AnimatedSprite::GetLoopBounds() {
    const std::vector<int>& list = mAnimated->GetFrameList();
    if (list.empty()) return GetBounds(nullptr);
    const int shown = mAnimated->GetCurrentFrame();
    TRect bounds;
    for (size_t i = 0; i < list.size(); ++i) {
        mAnimated->SetCurrentFrame(list[i]);
        const TRect frame = GetBounds(nullptr);
        if (i)
            bounds.Union(bounds, frame);
        else
            bounds = frame;
    }
    mAnimated->SetCurrentFrame(shown);
    return bounds;
}

}  // namespace Quel
