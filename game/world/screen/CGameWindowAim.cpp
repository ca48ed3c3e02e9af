// CGameWindow: where a click with the watering can or the garbage bag aims.
// A grown bed is a thicket: flowers' heads rise over the cells of the tile
// above theirs and their balloons over the next ones, so the cell under the
// pointer often belongs to another plant (a dead one, one already watered)
// than the one the player sees there. Litter's balloon floats over the
// cells above the piece. The can and the shovel aim at the plant, living or
// dead, the player sees (the can's click on a dead one says why water cannot
// save it), the bag at the litter whose piece or balloon he sees.
#include <optional>

#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemGarbage.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/screen/CGameWindow.h"

namespace {

// The bricks' tool category (the item classes do not name it).
constexpr int32_t kBricks = 14;

// A plant the can waters: alive, not high grass, not an orchid on a tree,
// and its cell answers for it or for litter lying on it (a click on a tool
// lying on the plant itself picks the tool up).
const CItemPlant* WaterablePlant(const CMapCell* cell) {
    if (!cell || (cell->occClass != CMapCell::kPlant && cell->occClass != CMapCell::kLitter)) return nullptr;
    const auto* plant = dynamic_cast<const CItemPlant*>(cell->GetPlant());
    if (!plant || plant->dead || plant->id == CItemPlant::kHighGrass || plant->IsOrchid()) return nullptr;
    return plant;
}

// A plant the can answers for: one it waters, or a dead one, whose
// picture and balloon show the player a plant he may reach for; the click
// says water cannot save it.
const CItemPlant* CanAnswersFor(const CMapCell* cell) {
    if (const CItemPlant* plant = WaterablePlant(cell)) return plant;
    if (!cell || (cell->occClass != CMapCell::kPlant && cell->occClass != CMapCell::kLitter)) return nullptr;
    const auto* plant = dynamic_cast<const CItemPlant*>(cell->GetPlant());
    return plant && plant->dead && plant->id != CItemPlant::kHighGrass && !plant->IsOrchid() ? plant : nullptr;
}

// A plant the shovel digs up: a flower, a bush, high grass or a tree,
// living or dead, also one whose dig-up is ordered already (its cell then
// says so).
const CItemPlant* DiggablePlant(const CMapCell* cell) {
    const auto* plant = cell ? dynamic_cast<const CItemPlant*>(cell->GetPlant()) : nullptr;
    if (!plant || plant->IsOrchid() || (plant->IsGrass() && plant->id != CItemPlant::kHighGrass)) return nullptr;
    return plant;
}

// The plant in the cell the tool acts on (none for a tool that acts on no
// plant).
const CItemPlant* PlantFor(int32_t tool, const CMapCell* cell) {
    if (tool == CItemTool::kWateringCan) return CanAnswersFor(cell);
    return tool == CItemTool::kShovel ? DiggablePlant(cell) : nullptr;
}

// A dead tree standing in the cell.
bool DeadTree(const CMapCell* cell) {
    const auto* plant = cell ? dynamic_cast<const CItemPlant*>(cell->GetPlant()) : nullptr;
    return plant && plant->IsTree() && plant->dead;
}

bool Covers(Quel::AnimatedSprite* sprite, int32_t wx, int32_t wy) {
    if (!sprite || !sprite->IsVisible()) return false;
    const TRect b = sprite->GetBounds(nullptr);
    return wx >= b.left && wx <= b.right && wy >= b.top && wy <= b.bottom;
}

// Whether the picture shows at the point (its own pixel, not the clear
// parts of its rectangle).
bool ShowsAt(Quel::AnimatedSprite* sprite, int32_t wx, int32_t wy) {
    return Covers(sprite, wx, wy) && sprite->IsOpaqueAt(wx, wy);
}

// Items whose picture keeps a click with the can: tools and buildings
// standing up (litter lying in a bed does not hide its plants).
bool KeepsClick(const CItem* item) {
    return item->classCode == CItem::kTool || (item->classCode == CItem::kBuilding && item->id != CItemBuild::kRoad);
}

}  // namespace

void CGameWindow::VisitPicturesAt(int32_t wx, int32_t wy,
                                  const std::function<const CItemPlant*(const CMapCell*)>& plantOf,
                                  const std::function<void(const PictureAt&)>& visit) {
    auto seen = [&](PictureAt::Kind kind, Quel::AnimatedSprite* sprite, CMapCell* cell, const auto& place) {
        if (ShowsAt(sprite, wx, wy)) visit(PictureAt{kind, sprite, cell, place()});
    };
    ForCellsUnderPictures(wx, wy, [&](CMapCell* cell) {
        const int32_t column = cell->column, row = cell->row;
        if (const CItemPlant* plant = plantOf(cell)) {
            if (!plant->IsTree())
                seen(PictureAt::kPlant, plant->sprite, cell, [&] { return DrawPlaceOf(plant, column, row); });
            for (Quel::AnimatedSprite* balloon : {plant->waterBalloon, plant->deadBalloon})
                seen(PictureAt::kPlantBalloon, balloon, cell, [&] { return BalloonPlace(plant, column, row); });
        }
        const CItem* item = cell->GetItem(0);
        if (const auto* litter = dynamic_cast<const CItemGarbage*>(item)) {
            seen(PictureAt::kLitter, litter->sprite, cell, [&] { return LyingPlace(litter, column, row); });
            seen(PictureAt::kLitterBalloon, litter->balloon, cell,
                 [&] { return LitterBalloonPlace(litter, column, row); });
        }
        // A tool lying under a crown or a building is drawn over it.
        if (item && KeepsClick(item))
            seen(PictureAt::kStanding, item->sprite, cell, [&] { return LyingPlace(item, column, row); });
    });
}

void CGameWindow::ForCellsUnderPictures(int32_t wx, int32_t wy, const std::function<void(CMapCell*)>& visit) {
    const int32_t x = wx / garden::kCellPixels, y = wy / garden::kCellPixels;
    // Pictures stand on their item's cell and rise above it, balloons
    // higher still; a building's anchor is its top left cell.
    for (int32_t row = y - 1; row <= y + kPictureReach + 1; ++row)
        for (int32_t column = x - 2 * kPictureReach; column <= x + kPictureReach; ++column)
            if (garden::IsInGrid(column, row)) visit(grid.GetCell(column, row));
}

CMapCell* CGameWindow::FrontPictureAt(int32_t wx, int32_t wy, const DrawPlace& behind,
                                      const std::function<std::optional<DrawPlace>(const CMapCell*)>& placeOf) {
    CMapCell* front = nullptr;
    DrawPlace frontPlace;
    ForCellsUnderPictures(wx, wy, [&](CMapCell* cell) {
        const std::optional<DrawPlace> place = placeOf(cell);
        if (place && *place > behind && (!front || *place > frontPlace)) {
            front = cell;
            frontPlace = *place;
        }
    });
    return front;
}

CMapCell* CGameWindow::ToolInFrontAt(int32_t wx, int32_t wy, const DrawPlace& behind) {
    return FrontPictureAt(wx, wy, behind, [&](const CMapCell* cell) -> std::optional<DrawPlace> {
        const CItem* item = cell->GetItem(0);
        if (!item || item->classCode != CItem::kTool || !Covers(item->sprite, wx, wy)) return std::nullopt;
        return LyingPlace(item, cell->column, cell->row);
    });
}

CMapCell* CGameWindow::LivingPictureInFront(int32_t wx, int32_t wy, const DrawPlace& behind) {
    return FrontPictureAt(wx, wy, behind, [&](const CMapCell* cell) -> std::optional<DrawPlace> {
        const CItemPlant* plant = WaterablePlant(cell);
        if (!plant || plant->IsTree() || !Covers(plant->sprite, wx, wy)) return std::nullopt;
        return DrawPlaceOf(plant, cell->column, cell->row);
    });
}

const Quel::Sprite* CGameWindow::PointedBalloonAt(int32_t wx, int32_t wy) {
    if (wx < 0 || wy < 0 || !garden::IsInGrid(wx / garden::kCellPixels, wy / garden::kCellPixels)) return nullptr;
    // Every plant's pictures count here, a dead one's too: whatever tool is
    // in hand, the player sees them.
    auto anyPlant = [](const CMapCell* cell) {
        const auto* plant = cell ? dynamic_cast<const CItemPlant*>(cell->GetPlant()) : nullptr;
        return plant && !plant->IsOrchid() ? plant : nullptr;
    };
    std::optional<PictureAt> front;
    VisitPicturesAt(wx, wy, anyPlant, [&](const PictureAt& picture) {
        if (!front || !(picture.place < front->place)) front = picture;
    });
    if (!front || (front->kind != PictureAt::kPlantBalloon && front->kind != PictureAt::kLitterBalloon)) return nullptr;
    return front->sprite;
}

CMapCell* CGameWindow::WaterTargetAt(int32_t wx, int32_t wy) { return WaterTargetAt(wx, wy, nullptr); }

CMapCell* CGameWindow::WaterTargetAt(int32_t wx, int32_t wy, CMapCell** keeper) {
    return ToolTargetAt(wx, wy, CItemTool::kWateringCan, keeper);
}

CMapCell* CGameWindow::ToolTargetAt(int32_t wx, int32_t wy, int32_t tool, CMapCell** keeper) {
    if (keeper) *keeper = nullptr;
    const int32_t x = wx / garden::kCellPixels, y = wy / garden::kCellPixels;
    if (wx < 0 || wy < 0 || !garden::IsInGrid(x, y)) return nullptr;
    const bool can = tool == CItemTool::kWateringCan;
    const bool shovel = tool == CItemTool::kShovel;
    // The front picture drawn at the point, in the draw pass's order: what
    // the tool acts on (for the can and the shovel a plant's picture, its
    // balloons or a tree's trunk, living or dead: a dead one's click with
    // the can says why water cannot save it; for the bag a piece of litter
    // or its balloon), or a tool's or building's, which keeps the click
    // (null), as litter keeps the shovel's. Tree crowns let the can and the
    // shovel see what stands behind them; plants do not hide litter from
    // the bag.
    bool shown = false;
    DrawPlace front;
    CMapCell* frontCell = nullptr;
    CMapCell* frontKeeper = nullptr;
    // For the can, the litter drawn in front at the point: where the can
    // finds nothing to water, its cell keeps the click, which then says how
    // litter is picked up; so it does where it is drawn over the tool or
    // building in front, but for a tool drawn over it (the thin parts of
    // its picture and their soft edges too, as over a crown).
    DrawPlace litterPlace;
    CMapCell* litterCell = nullptr;
    bool litterBalloon = false;  // the front litter picture is its balloon
    auto offerLitter = [&](const DrawPlace& place, CMapCell* cell, bool balloon) {
        if (litterCell && place < litterPlace) return;
        litterPlace = place;
        litterCell = cell;
        litterBalloon = balloon;
    };
    // A litter balloon drawn over a tree (its trunk, its crown) is what the
    // player points at there: the click says how litter is picked up.
    auto balloonOverTree = [&](const CMapCell* tree) {
        return litterCell && litterBalloon && DrawPlaceOf(tree->GetPlant(), tree->column, tree->row) < litterPlace;
    };
    auto litterKeeper = [&]() -> CMapCell* {
        if (!litterCell) return nullptr;
        CMapCell* tool = ToolInFrontAt(wx, wy, litterPlace);
        return tool ? tool : litterCell;
    };
    bool frontWithered = false;  // the front picture is a dead plant's own (not its balloon)
    auto offer = [&](const DrawPlace& place, CMapCell* cell, CMapCell* keeps, bool withered = false) {
        if (shown && place < front) return;
        shown = true;
        front = place;
        frontCell = cell;
        frontKeeper = keeps;
        frontWithered = withered;
    };
    // A piece of litter or its balloon drawn at the point: the bag's
    // target, the shovel's keeper, the can's fallback.
    auto offerPiece = [&](const DrawPlace& place, CMapCell* cell, bool balloon) {
        if (can)
            offerLitter(place, cell, balloon);
        else if (shovel)
            offer(place, nullptr, cell);
        else
            offer(place, cell, nullptr);
    };
    auto plantOf = [tool](const CMapCell* cell) { return PlantFor(tool, cell); };
    VisitPicturesAt(wx, wy, plantOf, [&](const PictureAt& picture) {
        if (picture.kind == PictureAt::kStanding)
            offer(picture.place, nullptr, picture.cell);
        else if (picture.kind == PictureAt::kLitter || picture.kind == PictureAt::kLitterBalloon)
            offerPiece(picture.place, picture.cell, picture.kind == PictureAt::kLitterBalloon);
        else
            offer(picture.place, picture.cell, nullptr,
                  can && picture.kind == PictureAt::kPlant && !WaterablePlant(picture.cell));
    });
    if (CMapCell* trunk = can || shovel ? TreeTrunkAt(wx, wy) : nullptr; PlantFor(tool, trunk)) {
        if (can && balloonOverTree(trunk)) {
            if (keeper) *keeper = litterKeeper();
            return nullptr;
        }
        offer(DrawPlaceOf(trunk->GetPlant(), trunk->column, trunk->row), trunk, nullptr);
    }
    // A withered plant showing through the rim or a gap of a living flower
    // drawn in front of it (a head that leans over the dead one's cell):
    // the can's click is the living one's, which the player reaches for.
    if (shown && frontWithered)
        if (CMapCell* living = LivingPictureInFront(wx, wy, front)) return living;
    if (shown) {
        if (!frontCell && litterCell && front < litterPlace) frontKeeper = litterKeeper();
        if (keeper) *keeper = frontKeeper;
        return frontCell;
    }
    if (!can) return nullptr;

    // Nothing drawn at the point itself (between petals, the lawn): the
    // pictures' rectangles, and a tree's crown, its head (often all the
    // player sees of a tree standing behind another or under the top of
    // the screen; a dead tree's too, whose click says why water cannot save
    // it). Over a tool or a building the click stays theirs, but for a
    // crown drawn over them.
    CMapCell* crown = TreePictureAt(wx, wy);
    if (!WaterablePlant(crown) && !DeadTree(crown)) crown = nullptr;
    if (crown && balloonOverTree(crown)) {
        if (keeper) *keeper = litterKeeper();
        return nullptr;
    }
    // A tool lying there is drawn over the crown: its rectangle keeps the
    // click, the thin parts of its picture and their soft edges too, as the
    // player sees the tool in front of the leaves.
    if (CMapCell* tool =
            crown ? ToolInFrontAt(wx, wy, DrawPlaceOf(crown->GetPlant(), crown->column, crown->row)) : nullptr) {
        if (keeper) *keeper = tool;
        return nullptr;
    }
    const CMapCell* own = grid.GetCell(x, y);
    if (own->occClass != CMapCell::kEmpty && own->occClass != CMapCell::kPlant && own->occClass != CMapCell::kLitter) {
        // Litter drawn over the cells of a tool or building whose picture
        // does not show there.
        if (!crown && keeper) *keeper = litterKeeper();
        return crown;
    }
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
    // The plant of the tile the point is in (a grown flower or bush stands
    // in its lower row), when it takes water: the gaps between its leaves
    // and their half-clear edges are that plant's, whatever balloon's
    // rectangle floats over them from the row in front.
    const int32_t ax = garden::TileAnchor(x), ay = garden::TileAnchor(y);
    CMapCell* tilePlant = nullptr;
    for (int32_t row : {ay + 1, ay})
        if (!tilePlant && garden::IsInGrid(ax, row) && grid.GetCell(ax, row)->GetPlant())
            tilePlant = grid.GetCell(ax, row);
    if (WaterablePlant(tilePlant)) return tilePlant;
    // A balloon's clear corners, front rows first, over a dead plant or
    // open lawn; not where they reach over another living plant's picture
    // (a tall flower's head and upper leaves rise over the tile above its
    // own), which the player sees there rather than the balloon.
    if (CMapCell* cell = frontFirst([&](const CItemPlant* p) { return Covers(p->waterBalloon, wx, wy); })) {
        const CItem* owner = cell->GetPlant();
        if (!frontFirst([&](const CItemPlant* p) { return p != owner && !p->IsTree() && Covers(p->sprite, wx, wy); }))
            return cell;
    }
    // A plant sown but not yet come up takes water where it will stand.
    if (!tilePlant && own->occClass == CMapCell::kPlant) return nullptr;
    if (crown) return crown;
    // Over a dead plant or open lawn: the flower or bush whose picture
    // shows there; else litter shown there keeps the click.
    CMapCell* behind = frontFirst([&](const CItemPlant* p) { return !p->IsTree() && Covers(p->sprite, wx, wy); });
    if (!behind && keeper) *keeper = litterKeeper();
    return behind;
}

CMapCell* CGameWindow::BrokenPathBalloonAt(int32_t wx, int32_t wy) {
    if (wx < 0 || wy < 0 || !garden::IsInGrid(wx / garden::kCellPixels, wy / garden::kCellPixels)) return nullptr;
    CMapCell* found = nullptr;
    ForCellsUnderPictures(wx, wy, [&](CMapCell* cell) {
        // A path's balloon stands on its top left cell.
        const auto* road = dynamic_cast<const CItemBuild*>(cell->GetItem(0));
        if (!found && road && road->id == CItemBuild::kRoad && cell->item1 == road &&
            ShowsAt(road->roadBalloon, wx, wy))
            found = cell;
    });
    return found;
}

TVec2 CGameWindow::AimedPoint(const TVec2& world) {
    if (pointer.dragMode || pointer.deleteMode) return world;
    const int32_t wx = int32_t(world.x), wy = int32_t(world.y);
    CGardenerLink* link = CGardenerLink::Get();
    const CItem* held = link && gardener ? link->GetCarriedItem(gardener) : nullptr;
    const int32_t tool = CPlayerActionManager::Instance()->AimingTool(held);
    // Empty hands see litter as the bag does, its piece or its balloon in
    // front: the click says how litter is picked up (on the balloon it
    // walked the gardener to the lawn under it).
    const int32_t look = tool == 0 ? CItemTool::kGarbageBag : tool;
    const CMapCell* cell = nullptr;
    if (look == CItemTool::kWateringCan || look == CItemTool::kGarbageBag || look == CItemTool::kShovel) {
        // The plant's or the litter's cell. With the can or the shovel,
        // else the cell of the tool or building (for the shovel, litter)
        // drawn in front of any plant there, whose own cell the click may
        // not be on.
        CMapCell* keeper = nullptr;
        cell = ToolTargetAt(wx, wy, look, &keeper);
        if (!cell && look != CItemTool::kGarbageBag) cell = keeper;
    }
    // Bricks on a broken path's "mend me" balloon, which hangs over the
    // cells above the path: the path it asks for.
    if (!cell && tool == kBricks) cell = BrokenPathBalloonAt(wx, wy);
    // Else a tool's, litter's or building's picture that reaches over the
    // lawn above its cells: the clear parts inside it (between the well's
    // posts, under its roof) are the item's too. The hover mark and the
    // click both work on that item's cell, so the mark shows what the
    // click does there.
    if (!cell) cell = PictureCellAt(wx, wy);
    return cell ? garden::CellCentre(cell->column, cell->row) : world;
}
