#pragma once
// Drawing steps the item classes share: the translucent ghost of a dragged
// item and the draw of a one-cell item (tool, litter) with its placement
// feedback. Main thread, inside the garden's draw pass.
#include "engine/foundation/TString.h"

class CItem;

namespace Quel {
class AnimatedSprite;
}

namespace items {

// Whether the HUD holds something in hand.
bool IsHandHolding();
// The ghost of a dragged item: draw layer 2, alpha 0.25, colour (1, 1, 1, 1).
void DrawGhost(Quel::AnimatedSprite* ghost);
// Whether the item is the garden's dragged item.
bool IsDragged(const CItem* item);
// A one-cell item: while something is in hand the area marker plays
// "NegativeDrag" (placement blocked) or "PositiveDrag" and is drawn; then
// the main sprite; then the ghost while the item is dragged.
void DrawOneCellItem(CItem* item);
// Creates an animated sprite playing the animation (none: "DoAnim").
Quel::AnimatedSprite* MakeSprite(const TString& asset, const char* animation = nullptr);
// A balloon over an item, hidden until it is placed: named as every balloon
// and bubble is, so that it gives way to what the pointer points at
// (Quel::Sprite's see-through spot).
Quel::AnimatedSprite* MakeBalloon(const TString& asset);

}  // namespace items
