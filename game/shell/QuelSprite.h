#pragma once
// The game's sprite wrappers. A Quel::Sprite wraps an engine sprite (a
// Quel::AnimatedSprite an animated one) and adds a name, a position and
// rotation interface, a tree of wrapper children that it owns (mirroring
// the engine tree), hover tracking, and a draw that follows the garden's
// camera, skips sprites outside the 800 x 600 view and sets each sprite's
// blend mode and alpha from the garden screen's state (see QuelGardenView.h).
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/TRect.h"
#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"

class TAnimatedSprite;
class TSprite;
class TTexture;

namespace Quel {

class Sprite {
public:
    // A new sprite showing the named texture (loaded with flags 0). The
    // caller owns it; a missing image still gives a sprite.
    static Sprite* CreateFromTexture(TString textureName, int layer);

    // Wraps the engine sprite and resets its transform to identity.
    explicit Sprite(std::shared_ptr<TSprite> engineSprite);
    // Empties the engine sprite's child list and deletes the child wrappers;
    // does not detach the sprite from its own parent (only a parent deletes
    // its children).
    virtual ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    virtual void Draw();
    // Calls OnHoverEnter or OnHoverStay when the point is over the sprite,
    // OnHoverOutside on every miss.
    virtual void UpdateHover(int32_t x, int32_t y);
    virtual bool HitTest(int32_t x, int32_t y);
    // Whether the picture itself shows at the point: a pixel of the current
    // frame that is nearly opaque, drawn with the plain look whatever look
    // the see-through rules left on the sprite (a shadow or a glow round
    // the picture does not count).
    bool IsOpaqueAt(int32_t x, int32_t y);
    virtual void OnHoverEnter() {}
    virtual void OnHoverOutside() {}
    virtual void OnHoverStay() {}

    // False, with nothing changed, when the child already has a parent;
    // otherwise this sprite owns the child from now on.
    bool AddChild(Sprite* child);
    TString GetName() const { return mName; }
    void SetName(TString name) { mName = name; }

    // Placement and look: all on the engine sprite's draw spec.
    TVec2 GetPosition() const;
    void SetPosition(const TVec2& position);
    void SetPositionXY(float x, float y) { SetPosition(TVec2(x, y)); }
    // The transform's linear part becomes the rotation by the angle, then
    // the sprite's scale; the position is kept.
    void SetRotation(float angle);
    float GetRotation() const { return mRotation; }
    void SetColor(const TVec4& color);
    TVec4 GetColor() const;
    // Bounds of the whole subtree in the parent's coordinates.
    TRect GetBounds(TRect* out) const;

    void SetHighlight(bool highlight) { mHighlight = highlight; }
    bool IsHighlighted() const { return mHighlight; }
    bool IsHovered() const { return mHover; }
    Sprite* GetParent() const { return mParent; }
    const std::vector<Sprite*>& GetChildren() const { return mChildren; }
    const std::shared_ptr<TSprite>& GetEngineSprite() const { return mSprite; }

protected:
    std::shared_ptr<TSprite> mSprite;

private:
    // Sets the blend mode and alpha from the name and the garden's state;
    // true when the sprite is to be faint in the garden's see-through spot:
    // a tree, or what sits in one, while the pointer is over a crown, and a
    // balloon or bubble ("Balloon") always.
    bool ApplyLook();
    // Draws the engine sprite (already placed on the view): plain, and with
    // spotted set faint inside the see-through spot, fading softly back to
    // plain toward its rim; the tree the held tool is aimed at is plain all
    // over there. A sprite covering the gardener turns faint the same way
    // in the spot round him.
    void DrawSeeThrough(bool spotted);

    bool mHover = false;
    TString mName;
    float mRotation = 0.0f;
    TVec2 mScale{1.0f, 1.0f};
    std::vector<Sprite*> mChildren;
    Sprite* mParent = nullptr;
    bool mHighlight = false;
};

class AnimatedSprite : public Sprite {
public:
    // A new sprite playing the named animation, its waits following the
    // clock of the top modal window (engine time when none is open). The
    // caller owns it.
    static AnimatedSprite* Create(TString animationName, int layer);

    // Wraps the animated engine sprite and starts its "DoAnim" animation.
    explicit AnimatedSprite(std::shared_ptr<TAnimatedSprite> engineSprite);
    ~AnimatedSprite() override;

    // Starts the animation function of that name; the one already playing
    // is not restarted.
    virtual void SetAnimation(TString name);
    virtual void SetCurrentFrame(int frame);
    virtual int GetFrameCount();
    virtual int GetCurrentFrame();
    virtual bool IsFinished();
    virtual bool IsPlaying();
    virtual TString GetAnimation();
    virtual void SetVisible(bool visible);
    virtual bool IsVisible();
    virtual void SetImage(std::shared_ptr<TTexture> image);
    // The picture as it plays, whatever frame is up now: whether it shows at
    // the point (IsOpaqueAt) in some frame of the frame list its animation
    // plays (a flower's sway, a balloon's bob), and the rectangle its frames
    // cover together. The current frame alone when it plays no list. A still
    // pointer's point is on such a picture for the whole loop, or off it.
    bool IsOpaqueInLoopAt(int32_t x, int32_t y);
    TRect GetLoopBounds();

    const std::shared_ptr<TAnimatedSprite>& GetAnimatedSprite() const { return mAnimated; }

private:
    void StartAnimation(TString name);

    std::shared_ptr<TAnimatedSprite> mAnimated;
    // IsOpaqueInLoopAt's last answer and what it depends on: each look draws
    // the frames and reads their pixels back from the renderer, and the
    // garden asks again every tick for the resting pointer.
    struct LoopLook {
        bool valid = false;
        int32_t x = 0, y = 0;
        const void* animation = nullptr;
        std::vector<int> frames;
        float transform[9] = {};
        float originX = 0.0f, originY = 0.0f;
        uint32_t flags = 0;
        size_t children = 0;
        bool visible = false;
        bool hit = false;
    };
    LoopLook mLoopLook;
    TString mAnimation;
};

}  // namespace Quel
