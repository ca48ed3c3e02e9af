// CPlayerActionManager: the tool prediction and the approach mode, the tree
// tile opened for the gardener, and the click warnings.
#include <algorithm>

#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemTool.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/links/CPointerLink.h"
#include "game/world/screen/CGameWindowState.h"

namespace {
constexpr int32_t kTrees = 21;
constexpr int32_t kFlowers = 20;
constexpr int32_t kBushes = 22;
constexpr int32_t kGrass = 23;
}  // namespace

CItemDesc CPlayerActionManager::PredictCarried(const CItem* held, const CActionRecord* last) const {
    if (records.empty()) {
        CItemDesc desc;
        if (held) {
            desc.classCode = held->classCode;
            desc.category = held->category;
            desc.id = held->id;
            if (const auto* tool = dynamic_cast<const CItemTool*>(held)) {
                desc.value1 = tool->quantity;
                desc.value2 = tool->capacity;
            }
        }
        return desc;
    }
    if (!last) return carriedDesc;
    switch (last->code) {
        case kActionTakeGoods: {
            int32_t goods = 0;
            switch (last->targetDesc.id) {
                case 61:
                    goods = 24;
                    break;
                case 60:
                    goods = 23;
                    break;
                case 62:
                    goods = 21;
                    break;
                case 63:
                    goods = 22;
                    break;
                default:
                    break;
            }
            if (goods != 0) return CItemDesc{CItem::kTool, goods, 0, 1, 1};
            CItemDesc desc = carriedDesc;
            desc.id = 0;
            desc.value1 = desc.value2 = 1;
            return desc;
        }
        case kActionPick:
            return carriedDesc.classCode == CItem::kTool ? stashDesc : last->targetDesc;
        case kActionEmptyBag:
            // The bag was emptied and goes away: the hands stay empty (the
            // can the bag was emptied into is not picked up).
            return carriedDesc.classCode == CItem::kTool ? stashDesc : carriedDesc;
        case kActionDrop:
            return CItemDesc();
        default:
            return carriedDesc;
    }
}

void CPlayerActionManager::UpdateCarriedItem(CItem* held) {
    const CItemDesc predicted = PredictCarried(held, lastRecord);
    if (records.empty()) {
        carriedItem = held;
        usedUpDesc = CItemDesc();
    } else if (lastRecord) {
        const int32_t code = lastRecord->code;
        // A stashed tool taken back into the prediction leaves the stash.
        if ((code == kActionPick || code == kActionEmptyBag) && carriedDesc.classCode == CItem::kTool)
            stashDesc = CItemDesc();
        if (code == kActionDrop) carriedItem = nullptr;
    }
    carriedDesc = predicted;
}

void CPlayerActionManager::UpdateApproachMode() {
    const int32_t pc = carriedDesc.category;
    const int32_t tk = targetDesc.classCode, tc = targetDesc.category, ti = targetDesc.id;
    const bool statue = ti == 47 || ti == 48 || ti == 49;
    const CItem* top = targetCell ? targetCell->GetItem(0) : nullptr;
    const auto* road = dynamic_cast<const CItemBuild*>(top);
    if ((pc == 19 && (ti == 56 || tc == kTrees)) || (pc == 15 && statue))
        approachMode = 3;
    else if (tc == 33)
        approachMode = 4;
    else if (pc == 15 && ti == 40)
        approachMode = 5;
    else if (pc == 15 && ti == 41)
        approachMode = 6;
    else if ((pc == 11 &&
              (tc == kTrees || tc == kFlowers || tc == kBushes || ti == 51 || (tc == kGrass && ti == 111))) ||
             workCellsFound || ((pc == 12 || pc == 13 || pc == 14) && tk == CItem::kHole) ||
             (pc == 14 && ti == 51 && road && road->awaitingRepair) ||
             (pc == 19 && (tc == kFlowers || tc == kBushes || (tc == kGrass && ti == 111))) ||
             // The bag on litter lying on a flower or bush: he stands where
             // he tends that plant, not on it.
             (pc == 16 && tk == CItem::kLitter && targetCell && targetCell->GetPlant()))
        approachMode = 1;
    else
        approachMode = 0;
}

void CPlayerActionManager::UpdateTreeTile(CMapCell* grid) {
    CGardenerLink* link = CGardenerLink::Get();
    if (!link || !gardener) return;
    const TVec2 position = link->GetPosition(gardener);
    const int32_t cx = std::clamp(int32_t(position.x / float(garden::kCellPixels)), 0, garden::kGridSize - 1);
    const int32_t cy = std::clamp(int32_t(position.y / float(garden::kCellPixels)), 0, garden::kGridSize - 1);
    const int32_t tx = garden::TileAnchor(cx), ty = garden::TileAnchor(cy);
    CMapCell* a = &grid[garden::CellIndex(tx, ty)];
    auto holdsTree = [](const CMapCell* cell) {
        const CItem* item = cell->GetItem(0);
        return item && item->category == kTrees;
    };
    // The tile he leaves closes behind him while its tree stands; a tree
    // dug out meanwhile left open ground (or its hole) there, which stays
    // open: blocked, it would refuse every order on it.
    auto closeBehind = [&holdsTree](CMapCell* tile) {
        if (tile && holdsTree(tile))
            CPathManager::StampFootprint(tile->column, tile->row, tile, CPathManager::kBlocked, 0);
    };
    const bool inTree = holdsTree(a);
    if ((!inTreeTile || !records.empty()) && inTree) {
        // Straight from one tree's tile into another's: the first closes
        // behind him.
        if (mTreeTile != a) closeBehind(mTreeTile);
        if (!records.empty() && CPathManager::GetGridValue(tx, ty, 0) == CPathManager::kBlocked)
            CPathManager::StampFootprint(tx, ty, a, CPathManager::kOpenedTree, 0);
        mTreeTile = a;
        inTreeTile = true;
    } else if (inTreeTile && !inTree) {
        closeBehind(mTreeTile);
        mTreeTile = nullptr;
        inTreeTile = false;
    }
}

const char* CPlayerActionManager::UsedUpKey(int32_t category) {
    if (category == CItemTool::kSeeds) return "SeedsUsedUp";
    if (category == CItemTool::kBricks) return "BricksUsedUp";
    return nullptr;
}

const char* CPlayerActionManager::UsedUpRefusal(const CItemDesc& tool) const {
    // A packet or pile in hand (or predicted) with nothing left in it.
    if (tool.classCode == CItem::kTool) return tool.value1 < 1 ? UsedUpKey(tool.category) : nullptr;
    // Empty hands because the queued orders use the packet or pile up, or
    // because the orders done since the last accepted click used it up
    // (the queue has run empty, the tool went with its last seed or brick):
    // usedUpDesc holds it until an order is given again.
    if (tool.classCode == 0 && carriedDesc.classCode == 0) return UsedUpKey(usedUpDesc.category);
    return nullptr;
}

int32_t CPlayerActionManager::AimingTool(const CItem* held) const {
    const CItemDesc tool = PredictedTool(held);
    if (tool.classCode == 0 && UsedUpRefusal(tool)) return usedUpDesc.category;
    return tool.category;
}

bool CPlayerActionManager::PredictedSupply(const CItem* held) const {
    if (records.empty()) return held && held->state != 0;
    return PredictedTool(held).value1 > 0;
}

const char* CPlayerActionManager::WaterRefusal(const CMapCell* cell, bool canHoldsWater) {
    const CItem* plant = cell ? cell->GetPlant() : nullptr;
    if (!plant || plant->id == CMapCell::kHighGrassId) {
        // A plant still to come takes water too: sown and not yet grown in,
        // or sown by an order still queued, whose hole lies in the tile's
        // first cell until the seed goes in.
        const CItem* top = cell && !plant ? cell->GetItem(0) : nullptr;
        const bool planned = cell && !plant && cell->occClass == CMapCell::kPlant &&
                             (!top || top->classCode == CItem::kHole) && cell->occId != CMapCell::kHighGrassId;
        if (!planned) return "NoAction";
    } else if (CPlantHooks::IsDead(plant)) {
        return "PlantDead";
    }
    return canHoldsWater ? nullptr : "WateringCanEmpty";
}

const char* CPlayerActionManager::WateringClickRefusal(CMapCell* cell, const CItem* held) const {
    if (!cell || cell->occClass != CMapCell::kPlant || cell->occId == CMapCell::kHighGrassId) return nullptr;
    // The plant the click aims at, and the true reason the can does not
    // water it.
    const CMapCell* plantCell = cell;
    if (CGameWindowState* garden = CGameWindowState::Instance())
        plantCell =
            CGameLogic::Instance()->PeekTargetCell(garden->grid, TVec2(float(cell->column), float(cell->row)), cell);
    return WaterRefusal(plantCell, PredictedSupply(held));
}

void CPlayerActionManager::CheckClickWarnings(CMapCell* cell) {
    CPointerLink* pointer = CPointerLink::Get();
    if (!pointer || !cell) return;
    CItem* held = nullptr;
    if (CGardenerLink* link = CGardenerLink::Get(); link && gardener) held = link->GetCarriedItem(gardener);
    const bool hoverHidden = !pointer->IsHoverMarkerVisible();
    const char* key = nullptr;
    // Litter lying on a plant leaves the plant's record in the cell.
    if (hoverHidden && pointer->IsCellInGardenerAction(held, 16) &&
        (cell->occClass == CMapCell::kLitter || cell->GetLitter())) {
        key = "GarbageBagFull";
    } else {
        const auto* store = dynamic_cast<const CItemBuild*>(cell->GetItem(0));
        if (store && store->category == 33 && store->noFreePlace) key = "NoAction";
    }
    if (key) CMessageLink::Warn(key);
}
