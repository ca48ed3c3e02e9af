/*
 * Runs a slider: a rail drawn from up to three textures (top cap, stretched middle, bottom cap)
 * and a child TImage thumb placed at mValue, from 0 to 1, times the travel left after the thumb's
 * own length. Init reads the style once. The rail and thumb images then fix the slider's thickness
 * through UpdateThickness, and PlaceThumb must follow any change of value, length or thumb.
 * Pointer handlers switch the thumb between its normal and rollover images, drag it while
 * mDragging is 1, and report to the parent through messages named after the slider.
 */
#include "engine/ui/TSlider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/media/TRenderer.h"
#include "engine/media/TTexture.h"
#include "engine/media/TTextureData.h"
#include "engine/media/TVertexArray.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TMessage.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowStyle.h"

namespace {

constexpr int kTriangleList = 4;
constexpr int kBlendNormal = 0;
constexpr int kCullNone = 1;

std::shared_ptr<TTexture> Load(const TString& name) {
    return name.Length() > 0 ? TTexture::GetWithFlags(name, 0) : nullptr;
}

// Half-open: a rect from 0 to 10 holds x = 9 but not x = 10.
bool Contains(const TRect& r, TPoint p) { return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom; }

// The texture coordinates that reach the image's far edges: image size over
// storage size, so that storage larger than the image shows only the image.
// A stretched piece starts and ends on the centres of its first and last
// rows, so that filtering never mixes in the storage beyond the image.
void ImageExtent(const TTexture& texture, bool stretched, float* u, float* v0, float* v1) {
    // The storage size comes from the texture data, else from the allocated size when the data is
    // absent or reports zero.
    const TTextureData* data = texture.GetData();
    uint32_t width = data ? data->mSurfaceWidth : 0;
    uint32_t height = data ? data->mSurfaceHeight : 0;
    if (width == 0 || height == 0) texture.GetAllocatedSize(&width, &height);
    *u = width > 0 ? float(texture.GetWidth()) / float(width) : 1.0f;
    const float rows = float(texture.GetHeight());
    const float storage = height > 0 ? float(height) : rows;
    // For a 100-row image in 128 rows of storage, stretched v runs from 0.5/128 to 99.5/128,
    // otherwise from 0 to 100/128; a 60-pixel width in 64 gives u = 0.9375.
    if (stretched && rows >= 1.0f && storage > 0.0f) {
        *v0 = 0.5f / storage;
        *v1 = (rows - 0.5f) / storage;
    } else {
        *v0 = 0.0f;
        *v1 = storage > 0.0f ? rows / storage : 1.0f;
    }
}

}  // namespace

void* TSlider::Create() { return static_cast<void*>(new TSlider); }

TClassId TSlider::ClassId() { return reinterpret_cast<TClassId>(&TSlider::Create); }

TSlider::TSlider() : mThumb(new TImage) {
    mThumb->SetName("thumb");
    // The thumb shows through its own image only; it never covers a layer.
    mThumb->SetFlags(mThumb->GetFlags() & ~kWindowFullSize);
}

TSlider::~TSlider() {
    // An attached thumb goes with the other children.
    if (mThumb->GetParent() == nullptr) delete mThumb;
    for (auto& image : mThumbImages) image.reset();
    for (auto& image : mRailImages) image.reset();
}

const char* TSlider::GetClassName() const { return "TSlider"; }

bool TSlider::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

// ------------------------------------------------------------ creation

void TSlider::Init(TWindowStyle* style) {
    TWindow::Init(style);
    // The base Init runs on every call; the slider's own style is read only on the first.
    if (mInitialised) return;
    mInitialised = true;

    const int32_t w = style->GetInt("w", 0);
    const int32_t h = style->GetInt("h", 0);
    // An "hslider" entry of 0 or more decides the orientation; without one, a slider wider than it
    // is tall is horizontal, as with w 200 and h 20.
    if (style->GetNumber("hslider", -1.0) >= 0.0)
        mHorizontal = style->GetBool("hslider", false);
    else
        mHorizontal = w > h;

    const TString railTop = style->GetString("railtop", TString());
    const TString railMiddle = style->GetString("railmid", TString());
    const TString railBottom = style->GetString("railbot", TString());
    const TString thumb = style->GetString("sliderimage", TString());
    const TString thumbRollover = style->GetString("sliderrollimage", TString());
    const float scale = static_cast<float>(style->GetNumber("scale", 1.0));
    mYOffset = style->GetInt("yoffset", 0);
    const float value = static_cast<float>(style->GetNumber("value", 0.0));

    // Quiet, so creation sends no value message.
    SetValue(value, true);
    std::shared_ptr<TTexture> normal = Load(thumb);
    std::shared_ptr<TTexture> rollover = Load(thumbRollover);
    // mScale is set before the images, because SetImage and UpdateThickness both read it.
    mScale = scale;
    SetRailImages(Load(railTop), Load(railMiddle), Load(railBottom));
    SetThumbImages(normal, rollover);

    PlaceThumb();
    if (mThumb->GetParent() == nullptr) {
        AddChild(mThumb, true);
        UpdateThickness();
    }
}

void TSlider::SetRailImages(std::shared_ptr<TTexture> top, std::shared_ptr<TTexture> middle,
                            std::shared_ptr<TTexture> bottom) {
    // Slots 0, 1 and 2 are top, middle and bottom; Draw relies on that order.
    mRailImages[0] = std::move(top);
    mRailImages[1] = std::move(middle);
    mRailImages[2] = std::move(bottom);
    UpdateThickness();
}

void TSlider::SetThumbImages(std::shared_ptr<TTexture> normal, std::shared_ptr<TTexture> rollover) {
    mThumbImages[0] = std::move(normal);
    mThumbImages[1] = std::move(rollover);
    mThumb->SetImage(mThumbImages[0], mScale);
    if (mThumb->GetParent() == nullptr) AddChild(mThumb, true);
    // The thumb's size counts once it shows its image, so that a thumb
    // thicker than the rail is not cut off by the slider's rectangle.
    UpdateThickness();
    PlaceThumb();
}

// ------------------------------------------------------------ geometry

int32_t TSlider::ThumbLength() const { return mHorizontal ? mThumb->GetWidth() : mThumb->GetHeight(); }

void TSlider::UpdateThickness() {
    int32_t thickness = 0;
    for (const auto& image : mRailImages) {
        if (!image) continue;
        // Rail images lie with their width across the rail in both orientations, scaled by mScale.
        const float across = float(image->GetWidth()) * mScale;
        if (across > float(thickness)) thickness = int32_t(std::trunc(across));
    }
    const int32_t thumbAcross = mHorizontal ? mThumb->GetHeight() : mThumb->GetWidth();
    // The thumb with its offset may be thicker: rail width 12 at scale 1.5 gives 18, a 20-pixel
    // thumb at yoffset -3 needs 23, so the thickness is 23.
    if (std::abs(mYOffset) + thumbAcross > thickness) thickness = std::abs(mYOffset) + thumbAcross;
    mThickness = thickness;
    if (mHorizontal)
        SetSize(GetWidth(), thickness);
    else
        SetSize(thickness, GetHeight());
}

void TSlider::PlaceThumb() {
    const int32_t travel = Length() - ThumbLength();
    // With length 200, a 20-pixel thumb and value 0.5, the travel is 180 and the thumb sits at 90;
    // truncation rounds toward zero.
    const int32_t along = int32_t(std::trunc(float(travel) * mValue));
    if (mHorizontal)
        mThumb->MoveTo(along, mYOffset);
    else
        mThumb->MoveTo(mYOffset, along);
}

bool TSlider::OnThumb(TPoint point) const { return Contains(mThumb->GetRect(), point); }

bool TSlider::Inside(TPoint point) const { return Contains(GetClientRect(), point); }

// ------------------------------------------------------------ value

void TSlider::SetValue(float value, bool quiet) {
    // NaN and negative values become 0, and anything above 1 becomes 1; an unchanged value is
    // still reported unless quiet.
    if (std::isnan(value) || value < 0.0f) value = 0.0f;
    if (value > 1.0f) value = 1.0f;
    mValue = value;
    PlaceThumb();
    if (!quiet) Notify(kSliderValChanged);
}

void TSlider::Notify(int32_t type) {
    // Without a parent nothing is sent; the message carries the slider's name and no target.
    if (TWindow* parent = GetParent()) parent->SendMessage(new TMessage(type, GetName(), nullptr));
}

void TSlider::ShowThumb(bool rollover) {
    // Without a rollover image the thumb keeps its normal one.
    std::shared_ptr<TTexture> image = rollover && mThumbImages[1] ? mThumbImages[1] : mThumbImages[0];
    // The image is set only when it differs, so each move over the thumb does not set it again.
    if (mThumb->GetTexture() != image) mThumb->SetImage(image, mScale);
}

// ------------------------------------------------------------ pointer

bool TSlider::OnMouseDown(TPoint point) {
    // A press on the thumb starts the drag; elsewhere the value stays and the parent gets page up
    // or page down, by which side of the thumb's leading edge the press fell on.
    if (OnThumb(point)) {
        mDragging = 1;
        if (TWindowManager* manager = TWindowManager::Get()) manager->AddHoverWindow(this);
        return true;
    }
    const int32_t thumbStart = mHorizontal ? mThumb->GetRect().left : mThumb->GetRect().top;
    Notify(Along(point) < thumbStart ? kSliderPageUp : kSliderPageDown);
    return true;
}

bool TSlider::OnMouseMove(TPoint point) {
    TWindowManager* manager = TWindowManager::Get();
    ShowThumb(OnThumb(point) || mDragging == 1);
    if (!Inside(point) && mDragging == 0) {
        if (manager != nullptr) manager->RemoveHoverWindow(this);
        ShowThumb(false);
    } else if (manager != nullptr) {
        manager->AddHoverWindow(this);
    }
    if (mDragging == 0) return false;
    // The pointer sets the value even outside the slider; a slider with no
    // length has nothing to divide and reports 0.
    const int32_t length = Length();
    // Along giving 50 on length 200 sets 0.25; positions beyond the ends are clamped by SetValue.
    SetValue(length > 0 ? float(Along(point)) / float(length) : 0.0f, false);
    return true;
}

bool TSlider::OnMouseUp(TPoint point) {
    if (mDragging == 0) return false;
    mDragging = 0;
    ShowThumb(OnThumb(point));
    if (!Inside(point)) {
        if (TWindowManager* manager = TWindowManager::Get()) manager->RemoveHoverWindow(this);
        ShowThumb(false);
    }
    Notify(kSliderMouseUp);
    return true;
}

bool TSlider::OnMouseLeave() {
    // During a drag the rollover image and the hover registration stay, so the drag can go on
    // outside the slider.
    if (mDragging == 0) {
        ShowThumb(false);
        if (TWindowManager* manager = TWindowManager::Get()) manager->RemoveHoverWindow(this);
    }
    return true;
}

// ------------------------------------------------------------ drawing

void TSlider::DrawPiece(const std::shared_ptr<TTexture>& image, int32_t along, int32_t length) {
    const int32_t size = mHorizontal ? GetHeight() : GetWidth();
    const int32_t width = image->GetWidth();
    // Centred across, halving in integers first: size 23 and width 12 give 5.
    const float across0 = float((size - width) / 2);
    const float across1 = across0 + float(width);
    const float along0 = float(along);
    const float along1 = float(along + length);
    float u = 1.0f, v0 = 0.0f, v1 = 1.0f;
    // A piece drawn at any length other than its image's height, such as the middle, counts as
    // stretched.
    ImageExtent(*image, length != image->GetHeight(), &u, &v0, &v1);

    // The image's corners: its x runs across the rail, its y along it.
    struct Corner {
        float x, y, u, v;
    };
    Corner corners[4];
    const float xs[4] = {across0, across1, across1, across0};
    const float ys[4] = {along0, along0, along1, along1};
    const float us[4] = {0.0f, u, u, 0.0f};
    const float vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        // A horizontal slider swaps x and y, so the image's height runs along the rail.
        corners[i] = mHorizontal ? Corner{ys[i], xs[i], us[i], vs[i]} : Corner{xs[i], ys[i], us[i], vs[i]};
    }
    // Two triangles: top-left, top-right, bottom-left and top-right,
    // bottom-right, bottom-left of the image.
    static constexpr int kOrder[6] = {0, 1, 3, 1, 2, 3};
    TVertex vertices[6];
    for (int i = 0; i < 6; ++i) {
        const Corner& c = corners[kOrder[i]];
        vertices[i] = TVertex{c.x, c.y, 0.1f, 0.5f, 0xFFFFFFFFu, 0xFF000000u, c.u, c.v};
    }
    TRenderer* renderer = TRenderer::Get();
    renderer->SetTexture(image);
    renderer->DrawVertices(kTriangleList, TVertexArray::Create(vertices, 6));
}

void TSlider::Draw() {
    TRenderer* renderer = TRenderer::Get();
    // Enters 2D only when not already in it, and leaves only if it entered, so a caller's 2D pass
    // stays open.
    const bool began = !renderer->IsIn2d() && renderer->Begin2d();
    renderer->SetBlendMode(kBlendNormal);
    renderer->SetCullMode(kCullNone);

    const int32_t topLength = mRailImages[0] ? mRailImages[0]->GetHeight() : 0;
    const int32_t bottomLength = mRailImages[2] ? mRailImages[2]->GetHeight() : 0;
    // A rail shorter than its caps leaves the middle out rather than drawing
    // it turned inside out.
    const int32_t middleLength = mRailImages[1] ? std::max(0, Length() - topLength - bottomLength) : 0;
    if (mRailImages[0]) DrawPiece(mRailImages[0], 0, topLength);
    if (mRailImages[1]) DrawPiece(mRailImages[1], topLength, middleLength);
    if (mRailImages[2]) DrawPiece(mRailImages[2], topLength + middleLength, bottomLength);

    if (began) renderer->End2d();
}
