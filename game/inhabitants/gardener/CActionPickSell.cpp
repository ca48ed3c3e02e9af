// CActionPickSell: taking goods at a kiosk; CActionSell: handing them to
// the visitor who waits for them.
#include <algorithm>

#include "engine/foundation/TLog.h"
#include "engine/media/TSound.h"
#include "game/inhabitants/KioskGoods.h"
#include "game/inhabitants/gardener/CPlayer.h"
#include "game/inhabitants/gardener/GardenerCommon.h"
#include "game/inhabitants/gardener/GardenerStates.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/links/CVisitorRecordLink.h"
#include "game/world/screen/CGameWindowState.h"

using namespace gardener;

namespace {

// The kiosk standing on the cell, by its occupant record; 0 when none.
int32_t KioskIdOf(const CMapCell* cell) {
    if (!cell || cell->occCategory != CItemBuild::kStores) return 0;
    return kioskgoods::CarriedCategoryAtKiosk(cell->occId) ? cell->occId : 0;
}

}  // namespace

bool CActionPickSell::CarriesGoodsOf(CPlayer* player, CMapCell* cell) {
    const int32_t kiosk = KioskIdOf(cell);
    if (kiosk == 0) return true;
    const CItem* carried = Carried(player);
    return carried && carried->category == kioskgoods::CarriedCategoryAtKiosk(kiosk);
}

CMapCell* CActionPickSell::GetCurrentTarget() const {
    if (targets.empty()) return nullptr;
    return targets[size_t(std::clamp(index, int32_t(0), int32_t(targets.size()) - 1))];
}

bool CActionPickSell::ContainsTarget(const CMapCell* cell) const {
    return std::find(targets.begin(), targets.end(), cell) != targets.end();
}

void CActionPickSell::AddTarget(CMapCell* cell) {
    targets.push_back(cell);
    ++index;
}

void CActionPickSell::ClearTargets() {
    std::fill(targets.begin(), targets.end(), nullptr);
    targets.clear();
}

void CActionPickSell::ReleaseInstance() {
    ClearTargets();
    CStateSingleton<CActionPickSell>::ReleaseInstance();
}

void CActionPickSell::Enter(CGardenerBase*, CMapCell*) {
    grabSound = TSound::Get("audio/sfx/beta_build/grab_itens.ogg", true, 1000);
}

bool CActionPickSell::Execute(CGardenerBase* gardener, CMapCell* cell) {
    CPlayer* player = AsPlayer(gardener);
    // Nothing to take: no kiosk (or not one that sells), or its goods are
    // already in hand.
    if (!player || CarriesGoodsOf(player, cell)) {
        FinishTask(player);
        return true;
    }
    if (CItem* carried = Carried(player)) {
        if (IsGoods(carried->category)) {
            ReturnGoods(player);
        } else {
            CMapCell* putDown = GetFirstTarget();
            player->carriedItem = nullptr;
            bool put = false;
            // Orders queued after this one keep what they planned there.
            Queue()->WriteKeepingLaterPlans([&] { put = PutToolInCell(carried, putDown); });
            if (!put) {
                // No free cell beside the kiosk: the tool stays in hand and
                // no goods are taken.
                Log("Kiosk: no cell to put the carried tool down");
                player->carriedItem = carried;
                FinishTask(player);
                return true;
            }
            --index;
            targets.erase(targets.begin());
        }
    }
    CGameWindowState* garden = CGameWindowState::Instance();
    const int32_t goods = kioskgoods::CarriedCategoryAtKiosk(KioskIdOf(cell));
    if (garden) {
        CMapCell* first = garden->grid.GetCell(0, 0);
        CItem* made = CGameLogic::Instance()->CreateItem(CItem::kTool, goods, first, goods);
        // Straight into the hands: the cell keeps whatever else it held.
        if (made) {
            if (first->item2 == made) first->item2 = nullptr;
            if (first->item1 == made) first->item1 = nullptr;
            player->carriedItem = made;
        }
    }
    if (grabSound) grabSound->Play(false);
    FinishTask(player);
    return true;
}

bool CActionSell::Execute(CGardenerBase* gardener, CMapCell* cell) {
    CPlayer* player = AsPlayer(gardener);
    if (player && player->action == CPlayer::kStand) {
        CVisitorBase* visitor = cell ? cell->visitor : nullptr;
        CVisitorRecordLink* visitors = CVisitorRecordLink::Get();
        const CItem* carried = Carried(player);
        if (visitor && visitors && carried && IsGoods(carried->category)) {
            DiscardCarried(player);
            CVisitorRecord record = visitors->GetRecord(visitor);
            record.wishMode = 8;
            record.awaitingService = false;
            visitors->SetRecord(visitor, record);
            if (CGameWindowState* garden = CGameWindowState::Instance();
                garden && garden->grid.visitorTarget == visitor)
                garden->grid.visitorTarget = nullptr;
        } else if (visitor && visitors) {
            // Nothing to hand over: the visitor stops waiting for it.
            visitors->ClearServeMarks(visitor);
        }
        // Without a visitor the goods stay in hand.
        Queue()->recordStarted = false;
        Queue()->ChangeState(CActionWait::Instance());
    }
    if (player) player->action = CPlayer::kStand;
    return true;
}
