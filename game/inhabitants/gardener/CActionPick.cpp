// CActionPick and CActionDrop: picking up the tool lying at the target
// (swapping it for the carried one) and putting the carried tool down in
// the gardener's own cell.
#include "engine/foundation/TLog.h"
#include "engine/media/TSound.h"
#include "game/inhabitants/gardener/CPlayer.h"
#include "game/inhabitants/gardener/GardenerCommon.h"
#include "game/inhabitants/gardener/GardenerStates.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemTool.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/screen/CGameWindowState.h"

using namespace gardener;

namespace {

// Takes the item out of whichever of the cell's layers holds it; the
// layer it was in (0 when none).
int32_t TakeOut(CMapCell* cell, const CItem* item) {
    if (cell->item2 == item) {
        cell->item2 = nullptr;
        return 2;
    }
    if (cell->item1 == item) {
        cell->item1 = nullptr;
        return 1;
    }
    return 0;
}

void PutBack(CMapCell* cell, CItem* item, int32_t layer) {
    if (layer != 0) cell->SetItem(item, layer);
}

// The occupant record of a cell whose tool left it, unless something lies
// under it or it is a kiosk's put-down cell.
void ClearToolCell(CMapCell* cell) {
    const CActionPickSell* pickSell = CActionPickSell::Existing();
    if (cell->underClass == 0 && !(pickSell && pickSell->ContainsTarget(cell))) cell->ClearOccupant();
    Queue()->ClearCell(cell->column, cell->row);
}

// A cell beside the gardener where the carried tool can be set down in
// plain sight and fetched again: not the cell the other tool is picked
// from, not his own cell nor those just above it (his picture hides them);
// open ground (a road or high grass too, never a hole that waits for a
// planting), free of anything lying, planned or reserved there, outside a
// tree's keep-clear cross and a crown's cover, and walkable. The nearest
// such cell within two steps, beside or below him before above; the tool
// is put there. Null when there is none.
CMapCell* SetDownNear(CItem* carried, const CMapCell* from, const CPlayer* player) {
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden || !from) return nullptr;
    const CMapCell* stand = GardenerCell(player);
    if (!stand) stand = from;
    CMapCell* best = nullptr;
    int32_t bestRank = 0;
    for (int32_t dy = -2; dy <= 2; ++dy)
        for (int32_t dx = -2; dx <= 2; ++dx) {
            if (dy <= 0 && dx >= -1 && dx <= 1 && (dx == 0 || dy < 0)) continue;
            const int32_t x = stand->column + dx, y = stand->row + dy;
            if (!garden::IsInGrid(x, y)) continue;
            CMapCell* cell = garden->grid.GetCell(x, y);
            const bool hole = cell->item1 && cell->item1->classCode == CItem::kHole;
            if (cell == from || hole || cell->reserved || cell->reservations > 0 || cell->digOrdered ||
                cell->terrain != 0 || cell->treeCover > 0 || CPathManager::IsBlocked(0, x, y, true) ||
                ToolCellRefusal(cell, carried))
                continue;
            const int32_t rank = 2 * (dx * dx + dy * dy) + (dy < 0 ? 1 : 0);
            if (!best || rank < bestRank) {
                best = cell;
                bestRank = rank;
            }
        }
    return best && PutToolInCell(carried, best) ? best : nullptr;
}

// The pick-up reached is not done: the tool is no longer where it lay
// (moved or sold meanwhile), or it lies there but the gardener holds
// something else than the exchange was planned with. He picks nothing up.
// The orders queued after it were planned with that tool in his hands (a
// watering with the can he was to fetch): they are called off with it, and
// the player is told which tool he did not get, and why.
void CallOffPickUp(const CActionRecord& record, const CMapCell* cell) {
    const CItemDesc& tool = record.targetDesc;
    const CItem* lying = TopItem(cell);
    const bool stillLies = lying && lying->category == tool.category;
    if (Queue()->records.size() > 1) AbandonQueue();
    TellNotDone("Picking", record, cell, stillLies ? "HandsNotAsPlanned" : "ToolGone",
                KindName(tool.classCode, tool.category, tool.id, "CarriedTool"));
}

}  // namespace

CActionPick::~CActionPick() { picking = false; }

void CActionPick::Enter(CGardenerBase*, CMapCell*) {
    grabSound = TSound::Get("audio/sfx/beta_build/grab_itens.ogg", true, 1000);
}

bool CActionPick::Execute(CGardenerBase* gardener, CMapCell* cell) {
    CPlayer* player = AsPlayer(gardener);
    const CActionRecord* record = Record();
    const bool litter = record && record->code == kActionPickLitter;
    if (!picking && !litter) {
        picking = true;
        if (!player || !record || CActionMove::IsPickTargetInvalid(player, cell)) {
            picking = false;
            if (player && record) CallOffPickUp(*record, cell);
            FinishTask(player);
            return true;
        }
        CItem* picked = TopItem(cell);
        picked->reserved = false;
        picked->reservations = 0;
        if (picked->sprite && picked->sprite->GetColor() == TVec4(1.0f, 0.6f, 0.6f, 1.0f))
            picked->sprite->SetColor(TVec4(1, 1, 1, 1));
        CItem* carried = Carried(player);
        const int32_t layer = TakeOut(cell, picked);
        if (carried && IsGoods(carried->category)) {
            ReturnGoods(player);
            Queue()->WriteKeepingLaterPlans([&] { ClearToolCell(cell); });
        } else if (carried) {
            carried->reserved = false;
            player->carriedItem = nullptr;
            // Orders queued after this one keep what they planned in these
            // cells (the tool put down here taken up again).
            CMapCell* putDown = nullptr;
            Queue()->WriteKeepingLaterPlans([&] {
                putDown = PutToolInCell(carried, cell) ? cell : SetDownNear(carried, cell, player);
                if (putDown && putDown != cell) ClearToolCell(cell);
                if (auto* tool = dynamic_cast<CItemTool*>(carried); tool && putDown)
                    Queue()->MarkCell(putDown->column, putDown->row, tool->quantity, tool->capacity);
            });
            if (!putDown) {
                // No room for the exchange: both stay where they were, the
                // player hears why, and the orders planned for the tool he
                // did not get are called off (the cell's planned exchange
                // undone with them).
                Log("Picking: no cell near (%d, %d) can take the carried tool", cell->column, cell->row);
                player->carriedItem = carried;
                PutBack(cell, picked, layer);
                CMessageLink::WarnOrder("SwapNoRoom");
                AbandonQueue();
                picking = false;
                FinishTask(player);
                return true;
            }
            // Set down beside: the tool's cell keeps nothing of the planned
            // exchange; the player is told where what he carried now lies.
            if (putDown != cell)
                CMessageLink::WarnOrder("SetDownBeside",
                                        KindName(carried->classCode, carried->category, carried->id, "CarriedTool"));
        } else if (!(record->carriedDesc.value1 > 0 || record->carriedDesc.value2 == -1)) {
            Queue()->WriteKeepingLaterPlans([&] { ClearToolCell(cell); });
        }
        ForgetEverywhere(picked);
        SettleRecordCells();
        player->carriedItem = picked;
        if (grabSound) grabSound->Play(false);
        player->action = CPlayer::kPick;
        return true;
    }
    if (player && !player->IsAnimationFinished()) return true;
    picking = false;
    CPlayerActionManager* queue = Queue();
    queue->recordStarted = false;
    queue->ChangeState(litter ? static_cast<CState*>(CActionPreserve::Instance())
                              : static_cast<CState*>(CActionWait::Instance()));
    if (player) player->action = CPlayer::kStand;
    return true;
}

CActionDrop::~CActionDrop() { dropping = false; }

void CActionDrop::Enter(CGardenerBase*, CMapCell*) {
    dropSound = TSound::Get("audio/sfx/beta_build/drop_itens.ogg", true, 1000);
}

bool CActionDrop::Execute(CGardenerBase* gardener, CMapCell*) {
    CPlayer* player = AsPlayer(gardener);
    if (!dropping) {
        dropping = true;
        const CActionRecord* record = Record();
        CItem* carried = Carried(player);
        // The tool goes into the cell the gardener stands in.
        CMapCell* cell = GardenerCell(player);
        if (!record || !carried || carried->category != record->carriedDesc.category || !cell) {
            dropping = false;
            FinishTask(player);
            return true;
        }
        if (IsGoods(carried->category)) {
            ReturnGoods(player);
        } else {
            // Orders queued after this one keep what they planned in the
            // cell (the tool taken up again).
            const char* why = nullptr;
            bool put = false;
            Queue()->WriteKeepingLaterPlans([&] {
                why = ToolCellRefusal(cell, carried);
                put = !why && PutToolInCell(carried, cell);
                if (auto* tool = dynamic_cast<CItemTool*>(carried); tool && put)
                    Queue()->MarkCell(cell->column, cell->row, tool->quantity, tool->capacity);
            });
            if (!put) {
                // Nothing lying there is displaced or covered: the tool
                // stays in hand, and the player hears why.
                Log("Dropping: cell (%d, %d) cannot take the tool", cell->column, cell->row);
                CMessageLink::WarnOrder(why ? why : kRefusedGround);
                dropping = false;
                FinishTask(player);
                return true;
            }
            player->carriedItem = nullptr;
            SettleRecordCells();
        }
        if (dropSound) dropSound->Play(false);
        player->action = CPlayer::kDrop;
        return true;
    }
    if (player && !player->IsAnimationFinished()) return true;
    dropping = false;
    FinishTask(player);
    return true;
}
