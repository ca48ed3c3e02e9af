// What the gardener's states share.
#include "game/inhabitants/gardener/GardenerCommon.h"

#include "engine/foundation/TLog.h"
#include "engine/media/TSound.h"
#include "game/inhabitants/KioskGoods.h"
#include "game/inhabitants/gardener/CPlayer.h"
#include "game/inhabitants/gardener/GardenerStates.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemTool.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/links/CPointerLink.h"
#include "game/world/links/CVisitorLink.h"
#include "game/world/screen/CGameWindowState.h"

namespace gardener {

CPlayerActionManager* Queue() { return CPlayerActionManager::Instance(); }

CActionRecord* Record() { return Queue()->currentRecord; }

void SettleRecordCells() {
    if (CActionRecord* record = Record()) record->saved.clear();
}

// Returns the garden's cell array, or null without a garden, in which case PutToolInCell skips
// OccupyCells.
CMapCell* Grid() {
    CGameWindowState* garden = CGameWindowState::Instance();
    return garden ? garden->grid.cells : nullptr;
}

// Null for a null gardener or one that is not a CPlayer, and callers in this file check for it.
CPlayer* AsPlayer(CGardenerBase* gardener) { return dynamic_cast<CPlayer*>(gardener); }

bool& PathFailure() { return CGameLogic::Instance()->cancelAllRequested; }

void AbandonQueue() {
    PathFailure() = true;
    CGameLogic::Instance()->cancelQueueRequested = true;
}

// A null player still stops the record and returns the queue to waiting; only the stand action is
// skipped.
void FinishTask(CPlayer* player) {
    CPlayerActionManager* queue = Queue();
    queue->recordStarted = false;
    queue->ChangeState(CActionWait::Instance());
    if (player) player->action = CPlayer::kStand;
}

void PlayOnce(std::shared_ptr<TSound>& slot, const char* name) {
    // The slot keeps the fetched sound. When fetching fails the slot ends up null and nothing
    // plays.
    slot = TSound::Get(name, true, 1000);
    if (slot) slot->Play(false);
}

CItem* Carried(const CPlayer* player) { return player ? player->carriedItem : nullptr; }

CItemTool* CarriedTool(const CPlayer* player) { return dynamic_cast<CItemTool*>(Carried(player)); }

// A different item in hand never counts as running out. For example, a record needing category 14
// with a brick tool of quantity 0 gives UsedUpKey(14), which may itself be null for a category
// needing nothing.
const char* RanOutKey(const CPlayer* player, const CActionRecord& record) {
    const char* usedUp = CPlayerActionManager::UsedUpKey(record.carriedDesc.category);
    const CItemTool* tool = CarriedTool(player);
    const bool ranOut =
        !Carried(player) || (tool && tool->category == record.carriedDesc.category && tool->quantity < 1);
    return ranOut ? usedUp : nullptr;
}

void RequestUse(CItem* tool, int32_t request) {
    if (!tool) return;
    // Only marks the request; the garden applies it later when it sees updatePending.
    tool->state = request;
    tool->updatePending = true;
}

void DiscardCarried(CPlayer* player) {
    if (!player || !player->carriedItem) return;
    CItem* item = player->carriedItem;
    // The hands are emptied before forgetting and deleting, so nothing reaches the freed item
    // through the player.
    player->carriedItem = nullptr;
    ForgetEverywhere(item);
    delete item;
}

void ReturnGoods(CPlayer* player) {
    const CItem* goods = Carried(player);
    if (!goods) return;
    // The kiosk is read before DiscardCarried, since the goods are deleted there.
    const int32_t kiosk = kioskgoods::KioskIdOfCarried(goods->category);
    DiscardCarried(player);
    CMessageLink::WarnOrder("GoodsBack", KindName(CItem::kBuilding, CItemBuild::kStores, kiosk, "CarriedTool"));
}

// A kind with no tooltip label uses the fallback key, and without a garden the key comes back
// untranslated.
TString KindName(int32_t classCode, int32_t category, int32_t id, const char* fallback) {
    const char* label = CGameWindowState::TooltipLabel(classCode, category, id);
    CGameWindowState* garden = CGameWindowState::Instance();
    const TString key(label ? label : fallback);
    return garden ? garden->GetLocalizedText(key) : key;
}

CMapCell* GardenerCell(const CPlayer* player) {
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden || !player) return nullptr;
    const TVec2 at = player->GetSpritePosition();
    // Same truncating pixel-to-cell division as the draw. Outside the grid the answer is null.
    const int32_t x = int32_t(at.x) / garden::kCellPixels, y = int32_t(at.y) / garden::kCellPixels;
    return garden::IsInGrid(x, y) ? garden->grid.GetCell(x, y) : nullptr;
}

CItem* TopItem(const CMapCell* cell) { return cell ? cell->GetItem(0) : nullptr; }

const char* ToolCellRefusal(const CMapCell* cell, const CItem* tool) {
    // Checks run in order, so a cell that is both taken and a closing hole reports "PlaceTaken". A
    // closing hole passes the ground test and is only refused at the end.
    if (!cell) return kRefusedGround;
    const CItem* ground = cell->item1;
    // Something lying there (a tool, litter, a plant, a building): the new
    // tool would cover it, and a click could reach only one of the two.
    const bool groundFree =
        !ground || ground->classCode == CItem::kHole || ground->id == kRoad || ground->id == kHighGrass;
    if (cell->item2 || !groundFree) return kRefusedTaken;
    // The cell's occupant record is what a click sees: a tool put where it
    // names something else (a plant's tile, a tool still on its way there)
    // could never be clicked. A record naming this very tool is its own
    // put-down, planned when the order was given.
    const bool ownPlan =
        tool && cell->occClass == CItem::kTool && cell->occCategory == tool->category && cell->occId == tool->id;
    const bool recordFree = cell->occClass == CMapCell::kEmpty || cell->occClass == CItem::kHole ||
                            cell->occId == kRoad || cell->occId == kHighGrass;
    if (!ownPlan && !recordFree) return kRefusedTaken;
    // A closing hole takes what lies on it with it when it goes.
    if (ground && ground->classCode == CItem::kHole && ground->closing) return kRefusedGround;
    return nullptr;
}

bool PutToolInCell(CItem* tool, CMapCell* cell) {
    if (!tool || ToolCellRefusal(cell, tool)) return false;
    CMapCell* grid = Grid();
    const CItem* ground = cell->item1;
    // After ToolCellRefusal passes, any ground item is a hole, road or high grass, so the tool
    // sits above it in layer 2; an empty cell takes it in layer 0.
    cell->SetItem(tool, ground ? 2 : 0);
    // Reservations are cleared so the tool, now lying on the ground, can be targeted again.
    tool->reserved = false;
    tool->reservations = 0;
    if (grid) tool->OccupyCells(cell->row, cell->column, grid);
    tool->CreateSprites(cell);
    if (CGameWindowState* garden = CGameWindowState::Instance()) garden->grid.AddGroundTool(tool);
    return true;
}

void ForgetEverywhere(CItem* item) {
    if (!item) return;
    // Hover, drag and tooltip are cleared first, then every garden list is asked to remove the
    // item, whichever of them holds it.
    if (CPointerLink* pointer = CPointerLink::Get(); pointer && pointer->GetHoveredItem() == item)
        pointer->ForgetHoveredItem(item);
    if (CGameWindowState* garden = CGameWindowState::Instance()) {
        if (garden->grid.draggedItem == item) garden->ReleaseDraggedItem();
        if (garden->pointer.tooltipItem == item) garden->pointer.tooltipItem = nullptr;
        garden->grid.RemoveItem(item);
        garden->grid.RemoveGroundTool(item);
        garden->grid.RemoveFromSpareList(item);
        garden->grid.RemoveBonusFlower(item);
        garden->grid.RemoveBonusTree(item);
        garden->grid.RemoveExtraStageTree(item);
    }
}

void TellNotDone(const char* work, const CActionRecord& record, const CMapCell* cell, const char* key,
                 const TString& words) {
    // A missing cell logs as (-1, -1), and the words default to empty for keys without "%1%".
    Log("%s: order %d at cell (%d, %d) not done: %s", work, record.code, cell ? cell->column : -1,
        cell ? cell->row : -1, key);
    CMessageLink::WarnOrder(key, words);
}

}  // namespace gardener
