// CItemHole's sprite: made and placed at the centre of the hole's tile.
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenAccess.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/ItemDrawing.h"
#include "game/world/items/ItemKinds.h"

void CItemHole::CreateSprites(CMapCell* cell) {
    // Closing holes get a new random close deadline of 2000 to 3000 ms on every call.
    if (closing) {
        SetAnimationName(kinds::kClosingHoleAnimation);
        closeDeadline = gardenstate::FromNow(gardenstate::RandomInt(kCloseMin, kCloseMax));
    } else {
        SetAnimationName(kinds::kHoleAnimation);
    }
    // The dig deadline is set only when the sprite is first made, so moving it later does not
    // restart the dig.
    if (!sprite) {
        sprite = items::MakeSprite(animationName);
        digDeadline = gardenstate::FromNow(kDigTime);
    }
    // Cells pair up into 40 px tiles and the sprite sits at the tile's centre. Cell columns 4 and
    // 5 both give x = 2 * 40 + 20 = 100.
    sprite->SetPositionXY(float((cell->column / 2) * 40 + 20), float((cell->row / 2) * 40 + 20));
    sprite->SetAnimation(closing ? "DoAnim" : (big ? "hole" : "holeSmall"));
}

void CItemHole::Draw() {
    if (sprite) sprite->Draw();
}

void CItemHole::ShowSavedLook(const CItemLook& look) {
    CItem::ShowSavedLook(look);
    const int32_t now = gardenstate::Clock();
    // A saved "holeSmall" look digs for another 360 ms from now. Any other look counts as already
    // dug.
    digDeadline = look.animation == "holeSmall" ? gardenstate::FromNow(kDigTime) : now;
}
