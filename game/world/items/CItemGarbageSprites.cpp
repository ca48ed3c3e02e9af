// CItemGarbage's sprites: the litter, its area marker, ghost and balloon.
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItemGarbage.h"
#include "game/world/items/ItemDrawing.h"

// Each sprite is made only once, so later calls just move them. The balloon is made visible on
// every call. It sits 10 right of and 25 above the centre: a centre of (100, 60) puts it at (110,
// 35).
void CItemGarbage::CreateSprites(CMapCell* cell) {
    if (!sprite) {
        sprite = items::MakeSprite(animationName, "Trash");
        sprite->SetName("trash");
    }
    if (!areaSprite) areaSprite = items::MakeSprite("anim/area_20x20", "PositiveDrag");
    if (!ghostSprite) ghostSprite = items::MakeSprite(animationName, "DoAnim");
    if (!balloon) balloon = items::MakeBalloon("anim/balloon_trash");
    balloon->SetVisible(true);

    const TVec2 centre = garden::CellCentre(cell->column, cell->row);
    sprite->SetPosition(centre);
    areaSprite->SetPosition(centre);
    ghostSprite->SetPosition(centre);
    balloon->SetPositionXY(centre.x + 10.0f, centre.y - 25.0f);
}

void CItemGarbage::Draw() { items::DrawOneCellItem(this); }

// Nulling after the delete lets a second call, such as the one from the destructor, do nothing.
void CItemGarbage::ReleaseBalloon() {
    delete balloon;
    balloon = nullptr;
}
