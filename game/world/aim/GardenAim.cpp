// GardenAim: what the player points at, and where a click with the
// watering can, the shovel, the garbage bag or bricks aims. The can and the
// shovel aim at the plant, living or dead, the player sees (the can's click
// on a dead one says why water cannot save it), the bag at the litter whose
// piece or balloon he sees.
#include "game/world/aim/GardenAim.h"

#include <optional>

#include "game/shell/QuelSprite.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemGarbage.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CPointerLink.h"
#include "game/world/screen/CGameWindowState.h"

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

// A picture is judged as it plays, not by the frame up now: a flower sways,
// a balloon bobs, and a still pointer on the edge of a head would otherwise
// be on that flower in one frame and on the one behind it in the next, the
// hover mark and the click going back and forth between them. Its rectangle
// is what all frames of its loop cover, and it shows at a point where any
// of them shows there: the front picture drawn at the point at any moment
// of the loop is the one aimed at, for the whole loop.
bool Covers(Quel::AnimatedSprite* sprite, int32_t wx, int32_t wy) {
    if (!sprite || !sprite->IsVisible()) return false;
    const TRect b = sprite->GetLoopBounds();
    return wx >= b.left && wx <= b.right && wy >= b.top && wy <= b.bottom;
}

// Whether the picture shows at the point (its own pixel, not the clear
// parts of its rectangle) in some frame of its loop.
bool ShowsAt(Quel::AnimatedSprite* sprite, int32_t wx, int32_t wy) {
    return Covers(sprite, wx, wy) && sprite->IsOpaqueInLoopAt(wx, wy);
}

// Items whose picture keeps a click with the can: tools and buildings
// standing up (litter lying in a bed does not hide its plants).
bool KeepsClick(const CItem* item) {
    return item->classCode == CItem::kTool || (item->classCode == CItem::kBuilding && item->id != CItemBuild::kRoad);
}

// Items whose picture takes a click beyond their own cells: tools, litter
// and the buildings the gardener works at (not roads or fixed scenery).
bool TakesClickOnPicture(const CItem* item) {
    if (item->classCode == CItem::kTool || item->classCode == CItem::kLitter) return true;
    return item->classCode == CItem::kBuilding && item->category != CItemBuild::kFixed && item->id != CItemBuild::kRoad;
}

}  // namespace

void GardenAim::VisitPicturesAt(int32_t wx, int32_t wy,
                                const std::function<const CItemPlant*(const CMapCell*)>& plantOf,
                                const std::function<void(const PictureAt&)>& visit) {
    auto seen = [&](PictureAt::Kind kind, Quel::AnimatedSprite* sprite, CMapCell* cell, const auto& place) {
        if (ShowsAt(sprite, wx, wy)) visit(PictureAt{kind, sprite, cell, place()});
    };
    ForCellsUnderPictures(wx, wy, [&](CMapCell* cell) {
        const int32_t column = cell->column, row = cell->row;
        if (const CItemPlant* plant = plantOf(cell)) {
            if (!plant->IsTree())
                seen(PictureAt::kPlant, plant->sprite, cell, [&] { return DrawOrder::PlaceOf(plant, column, row); });
            for (Quel::AnimatedSprite* balloon : {plant->waterBalloon, plant->deadBalloon})
                seen(PictureAt::kPlantBalloon, balloon, cell, [&] { return Order().BalloonPlace(plant, column, row); });
        }
        const CItem* item = cell->GetItem(0);
        if (const auto* litter = dynamic_cast<const CItemGarbage*>(item)) {
            seen(PictureAt::kLitter, litter->sprite, cell, [&] { return Order().LyingPlace(litter, column, row); });
            seen(PictureAt::kLitterBalloon, litter->balloon, cell,
                 [&] { return Order().LitterBalloonPlace(litter, column, row); });
        }
        // A tool lying under a crown or a building is drawn over it.
        if (item && KeepsClick(item))
            seen(PictureAt::kStanding, item->sprite, cell, [&] { return Order().LyingPlace(item, column, row); });
    });
}

void GardenAim::ForCellsUnderPictures(int32_t wx, int32_t wy, const std::function<void(CMapCell*)>& visit) {
    const int32_t x = wx / garden::kCellPixels, y = wy / garden::kCellPixels;
    // Pictures stand on their item's cell and rise above it, balloons
    // higher still; a building's anchor is its top left cell.
    for (int32_t row = y - 1; row <= y + DrawOrder::kPictureReach + 1; ++row)
        for (int32_t column = x - 2 * DrawOrder::kPictureReach; column <= x + DrawOrder::kPictureReach; ++column)
            if (garden::IsInGrid(column, row)) visit(mGarden.grid.GetCell(column, row));
}

CMapCell* GardenAim::FrontPictureAt(int32_t wx, int32_t wy, const DrawOrder::Place& behind,
                                    const std::function<std::optional<DrawOrder::Place>(const CMapCell*)>& placeOf) {
    CMapCell* front = nullptr;
    DrawOrder::Place frontPlace;
    ForCellsUnderPictures(wx, wy, [&](CMapCell* cell) {
        const std::optional<DrawOrder::Place> place = placeOf(cell);
        if (place && *place > behind && (!front || *place > frontPlace)) {
            front = cell;
            frontPlace = *place;
        }
    });
    return front;
}

CMapCell* GardenAim::ToolInFrontAt(int32_t wx, int32_t wy, const DrawOrder::Place& behind) {
    return FrontPictureAt(wx, wy, behind, [&](const CMapCell* cell) -> std::optional<DrawOrder::Place> {
        const CItem* item = cell->GetItem(0);
        if (!item || item->classCode != CItem::kTool || !Covers(item->sprite, wx, wy)) return std::nullopt;
        return Order().LyingPlace(item, cell->column, cell->row);
    });
}

CMapCell* GardenAim::LivingPictureInFront(int32_t wx, int32_t wy, const DrawOrder::Place& behind) {
    return FrontPictureAt(wx, wy, behind, [&](const CMapCell* cell) -> std::optional<DrawOrder::Place> {
        const CItemPlant* plant = WaterablePlant(cell);
        if (!plant || plant->IsTree() || !Covers(plant->sprite, wx, wy)) return std::nullopt;
        return DrawOrder::PlaceOf(plant, cell->column, cell->row);
    });
}

const Quel::Sprite* GardenAim::PointedBalloonAt(int32_t wx, int32_t wy) {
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

CMapCell* GardenAim::WaterTargetAt(int32_t wx, int32_t wy, CMapCell** keeper) {
    return ToolTargetAt(wx, wy, CItemTool::kWateringCan, keeper);
}

CMapCell* GardenAim::ToolTargetAt(int32_t wx, int32_t wy, int32_t tool, CMapCell** keeper) {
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
    DrawOrder::Place front;
    CMapCell* frontCell = nullptr;
    CMapCell* frontKeeper = nullptr;
    // For the can, the litter drawn in front at the point: where the can
    // finds nothing to water, its cell keeps the click, which then says how
    // litter is picked up; so it does where it is drawn over the tool or
    // building in front, but for a tool drawn over it (the thin parts of
    // its picture and their soft edges too, as over a crown).
    DrawOrder::Place litterPlace;
    CMapCell* litterCell = nullptr;
    bool litterBalloon = false;  // the front litter picture is its balloon
    auto offerLitter = [&](const DrawOrder::Place& place, CMapCell* cell, bool balloon) {
        if (litterCell && place < litterPlace) return;
        litterPlace = place;
        litterCell = cell;
        litterBalloon = balloon;
    };
    // A litter balloon drawn over a tree (its trunk, its crown) is what the
    // player points at there: the click says how litter is picked up.
    auto balloonOverTree = [&](const CMapCell* tree) {
        return litterCell && litterBalloon &&
               DrawOrder::PlaceOf(tree->GetPlant(), tree->column, tree->row) < litterPlace;
    };
    auto litterKeeper = [&]() -> CMapCell* {
        if (!litterCell) return nullptr;
        CMapCell* tool = ToolInFrontAt(wx, wy, litterPlace);
        return tool ? tool : litterCell;
    };
    bool frontWithered = false;  // the front picture is a dead plant's own (not its balloon)
    auto offer = [&](const DrawOrder::Place& place, CMapCell* cell, CMapCell* keeps, bool withered = false) {
        if (shown && place < front) return;
        shown = true;
        front = place;
        frontCell = cell;
        frontKeeper = keeps;
        frontWithered = withered;
    };
    // A piece of litter or its balloon drawn at the point: the bag's
    // target, the shovel's keeper, the can's fallback.
    auto offerPiece = [&](const DrawOrder::Place& place, CMapCell* cell, bool balloon) {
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
        offer(DrawOrder::PlaceOf(trunk->GetPlant(), trunk->column, trunk->row), trunk, nullptr);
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
            crown ? ToolInFrontAt(wx, wy, DrawOrder::PlaceOf(crown->GetPlant(), crown->column, crown->row)) : nullptr) {
        if (keeper) *keeper = tool;
        return nullptr;
    }
    const CMapCell* own = mGarden.grid.GetCell(x, y);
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
        for (int32_t row = y + DrawOrder::kPictureReach + 1; row >= y - 1; --row)
            for (int32_t column = x - DrawOrder::kPictureReach + 1; column <= x + DrawOrder::kPictureReach - 1;
                 ++column) {
                if (!garden::IsInGrid(column, row)) continue;
                CMapCell* cell = mGarden.grid.GetCell(column, row);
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
        if (!tilePlant && garden::IsInGrid(ax, row) && mGarden.grid.GetCell(ax, row)->GetPlant())
            tilePlant = mGarden.grid.GetCell(ax, row);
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

CMapCell* GardenAim::BrokenPathBalloonAt(int32_t wx, int32_t wy) {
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

TVec2 GardenAim::AimedPoint(const TVec2& world) {
    if (mGarden.pointer.dragMode || mGarden.pointer.deleteMode) return world;
    const int32_t wx = int32_t(world.x), wy = int32_t(world.y);
    CGardenerLink* link = CGardenerLink::Get();
    const CItem* held = link && mGarden.gardener ? link->GetCarriedItem(mGarden.gardener) : nullptr;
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

CMapCell* GardenAim::TreeTrunkAt(int32_t wx, int32_t wy) {
    // The answer just looked up (or kept) for this point says where on the
    // tree it is.
    CMapCell* tree = TreePictureAt(wx, wy);
    return tree && mTrunkLook.onTrunk ? tree : nullptr;
}

CMapCell* GardenAim::TreePictureAt(int32_t wx, int32_t wy) {
    const int32_t x = wx / garden::kCellPixels, y = wy / garden::kCellPixels;
    if (wx < 0 || wy < 0 || !garden::IsInGrid(x, y)) return nullptr;
    TrunkLook& last = mTrunkLook;
    const int32_t now = mGarden.clock.gameClock;
    if (last.valid && last.x == wx && last.y == wy && now >= last.time && now - last.time < kTrunkLookMs)
        return last.tree;
    last = TrunkLook{true, wx, wy, now, nullptr, false};
    last.tree = FindFrontTree(wx, wy, &last.onTrunk);
    return last.tree;
}

CMapCell* GardenAim::FindFrontTree(int32_t wx, int32_t wy, bool* onTrunk) {
    *onTrunk = false;
    const int32_t x = wx / garden::kCellPixels, y = wy / garden::kCellPixels;
    // A tree's picture stands on the centre of its block, reaches some five
    // cells to either side and rises up to eleven rows above the block. The
    // lowest block is drawn last, in front, and in a row the right one.
    for (int32_t row = y + DrawOrder::kTreeRise; row >= y - 3; --row)
        for (int32_t column = x + DrawOrder::kTreeSide - 1; column >= x - DrawOrder::kTreeSide; --column) {
            if (!garden::IsInGrid(column, row)) continue;
            CMapCell* cell = mGarden.grid.GetCell(column, row);
            auto* tree = dynamic_cast<CItemPlant*>(cell->GetPlant());
            if (!tree || !tree->IsTree() || !tree->sprite) continue;
            const TRect b = tree->sprite->GetLoopBounds();
            if (wx < b.left || wx >= b.right || wy < b.top || wy >= b.bottom || !tree->sprite->IsOpaqueInLoopAt(wx, wy))
                continue;
            // The front picture at the point: its trunk, or its crown over
            // whatever trunk stands behind it.
            *onTrunk = wy > int32_t(tree->sprite->GetPosition().y) - tree->TrunkHeight();
            return cell;
        }
    return nullptr;
}

void GardenAim::TrackPointed() {
    const TPoint at{mGarden.pointer.event[0], mGarden.pointer.event[1]};
    const TVec2 world = ScreenToWorld(at);
    const bool overHud = mGarden.IsHudWidgetAt(at);
    mGarden.pointer.trunkCell = overHud ? nullptr : TreeTrunkAt(int32_t(world.x), int32_t(world.y));
    mGarden.pointer.pointedBalloon = overHud ? nullptr : PointedBalloonAt(int32_t(world.x), int32_t(world.y));
}

TVec2 GardenAim::ScreenToWorld(const TPoint& screen) const {
    const TVec2 camera = mGarden.view.camera ? *mGarden.view.camera : TVec2(400.0f, 300.0f);
    return TVec2(camera.x + float(screen.x) - 400.0f, camera.y + float(screen.y) - 300.0f);
}

void GardenAim::PlaceSeeThroughSpot() {
    const TPoint at{mGarden.pointer.event[0], mGarden.pointer.event[1]};
    const int32_t reach = PointerInput::kSeeThroughReach;
    mGarden.pointer.seeThroughSpot = TRect(at.x - reach, at.y - reach, at.x + reach, at.y + reach);
    mGarden.pointer.seeThroughSpotShown = !mGarden.IsHudWidgetAt(at);
    mGarden.pointer.aimedTree = nullptr;
    if (!mGarden.pointer.seeThroughSpotShown) return;
    // The tree the held tool aims at (its cell selected, whether or not the
    // tool's hover mark shows there: a tree already being watered, a tool
    // with nothing to do on it), else the tree whose trunk the pointer is
    // on where it stands in front of open lawn or a tree's block. A trunk
    // in front of something else, the tool's aim or the cell under the
    // pointer, lets that show through.
    const TVec2 world = ScreenToWorld(at);
    const int32_t wx = int32_t(world.x), wy = int32_t(world.y);
    auto treeIn = [](const CMapCell* cell) -> const CItem* {
        if (!cell) return nullptr;
        const CItem* item = cell->GetItem(0);
        if (!item || item->classCode != CItem::kPlant) item = cell->GetPlant();
        return item && item->classCode == CItem::kPlant && item->category == CItemPlant::kTree ? item : nullptr;
    };
    const CItem* aimed = treeIn(mGarden.grid.selectedCell);
    const int32_t cx = wx / garden::kCellPixels, cy = wy / garden::kCellPixels;
    auto open = [](const CMapCell* cell) {
        return !cell || cell->occClass == CMapCell::kEmpty || cell->occCategory == CItemPlant::kTree;
    };
    if (!aimed && wx >= 0 && wy >= 0 && garden::IsInGrid(cx, cy) && open(mGarden.grid.GetCell(cx, cy)) &&
        open(mGarden.grid.selectedCell))
        aimed = treeIn(mGarden.pointer.trunkCell);
    if (!aimed || !aimed->sprite) return;
    mGarden.pointer.aimedTree = aimed->sprite;
    // Pointing at that tree, nothing behind it matters: it shows plainly
    // with its balloon.
    const TRect b = aimed->sprite->GetBounds(nullptr);
    if (world.x >= float(b.left) && world.x <= float(b.right) && world.y >= float(b.top) && world.y <= float(b.bottom))
        mGarden.pointer.seeThroughSpotShown = false;
}

CMapCell* GardenAim::PictureCellAt(int32_t wx, int32_t wy) {
    const int32_t x = wx / garden::kCellPixels, y = wy / garden::kCellPixels;
    if (wx < 0 || wy < 0 || !garden::IsInGrid(x, y) || mGarden.grid.GetCell(x, y)->GetItem(0)) return nullptr;
    // Pictures stand on their anchor cell (the top left one of the item's
    // cells, so a row above this one too) and rise above it; the lowest
    // anchor is drawn last, in front.
    for (int32_t row = y + DrawOrder::kPictureReach; row >= y - 1; --row)
        for (int32_t column = x; column > x - DrawOrder::kPictureReach; --column) {
            if (!garden::IsInGrid(column, row)) continue;
            CMapCell* cell = mGarden.grid.GetCell(column, row);
            const CItem* item = cell->GetItem(0);
            if (!item || !TakesClickOnPicture(item)) continue;
            const TRect b = mGarden.ItemBounds(item);
            if (wx >= b.left && wx <= b.right && wy >= b.top && wy <= b.bottom) return cell;
        }
    return nullptr;
}

const PointerAim& GardenAim::At(const TVec2& world, const TPoint& screen, bool withHover) {
    PointerAim found;
    found.valid = true;
    found.screen = screen;
    found.world = world;
    found.point = AimedPoint(world);
    found.overTarget = CGameLogic::Instance()->IsPointerOverTarget(found.point, mGarden.grid.cells);
    current = found;
    Show(current, withHover);
    return current;
}

void GardenAim::Show(const PointerAim& shown, bool withHover) {
    if (&shown != &current) current = shown;
    CGameLogic* logic = CGameLogic::Instance();
    logic->pointerOverTarget = current.overTarget;
    if (!current.overTarget) return;
    logic->SetPointerPos(current.point);
    if (!withHover) return;
    if (CPointerLink* link = CPointerLink::Get())
        link->UpdateHoverAt(mGarden.grid.cells, current.point, mGarden.gardener);
}
