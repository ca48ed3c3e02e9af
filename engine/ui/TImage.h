#pragma once
// TImage: the image window (creation type "Bitmap"). It shows one texture,
// scaled, mirrored or turned a quarter turn, and takes the texture's size.
// As a full-size window it covers its modal window when it has that window's
// size, unless its creation table sets "alpha".
#include <cstdint>
#include <memory>

#include "engine/ui/TWindow.h"

class TTexture;

class TImage : public TWindow {
public:
    // The factory of image windows; also TImage's class id.
    static void* Create();
    static TClassId ClassId();

    TImage();
    ~TImage() override;

    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    // "image", "mask", "scale", "alpha", "mipmap", "hflip", "vflip",
    // "rotate", "autoscale", then name and placement.
    void Init(TWindowStyle* style) override;
    void Draw() override;

    // Stores the texture and scale; with a texture the window takes its
    // scaled size (width and height swapped when rotated).
    void SetImage(std::shared_ptr<TTexture> texture, float scale);
    void SetRotated(bool rotated);
    // Draw flags: 1 mirrors left-right, 2 top-bottom.
    void SetDrawFlags(uint32_t flags);
    std::shared_ptr<TTexture> GetTexture() const { return mTexture; }
    float GetScale() const { return mScale; }
    bool IsRotated() const { return mRotated; }

    // The scale that fits a w x h texture to a display of the given size: the
    // height's factor when it enlarges, else the width's (1 for a zero side).
    static float AutoScale(int displayWidth, int displayHeight, int w, int h);

    float mAlpha = 1.0f;

private:
    void SizeToTexture();

    std::shared_ptr<TTexture> mTexture;
    float mScale = 1.0f;
    uint32_t mDrawFlags = 0;
    bool mRotated = false;
};
