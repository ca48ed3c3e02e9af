// The garden's save file: SaveGame, LoadGame, GetSaveGame and the new
// garden, with the passes that take the garden into a CSaveFile and the
// steps that put a parsed one back. The bytes are CSaveFile's.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "game/shell/StorageReason.h"
#include "game/world/commands/CHand.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemGarbage.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/ItemCells.h"
#include "game/world/links/CAttractionLink.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CVisitorLink.h"
#include "game/world/links/CVisitorRecordLink.h"
#include "game/world/save/CSaveFile.h"
#include "game/world/save/CSaveGame.h"
#include "game/world/save/ItemTails.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/screen/GardenMinutes.h"
#include "game/world/stats/CStatistics.h"

using namespace save;

namespace {

// The statistics block's integers, in file order (the new-week flag apart).
void StatisticsFields(CStatistics& s, int32_t* out[kStatisticsInts]) {
    int32_t n = 0;
    auto add = [&](int32_t& v) { out[n++] = &v; };
    add(s.week);
    add(s.plants.grown);
    add(s.plants.flowers);
    add(s.plants.trees);
    add(s.plants.bushes);
    for (int32_t& v : s.plants.flowersPerKind) add(v);
    add(s.plants.flowerKinds);
    for (int32_t& v : s.plants.treesPerKind) add(v);
    add(s.plants.treeKinds);
    for (int32_t& v : s.plants.bushesPerKind) add(v);
    add(s.plants.bushKinds);
    add(s.plants.kinds);
    add(s.shop.flowerSeeds);
    add(s.shop.treeSprouts);
    add(s.shop.bushSeeds);
    add(s.shop.plantGoods);
    add(s.lastWeek.deadPlants);
    add(s.buildings.statues);
    add(s.shop.statues);
    add(s.buildings.fountains);
    for (int32_t& v : s.buildings.statuesPerKind) add(v);
    for (int32_t& v : s.buildings.fountainsPerKind) add(v);
    add(s.buildings.statueKinds);
    add(s.buildings.fountainKinds);
    add(s.buildings.decorationKinds);
    add(s.shop.decorations);
    add(s.buildings.roadPieces);
    add(s.buildings.trashCans);
    add(s.visitors.inPark);
    add(s.visitors.entered);
    add(s.visitors.left);
    add(s.thisWeek.visitorsLeft);
    add(s.lastWeek.visitorsEntered);
    add(s.visitors.satisfied);
    add(s.thisWeek.satisfied);
    add(s.visitors.needsUnmet);
    add(s.visitors.litterComplaints);
    add(s.lastWeek.litterComplaints);
    add(s.visitors.plantComplaints);
    add(s.lastWeek.plantComplaints);
    add(s.visitors.decorationComplaints);
    add(s.visitors.roadComplaints);
    add(s.visitors.garbageThrown);
    add(s.thisWeek.garbageThrown);
    add(s.visitors.garbageRecycled);
    add(s.thisWeek.garbageRecycled);
    add(s.visitors.recyclingPercent);
    add(s.lastWeek.recyclingPercent);
    add(s.thisWeek.recyclingPercent);
    add(s.visitors.satisfactionPercent);
    add(s.lastWeek.satisfactionPercent);
    add(s.thisWeek.satisfactionPercent);
    add(s.thisWeek.visitorsEntered);
    add(s.thisWeek.litterComplaints);
    add(s.thisWeek.plantComplaints);
    add(s.thisWeek.deadPlants);
    add(s.plants.dead);
    add(s.score);
}

// --- the garden into records -----------------------------------------------

// One item record; mode 0 ground layer, 1 upper layer, 2 and 3 the hand's
// item over a cell whose ground is free (2) or taken (3).
CItemRecord RecordOf(const CMapCell* cell, const CItem* item, int32_t mode) {
    CItemRecord r;
    r.x = cell->column;
    r.y = cell->row;
    if (mode < 2) {
        cell->GetOccupant(r.first);
        cell->GetUnder(r.second);
    } else {
        const int32_t first[4] = {item->classCode, item->category, item->id, item->sizeValue};
        std::copy(first, first + 4, r.first);
        cell->GetOccupant(r.second);
    }
    r.digOrdered = cell->digOrdered;
    r.refreshMark = cell->refreshMark;
    CVisitorRecordLink* visitors = CVisitorRecordLink::Get();
    r.visitorId = cell->visitor && visitors ? visitors->GetRecord(cell->visitor).id : -1;
    r.animationName = item->animationName;
    const CItemLook look = item->SavedLook();
    r.currentAnimation = look.animation;
    r.frame = look.frame;
    r.classCode = item->classCode;
    r.category = item->category;
    r.id = item->id;
    r.attractiveness = item->attractiveness;
    r.stage = item->stage;
    r.shapeCode = item->shapeCode;
    r.lastShapeCode = item->lastShapeCode;
    r.state = item->state;
    r.updatePending = item->updatePending;
    r.linkedX = item->linkedCell ? item->linkedCell->column : -1;
    r.linkedY = item->linkedCell ? item->linkedCell->row : -1;
    r.useStateA = item->useStateA;
    r.useStateB = item->useStateB;
    r.zone = item->zoneRef;
    r.spareWord = item->spareWord;
    r.reservedFlag = item->reserved;
    r.reservations = item->reservations;
    r.closing = item->closing;
    r.upperLayer = mode == 1 || mode == 3;
    if (const auto* hole = dynamic_cast<const CItemHole*>(item))
        r.hole = HoleTailOf(*hole);
    else if (const auto* plant = dynamic_cast<const CItemPlant*>(item))
        r.plant = PlantTailOf(*plant);
    else if (const auto* tool = dynamic_cast<const CItemTool*>(item))
        r.tool = ToolTailOf(*tool);
    else if (const auto* litter = dynamic_cast<const CItemGarbage*>(item))
        r.garbageAnimation = LitterTailOf(*litter);
    else if (const auto* b = dynamic_cast<const CItemBuild*>(item))
        r.building = BuildingTailOf(*b);
    return r;
}

void CollectItems(CGameWindowState& g, CSaveFile* f) {
    // Pass 1: roads and open holes anchored on even cells.
    for (int32_t x = 2; x <= 74; x += 2) {
        for (int32_t y = 4; y <= 76; y += 2) {
            const CMapCell* cell = g.grid.GetCell(x, y);
            const CItem* item = cell->GetItem(1);
            if (!item) continue;
            // Every open hole is kept, whatever look its shape gave it.
            if (item->id == CMapCell::kRoadId || (item->classCode == CItem::kHole && !item->closing))
                f->items.push_back(RecordOf(cell, item, 0));
        }
    }
    // Pass 2: every other ground item, then the upper layer.
    for (int32_t x = 2; x <= 74; ++x) {
        for (int32_t y = 4; y <= 76; ++y) {
            const CMapCell* cell = g.grid.GetCell(x, y);
            const CItem* ground = cell->GetItem(1);
            if (ground && ground->id != CMapCell::kRoadId && ground->classCode != CItem::kHole)
                f->items.push_back(RecordOf(cell, ground, 0));
            if (const CItem* upper = cell->GetItem(2)) f->items.push_back(RecordOf(cell, upper, 1));
        }
    }
    // Pass 3: the item in the hand, at the cell it came from. Over a
    // cell whose ground holds anything it is put back in the upper layer,
    // where placement puts it, so that its record lands on it.
    const CHand& hand = CHand::Get();
    if (hand.IsEmpty() || !hand.item) return;
    const int32_t x = int32_t(hand.cell.x), y = int32_t(hand.cell.y);
    if (!garden::IsInGrid(x, y)) {
        Log("Save: the item in hand lies outside the garden (%d, %d) and is not saved", x, y);
        return;
    }
    g.grid.SelectCell(TVec2(float(x), float(y)), 1);
    const CMapCell* cell = g.grid.GetCell(x, y);
    f->items.push_back(RecordOf(cell, hand.item, cell->GetItem(1) ? 3 : 2));
}

void CollectChars(CGameWindowState& g, CSaveFile* f) {
    if (!g.clock.autosaveOn) {
        CPlayerActionManager* queue = CPlayerActionManager::Instance();
        if (queue->GetActionCount() > 0) queue->CancelQueued(g.grid.cells, CGameLogic::Instance()->cancelAllRequested);
    }
    CPlayerRecord& p = f->player;
    if (CGardenerLink* gardener = CGardenerLink::Get(); gardener && g.gardener) {
        if (const auto* tool = dynamic_cast<const CItemTool*>(gardener->GetCarriedItem(g.gardener))) {
            p.carrying = true;
            p.classCode = tool->classCode;
            p.category = tool->category;
            p.id = tool->id;
            p.state = tool->state;
            p.tool = ToolTailOf(*tool);
        }
        p.animation = gardener->GetAnimation(g.gardener);
        const TVec2 at = gardener->GetPosition(g.gardener);
        p.x = int32_t(at.x);
        p.y = int32_t(at.y);
    }
    CVisitorLink* visitors = CVisitorLink::Get();
    if (!visitors) return;
    const CVisitorSaveValues values = visitors->GetSaveValues();
    f->visitors.totalWish = values.totalWish;
    f->visitors.spawnLevel = values.spawnLevel;
    f->visitors.levelStep = values.spawnLevel >= 0 && values.spawnLevel < 4 ? values.levelSteps[values.spawnLevel] : 0;
    f->visitors.spawnCount = values.spawnCount;
    std::vector<CVisitorRecord> kept;
    if (CVisitorRecordLink* records = CVisitorRecordLink::Get()) records->SaveVisitors(&kept);
    for (const CVisitorRecord& v : kept) {
        TVec2 at = v.position;
        // A seated visitor is saved standing at the centre of the cell below
        // his own; the visitor himself stays where he sits.
        if (v.actionCode == 5) {
            const int32_t cx = int32_t(at.x) / garden::kCellPixels, cy = int32_t(at.y) / garden::kCellPixels;
            at = TVec2(float(cx * 20 + 10), float((cy + 1) * 20 + 10));
        }
        CNpcRecord& n = f->npcs.emplace_back();
        static_cast<CVisitorSavedState&>(n) = v;
        n.x = int32_t(at.x);
        n.y = int32_t(at.y);
    }
}

// --- records into the garden -------------------------------------------------

void ApplyShapeRule(CItem* item, const CMapCell* cell, const CItemRecord& r, bool* pending) {
    const bool fixedRoad = CItemBuild::IsFixedEntranceRoad(item, cell);
    const bool keepsShape = fixedRoad || item->classCode == CItem::kHole ||
                            (item->classCode == CItem::kBuilding && item->id == 52) ||
                            (item->id == CMapCell::kRoadId && item->category != CItemBuild::kFixed) ||
                            (item->classCode == CItem::kPlant && item->stage == 1 &&
                             item->category != CItemPlant::kTree && item->id != CMapCell::kHighGrassId);
    if (keepsShape) {
        item->lastShapeCode = r.lastShapeCode;
        item->shapeCode = r.shapeCode;
        if (fixedRoad || item->classCode == CItem::kHole) *pending = false;
        return;
    }
    if (r.lastShapeCode != CItem::kNoShape) item->lastShapeCode = 0;
    if (r.shapeCode != CItem::kNoShape) item->shapeCode = 0;
}

// The path grid under a road, by its state.
void StampRoad(const CItemBuild& b, CMapCell* cell, int32_t x, int32_t y) {
    if (b.id != CItemBuild::kRoad || CPathManager::GetGridValue(x, y, 0) == CPathManager::kBlocked) return;
    CPathManager::StampFootprint(x, y, cell, CPathManager::kGround, 0);
    CPathManager::StampFootprint(x, y, cell, b.broken ? 2 : 1, 1);
    CPathManager::StampFootprint(x, y, cell, b.broken ? 2 : 1, 2);
}

void ApplyItem(CGameWindowState& g, const CItemRecord& r, const CPlantTail** lastPlant) {
    CMapCell* cell = g.grid.GetCell(r.x, r.y);
    const int32_t layer = r.upperLayer ? 2 : 1;
    // The game writes one record a layer; a second one would put a new item
    // over the first and lose it. It changes nothing of the cell.
    if (r.category != CItemBuild::kFixed && cell->GetItem(layer)) {
        Log("Save: a second %s record for the layer at (%d, %d) is passed over", KindText(r.classCode), r.x, r.y);
        return;
    }
    // The cell's occupant record as it was saved (for an item in hand the
    // item's own), so that a fixed road under the entry keeps the entry's.
    cell->SetOccupant(r.first);
    if (r.category != CItemBuild::kFixed) g.PlaceItem(r.y, r.x, r.classCode, r.category, r.id, r.upperLayer ? 1 : 0);
    CItem* item = cell->GetItem(layer);
    if (item && item->classCode != r.classCode) {
        Log("Save: the %s record at (%d, %d) found another item there; its fields are not applied",
            KindText(r.classCode), r.x, r.y);
        item = nullptr;
    }
    // A hole's record over a plant standing in the cell: a dig carried out
    // after a planting was queued in its hole once wrote it there, and the
    // plant took no order since. The cell names its plant again.
    if (item && item->classCode == CItem::kPlant && cell->occClass == CItem::kHole) {
        Log("Save: the plant at (%d, %d) stood over a hole's record; the cell names the plant again", r.x, r.y);
        items::WriteOccupant(*cell, *item);
    }
    cell->SetUnder(r.second);
    cell->digOrdered = r.digOrdered;
    cell->refreshMark = r.refreshMark;
    CVisitorRecordLink* records = CVisitorRecordLink::Get();
    cell->visitor = r.visitorId != -1 && records ? records->FindVisitorById(r.visitorId) : nullptr;
    CAttractionLink* visitors = CAttractionLink::Get();
    if (!item) return;

    switch (r.classCode) {
        case CItem::kHole:
            if (auto* hole = dynamic_cast<CItemHole*>(item)) {
                ApplyHoleTail(*hole, r.hole);
                CPathManager::StampFootprint(r.x, r.y, cell, CPathManager::kGround, 0);
                CPathManager::StampFootprint(r.x, r.y, cell, 150, 1);
                CPathManager::StampFootprint(r.x, r.y, cell, 14, 2);
            }
            break;
        case CItem::kPlant:
            if (auto* plant = dynamic_cast<CItemPlant*>(item)) {
                ApplyPlantTail(*plant, r.plant);
                *lastPlant = &r.plant;
            }
            break;
        case CItem::kTool:
            if (auto* tool = dynamic_cast<CItemTool*>(item)) {
                ApplyToolTail(*tool, r.tool, r.state);
                CPlayerActionManager::Instance()->MarkCell(r.x, r.y, tool->quantity, tool->capacity);
            }
            break;
        case CItem::kLitter:
            if (auto* litter = dynamic_cast<CItemGarbage*>(item)) ApplyLitterTail(*litter, r.garbageAnimation);
            break;
        case CItem::kBuilding:
            if (auto* b = dynamic_cast<CItemBuild*>(item)) {
                ApplyBuildingTail(*b, r.building);
                StampRoad(*b, cell, r.x, r.y);
            }
            break;
        default:
            break;
    }

    item->attractiveness = r.attractiveness;
    item->stage = r.stage;
    auto* plant = dynamic_cast<CItemPlant*>(item);
    if (plant) {
        if (plant->attractiveness > 0 && visitors) {
            visitors->UpdateTotalWish(plant, true);
            visitors->UpdateAttractiveness(plant, true);
            visitors->UpdateZoneAttractiveness(cell);
        }
        // A plant saved dead has left the counts of the living garden (the
        // file's statistics count it among the dead): digging it up must not
        // take it out of them a second time.
        plant->deathSettled = plant->dead;
        if (!plant->dead) {
            if (plant->IsTree() && plant->stage >= 5) {
                plant->RegisterGrownPlant();
                plant->StartLeafEffect();
            } else if (plant->IsFlower() && plant->stage == 5) {
                plant->RegisterGrownPlant();
            }
        }
        if (!plant->IsOrchid() && !plant->IsGrass() && !plant->IsTree()) {
            CPathManager::StampFootprint(r.x, r.y, cell, CPathManager::kGround, 0);
            CPathManager::StampFootprint(r.x, r.y, cell, 151, 1);
            CPathManager::StampFootprint(r.x, r.y, cell, 15, 2);
        }
        plant->RestoreTreeGround(r.y, r.x, g.grid.cells);
    }
    bool pending = r.updatePending;
    ApplyShapeRule(item, cell, r, &pending);
    item->state = r.state;
    if (plant && (plant->IsFlower() || plant->IsBush()) && plant->stage >= 3) g.grid.RemoveItem(item);
    item->linkedCell = r.linkedX != -1 && r.linkedY != -1 ? g.grid.GetCell(r.linkedX, r.linkedY) : nullptr;
    item->zoneRef = r.zone;
    item->spareWord = r.spareWord;
    item->closing = r.closing;
    if (plant && (plant->IsFlower() || plant->IsGrass() || plant->IsBush()) && plant->stage >= 2) {
        item->SetAnimationName(r.animationName);
        plant->ReplaceMainSprite(r.animationName, r.x, r.y);
    }
    item->ShowSavedLook(CItemLook{r.currentAnimation, r.frame});
    item->updatePending = pending;
    item->shapeRefreshRequest = false;
}

void ApplyChars(CGameWindowState& g, const CSaveFile& f) {
    const CPlayerRecord& p = f.player;
    CGardenerLink* gardener = CGardenerLink::Get();
    if (p.carrying) {
        CMapCell* corner = g.grid.GetCell(0, 0);
        CItem* made = CGameLogic::Instance()->CreateItem(p.classCode, p.category, corner, p.id);
        if (made) {
            made->CreateSprites(corner);
            g.grid.RemoveGroundTool(made);
            made->state = p.state;
            if (corner->item1 == made) corner->SetItem(nullptr, 1);
            if (corner->item2 == made) corner->SetItem(nullptr, 2);
            if (auto* tool = dynamic_cast<CItemTool*>(made)) ApplyToolTail(*tool, p.tool, p.state);
            if (gardener && g.gardener)
                gardener->SetCarriedItem(g.gardener, made);
            else
                delete made;  // nobody to carry it
        }
    }
    if (gardener && g.gardener) gardener->RestorePose(g.gardener, p.animation, TVec2(float(p.x), float(p.y)));

    CVisitorLink* visitors = CVisitorLink::Get();
    if (!visitors) return;
    CVisitorSaveValues values = visitors->GetSaveValues();
    values.totalWish = f.visitors.totalWish;
    values.catchUpLevel = f.visitors.spawnLevel;
    values.catchUpStep = f.visitors.levelStep;
    values.catchUpCount = f.visitors.spawnCount;
    visitors->SetSaveValues(values);
    visitors->CreateInitialVisitors();
    CVisitorRecordLink* records = CVisitorRecordLink::Get();
    if (!records) return;
    for (const CNpcRecord& n : f.npcs) {
        CVisitorBase* visitor = records->FindVisitorById(n.id);
        if (!visitor) continue;
        records->CreateBody(visitor);
        CVisitorRecord v = records->GetRecord(visitor);
        v.temperament = n.temperament;
        v.facing = n.facing;
        v.stayDeadline = n.stayDeadline;
        v.happiness = n.happiness;
        v.position = TVec2(float(n.x), float(n.y));
        v.targetPosition = v.position;
        v.actionCode = 0;
        v.wishMode = 3;
        records->SetRecord(visitor, v);
        records->StartVisiting(visitor);
        records->SetNeedSearchDeadline(visitor);
        records->ResetIdleTimer(visitor);
    }
}

void ApplyInterface(const CSaveFile& f) {
    CStatistics& stats = CStatistics::Instance();
    stats.newWeek = f.newWeek;
    int32_t* fields[kStatisticsInts];
    StatisticsFields(stats, fields);
    for (int32_t i = 0; i < kStatisticsInts; ++i) *fields[i] = f.statistics[i];
    // The needs that arose are the file's trailer. A file written before
    // it was kept has none: they count from here, and the unmet needs the
    // file brought are set apart.
    if (f.needsArisen) {
        stats.visitors.needsArisen = *f.needsArisen;
        stats.visitors.needsUnmetLoaded = 0;
    } else {
        stats.visitors.needsArisen = 0;
        stats.visitors.needsUnmetLoaded = stats.visitors.needsUnmet;
    }
    if (CHudLink* hud = CHudLink::Get()) hud->SetSaveValues(f.hud);
    if (f.hud.stores[0])
        if (CVisitorLink* visitors = CVisitorLink::Get()) visitors->SelectNeedsRow();
}

// The label of a notice with its reason and file.
CGameWindowState::Notice MakeNotice(const char* label, const char* reason, const TString& file) {
    CGameWindowState::Notice n;
    n.label = TString(label);
    n.reason = TString(reason ? reason : "");
    n.file = file;
    return n;
}

// The native path of a save file's name, for the player to find it.
TString NativeSavePath(const TString& name) {
    const TString path = NativePathOf(name.CStr());
    return path.Length() > 0 ? path : name;
}

}  // namespace

namespace save {

void CollectSaveFile(CGameWindowState& g, CSaveFile* f) {
    *f = CSaveFile();
    CSceneValues& s = f->scene;
    s.tutorialOn = g.tutorial.on;
    s.pointerX = g.pointer.event[0];
    s.pointerY = g.pointer.event[1];
    if (g.view.camera) {
        s.cameraX = int32_t(g.view.camera->x);
        s.cameraY = int32_t(g.view.camera->y);
    }
    s.gameClock = g.clock.gameClock;
    s.weekEndTime = g.clock.weekEndTime;
    CollectItems(g, f);
    CollectChars(g, f);
    CStatistics& stats = CStatistics::Instance();
    f->newWeek = stats.newWeek;
    int32_t* fields[kStatisticsInts];
    StatisticsFields(stats, fields);
    for (int32_t i = 0; i < kStatisticsInts; ++i) f->statistics[i] = *fields[i];
    // The needs that arose. A garden loaded from an older file counts them
    // from its load, and the unmet needs it brought arose before it: they
    // count as well, as the overview counts them, but only once a need has
    // arisen. Until then the overview shows the file's unmet needs over the
    // visitors who left, and the file stays without them to show that again.
    const CVisitorCounts& v = stats.visitors;
    if (v.needsUnmetLoaded == 0 || v.needsArisen > 0)
        f->needsArisen = std::max(v.needsArisen + v.needsUnmetLoaded, v.needsUnmet);
    if (CHudLink* hud = CHudLink::Get()) f->hud = hud->GetSaveValues();
}

void ApplySaveFile(CGameWindowState& g, const CSaveFile& f) {
    const CSceneValues& s = f.scene;
    g.tutorial.on = s.tutorialOn;
    g.pointer.event[0] = s.pointerX;
    g.pointer.event[1] = s.pointerY;
    if (g.view.camera) *g.view.camera = TVec2(float(s.cameraX), float(s.cameraY));
    g.clock.gameClock = s.gameClock;
    g.clock.weekEndTime = s.weekEndTime;
    CVisitorLink* visitors = CVisitorLink::Get();
    if (!f.items.empty() && visitors) visitors->PrepareLoadedGarden();
    const CPlantTail* lastPlant = nullptr;
    for (const CItemRecord& r : f.items) ApplyItem(g, r, &lastPlant);
    // The class-wide bonus state is the last plant record's, whatever the
    // grown plants registered on the way.
    if (lastPlant) ApplyBonusState(*lastPlant);
    ApplyChars(g, f);
    ApplyInterface(f);
}

TString SaveFileName(const CGameWindowState& garden) {
    return garden.saveFileName.Length() > 0 ? garden.saveFileName : garden.PlayerSaveFile();
}

bool SaveGame(CGameWindowState& garden) {
    const TString name = SaveFileName(garden);
    garden.saveFailure = CGameWindowState::Notice();
    if (name.Length() == 0) {
        Log("Save: no player, the garden is not saved");
        garden.saveFailure = MakeNotice("savefailed", StorageReasonLabel(EINVAL), name);
        return false;
    }
    if (garden.saveBlocked) {
        Log("Save: %s could not be read and is still there; the garden is not saved over it", name.CStr());
        garden.saveFailure = MakeNotice("saveblocked", nullptr, NativeSavePath(name));
        return false;
    }
    CSaveFile file;
    CollectSaveFile(garden, &file);
    std::vector<uint8_t> bytes;
    std::string error;
    if (!WriteSaveFile(file, &bytes, &error)) {
        Log("Save: %s not written, the old file is kept: %s", name.CStr(), error.c_str());
        garden.saveFailure = MakeNotice("savefailed", StorageReasonLabel(EINVAL), NativeSavePath(name));
        return false;
    }
    // The old file stays whole until the new one is complete; the garden is
    // the player's own.
    int cause = 0;
    if (!FileWriteReplace(name.CStr(), bytes.data(), bytes.size(), TFileAccess::kPrivate, &cause)) {
        Log("Save: %s could not be written (%s), the old file is kept", name.CStr(), std::strerror(cause));
        garden.saveFailure = MakeNotice("savefailed", StorageReasonLabel(cause), NativeSavePath(name));
        return false;
    }
    Log("Save: %s written, %zu bytes, at %s garden time", NativeSavePath(name).CStr(), bytes.size(),
        gardenclock::MinutesText(garden.clock.gameClock).c_str());
    return true;
}

void Autosave(CGameWindowState& garden) {
    if (SaveGame(garden)) {
        garden.saveFailureTold = false;
        return;
    }
    // Told once a run: the saves go on trying, and the next one that works
    // ends the run.
    if (garden.saveFailureTold) return;
    garden.saveFailureTold = true;
    garden.notice = garden.saveFailure;
}

bool SaveBeforeLeaving(CGameWindowState& garden) {
    if (SaveGame(garden)) return true;
    garden.notice = garden.saveFailure;
    if (garden.notice.label == TString("savefailed")) {
        // A garden that has no file yet has no earlier save to fall back
        // on: all of it is lost, not only what was done since a save.
        const TString name = SaveFileName(garden);
        const bool saved = name.Length() > 0 && FileExists(name.CStr());
        garden.notice.label = TString(saved ? "savefailedleaving" : "savefailedleavingunsaved");
    }
    return false;
}

void LoadGame(CGameWindowState& garden) {
    const TString name = SaveFileName(garden);
    std::vector<uint8_t> bytes;
    garden.saveExists = false;
    garden.saveBlocked = false;
    if (name.Length() == 0) {
        NewGarden(garden);
        return;
    }
    CSaveFile file;
    std::string error;
    int cause = 0;
    // Only a regular file is read, and no more than a save may hold.
    const TFileWhole read = FileReadWhole(name.CStr(), size_t(kMaxFileBytes), &bytes, &cause);
    if (read == TFileWhole::kMissing) {
        NewGarden(garden);
        return;
    }
    if (read == TFileWhole::kUnreadable) {
        Log("Save: %s exists but could not be read (%s); it is kept aside and a new garden starts", name.CStr(),
            std::strerror(cause));
        RefuseSaveFile(garden, name);
        return;
    }
    if (read == TFileWhole::kFolder) error = "a folder has its name";
    if (read == TFileWhole::kNotAFile) error = "it is not a regular file";
    if (read == TFileWhole::kTooLarge) error = "more than " + std::to_string(kMaxFileBytes) + " bytes";
    if (!error.empty() || !ParseSaveFile(bytes.data(), bytes.size(), &file, &error)) {
        Log("Save: %s is damaged (%s); it is kept aside and a new garden starts", name.CStr(), error.c_str());
        RefuseSaveFile(garden, name);
        return;
    }
    if (const int32_t shift = RebaseClock(&file))
        Log("Save: %s: the game clock and its deadlines are moved back by %d ms", name.CStr(), shift);
    std::vector<std::string> notes;
    ClampValues(&file, &notes);
    for (const std::string& note : notes) Log("Save: %s: %s", name.CStr(), note.c_str());
    ApplySaveFile(garden, file);
    // The garden came from its file: the visitor manager's set-up takes the
    // loaded garden's path (no second pool, the release catch-up).
    garden.saveExists = true;
}

void KeepAside(CGameWindowState& garden, const TString& name) {
    const TString aside = FileKeepAside(name.CStr());
    if (aside.Length() > 0) {
        Log("Save: the file was kept as %s", aside.CStr());
        garden.notice = MakeNotice("saverefused", nullptr, aside);
        return;
    }
    // Still in its place: a save would replace the player's garden.
    Log("Save: %s could not be moved aside; the garden will not be saved over it", name.CStr());
    garden.saveBlocked = true;
    garden.notice = MakeNotice("saverefusedkept", nullptr, NativeSavePath(name));
    // The player knows now why this garden is not saved: the autosaves do
    // not say it again.
    garden.saveFailureTold = true;
}

void RefuseSaveFile(CGameWindowState& garden, const TString& name) {
    KeepAside(garden, name);
    NewGarden(garden);
}

bool GetSaveGame(CGameWindowState& garden) {
    const TString name = SaveFileName(garden);
    garden.saveExists = name.Length() > 0 && FileExists(name.CStr());
    return garden.saveExists;
}

void NewGarden(CGameWindowState& garden) {
    struct Tool {
        int32_t x, y, category, id;
    };
    static constexpr Tool kTools[] = {
        {14, 16, 11, 0}, {16, 18, 19, 0}, {18, 18, 12, 25}, {20, 17, 14, 0}, {17, 25, 12, 21}};
    for (const Tool& t : kTools) {
        CMapCell* cell = garden.grid.GetCell(t.x, t.y);
        garden.grid.selectedCell = cell;
        CGameLogic::Instance()->CreateItem(CItem::kTool, t.category, cell, t.id);
        CItem* item = cell->GetItem(0);
        if (!item) continue;
        item->OccupyCells(t.y, t.x, garden.grid.cells);
        item->CreateSprites(garden.grid.selectedCell);
        if (const auto* tool = dynamic_cast<const CItemTool*>(item))
            CPlayerActionManager::Instance()->MarkCell(t.x, t.y, tool->quantity, tool->capacity);
    }
    garden.PlaceItem(20, 8, CItem::kBuilding, CItemBuild::kPlayerBuilt, CItemBuild::kWell, 0);
}

}  // namespace save
