// CItem's sprites: the base teardown's sprite half.
#include "game/shell/QuelSprite.h"
#include "game/world/items/CItem.h"

void CItem::ReleaseSprites() {
    if (sprite) {
        TString spriteName = sprite->GetName();
        if (spriteName == "irrigation" || spriteName == "well" || spriteName == "bench") sprite->SetAnimation("DoAnim");
    }
    delete areaSprite;
    areaSprite = nullptr;
    delete sprite;
    sprite = nullptr;
    delete ghostSprite;
    ghostSprite = nullptr;
}
