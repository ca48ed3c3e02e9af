/*
 * Shows one texture in a window whose size follows the texture: SetImage, SetRotated and Init all
 * end in SizeToTexture, which sizes the window from the texture's width and height times the
 * scale, then asks for a redraw. Init reads the creation table, loads the texture (with a separate
 * mask image when one is named), picks a display-fitting scale when asked, and hands both to
 * SetImage. Draw renders the stored texture with the stored flags, alpha and scale, inside a 2D
 * pass it opens only if none is open.
 */
#include "engine/ui/TImage.h"

#include <cmath>
#include <numbers>

#include "engine/foundation/TPlatform.h"
#include "engine/media/TDrawSpec.h"
#include "engine/media/TRenderer.h"
#include "engine/media/TTexture.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowStyle.h"

void* TImage::Create() { return static_cast<void*>(new TImage); }

// The address of Create serves as the id, so it differs from every other class's id.
TClassId TImage::ClassId() { return reinterpret_cast<TClassId>(&TImage::Create); }

// Full size by default; Init clears it when the style sets "alpha".
TImage::TImage() { mFlags |= kWindowFullSize; }

TImage::~TImage() { mTexture.reset(); }

const char* TImage::GetClassName() const { return "TImage"; }

bool TImage::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

void TImage::SizeToTexture() {
    if (!mTexture) return;
    // Rounds to the nearest pixel: a 101-pixel side at scale 0.5 gives floor(50.5 + 0.5) = 51.
    const int32_t w = static_cast<int32_t>(std::floor(float(mTexture->GetWidth()) * mScale + 0.5f));
    const int32_t h = static_cast<int32_t>(std::floor(float(mTexture->GetHeight()) * mScale + 0.5f));
    if (mRotated)
        SetSize(h, w);
    else
        SetSize(w, h);
}

// With a null texture the scale is still stored but the window keeps its current size.
void TImage::SetImage(std::shared_ptr<TTexture> texture, float scale) {
    mTexture = std::move(texture);
    mScale = scale;
    SizeToTexture();
    TWindowManager::InvalidateCurrent();
}

void TImage::SetRotated(bool rotated) {
    if (rotated == mRotated) return;
    mRotated = rotated;
    SizeToTexture();
    TWindowManager::InvalidateCurrent();
}

void TImage::SetDrawFlags(uint32_t flags) {
    mDrawFlags = flags;
    TWindowManager::InvalidateCurrent();
}

// For a 1024x768 display and an 800x600 texture, sy = 768/600 = 1.28 enlarges, so 1.28 is
// returned; for a 2048x1536 texture sy = 0.5, so sx = 0.5 is returned.
float TImage::AutoScale(int displayWidth, int displayHeight, int w, int h) {
    const float sx = w != 0 ? float(displayWidth) / float(w) : 1.0f;
    const float sy = h != 0 ? float(displayHeight) / float(h) : 1.0f;
    return sy > 1.0f ? sy : sx;
}

void TImage::Init(TWindowStyle* style) {
    const TString image = style->GetString("image", TString());
    const TString mask = style->GetString("mask", TString());
    float scale = static_cast<float>(style->GetNumber("scale", 1.0));
    const bool alpha = style->GetBool("alpha", false);
    const bool mipmap = style->GetBool("mipmap", false);
    const bool autoscale = style->GetBool("autoscale", false);

    mDrawFlags =
        (style->GetBool("hflip", false) ? kDrawFlipX : 0u) | (style->GetBool("vflip", false) ? kDrawFlipY : 0u);
    mRotated = style->GetBool("rotate", false);
    if (alpha) SetFlags(GetFlags() & ~kWindowFullSize);

    std::shared_ptr<TTexture> texture;
    if (image.Length() > 0 && mask.Length() > 0) {
        texture = TTexture::GetWithAlpha(image, mask, mipmap);
    } else if (image.Length() > 0) {
        texture =
            TTexture::GetWithFlags(image, (mipmap ? TTexture::kGetMipmap : 0u) | (alpha ? TTexture::kGetAlpha : 0u));
    }

    // Only an unchanged scale of 1 is replaced, so an explicit "scale" in the style wins over
    // "autoscale".
    if (autoscale && scale == 1.0f && texture) {
        int width = 0;
        int height = 0;
        bool fullScreen = false;
        if (TPlatform* platform = TPlatform::Get()) platform->GetDisplayMode(&width, &height, &fullScreen);
        scale = AutoScale(width, height, texture->GetWidth(), texture->GetHeight());
    }
    SetImage(texture, scale);
    // Runs after SetImage, so the style's name and placement are applied after the texture has set
    // the size.
    TWindow::Init(style);
}

void TImage::Draw() {
    if (!mTexture) return;
    TRenderer* renderer = TRenderer::Get();
    // The pass is ended below only when this call opened it, leaving an enclosing caller's 2D pass
    // open.
    const bool began = !renderer->IsIn2d() && renderer->Begin2d();

    TDrawSpec spec(TVec2(0.0f, 0.0f), mAlpha, mScale, mDrawFlags | kDrawUseOrigin);
    if (mRotated) {
        // A quarter turn takes the image's top edge to the window's right
        // edge; moving the turned image right by its scaled height brings it
        // back into the window.
        spec.transform.Rotate(std::numbers::pi_v<float> / 2.0f);
        spec.transform.m[2] = TVec3(float(GetWidth()), 0.0f, 1.0f);
    }
    mTexture->Draw(spec);
    if (began) renderer->End2d();
}
