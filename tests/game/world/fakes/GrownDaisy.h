#pragma once
// A grown flower of the given id in a garden screen's grid, as the garden
// grows one: sown into the tile anchored at (x, y), at its last stage,
// moved to the tile's lower row, its head raised to rise over the tile
// above as the shipped daisy's does (it reaches 37 pixels above its foot;
// the tests' pictures are smaller). GrownDaisy grows a daisy. The grid owns
// it.
#include <cstdint>

#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/screen/CGameWindowState.h"

namespace worldtest {

inline CItemPlant* GrownFlower(CGameWindowState& garden, int32_t x, int32_t y, int32_t id) {
    auto* plant = new CItemPlant(CItemPlant::kFlower, id);
    CMapCell* sown = garden.grid.GetCell(x, y);
    sown->SetItem(plant, 1);
    plant->OccupyCells(y, x, garden.grid.cells);
    plant->CreateSprites(sown);
    plant->stage = 5;
    plant->grown = true;
    garden.grid.GetCell(x, y + 1)->SetItem(plant, 1);
    sown->item1 = nullptr;
    plant->SetAnimation(plant->StageAnimationName(5));
    const TVec2 foot = plant->sprite->GetPosition();
    plant->sprite->SetPositionXY(foot.x, foot.y - 20.0f);
    return plant;
}

inline CItemPlant* GrownDaisy(CGameWindowState& garden, int32_t x, int32_t y) { return GrownFlower(garden, x, y, 80); }

}  // namespace worldtest
