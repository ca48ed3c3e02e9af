#pragma once
// TSprite: the engine's drawable node. An optional image, a draw spec
// relative to the parent, a layer, a visible flag and children kept in layer
// order. A tree is drawn by handing the root its parent's spec: each node
// combines its own spec with it and draws its negative-layer children, its
// image, then the rest. The tree also answers bounds and hit tests, the
// latter down to the pixel. Held through shared_ptr. Main thread only.
//
// Depth in the recursive operations is the number of child levels taken
// into account: 0 the sprite alone, -1 the whole subtree.
#include <list>
#include <memory>

#include "engine/foundation/TAsset.h"
#include "engine/foundation/TRect.h"
#include "engine/media/TDrawSpec.h"

class TTexture;

class TSprite : public std::enable_shared_from_this<TSprite> {
public:
    static TClassId ClassId();
    virtual const char* GetClassName() const;
    virtual bool IsKindOf(TClassId id) const;
    virtual ~TSprite();
    virtual void Draw(const TDrawSpec& parent, int depth);
    // Detaches the child; false when it is not a child of this sprite.
    virtual bool RemoveChild(TSprite* child);
    // The rectangle (in the parent spec's coordinates) the image covers,
    // merged with the children's; (10000000, 10000000, -10000000, -10000000)
    // for nothing at all.
    virtual TRect GetBounds(const TDrawSpec& parent, int depth);
    // Whether the point lies in the bounds and, with a threshold of 0 or
    // more, whether the drawn pixel there has at least that alpha.
    virtual bool HitTest(int x, int y, const TDrawSpec& parent, int threshold, int depth);
    virtual void SetImage(std::shared_ptr<TTexture> texture);
    // Stable sort of the children by layer.
    virtual void SortChildren();

    static std::shared_ptr<TSprite> Create(int layer, std::shared_ptr<TTexture> texture = nullptr);
    // The number of live sprites, also published as the setting
    // "current_sprite_count".
    static int GetLiveCount();

    // Takes the child from its previous parent and inserts it by layer.
    void AddChild(std::shared_ptr<TSprite> child);
    void RemoveAllChildren();
    void SetLayer(int layer);
    int GetLayer() const { return mLayer; }
    void SetVisible(bool visible) { mVisible = visible; }
    bool IsVisible() const { return mVisible; }
    void SetAlpha(float alpha) { mSpec.alpha = alpha; }
    TDrawSpec& GetSpec() { return mSpec; }
    const TDrawSpec& GetSpec() const { return mSpec; }
    TSprite* GetParent() const { return mParent; }
    const std::list<std::shared_ptr<TSprite>>& GetChildren() const { return mChildren; }
    const std::shared_ptr<TTexture>& GetImage() const { return mImage; }

protected:
    explicit TSprite(int layer);
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;

    // The bounds of a w x h image placed at offset and transformed.
    static TRect TransformedBounds(const TVec2& offset, float w, float h, const TMat3& transform);
    // Adds the children's bounds (depth permitting) to r.
    TRect WithChildBounds(TRect r, const TDrawSpec& combined, int depth);

    TSprite* mParent = nullptr;
    bool mVisible = true;
    int mLayer;
    std::shared_ptr<TTexture> mImage;
    TDrawSpec mSpec;
    std::list<std::shared_ptr<TSprite>> mChildren;
};
