// CItemHole's sprite: made and placed at the centre of the hole's tile.
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/ItemDrawing.h"
#include "game/world/items/ItemKinds.h"
#include "game/world/screen/CGameWindowState.h"

void CItemHole::CreateSprites(CMapCell* cell) {
    if (closing) {
        SetAnimationName(kinds::kClosingHoleAnimation);
        const CGameWindowState* state = CGameWindowState::Instance();
        closeDeadline = (state ? state->gameClock : 0) + CGameWindowState::RandomInt(kCloseMin, kCloseMax);
    } else {
        SetAnimationName(kinds::kHoleAnimation);
    }
    if (!sprite) sprite = items::MakeSprite(animationName);
    sprite->SetPositionXY(float((cell->column / 2) * 40 + 20), float((cell->row / 2) * 40 + 20));
    sprite->SetAnimation(closing ? "DoAnim" : (big ? "hole" : "holeSmall"));
}

void CItemHole::Draw() {
    if (sprite) sprite->Draw();
}
