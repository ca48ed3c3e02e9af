#pragma once
// What the framework's sprites read of the garden screen and its camera. The
// garden lives in a library above this one (game/world): while a garden
// screen exists it installs an implementation with SetGardenView and removes
// it (null) when the screen goes away. Without one, sprites draw at their
// own positions with their look unchanged, as in the front-end screens.
#include "engine/foundation/TRect.h"
#include "engine/foundation/TVec.h"

namespace Quel {

class Sprite;

class GardenView {
public:
    virtual ~GardenView() = default;
    // The pointer is over a tree's sprite: trees and the like turn faint.
    virtual bool IsSeeThrough() const = 0;
    // Where they turn faint: the rectangle around the pointer (in the 800 x
    // 600 view) through which what stands behind them shows; outside it they
    // are drawn plainly. Balloons and bubbles give way there (partly
    // see-through, still readable) whether or not a crown is hovered. False when no spot is shown (the pointer is over
    // a HUD widget, or over the tree it aims at).
    virtual bool GetSeeThroughSpot(TRect* spot) const = 0;
    // Whether balloons and bubbles drawn now give way in that spot. Not a
    // plant's balloons drawn over what covers the plant (a tree's crown, a
    // building): giving way there would show the cover, not the plant, and
    // the balloon the player reaches for would vanish under the pointer.
    virtual bool BalloonsGiveWay() const = 0;
    // Whether the sprite is the balloon the pointer is on: its own pixel is
    // the front picture there. It stays whole, so that the player sees he
    // is on the balloon, whose plant or litter his click is for.
    virtual bool IsPointedBalloon(const Sprite* sprite) const = 0;
    // The sprite of the tree the pointer aims at (the held tool's target, or
    // the tree whose trunk the pointer is on), drawn plainly whatever the
    // spot; null when it aims at no tree.
    virtual const Sprite* GetAimedTree() const = 0;
    // The spot round the gardener (a square in the 800 x 600 view, the rim
    // of its round spot touching its sides) when this sprite, drawn in
    // front of him, covers his picture: there it turns faint, so that he
    // shows through, wherever the pointer is. False when the sprite covers
    // no gardener.
    virtual bool GetGardenerSpot(const Sprite* sprite, TRect* spot) const = 0;
    // Whether an item is being dragged.
    virtual bool HasDraggedItem() const = 0;
    // The dragged item's marker sprite (its area or balloon marker); null
    // when nothing is dragged or the item has none.
    virtual const Sprite* GetDraggedMarker() const = 0;
    // The camera's world position; false while the garden has no camera.
    virtual bool GetCamera(TVec2* position) const = 0;
};

// The garden screen's view, or null while no garden screen exists.
GardenView* GetGardenView();
void SetGardenView(GardenView* view);

// A world point on the 800 x 600 screen: point - camera + (400, 300).
inline TVec2 WorldToScreen(const TVec2& point, const TVec2& camera) { return point - camera + TVec2(400.0f, 300.0f); }

}  // namespace Quel
