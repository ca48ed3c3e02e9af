// CActionBuild: digging a hole, digging up a plant, road or high grass,
// sowing, planting a tree and laying road, each in one step; CActionDig:
// the wait for the digging clip with its rock effect.
#include "engine/foundation/TLog.h"
#include "engine/media/TLuaParticleSystem.h"
#include "game/inhabitants/gardener/CPlayer.h"
#include "game/inhabitants/gardener/GardenerCommon.h"
#include "game/inhabitants/gardener/GardenerStates.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/links/CAttractionLink.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/stats/CStatistics.h"

using namespace gardener;

namespace {

// Walk classes of the visitors' list of changed cells.
constexpr int32_t kClassRoad = 0;
constexpr int32_t kClassItem = 1;
constexpr int32_t kClassHole = 2;
constexpr int32_t kClassPlant = 3;

// Tells the visitors that a cell of the walk class was added to the garden
// or taken out of it: the class joins their list of changed cells and the
// places of the cell's zones are built again.
void ReportPlaceChange(CAttractionLink* visitors, int32_t cellClass, CMapCell* cell, bool added) {
    if (!visitors) return;
    visitors->AddCellClass(cellClass);
    visitors->UpdatePlaces(cell, added);
}

void SetGridValues(int32_t* values, int32_t l0, int32_t l1, int32_t l2) {
    values[0] = l0;
    values[1] = l1;
    values[2] = l2;
}

// The tile anchor of the cell: where a dig-up on it leaves its hole.
CMapCell* TileOf(CMapCell* cell) {
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden || !cell) return cell;
    CMapCell* anchor = garden->grid.PeekCell(TVec2(float(cell->column), float(cell->row)), GardenGrid::kSelectTile);
    return anchor ? anchor : cell;
}

}  // namespace

CActionBuild::~CActionBuild() {
    if (oldDetached) delete oldItem;
}

void CActionBuild::Enter(CGardenerBase* gardener, CMapCell* cell) {
    CPlayer* player = AsPlayer(gardener);
    const CActionRecord* record = Record();
    if (!player || !record) return;
    switch (record->code) {
        case kActionDig:
            if (TopItem(cell))
                PlayOnce(digUpSound, "audio/sfx/beta_build/digging_destroy.ogg");
            else
                PlayOnce(digSound, "audio/sfx/beta_build/cavando_02.ogg");
            player->action = CPlayer::kDig;
            break;
        case kActionSow:
            PlayOnce(sowSound, "audio/sfx/beta_build/sow_03.ogg");
            player->action = CPlayer::kSow;
            break;
        case kActionPlant:
            if (const CItem* carried = Carried(player)) {
                if (carried->category == kBrick)
                    PlayOnce(roadSound, "audio/sfx/beta_build/road_02.ogg");
                else
                    PlayOnce(sproutSound, "audio/sfx/beta_build/sprout_02.ogg");
            }
            player->action = CPlayer::kBuild;
            break;
        default:
            break;
    }
}

bool CActionBuild::IsTargetInvalid(CPlayer* player, CMapCell* cell) const {
    const CActionRecord* record = Record();
    if (!record || !cell) return true;
    const CItem* item = TopItem(cell);
    if (record->code == kActionDig) {
        if (item && item->classCode != CItem::kPlant && item->id != kRoad) return true;
        // A plain dig whose cell gained an item, or a dig-up whose item went.
        const bool digUp = record->targetDesc.classCode != 0;
        if (digUp != (item != nullptr)) return true;
    } else if (!item || item->classCode != record->targetDesc.classCode) {
        return true;
    }
    const CItem* carried = Carried(player);
    if (!carried || carried->category != record->carriedDesc.category) return true;
    // A packet or pile with nothing left fills no hole.
    const CItemTool* tool = CarriedTool(player);
    return tool && record->code != kActionDig && CPlayerActionManager::UsedUpKey(tool->category) && tool->quantity < 1;
}

void CActionBuild::RemoveTarget(CMapCell* cell) {
    for (auto it = pendingTargets.begin(); it != pendingTargets.end(); ++it)
        if (*it == cell) {
            pendingTargets.erase(it);
            return;
        }
}

CItem* CActionBuild::CreateInTarget(int32_t classCode, int32_t category, int32_t id) {
    CGameLogic::Instance()->CreateItem(classCode, category, targetCell, id);
    return TopItem(targetCell);
}

void CActionBuild::DetachOldItem() {
    if (!oldItem) return;
    // The old item leaves every cell slot that holds it, so that no cell
    // deletes it again; this step owns it until Exit.
    if (CMapCell* grid = Grid())
        for (int32_t i = 0; i < garden::kCellCount; ++i) {
            CMapCell& c = grid[i];
            if (c.item1 == oldItem) c.item1 = nullptr;
            if (c.item2 == oldItem) c.item2 = nullptr;
            if (c.item3 == oldItem) c.item3 = nullptr;
        }
    oldDetached = true;
    ForgetEverywhere(oldItem);
    if (CAttractionLink* visitors = CAttractionLink::Get()) visitors->ForgetItem(oldItem);
}

void CActionBuild::MakeHole() {
    CAttractionLink* visitors = CAttractionLink::Get();
    newItem = CreateInTarget(CItem::kHole, kDugHole, 0);
    ReportPlaceChange(visitors, kClassItem, targetCell, false);
    ReportPlaceChange(visitors, kClassHole, targetCell, true);
    SetGridValues(gridValues, 100, 150, 14);
}

void CActionBuild::DigUpItem() {
    CAttractionLink* visitors = CAttractionLink::Get();
    CItem* old = oldItem;
    auto* plant = dynamic_cast<CItemPlant*>(old);
    auto* building = dynamic_cast<CItemBuild*>(old);
    const bool highGrass = old->id == kHighGrass;

    // The hole goes to this record's own tile: its entry in the list, or the
    // tile itself when the entry is missing.
    previousCell = targetCell;
    CMapCell* own = TileOf(Record() ? Record()->cell : targetCell);
    RemoveTarget(own);
    targetCell = own;
    if (previousCell->digOrdered) targetCell->digOrdered = true;

    if (plant) {
        if (!plant->IsGrass() && !plant->IsOrchid() && plant->irrigated) plant->DetachFromIrrigation(targetCell);
        if (plant->IsTree()) CItemPlant::UpdateTreeCover(targetCell->row, targetCell->column, true);
    }
    CStatistics& stats = CStatistics::Instance();
    if (building && old->id == kRoad)
        building->RemoveFromStatistics();
    else if (plant && plant->dead) {
        --stats.thisWeek.deadPlants;
        --stats.plants.dead;
        // Dug up before its balloon's burst was over, a full-grown plant
        // has not yet left the counts of the living garden: it would stay
        // in them for good.
        if (!plant->deathSettled && old->stage >= 5) plant->RemoveFromStatistics();
    } else if (plant && old->stage >= 5) {
        plant->RemoveFromStatistics();
    }
    // Out of every cell and list before the hole is made (the hole may take
    // the very slot the old item had); the visitors forget it whatever it is.
    DetachOldItem();

    if (highGrass) {
        newItem = CreateInTarget(CItem::kHole, kDugHole, 0);
    } else {
        old->closing = true;
        if (visitors) {
            if (old->attractiveness > 0) {
                visitors->UpdateTotalWish(old, false);
                visitors->UpdateAttractiveness(old, false);
                visitors->UpdateZoneAttractiveness(previousCell);
            }
            if (old->id == kRoad || old->classCode == CItem::kHole || old->category == kFlower ||
                old->category == kBush) {
                visitors->ClassifyCell(previousCell);
                visitors->UpdatePlaces(previousCell, false);
            }
        }
        newItem = CreateInTarget(CItem::kHole, kDugUpHole, 0);
        ReportPlaceChange(visitors, kClassItem, targetCell, true);
        targetCell->digOrdered = false;
        if (auto* hole = dynamic_cast<CItemHole*>(newItem)) {
            hole->replacedClass = old->classCode;
            hole->replacedCategory = old->category;
            hole->replacedId = old->id;
            hole->replacedStage = old->stage;
            hole->closing = true;
            hole->big = true;
        }
    }
    SetGridValues(gridValues, 100, 100, 10);
}

void CActionBuild::SowSeed(CPlayer* player) {
    CAttractionLink* visitors = CAttractionLink::Get();
    const CItem* seed = Carried(player);
    const catalogue::Item* packet = seed ? catalogue::FindSeed(seed->category, seed->id) : nullptr;
    if (!packet) {
        Log("Sowing: the seed packet of id %d grows nothing", seed ? seed->id : 0);
        return;
    }
    ReportPlaceChange(visitors, kClassHole, previousCell, false);
    DetachOldItem();
    newItem = CreateInTarget(CItem::kPlant, packet->plantCategory, packet->plantId);
    ReportPlaceChange(visitors, seed->id == 21 ? kClassItem : kClassPlant, targetCell, true);
    SetGridValues(gridValues, 100, 151, 15);
}

void CActionBuild::BuildRoadOrTree(CPlayer* player) {
    CAttractionLink* visitors = CAttractionLink::Get();
    const CItem* carried = Carried(player);
    const bool brick = carried && carried->category == kBrick;
    const catalogue::Item* sprout = carried && !brick ? catalogue::FindSeed(carried->category, carried->id) : nullptr;
    if (!carried || (!brick && (!sprout || sprout->plantCategory != kTree))) {
        Log("Building: the carried tool of id %d builds nothing", carried ? carried->id : 0);
        return;
    }
    ReportPlaceChange(visitors, kClassHole, previousCell, false);
    // The hole goes here and now, and only here.
    DetachOldItem();
    delete oldItem;
    oldItem = nullptr;
    oldDetached = false;
    if (brick) {
        newItem = CreateInTarget(CItem::kBuilding, CItemBuild::kPlayerBuilt, kRoad);
        ReportPlaceChange(visitors, kClassRoad, targetCell, true);
        SetGridValues(gridValues, 100, 1, 1);
    } else {
        newItem = CreateInTarget(CItem::kPlant, kTree, sprout->plantId);
        SetGridValues(gridValues, 9, 12, 12);
    }
}

void CActionBuild::GiveUpFilling(CPlayer* player, CMapCell* cell) {
    CPlayerActionManager* queue = Queue();
    const CActionRecord* record = Record();
    if (!record || (record->code != kActionPlant && record->code != kActionSow)) return;
    // The hole is still there: what the order planned for it (the plant or
    // road on its cells, a tree's keep-clear cross) is given back, so that
    // the hole takes the next order and no cross keeps other trees away.
    const CItem* top = TopItem(cell);
    if (top && top->classCode == CItem::kHole) queue->UndoCurrentAction(Grid());
    // The gardener keeps what he carries, in plain sight; the player hears
    // why nothing was planted: the packet or pile the order needed ran out
    // before its turn (he holds none, or an empty one), or else the hole
    // no longer takes it.
    const char* usedUp = RanOutKey(player, *record);
    CMessageLink::WarnOrder(usedUp ? usedUp : "NoAction");
}

bool CActionBuild::Execute(CGardenerBase* gardener, CMapCell* cell) {
    CPlayer* player = AsPlayer(gardener);
    if (!player || IsTargetInvalid(player, cell)) {
        GiveUpFilling(player, cell);
        FinishTask(player);
        return true;
    }
    CItem* carried = Carried(player);
    if (carried->category != kShovel) RequestUse(carried, 3);
    targetCell = cell;
    const int32_t action = player->action;
    if (CItem* item = TopItem(cell)) {
        previousCell = cell;
        oldItem = item;
    }
    int32_t holeShape = -1;
    if (action == CPlayer::kSow && oldItem) holeShape = oldItem->shapeCode;
    newItem = nullptr;
    if (action == CPlayer::kDig && !oldItem)
        MakeHole();
    else if (action == CPlayer::kDig)
        DigUpItem();
    else if (action == CPlayer::kSow)
        SowSeed(player);
    else if (action == CPlayer::kBuild)
        BuildRoadOrTree(player);
    if (!newItem) {
        Log("Building: nothing was made at cell (%d, %d)", targetCell->column, targetCell->row);
        FinishTask(player);
        return true;
    }
    // Orders queued after this one (a tree planted in the hole dug now)
    // keep what they planned for these cells.
    if (CMapCell* grid = Grid())
        Queue()->WriteKeepingLaterPlans([&] { newItem->OccupyCells(targetCell->row, targetCell->column, grid); });
    newItem->CreateSprites(targetCell);
    if (holeShape >= 0) newItem->SetShape(newItem, holeShape);
    newItem->updatePending = true;
    for (int32_t layer = 0; layer < CPathManager::kLayers; ++layer)
        CPathManager::StampFootprint(targetCell->column, targetCell->row, targetCell, gridValues[layer], layer);
    switch (action) {
        case CPlayer::kDig:
            Queue()->ChangeState(CActionDig::Instance());
            break;
        case CPlayer::kSow:
            Queue()->ChangeState(CActionSow::Instance());
            break;
        default:
            Queue()->ChangeState(CActionRoad::Instance());
            break;
    }
    return true;
}

void CActionBuild::Exit(CGardenerBase*) {
    targetCell = nullptr;
    previousCell = nullptr;
    newItem = nullptr;
    // Only an item this step took out of the garden is its to delete.
    if (oldDetached) delete oldItem;
    oldItem = nullptr;
    oldDetached = false;
}

void CActionBuild::ReleaseInstance() {
    ClearTargets();
    Exit(nullptr);
    CStateSingleton<CActionBuild>::ReleaseInstance();
}

CActionDig::~CActionDig() { delete effect; }

void CActionDig::Enter(CGardenerBase*, CMapCell*) {
    delete effect;
    effect = new TLuaParticleSystem(nullptr);
    effect->Load("fx/dig_rock.lua");
}

bool CActionDig::Execute(CGardenerBase* gardener, CMapCell*) {
    CPlayer* player = AsPlayer(gardener);
    if (!player || player->IsAnimationFinished()) FinishTask(player);
    return true;
}

void CActionDig::Exit(CGardenerBase*) {
    delete effect;
    effect = nullptr;
}
