// CGameWindow: where a click with the watering can aims. A grown bed is a
// thicket: flowers' heads rise over the cells of the tile above theirs and
// their balloons over the next ones, so the cell under the pointer often
// belongs to another plant (a dead one, one already watered) than the one
// the player sees there. The can aims at the living plant the player sees.
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/screen/CGameWindow.h"

namespace {

// A plant the can waters: alive, not high grass, not an orchid on a tree,
// and its cell answers for it or for litter lying on it (a click on a tool
// lying on the plant itself picks the tool up).
const CItemPlant* WaterablePlant(const CMapCell* cell) {
    if (!cell || (cell->occClass != CMapCell::kPlant && cell->occClass != CMapCell::kLitter)) return nullptr;
    const auto* plant = dynamic_cast<const CItemPlant*>(cell->GetPlant());
    if (!plant || plant->dead || plant->id == CItemPlant::kHighGrass || plant->IsOrchid()) return nullptr;
    return plant;
}

bool Covers(Quel::AnimatedSprite* sprite, int32_t wx, int32_t wy) {
    if (!sprite || !sprite->IsVisible()) return false;
    const TRect b = sprite->GetBounds(nullptr);
    return wx >= b.left && wx <= b.right && wy >= b.top && wy <= b.bottom;
}

}  // namespace

CMapCell* CGameWindow::WaterTargetAt(int32_t wx, int32_t wy) {
    const int32_t x = wx / garden::kCellPixels, y = wy / garden::kCellPixels;
    if (wx < 0 || wy < 0 || !garden::IsInGrid(x, y)) return nullptr;
    // Over a tool or a building the click stays theirs (litter lying in a
    // bed does not hide its plants from the can).
    const CMapCell* own = grid.GetCell(x, y);
    if (own->occClass != CMapCell::kEmpty && own->occClass != CMapCell::kPlant && own->occClass != CMapCell::kLitter)
        return nullptr;
    // The plants whose pictures may cover the point stand on rows at and
    // below it (the lowest is drawn last, in front) and in the columns
    // around it.
    auto frontFirst = [&](auto test) -> CMapCell* {
        for (int32_t row = y + kPictureReach + 1; row >= y - 1; --row)
            for (int32_t column = x - kPictureReach + 1; column <= x + kPictureReach - 1; ++column) {
                if (!garden::IsInGrid(column, row)) continue;
                CMapCell* cell = grid.GetCell(column, row);
                const CItemPlant* plant = WaterablePlant(cell);
                if (plant && test(plant)) return cell;
            }
        return nullptr;
    };
    auto picture = [&](const CItemPlant* p) { return !p->IsTree() && Covers(p->sprite, wx, wy); };
    // A thirst balloon shows over everything.
    if (CMapCell* cell = frontFirst([&](const CItemPlant* p) { return Covers(p->waterBalloon, wx, wy); })) return cell;
    // A tree's trunk stands in front of the cells it rises over.
    if (CMapCell* trunk = TreeTrunkAt(wx, wy); WaterablePlant(trunk)) return trunk;
    // The plant of the tile the point is in (a grown flower or bush stands
    // in its lower row), when it takes water.
    const int32_t ax = garden::TileAnchor(x), ay = garden::TileAnchor(y);
    CMapCell* tilePlant = nullptr;
    for (int32_t row : {ay + 1, ay})
        if (!tilePlant && garden::IsInGrid(ax, row) && grid.GetCell(ax, row)->GetPlant())
            tilePlant = grid.GetCell(ax, row);
    // A plant sown but not yet come up takes water where it will stand.
    if (!tilePlant && own->occClass == CMapCell::kPlant) return nullptr;
    if (WaterablePlant(tilePlant)) return tilePlant;
    // Over a dead plant or open lawn: the flower or bush whose picture
    // shows there.
    return frontFirst(picture);
}

TVec2 CGameWindow::AimedPoint(const TVec2& world) {
    if (pointer.dragMode || pointer.deleteMode) return world;
    CGardenerLink* link = CGardenerLink::Get();
    const CItem* held = link && gardener ? link->GetCarriedItem(gardener) : nullptr;
    if (CPlayerActionManager::Instance()->PredictedTool(held).category != CItemTool::kWateringCan) return world;
    const CMapCell* cell = WaterTargetAt(int32_t(world.x), int32_t(world.y));
    return cell ? garden::CellCentre(cell->column, cell->row) : world;
}
