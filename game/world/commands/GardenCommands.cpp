// The player's actions on the garden: buy, put down, move, remove and
// sell, each a check and a run.
#include "game/world/commands/GardenCommands.h"

#include "engine/foundation/TSaturated.h"
#include "game/world/commands/CHand.h"
#include "game/world/commands/CPurse.h"
#include "game/world/commands/ToolCommands.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemTool.h"
#include "game/world/links/CAttractionLink.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/tutorial/TutorialGates.h"

namespace commands {

namespace {

// A purchase costs its price; a kind without one costs nothing.
int32_t Cost(int32_t price) { return price > 0 ? price : 0; }

// The held kind goes onto the grid: a purchase (paid for, the shop told
// which kind was bought) or an item carried from the garden.
void PlaceHeld(CGameWindowState& garden, int32_t x, int32_t y, const CKindCode* code) {
    CHand& hand = CHand::Get();
    if (code && hand.buyMode) {
        if (code->sold) {
            garden.PlaceItem(y, x, code->classCode, code->category, code->id, 0);
            if (hand.price > 0) CPurse::Get().Set(CPurse::Get().Money() - hand.price);
            hand.buyMode = false;
            hand.SetPlaced(hand.kind, code->category == CItemBuild::kStores && code->classCode == CItem::kBuilding);
            tutorial::SettlePlacedPurchase(garden, hand.kind);
        }
    } else if (code) {
        garden.PlaceItem(y, x, code->classCode, code->category, code->id, 2);
        if (code->classCode == CItem::kTool) {
            if (const auto* tool = dynamic_cast<const CItemTool*>(garden.grid.GetCell(x, y)->GetItem(0)))
                CPlayerActionManager::Instance()->MarkCell(x, y, tool->quantity, tool->capacity);
        }
    }
    garden.ReleaseDraggedItem();
    hand.Release();
    hand.fromGarden = false;
}

enum class Taker { kHand, kBin };

// The cell under the pointer (null off the grid).
const CMapCell* PointedCell(const CGameWindowState& garden) {
    const TVec2& world = garden.pointer.world;
    if (world.x < 0 || world.y < 0) return nullptr;
    const int32_t x = int32_t(world.x) / garden::kCellPixels, y = int32_t(world.y) / garden::kCellPixels;
    return garden::IsInGrid(x, y) ? garden.grid.GetCell(x, y) : nullptr;
}

// Why the hand or the bin leaves what lies in the cell, by its kind (null:
// a tool or one of the player's buildings, which they take). Where no item
// lies in the cell its record names what stands there (a plant's tile, a
// tree's cells).
const char* KindRefusal(const CGameWindowState& garden, const CMapCell* cell, Taker taker) {
    const bool bin = taker == Taker::kBin;
    const char* nothing = bin ? kRemoveNothing : kMoveNothing;
    if (!cell) return nothing;
    const CItem* item = cell->GetItem(0);
    const int32_t kind = item ? item->classCode : cell->occClass;
    const int32_t category = item ? item->category : cell->occCategory;
    const int32_t id = item ? item->id : cell->occId;
    if (kind == CItem::kLitter) {
        CGardenerLink* link = CGardenerLink::Get();
        return LitterBagRefusal(garden, link && garden.gardener ? link->GetCarriedItem(garden.gardener) : nullptr);
    }
    if (kind == CItem::kPlant) return bin ? kRemovePlant : kMovePlant;
    if (kind == CItem::kBuilding && category == CItemBuild::kFixed) return kParkFixed;
    if (kind == CItem::kBuilding && id == CItemBuild::kRoad) return bin ? kRemovePath : kMovePath;
    if (!item) return nothing;
    // The bin reads the cell's record, the hand the item itself.
    const bool takes = bin ? cell->occClass == CMapCell::kBuilding || cell->occClass == CMapCell::kTool
                           : item->classCode == CItem::kTool || item->classCode == CItem::kBuilding;
    return takes ? nullptr : nothing;
}

// What keeps the hand or the bin from the item the pointer picked on the
// cell (x, y) (null: nothing). With no item there the pointer picked none,
// and the answer names what lies under the pointer.
const char* TakeRefusal(const CGameWindowState& garden, int32_t x, int32_t y, bool tintedRed, Taker taker) {
    const CMapCell* cell = x > 0 && y > 0 && garden::IsInGrid(x, y) ? garden.grid.GetCell(x, y) : nullptr;
    const CItem* item = cell ? cell->GetItem(0) : nullptr;
    if (!item) {
        const char* why = KindRefusal(garden, PointedCell(garden), taker);
        return why ? why : KindRefusal(garden, nullptr, taker);
    }
    if (const char* why = KindRefusal(garden, cell, taker)) return why;
    // A reserved cell keeps its item from the bin whatever its tint.
    const bool busy = tintedRed || (taker == Taker::kBin && cell->reserved);
    if (!busy) return nullptr;
    const char* why = InUseRefusal(item, cell);
    return why ? why : kInUse;
}

}  // namespace

CCommandCheck CheckBuy(const CGameWindowState& garden, const TString& kind, int32_t price, bool shopOpen) {
    const CHand& hand = CHand::Get();
    if (hand.fromGarden && hand.buyMode) return Refused(kPutDownFirst, true);
    const bool shopRoute = shopOpen && hand.buyMode;
    if (shopRoute && price < 0) return Refused(kNotForSale);
    if (shopRoute && !CPurse::Get().CanPay(price)) return Refused(kTooLittleMoney);
    // Outside the shop the hand takes only the picture of an item lifted in
    // drag mode.
    if (!shopRoute && !(garden.pointer.dragMode && !hand.buyMode)) return Refused(kNotNow);
    if (!tutorial::BuyAllowed(garden, kind)) return Refused(kTutorialStep);
    return Allowed(shopRoute ? Cost(price) : 0);
}

void RunBuy(CGameWindowState& garden, const TString& kind, int32_t footprint, int32_t price) {
    tutorial::GateBuy(garden, kind);
    // A kind the hand has no picture for is not taken.
    if (footprint > 0) CHand::Get().Take(kind, footprint, price);
}

CCommandCheck CheckPutDown(CGameWindowState& garden, int32_t x, int32_t y, const CKindCode* code) {
    const CHand& hand = CHand::Get();
    if (hand.IsEmpty()) return Refused(kEmptyHand);
    if (!garden.CheckPlacement(x, y)) {
        const char* why = garden.grid.placementRefusal;
        return Refused(why ? why : kNothingThere, why != nullptr);
    }
    // A purchase the shop does not sell leaves the hand unpaid and unplaced.
    const bool paid = hand.buyMode && code && code->sold;
    return Allowed(paid ? Cost(hand.price) : 0);
}

bool RunPutDown(CGameWindowState& garden, int32_t x, int32_t y, const CKindCode* code, bool* endedDrag) {
    CHand& hand = CHand::Get();
    if (hand.item && hand.item->classCode == CItem::kTool) garden.grid.AddGroundTool(hand.item);
    if (hand.buyMode) {
        if (!tutorial::GatePlaceBoughtItem(garden)) return false;
        garden.pointer.dragMode = false;
        if (endedDrag) *endedDrag = true;
    }
    PlaceHeld(garden, x, y, code);
    return true;
}

CCommandCheck CheckMove(CGameWindowState& garden, int32_t x, int32_t y, bool tintedRed) {
    if (!garden.pointer.dragMode) return Refused(kNothingThere);
    if (const char* why = TakeRefusal(garden, x, y, tintedRed, Taker::kHand)) return Refused(why, true);
    return Allowed(0);
}

void RunMove(CGameWindowState& garden, int32_t x, int32_t y) {
    CMapCell* cell = garden.grid.GetCell(x, y);
    CItem* item = cell->GetItem(0);
    CHand& hand = CHand::Get();
    hand.buyMode = false;
    hand.cell = TVec2(float(x), float(y));
    hand.item = item;
    hand.fromGarden = true;
    if (item->classCode == CItem::kTool) garden.grid.RemoveGroundTool(item);
    if (cell->reserved) item->reserved = false;
    item->updatePending = false;
    CPlayerActionManager::Instance()->ClearCell(x, y);
    if (item->id == CItemBuild::kIrrigation && item->classCode == CItem::kBuilding) {
        auto* irrigation = static_cast<CItemBuild*>(item);
        irrigation->ClearIrrigationArea(cell, garden.grid.cells, true);
        irrigation->irrigationRunning = false;
        garden.grid.RemoveFromSpareList(item);
    }
    // What placing the item gave the visitors is withdrawn whether or not a
    // zone took it; putting it down gives it back.
    CAttractionLink* visitors = CAttractionLink::Get();
    if (item->attractiveness > 0 && item->category != CItemBuild::kFixed && visitors) {
        visitors->UpdateTotalWish(item, false);
        visitors->UpdateAttractiveness(item, false);
        visitors->UpdateZoneAttractiveness(cell);
    }
    if (item->classCode == CItem::kBuilding && visitors) {
        visitors->ClassifyCell(cell);
        visitors->UpdatePlaces(cell, true);
    }
    const int32_t layer = cell->item1 && cell->item2 ? 2 : 1;
    if (item->classCode == CItem::kTool)
        CItemTool::RemoveFromCell(cell, layer, false);
    else
        static_cast<CItemBuild*>(item)->ClearFootprint(y, x, garden.grid.cells, layer, false);
}

CCommandCheck CheckSell(int32_t salePrice) {
    if (salePrice < 0) return Refused(kNoSalePrice);
    return Allowed(-salePrice);
}

void RunSell(int32_t salePrice) {
    CPurse& purse = CPurse::Get();
    if (salePrice > 0) purse.Add(salePrice);
    purse.SetCounting(true);
}

int32_t Refund(int32_t price) { return price > 0 ? int32_t(int64_t(price) * 60 / 100) : 0; }

CCommandCheck CheckRemove(CGameWindowState& garden, int32_t x, int32_t y, int32_t price, bool tintedRed) {
    if (const char* why = TakeRefusal(garden, x, y, tintedRed, Taker::kBin)) return Refused(why, true);
    return Allowed(-Refund(price));
}

const char* InUseRefusal(const CItem* item, const CMapCell* cell) {
    if (cell && cell->reserved) return kOrderWaits;
    const auto* building =
        item && item->classCode == CItem::kBuilding ? dynamic_cast<const CItemBuild*>(item) : nullptr;
    if (!building) return nullptr;
    if (building->id == CItemBuild::kBench && building->occupied) return kBenchInUse;
    if (building->category == CItemBuild::kStores && (building->inUse || building->IsSelling())) return kStandInUse;
    return nullptr;
}

void RunRemove(CGameWindowState& garden, int32_t x, int32_t y, int32_t price) {
    CMapCell* cell = garden.grid.GetCell(x, y);
    CItem* item = cell->GetItem(0);
    CAttractionLink* visitors = CAttractionLink::Get();
    const bool building = cell->occClass == CMapCell::kBuilding;
    if (building && item->id == CItemBuild::kIrrigation) {
        auto* irrigation = static_cast<CItemBuild*>(item);
        irrigation->ClearIrrigationArea(cell, garden.grid.cells, true);
        irrigation->irrigationRunning = false;
        garden.grid.RemoveFromSpareList(item);
    }
    // The visitors lose what the item gave them (a removal withdraws the
    // attractiveness the placing added).
    if (item->attractiveness > 0 && visitors) {
        visitors->UpdateTotalWish(item, false);
        visitors->UpdateAttractiveness(item, false);
        visitors->UpdateZoneAttractiveness(cell);
    }
    if (building) {
        if (visitors) {
            visitors->ClassifyCell(cell);
            visitors->UpdatePlaces(cell, true);
        }
        // The statistics counted the building when it was placed.
        static_cast<CItemBuild*>(item)->RemoveFromStatistics();
    } else {
        garden.grid.RemoveGroundTool(item);
    }
    if (visitors) visitors->ForgetItem(item);
    CPurse::Get().Set(AddSaturated(CPurse::Get().Money(), Refund(price)));
    const int32_t layer = cell->item1 && cell->item2 ? 2 : 1;
    if (building)
        static_cast<CItemBuild*>(item)->ClearFootprint(y, x, garden.grid.cells, layer, true);
    else
        CItemTool::RemoveFromCell(cell, layer, true);
    CPlayerActionManager::Instance()->ClearCell(x, y);
}

}  // namespace commands
