#pragma once
// TAnimatedTexture: the animation asset. One image holding all frames, cut
// into frames by a description (XML "sequence" or packed ".anm") that also
// carries the animation's Lua script. Shared by every sprite showing the
// animation; each sprite sets its own frame as the current one before it
// draws, measures or hit-tests.
#include <memory>

#include "engine/foundation/TRect.h"
#include "engine/foundation/TVec.h"
#include "engine/media/TAnimationData.h"
#include "engine/media/TTexture.h"

class TAnimatedTexture : public TTexture {
public:
    static TClassId ClassId();
    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;

    // The cached animation of the name and overrides, else a new one whose
    // description and image are loaded; empty when either fails. The
    // overrides replace the image and mask names of the description.
    static std::shared_ptr<TAnimatedTexture> Get(TString name, TString image, TString mask);
    // name + ":" + image + ":" + mask.
    static TString MakeCacheKey(TString name, TString image, TString mask);
    static std::shared_ptr<TAnimatedTexture> AsAnimatedTexture(const std::shared_ptr<TAsset>& asset);

    TAnimatedTexture(TTextureData* data, TString name);

    // Finds the description file (the name, else name + ".xml", else
    // name + ".anm") and reads it; the overrides replace the image names.
    bool LoadDescription(TString image, TString mask);
    bool LoadXml(const char* fileName);
    bool LoadAnm(const char* fileName);
    // Loads the image from the animation's directory, else by its bare name.
    bool LoadImage();

    // Draws the current frame with its registration point at the origin,
    // its transform first, and its opacity.
    void Draw(const TDrawSpec& spec) override;
    // The current frame's size; 0 without one.
    int GetWidth() const override;
    int GetHeight() const override;

    int GetFrameCount() const { return mAnimation.GetFrameCount(); }
    int GetCurrentFrame() const { return mAnimation.currentFrame; }
    // Ignored unless -1 <= index < frame count.
    void SetCurrentFrame(int index);
    TVec2 GetRegistrationPoint(int index) const;
    TRect GetFrameRect(int index) const;
    const TAnimationFrame* GetFrame(int index) const;
    TString GetScript() const { return mAnimation.script; }
    TString GetDirectory() const { return mAnimation.directory; }
    const TAnimationData& GetAnimationData() const { return mAnimation; }

private:
    TAnimationData mAnimation;
};
