// Drawing steps the item classes share.
#include "game/world/items/ItemDrawing.h"

#include "engine/media/TSprite.h"
#include "game/shell/QuelSprite.h"
#include "game/world/commands/CHand.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/items/CItem.h"

namespace items {

bool IsHandHolding() { return !CHand::Get().IsEmpty(); }

// A null ghost draws nothing.
void DrawGhost(Quel::AnimatedSprite* ghost) {
    if (!ghost) return;
    TSprite& engine = *ghost->GetEngineSprite();
    engine.SetLayer(2);
    engine.SetAlpha(0.25f);
    engine.GetSpec().colour = TVec4(1.0f, 1.0f, 1.0f, 1.0f);
    ghost->Draw();
}

// A null item is never the dragged one, even when nothing is being dragged.
bool IsDragged(const CItem* item) { return item && gardenstate::DraggedItem() == item; }

// Draws back to front: the placement marker first, then the item's sprite, then its ghost. The
// marker is shown only while the hand holds something, and plays "NegativeDrag" while placement is
// blocked.
void DrawOneCellItem(CItem* item) {
    if (IsHandHolding() && item->areaSprite) {
        item->areaSprite->SetAnimation(item->placementBlocked ? "NegativeDrag" : "PositiveDrag");
        item->areaSprite->Draw();
    }
    if (item->sprite) item->sprite->Draw();
    if (item->ghostSprite && IsDragged(item)) DrawGhost(item->ghostSprite);
}

// A null animation leaves the sprite on its asset's default animation.
Quel::AnimatedSprite* MakeSprite(const TString& asset, const char* animation) {
    Quel::AnimatedSprite* sprite = Quel::AnimatedSprite::Create(asset, 0);
    if (animation) sprite->SetAnimation(animation);
    return sprite;
}

// Created hidden and named "Balloon"; it stays hidden until someone makes it visible.
Quel::AnimatedSprite* MakeBalloon(const TString& asset) {
    Quel::AnimatedSprite* balloon = MakeSprite(asset);
    balloon->SetName("Balloon");
    balloon->SetVisible(false);
    return balloon;
}

}  // namespace items
