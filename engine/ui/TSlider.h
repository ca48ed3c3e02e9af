#pragma once
// TSlider: the value control (creation type "Slider"): a rail drawn from
// three images (start cap, stretched middle, end cap) and a thumb image that
// the player drags along it. The value runs from 0 to 1. Changes reach the
// parent at once as messages named after the slider: kSliderValChanged on
// every move of a drag, kSliderMouseUp when the drag ends, and
// kSliderPageUp / kSliderPageDown for a press on the rail before or after
// the thumb (the parent decides what they do; the thumb stays).
//
// The rail images are authored for a vertical rail: an image's width is its
// size across the rail, its height its size along it. A horizontal slider
// draws them transposed, so the top image becomes the left end. Main thread
// only.
#include <cstdint>
#include <memory>

#include "engine/ui/TWindow.h"

class TImage;
class TTexture;

class TSlider : public TWindow {
public:
    // The factory of sliders; also TSlider's class id.
    static void* Create();
    static TClassId ClassId();

    TSlider();
    ~TSlider() override;

    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    // Only the first call reads the slider's keys: "hslider", "railtop",
    // "railmid", "railbot", "sliderimage", "sliderrollimage", "scale",
    // "yoffset" and "value" (set without a message).
    void Init(TWindowStyle* style) override;
    // The rail, before the thumb (a child) draws.
    void Draw() override;
    bool OnMouseDown(TPoint point) override;
    bool OnMouseUp(TPoint point) override;
    bool OnMouseMove(TPoint point) override;
    bool OnMouseLeave() override;

    float GetValue() const { return mValue; }
    // Clamps to 0-1, places the thumb and, unless quiet, tells the parent.
    void SetValue(float value, bool quiet);
    void SetRailImages(std::shared_ptr<TTexture> top, std::shared_ptr<TTexture> middle,
                       std::shared_ptr<TTexture> bottom);
    void SetThumbImages(std::shared_ptr<TTexture> normal, std::shared_ptr<TTexture> rollover);

    bool IsHorizontal() const { return mHorizontal; }
    bool IsDragging() const { return mDragging != 0; }
    int32_t GetThickness() const { return mThickness; }
    TImage* GetThumb() const { return mThumb; }

private:
    // The size across the rail: the widest rail image (scaled) or the thumb
    // with its offset; the slider takes it across the rail.
    void UpdateThickness();
    void PlaceThumb();
    // Shows the rollover or the normal thumb image.
    void ShowThumb(bool rollover);
    void Notify(int32_t type);
    // Lengths along the rail: the slider's and the thumb's.
    int32_t Length() const { return mHorizontal ? GetWidth() : GetHeight(); }
    int32_t ThumbLength() const;
    int32_t Along(TPoint p) const { return mHorizontal ? p.x : p.y; }
    bool OnThumb(TPoint point) const;
    bool Inside(TPoint point) const;
    // One rail piece, `length` long from `along`, centred across the rail.
    void DrawPiece(const std::shared_ptr<TTexture>& image, int32_t along, int32_t length);

    int32_t mDragging = 0;
    bool mInitialised = false;
    TImage* mThumb;
    std::shared_ptr<TTexture> mThumbImages[2];
    std::shared_ptr<TTexture> mRailImages[3];
    float mValue = 0.0f;
    float mScale = 1.0f;
    int32_t mYOffset = 0;
    int32_t mThickness = 0;
    bool mHorizontal = false;
};
