// The gardener's tool actions: what a click on the garden may act on, the
// command it becomes, and each tool action's check and run.
#include "game/world/commands/ToolCommands.h"

#include <initializer_list>

#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CGardenerStateLink.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CMarkerLink.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/links/CPointerLink.h"
#include "game/world/links/CVisitorRecordLink.h"
#include "game/world/screen/CGameWindowState.h"

namespace commands {

namespace {

// The two tools the item classes do not name, by category.
constexpr int32_t kToolBricks = 14;
constexpr int32_t kToolSqueegee = 15;

// The goods a store hands out (t-shirt, toy, hot dog, lemonade).
bool IsStoreGoods(int32_t category) { return category >= CItemTool::kFirstGood && category <= CItemTool::kLastGood; }

bool WaitsForService(CVisitorBase* visitor) {
    CVisitorRecordLink* visitors = CVisitorRecordLink::Get();
    return visitor && visitors && visitors->GetRecord(visitor).awaitingService;
}

TVec2 ColumnRow(const CMapCell* cell) { return TVec2(float(cell->column), float(cell->row)); }

bool OneOfIds(int32_t id, std::initializer_list<int32_t> ids) {
    for (int32_t one : ids)
        if (id == one) return true;
    return false;
}

CToolChoice Chosen(ToolCommand command, const CToolClick& click) {
    CToolChoice choice;
    choice.command = command;
    choice.check = Allowed(0);
    choice.click = click;
    return choice;
}

// The cell the command works on: the clicked cell itself for a visitor
// waiting to be served, else the cell under the pointer re-selected for
// the size of what stands on the clicked cell.
CMapCell* TargetOf(GardenGrid& grid, CMapCell* clicked, const CMapCell* selected) {
    if (WaitsForService(clicked->visitor)) return clicked;
    return CGameLogic::Instance()->PeekTargetCell(grid, ColumnRow(selected), clicked);
}

// A carried tool can be put down on what stands in the cell: seeds and a
// sprout on free ground, bricks there too, any other tool into a hole as
// well.
bool DropFits(const CItemDesc& tool, const CItemDesc& what) {
    const bool freeGround = what.classCode == 0 || what.id == CItemBuild::kRoad || what.id == CItemPlant::kHighGrass;
    if (tool.category == CItemTool::kSeeds || tool.category == CItemTool::kSprouts)
        return what.classCode != CItem::kHole && freeGround;
    if (tool.category == kToolBricks) return freeGround;
    return freeGround || what.classCode == CItem::kHole;
}

// The dig that needs no shovel rule: open in the free game (and in the
// tutorial's first step) for the shovel on free cells; in the tutorial's
// dig steps, and at the actions of its tree and road steps that dig, for
// any tool. Null when open, else why not.
const char* DigGateRefusal(const CGameWindowState& garden, const CItemDesc& tool, bool workCellsFound) {
    const TString step = garden.GetTutorialStep();
    const int32_t count = garden.tutorial.count;
    if (!garden.tutorial.on || step == "HowToPlay") {
        if (tool.category != CItemTool::kShovel) return kWrongTool;
        return workCellsFound ? nullptr : kNoRoom;
    }
    if (step == "DigOneHole" || step == "DigThreeHoles") return nullptr;
    if (step == "PlantTree" && count == 2) return nullptr;
    if (step == "BuildRoad" && count >= 2 && count <= 6) return nullptr;
    return kTutorialStep;
}

// Whether the road on the target cell fills its whole tile (the road test
// moves the selection; it is put back).
bool FullRoadTile(CGameWindowState& garden, const CToolClick& click) {
    CMapCell* kept = garden.grid.selectedCell;
    const bool full = CItemBuild::IsFullRoadTile(click.target->row, click.target->column, click.grid);
    garden.grid.selectedCell = kept;
    return full;
}

// What the shovel digs out: a flower, a bush, a tree, high grass or a road
// filling its tile.
bool DigsOut(CGameWindowState& garden, const CToolClick& click) {
    const CItemDesc& what = click.what;
    if (what.category == CItemPlant::kFlower || what.category == CItemPlant::kBush ||
        what.category == CItemPlant::kTree)
        return true;
    if (what.category == CItemPlant::kGrass && what.id == CItemPlant::kHighGrass) return true;
    return what.category == CItemBuild::kPlayerBuilt && what.id == CItemBuild::kRoad && FullRoadTile(garden, click);
}

// A hole filled: the planned occupant written over the tile (classCode 0:
// nothing planned), the dig mark cleared, the record queued.
void FillHole(int32_t code, int32_t classCode, int32_t category, int32_t id, const CToolClick& click) {
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    if (classCode != 0) queue->PrewriteOccupants(classCode, category, id, click.grid);
    queue->SaveCell(queue->targetCell);
    queue->targetCell->digOrdered = false;
    queue->AddRecord(code);
}

// A seed packet or a tree sprout grows its plant in the hole.
void GrowInHole(int32_t code, const CToolClick& click) {
    const catalogue::Item* seed = catalogue::FindSeed(click.tool.category, click.tool.id);
    if (seed)
        FillHole(code, CItem::kPlant, seed->plantCategory, seed->plantId, click);
    else
        FillHole(code, 0, 0, 0, click);
}

// The can waters a plant: one still to come (not high grass), a living one
// (not high grass), or whatever other item stands there.
bool WatersPlant(const CToolClick& click) {
    const CItemDesc& tool = click.tool;
    if (tool.category != CItemTool::kWateringCan || click.what.classCode != CItem::kPlant || tool.value1 < 1)
        return false;
    const CItem* top = click.top;
    if (!top) return click.what.id != CItemPlant::kHighGrass;
    if (top->classCode != CItem::kPlant) return true;
    return top->id != CItemPlant::kHighGrass && !CPlantHooks::IsDead(top);
}

// Litter lying on the very cell a plant stands on takes the cell's record;
// the can sees the living plant under it and waters that.
void SeePlantUnderLitter(CToolClick& click) {
    if (click.tool.category != CItemTool::kWateringCan || click.what.classCode != CItem::kLitter) return;
    CItem* plant = click.target->GetPlant();
    if (!plant || plant->id == CItemPlant::kHighGrass || CPlantHooks::IsDead(plant)) return;
    click.top = plant;
    click.what = CItemDesc{};
    click.what.classCode = CItem::kPlant;
    click.what.category = plant->category;
    click.what.id = plant->id;
}

// Litter dropped on a plant's own cell lies on the plant, and the cell's
// record keeps naming the plant: the bag sees the litter and picks it up.
void SeeLitterOnPlant(CToolClick& click) {
    if (click.tool.category != CItemTool::kGarbageBag || click.what.classCode != CItem::kPlant) return;
    CItem* litter = click.target->GetLitter();
    if (!litter) return;
    click.top = litter;
    click.what = CItemDesc{};
    click.what.classCode = CItem::kLitter;
    click.what.category = litter->category;
    click.what.id = litter->id;
}

bool PicksLitter(const CToolClick& click) {
    const CItemDesc& bag = click.tool;
    return bag.category == CItemTool::kGarbageBag && click.what.classCode == CItem::kLitter && bag.value1 != -1 &&
           bag.value1 < bag.value2;
}

bool EmptiesBag(const CToolClick& click) {
    const CItemDesc& bag = click.tool;
    return bag.category == CItemTool::kGarbageBag && bag.value1 != -1 &&
           OneOfIds(click.what.id, {CItemBuild::kTrashCan, CItemBuild::kRecyclingCan});
}

bool Squeegees(const CToolClick& click) {
    return click.tool.category == kToolSqueegee &&
           OneOfIds(click.what.id, {CItemBuild::kBearStatue, CItemBuild::kLionStatue, CItemBuild::kPeasantStatue,
                                    CItemBuild::kSmallFountain, CItemBuild::kBigFountain});
}

// Seeds, a sprout or bricks clicked on open lawn or on a path: they go only
// into dug ground (bricks also mend a broken path), so the click only walks
// the gardener there, from where a second click puts them down. On lawn the
// player is told to dig first, on a path that they do not go there (or that
// its mending is already ordered), in the words of what he carries. The
// can clicked on a hole with nothing sown in it walks him there too (a
// second click puts the can down in it): the player, who most likely
// meant to water, is told there is nothing to water. The warning key, else
// null.
const char* WalkWords(const CToolClick& click) {
    if (click.tool.classCode != CItem::kTool) return nullptr;
    if (click.tool.category == CItemTool::kWateringCan && click.what.classCode == CItem::kHole) return "HoleNotSown";
    const bool lawn = click.what.classCode == 0;
    const bool path = click.what.classCode == CItem::kBuilding && click.what.id == CItemBuild::kRoad;
    if (!lawn && !path) return nullptr;
    switch (click.tool.category) {
        case CItemTool::kSeeds:
            return lawn ? "DigFirstSeeds" : "PathSeeds";
        case CItemTool::kSprouts:
            return lawn ? "DigFirstSprout" : "PathSprout";
        case kToolBricks: {
            if (lawn) return "DigFirstBricks";
            const auto* road = dynamic_cast<const CItemBuild*>(click.top);
            return road && road->broken && !road->awaitingRepair ? "PathMendOrdered" : "PathBricks";
        }
        default:
            return nullptr;
    }
}

// Seeds, a sprout or bricks clicked on a hole whose cells leave no room for
// what they would make there (a tree's keep-clear cross reaching another
// tree's, a building beside it, the garden's edge; a tile not wholly dug):
// the order cannot be done. Walking the gardener there would leave him
// standing with it in his hands, unexplained.
bool NoRoomInHole(const CToolChoice& choice) {
    const CToolClick& click = choice.click;
    if (choice.command != ToolCommand::kWalk || click.tool.classCode != CItem::kTool ||
        click.what.classCode != CItem::kHole)
        return false;
    CCommandCheck check = Allowed(0);
    if (click.tool.category == CItemTool::kSeeds)
        check = CheckSow(click);
    else if (click.tool.category == CItemTool::kSprouts)
        check = CheckPlant(click);
    else if (click.tool.category == kToolBricks)
        check = CheckBuild(click);
    return !check.ok && check.reason == kNoRoom;
}

// The shovel clicked on open lawn whose tile is not wholly free ground (the
// entrance, a building, a tool or litter in one of its cells, or the fence
// or the lake): the hole takes the whole tile, so it cannot be dug there.
// Walking the gardener there would show an order arrow and dig nothing.
bool NoRoomToDig(CGameWindowState& garden, const CToolChoice& choice) {
    if (choice.command != ToolCommand::kWalk || choice.click.what.classCode != 0) return false;
    const CCommandCheck dig = CheckDig(garden, choice.click);
    return !dig.ok && dig.reason == kNoRoom;
}

// The shovel clicked on a hole: nothing is left to dig there, and a walk
// there would dig nothing under an order arrow. The hole of a dig or a
// dig-up still queued (its cells already read as the hole it makes, and
// stay reserved until it is done) is that order's; an open hole is dug
// already. The warning key, else null.
const char* ShovelOnHole(const CToolChoice& choice) {
    const CToolClick& click = choice.click;
    if (choice.command != ToolCommand::kWalk || click.tool.category != CItemTool::kShovel ||
        click.what.classCode != CItem::kHole)
        return nullptr;
    return click.target->reserved ? kOrderWaits : kDugAlready;
}

// A hole (or a road waiting for repair) clicked when the seed packet or
// brick pile the gardener will hold has nothing left, or the orders
// queued before use it up: the order cannot be done, and walking him there
// would leave him standing with empty hands. The warning key, else null.
const char* UsedUpOnBed(const CToolClick& click) {
    const auto* road = dynamic_cast<const CItemBuild*>(click.top);
    const bool repair = click.what.id == CItemBuild::kRoad && road && road->awaitingRepair;
    const bool hole = click.what.classCode == CItem::kHole;
    if (!hole && !repair) return nullptr;
    const char* key = CPlayerActionManager::Instance()->UsedUpRefusal(click.tool);
    // Only bricks repair a road.
    if (!hole && key != CPlayerActionManager::UsedUpKey(CItemTool::kBricks)) return nullptr;
    return key;
}

// Seeds, a sprout or bricks clicked on a tool lying in a hole: the click
// would pick that tool up and lay what the gardener carries into the hole
// instead, never filling it.
bool ToolLiesInHole(const CToolChoice& choice) {
    const CToolClick& click = choice.click;
    const int32_t tool = click.tool.category;
    if (choice.command != ToolCommand::kPickUp || click.tool.classCode != CItem::kTool) return false;
    if (tool != CItemTool::kSeeds && tool != CItemTool::kSprouts && tool != kToolBricks) return false;
    return click.target->underClass == CItem::kHole;
}

// Seeds, a sprout or bricks clicked on a hole with a tool lying in its tile:
// what they make needs the whole tile, and the tool can only be taken away
// by hands free of them.
bool ToolLiesInHoleTile(const CToolChoice& choice) {
    const CToolClick& click = choice.click;
    const int32_t tool = click.tool.category;
    if (choice.command != ToolCommand::kWalk || click.tool.classCode != CItem::kTool ||
        click.what.classCode != CItem::kHole || !click.grid)
        return false;
    if (tool != CItemTool::kSeeds && tool != CItemTool::kSprouts && tool != kToolBricks) return false;
    const int32_t ax = garden::TileAnchor(click.target->column), ay = garden::TileAnchor(click.target->row);
    for (int32_t x = ax; x <= ax + 1; ++x)
        for (int32_t y = ay; y <= ay + 1; ++y)
            if (garden::IsInGrid(x, y) && click.grid[garden::CellIndex(x, y)].occClass == CMapCell::kTool) return true;
    return false;
}

// The well only fills the watering can: why it does nothing for the tool
// the gardener will hold (another tool or empty hands would walk him up to
// it for nothing; a can that will be full by then takes no water), else
// null. In the tutorial the refill step takes the can as it is.
const char* WellRefusal(const CGameWindowState& garden, const CItemDesc& tool) {
    if (tool.category != CItemTool::kWateringCan) return kWellTakeCan;
    if (!garden.tutorial.on && tool.value2 > 0 && tool.value1 >= tool.value2) return kCanFull;
    return nullptr;
}

}  // namespace

const char* LitterBagRefusal(const CGameWindowState& garden, const CItem* held) {
    auto isBag = [](const CItem* item) {
        return item && item->classCode == CItem::kTool && item->category == CItemTool::kGarbageBag;
    };
    if (isBag(held)) return kLitterTakeBag;
    for (const CItem* tool : garden.grid.groundTools)
        if (isBag(tool)) return kLitterTakeBag;
    CHudLink* hud = CHudLink::Get();
    return hud && hud->IsSlotUnlocked("garbagebag") ? kLitterBuyBag : kLitterNoBagYet;
}

// ------------------------------------------------------------ the actions

CCommandCheck CheckDig(CGameWindowState& garden, const CToolClick& click) {
    const char* gate = DigGateRefusal(garden, click.tool, click.workCellsFound);
    if (!gate) return Allowed(0);
    if (click.tool.category == CItemTool::kShovel && DigsOut(garden, click)) return Allowed(0);
    return Refused(gate);
}

void RunDig(CGameWindowState& garden, const CToolClick& click) {
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    if (!DigGateRefusal(garden, click.tool, click.workCellsFound)) {
        queue->PrewriteOccupants(CItem::kHole, 200, 0, click.grid);
        queue->AddRecord(kActionDig);
        return;
    }
    // Dug out: the hole is marked for the building state, which fills it
    // in again after the plant or road is gone.
    queue->PrewriteOccupants(CItem::kHole, click.what.id == CItemPlant::kHighGrass ? 200 : 216, 0, click.grid);
    queue->SaveCell(queue->targetCell);
    queue->targetCell->digOrdered = true;
    queue->AddRecord(kActionDig);
    garden.grid.SelectCell(ColumnRow(queue->targetCell), GardenGrid::kSelectTile);
    queue->targetCell = garden.grid.selectedCell;
    if (CGardenerStateLink* link = CGardenerStateLink::Get()) link->AddBuildTarget(queue->targetCell);
}

CCommandCheck CheckSow(const CToolClick& click) {
    if (click.tool.category != CItemTool::kSeeds) return Refused(kWrongTool);
    if (click.what.classCode != CItem::kHole) return Refused(kNotAHole);
    if (click.tool.value1 < 1) return Refused(kUsedUp);
    if (!click.workCellsFound) return Refused(kNoRoom);
    return Allowed(0);
}

void RunSow(const CToolClick& click) { GrowInHole(kActionSow, click); }

CCommandCheck CheckBuild(const CToolClick& click) {
    const CItemDesc& what = click.what;
    if (click.tool.category != kToolBricks) return Refused(kWrongTool);
    const bool hole = what.classCode == CItem::kHole;
    const bool road = what.category == CItemBuild::kPlayerBuilt && what.id == CItemBuild::kRoad;
    if (!hole && !road) return Refused(kNotAHole);
    if (click.tool.value1 < 1) return Refused(kUsedUp);
    if (hole) return click.workCellsFound ? Allowed(0) : Refused(kNoRoom);
    const auto* built = dynamic_cast<const CItemBuild*>(click.top);
    return built && built->awaitingRepair ? Allowed(0) : Refused(kNothingToDo);
}

void RunBuild(const CToolClick& click) {
    if (click.what.classCode == CItem::kHole) {
        FillHole(kActionPlant, CItem::kBuilding, CItemBuild::kPlayerBuilt, CItemBuild::kRoad, click);
        return;
    }
    // The repair is queued once: a second click finds the road no longer
    // waiting for it.
    static_cast<CItemBuild*>(click.top)->awaitingRepair = false;
    CPlayerActionManager::Instance()->AddRecord(kActionRepairRoad);
}

CCommandCheck CheckPlant(const CToolClick& click) {
    if (click.tool.category != CItemTool::kSprouts) return Refused(kWrongTool);
    if (click.what.classCode != CItem::kHole) return Refused(kNotAHole);
    if (!click.workCellsFound) return Refused(kNoRoom);
    if (click.tool.value1 < 1) return Refused(kUsedUp);
    return Allowed(0);
}

void RunPlant(const CToolClick& click) { GrowInHole(kActionPlant, click); }

CCommandCheck CheckWater(const CToolClick& click) {
    if (click.tool.category != CItemTool::kWateringCan) return Refused(kWrongTool);
    if (WatersPlant(click) || click.what.id == CItemBuild::kWell) return Allowed(0);
    if (click.what.classCode == CItem::kPlant && click.tool.value1 < 1) return Refused(kUsedUp);
    return Refused(kNothingToDo);
}

void RunWater(const CToolClick& click) {
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    const bool waters = WatersPlant(click);
    // The order names the plant it waters, also where litter on the plant
    // holds the cell's record: the gardener finds that plant there and
    // walks up to it as to any plant.
    if (waters && !(queue->targetDesc == click.what)) {
        queue->targetDesc = click.what;
        queue->UpdateApproachMode();
    }
    // He walks up to the plant, not to the pointer: a click on a tree's
    // crown or balloon lies above its tile, and the work point worked out
    // from there would fall on the tree itself.
    if (waters) queue->clickPos = garden::CellCentre(click.target->column, click.target->row);
    queue->AddRecord(waters ? kActionWaterPlant : kActionRefill);
}

CCommandCheck CheckClean(const CToolClick& click) {
    const int32_t tool = click.tool.category;
    if (tool != CItemTool::kGarbageBag && tool != kToolSqueegee) return Refused(kWrongTool);
    if (PicksLitter(click) || EmptiesBag(click) || Squeegees(click)) return Allowed(0);
    // A full bag takes no more litter.
    if (tool == CItemTool::kGarbageBag && click.what.classCode == CItem::kLitter) return Refused(kUsedUp);
    return Refused(kNothingToDo);
}

void RunClean(const CToolClick& click) {
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    int32_t code = kActionClean;
    if (PicksLitter(click)) {
        code = kActionPickLitter;
        // The order names the litter it picks up, also where it lies on a
        // plant whose cell record names the plant.
        if (!(queue->targetDesc == click.what)) {
            queue->targetDesc = click.what;
            queue->UpdateApproachMode();
        }
    } else if (EmptiesBag(click)) {
        code = kActionEmptyBag;
    }
    queue->AddRecord(code);
}

// ------------------------------------------------------------- the click

CCommandCheck CheckToolCell(CGameWindowState& garden, CMapCell* cell, bool gardenerOnCell) {
    if (!cell) return Refused(kNothingThere);
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    CPointerLink* pointer = CPointerLink::Get();
    CGardenerLink* link = CGardenerLink::Get();
    CItem* held = link && garden.gardener ? link->GetCarriedItem(garden.gardener) : nullptr;
    const int32_t heldCategory = held ? held->category : 0;
    const bool queueEmpty = queue->records.empty();
    const CActionRecord* last = queue->GetCurrentAction();
    // The tool the gardener will hold when the queue reaches its end.
    int32_t predicted = heldCategory;
    if (!queueEmpty && last)
        predicted = last->code == kActionPick ? last->targetDesc.category : queue->carriedDesc.category;
    const bool lastTargetsCell = last && last->cell == cell;
    const bool hover = pointer && pointer->IsHoverMarkerVisible();

    // Blocked ground (a cell holding an item the gardener can act on is not).
    if (CPathManager::IsBlocked(0, cell->column, cell->row, false)) return Refused(kBlocked);
    // A click inside an open side panel.
    if (pointer && pointer->IsInOpenPanel(garden.pointer.event[0], garden.pointer.event[1]))
        return Refused(kInOpenPanel);
    // Litter another order takes (the can waters the plant under it). The
    // bag sees litter lying on a plant, whose cell names the plant.
    const bool wateringUnder = predicted == CItemTool::kWateringCan && cell->GetPlant();
    const bool bagOnLitter = predicted == CItemTool::kGarbageBag && cell->GetLitter();
    if ((cell->occClass == CMapCell::kLitter || bagOnLitter) && cell->GetItem(0) && cell->reserved && !wateringUnder)
        return Refused(kLitterTaken);
    // A closing hole; a store without a free place beside it.
    CItem* anchored = nullptr;
    if (cell->occCategory == CItemBuild::kStores)
        anchored = garden.grid.PeekCell(ColumnRow(cell), GardenGrid::kSelectWide)->GetItem(0);
    else if (cell->occClass == CMapCell::kHole)
        anchored = garden.grid.PeekCell(ColumnRow(cell), GardenGrid::kSelectTile)->GetItem(0);
    if (anchored && anchored->classCode == CItem::kHole && anchored->closing) return Refused(kHoleClosing);
    const bool storeRuleApplies = !(queueEmpty && (!held || IsStoreGoods(heldCategory)));
    if (const auto* store = dynamic_cast<const CItemBuild*>(anchored);
        storeRuleApplies && !IsStoreGoods(predicted) && store && store->category == CItemBuild::kStores &&
        store->noFreePlace)
        return Refused(kStoreFull);
    // Store goods are not put down where the last command goes.
    if (lastTargetsCell &&
        (cell->occClass == CMapCell::kHole || cell->occClass == CMapCell::kEmpty || cell->occId == CItemBuild::kRoad) &&
        IsStoreGoods(queue->carriedDesc.category))
        return Refused(kGoodsOnTarget);
    // The visitor the gardener is sent to serve.
    if (WaitsForService(garden.grid.visitorTarget)) return Allowed(0);
    const bool plant = cell->occClass == CMapCell::kPlant && !bagOnLitter;
    const bool plantNotGrass = plant && cell->occId != CItemPlant::kHighGrass;
    // Bricks: not on a hole, nor on a broken road, where they would go.
    if ((heldCategory == kToolBricks ||
         (last && (last->targetDesc.category == kToolBricks || last->carriedDesc.category == kToolBricks))) &&
        (gardenerOnCell || lastTargetsCell)) {
        if (cell->occClass == CMapCell::kHole) return Refused(kBricksOnHole);
        if (cell->occId == CItemBuild::kRoad) {
            const auto* road = dynamic_cast<const CItemBuild*>(
                garden.grid.PeekCell(ColumnRow(cell), GardenGrid::kSelectTile)->GetItem(0));
            if (road && road->broken) return Refused(kBrokenRoad);
        }
    }
    // Seeds and sprouts are not put down on a plant.
    auto seeds = [](int32_t category) { return category == CItemTool::kSeeds || category == CItemTool::kSprouts; };
    const bool seedsInPlay =
        seeds(heldCategory) || (last && (seeds(last->targetDesc.category) || seeds(last->carriedDesc.category)));
    if (seedsInPlay && plantNotGrass && (gardenerOnCell || lastTargetsCell)) return Refused(kSeedsOnPlant, true);
    // Only the shovel and the watering can act on plants.
    if (plant) {
        const int32_t tool = queueEmpty ? heldCategory : predicted;
        // The bag's click on a thirsty plant is the player reaching for
        // the can: he hears which tool waters it.
        if (tool == CItemTool::kGarbageBag && plantNotGrass) return Refused(kPlantTakeCan, true);
        if (tool != CItemTool::kShovel && tool != CItemTool::kWateringCan) return Refused(kNotForPlants, true);
    }
    // The cell the gardener stands on. A plant there is refused only while
    // no order waits before this one: behind them (the seed he still sows
    // there, the tool he fetches next) he has moved on by this order's
    // turn, and steps up to the plant as to any other.
    if (gardenerOnCell) {
        if (!held && cell->occClass != CMapCell::kTool) return Refused(kGardenerThere);
        if (held && plantNotGrass && queueEmpty) return Refused(kGardenerThere);
        if (held && IsStoreGoods(heldCategory)) return Refused(kGardenerThere);
    }
    // Irrigation, benches and the fixed structures other than the road.
    if (cell->occId == CItemBuild::kIrrigation || cell->occId == CItemBuild::kBench ||
        (cell->occCategory == CItemBuild::kFixed && cell->occId != CItemBuild::kRoad))
        return Refused(kNotWorkable);
    // Litter no order takes: only the garbage bag picks it up (a full bag
    // is the queue's click warning); the can over a plant under it says
    // why it does not water that plant. Under the hover mark too: the mark
    // left from the cell before (litter takes no mark of its own but the
    // bag's) made the click a bare walk there.
    if (cell->occClass == CMapCell::kLitter && predicted != CItemTool::kGarbageBag) {
        if (!wateringUnder) return Refused(LitterBagRefusal(garden, held), true);
        if (const char* why = CPlayerActionManager::WaterRefusal(cell, queue->PredictedSupply(held)))
            return Refused(why, true);
    }
    // The well, whether the hover marker shows over it or not.
    if (cell->occClass == CMapCell::kBuilding && cell->occId == CItemBuild::kWell)
        if (const char* why = WellRefusal(garden, queue->PredictedTool(held))) return Refused(why, true);
    // What is acted on only under the hover marker.
    if (plant || cell->occClass == CMapCell::kLitter || bagOnLitter || cell->occCategory == CItemBuild::kDecorations ||
        cell->occId == CItemBuild::kWell || cell->occId == CItemBuild::kTrashCan ||
        cell->occId == CItemBuild::kRecyclingCan) {
        if (hover) return Allowed(0);
        // The can's click off the mark on a plant: why it does not water
        // that plant (the can dry by then, the plant dead or not there).
        if (predicted == CItemTool::kWateringCan)
            if (const char* why = queue->WateringClickRefusal(cell, held)) return Refused(why, true);
        return Refused(kNoHoverMarker);
    }
    return Allowed(0);
}

const char* SpokenRefusal(const CCommandCheck& check) {
    if (check.ok) return nullptr;
    if (check.warn) return check.reason;
    const char* reason = check.reason;
    if (reason == kBlocked) return kUnreachable;
    if (reason == kLitterTaken) return kLitterOrdered;
    if (reason == kHoleClosing) return kHoleFilling;
    if (reason == kStoreFull) return kStoreNoRoom;
    if (reason == kGardenerThere) return "PlaceGardener";
    if (reason == kInOpenPanel || reason == kNothingThere) return nullptr;
    // Irrigation, a bench, fixed scenery; an item off the hover marker;
    // goods, bricks onto where they would go: nothing the order can do.
    return "NoAction";
}

CToolClick ReadToolClick(CMapCell* grid, CMapCell* target, const CActionRecord* last, bool gardenerOnCell) {
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    CGardenerLink* link = CGardenerLink::Get();
    CToolClick click;
    click.grid = grid;
    click.target = target;
    click.top = target->GetItem(0);
    click.tool = queue->PredictCarried(link && queue->gardener ? link->GetCarriedItem(queue->gardener) : nullptr, last);
    click.what = queue->DescribeCell(target);
    SeePlantUnderLitter(click);
    SeeLitterOnPlant(click);
    click.workCellsFound = WorkCellsFor(PeekWorkCells, grid, click.tool, click.what, target);
    click.gardenerOnCell = gardenerOnCell;
    click.last = last;
    click.serving = WaitsForService(target->visitor);
    return click;
}

CToolChoice ChooseToolCommand(CGameWindowState& garden, const CToolClick& click) {
    const CItemDesc& tool = click.tool;
    const CItemDesc& what = click.what;
    const bool canDrop = tool.classCode == CItem::kTool && tool.category != CItemTool::kShovel && DropFits(tool, what);
    if (canDrop && click.gardenerOnCell) return Chosen(ToolCommand::kDropHere, click);
    if (what.classCode == CItem::kTool) return Chosen(ToolCommand::kPickUp, click);
    if (what.category == CItemBuild::kStores && click.workCellsFound) return Chosen(ToolCommand::kTakeGoods, click);
    if (canDrop && click.last && click.last->cell == click.target) return Chosen(ToolCommand::kDropOnLast, click);
    // The dig comes first: the tutorial's dig steps dig whatever the tool.
    // The other actions each want their own tool, so one at most fits.
    if (CheckDig(garden, click).ok) return Chosen(ToolCommand::kDig, click);
    if (CheckSow(click).ok) return Chosen(ToolCommand::kSow, click);
    if (CheckBuild(click).ok) return Chosen(ToolCommand::kBuild, click);
    if (CheckPlant(click).ok) return Chosen(ToolCommand::kPlant, click);
    if (CheckWater(click).ok) return Chosen(ToolCommand::kWater, click);
    if (CheckClean(click).ok) return Chosen(ToolCommand::kClean, click);
    if (click.serving) return Chosen(ToolCommand::kServe, click);
    // The packet or pile has nothing left for the bed clicked: no walk
    // there for nothing.
    if (const char* usedUp = UsedUpOnBed(click)) {
        CToolChoice refused = Chosen(ToolCommand::kNone, click);
        refused.check = Refused(usedUp, true);
        return refused;
    }
    return Chosen(ToolCommand::kWalk, click);
}

void RunToolCommand(CGameWindowState& garden, const CToolChoice& choice) {
    if (!choice.check.ok) return;
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    const CToolClick& click = choice.click;
    queue->BeginCommand(click.grid);
    switch (choice.command) {
        case ToolCommand::kDropHere:
        case ToolCommand::kDropOnLast:
            queue->QueueDrop();
            break;
        case ToolCommand::kPickUp:
            queue->QueuePickUp();
            break;
        case ToolCommand::kTakeGoods:
            queue->QueueTakeGoods();
            break;
        case ToolCommand::kDig:
            RunDig(garden, click);
            break;
        case ToolCommand::kSow:
            RunSow(click);
            break;
        case ToolCommand::kBuild:
            RunBuild(click);
            break;
        case ToolCommand::kPlant:
            RunPlant(click);
            break;
        case ToolCommand::kWater:
            RunWater(click);
            break;
        case ToolCommand::kClean:
            RunClean(click);
            break;
        case ToolCommand::kServe:
            queue->AddRecord(kActionServe);
            break;
        case ToolCommand::kWalk:
            queue->QueueWalk();
            break;
        case ToolCommand::kNone:
            break;
    }
    queue->FinishCommand();
}

CToolChoice CheckToolClick(CGameWindowState& garden, CMapCell* clicked, CMapCell* grid) {
    CToolChoice choice;
    const CMapCell* selected = garden.grid.selectedCell;
    if (!clicked || !selected) {
        choice.check = Refused(kNothingThere);
        return choice;
    }
    const bool onCell = CGameLogic::Instance()->IsGardenerOnCell(float(selected->column), float(selected->row));
    choice.check = CheckToolCell(garden, garden.grid.selectedCell, onCell);
    if (!choice.check.ok) return choice;
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    const CActionRecord* last = queue->records.empty() ? queue->lastRecord : queue->GetCurrentAction();
    choice = ChooseToolCommand(garden, ReadToolClick(grid, TargetOf(garden.grid, clicked, selected), last, onCell));
    const char* reason = ShovelOnHole(choice);
    if (ToolLiesInHole(choice) || ToolLiesInHoleTile(choice))
        reason = kToolInHole;
    else if (NoRoomInHole(choice) || NoRoomToDig(garden, choice))
        reason = kNoRoomAround;
    if (reason) {
        choice.command = ToolCommand::kNone;
        choice.check = Refused(reason, true);
    }
    return choice;
}

void RunToolClick(CGameWindowState& garden, int32_t wx, int32_t wy, const CToolChoice& choice) {
    if (!choice.check.ok) return;
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    if (!queue->records.empty()) queue->lastRecord = queue->GetCurrentAction();
    garden.grid.selectedCell = choice.click.target;
    const TVec2 point{float(wx), float(wy)};
    queue->clickPos = point;
    queue->targetCell = choice.click.target;
    RunToolCommand(garden, choice);
    CMarkerLink* markers = CMarkerLink::Get();
    if (markers && !queue->walkMerged) {
        markers->CreateArrow(point);
    } else if (queue->walkMerged) {
        queue->walkMerged = false;
        if (markers && markers->GetArrowCount() > 0) markers->PositionArrow(point, 0);
    }
}

bool ToolClick(CGameWindowState& garden, CMapCell* clicked, CMapCell* grid, int32_t wx, int32_t wy) {
    const CMapCell* selected = garden.grid.selectedCell;
    if (!clicked || !selected) return false;
    // The controller keeps the cell under the pointer as its pointer cell,
    // even for a click that is refused.
    CGameLogic::Instance()->pointerPos = ColumnRow(selected);
    const CToolChoice choice = CheckToolClick(garden, clicked, grid);
    if (!choice.check.ok) {
        // Every refusal of an order is answered with its reason.
        if (const char* key = SpokenRefusal(choice.check)) CMessageLink::Warn(key);
        return false;
    }
    // Seeds, a sprout or bricks on open lawn or a path only walk the
    // gardener there: the player is told why, in the words of what he
    // carries.
    if (choice.command == ToolCommand::kWalk)
        if (const char* key = WalkWords(choice.click)) CMessageLink::Warn(key);
    RunToolClick(garden, wx, wy, choice);
    return true;
}

}  // namespace commands
