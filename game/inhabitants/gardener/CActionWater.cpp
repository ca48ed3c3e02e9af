// CActionWater: refilling the watering can at the well and emptying the
// garbage bag into a trash or recycling can.
#include "game/inhabitants/gardener/CPlayer.h"
#include "game/inhabitants/gardener/GardenerCommon.h"
#include "game/inhabitants/gardener/GardenerStates.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/items/CItemTool.h"

using namespace gardener;

namespace {

// A refill or an emptying reached that cannot be carried out says why: the
// well or the trash can is no longer where the order was given, or the
// gardener no longer holds the can or the bag the order was for.
void TellWhyNotDone(const CActionRecord* record, const CMapCell* cell, const CItem* tool) {
    if (!record) return;
    const bool refill = record->code == kActionRefill;
    const CItem* item = TopItem(cell);
    if (!item || item->id != record->targetDesc.id) {
        const CItemDesc& place = record->targetDesc;
        TellNotDone("Upkeep", *record, cell, "TargetGone",
                    KindName(place.classCode, place.category, place.id, refill ? "ToolTip_well" : "ToolTip_trash_can"));
    } else if (!tool || tool->category != record->carriedDesc.category) {
        TellNotDone("Upkeep", *record, cell, refill ? "NoCanInHand" : "NoBagInHand");
    }
}

}  // namespace

CActionWater::~CActionWater() { started = false; }

void CActionWater::Enter(CGardenerBase* gardener, CMapCell*) {
    CPlayer* player = AsPlayer(gardener);
    const CActionRecord* record = Record();
    if (!player || !record) return;
    if (record->code == kActionRefill) {
        PlayOnce(wellSound, "audio/sfx/beta_build/well.ogg");
    } else if (record->code == kActionEmptyBag) {
        player->action = CPlayer::kThrowGarbage;
        PlayOnce(trashSound, "audio/sfx/beta_build/trash.ogg");
    }
}

bool CActionWater::IsTargetInvalid(CPlayer* player, CMapCell* cell) const {
    const CActionRecord* record = Record();
    const CItem* item = TopItem(cell);
    const CItem* tool = Carried(player);
    return !record || !item || item->id != record->targetDesc.id || !tool ||
           tool->category != record->carriedDesc.category;
}

void CActionWater::Finish(CPlayer* player) {
    started = false;
    can = nullptr;
    FinishTask(player);
}

bool CActionWater::Execute(CGardenerBase* gardener, CMapCell* cell) {
    CPlayer* player = AsPlayer(gardener);
    const WorkTick tick = BeginWorkTick(player, started, [&] { return IsTargetInvalid(player, cell); });
    if (tick == WorkTick::kStop) {
        if (player) TellWhyNotDone(Record(), cell, Carried(player));
        Finish(player);
        return true;
    }
    const CActionRecord* record = Record();
    if (tick == WorkTick::kFirst) {
        auto* tool = dynamic_cast<CItemTool*>(Carried(player));
        if (record->code == kActionRefill) {
            player->action = CPlayer::kRefill;
            if (tool) {
                tool->quantity = tool->capacity;
                RequestUse(tool, CItemTool::kFull);
            }
        } else if (record->code == kActionEmptyBag) {
            player->action = CPlayer::kThrowGarbage;
            if (tool) RequestUse(tool, CItemTool::kEmpty);
            can = TopItem(cell);
            if (can && can->sprite) can->sprite->SetAnimation("Play");
        }
        return true;
    }
    if (!player->IsAnimationFinished()) return true;
    if (record->code == kActionEmptyBag) {
        // The can may have gone while the bag was thrown: nothing is left
        // to wait for then.
        const bool canThere = can && TopItem(cell) == can;
        if (canThere && !player->IsClipFinished(can->sprite)) return true;
        const CItem* bag = Carried(player);
        if (bag && bag->state == CItemTool::kEmpty) DiscardCarried(player);
        if (canThere && can->sprite) can->sprite->SetAnimation("Stand");
    }
    Finish(player);
    return true;
}
