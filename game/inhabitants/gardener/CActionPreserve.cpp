// CActionPreserve: watering, cleaning statues and fountains, repairing
// roads and collecting litter (with CActionPick for the pick clip).
#include "engine/foundation/TLog.h"
#include "game/inhabitants/gardener/CPlayer.h"
#include "game/inhabitants/gardener/GardenerCommon.h"
#include "game/inhabitants/gardener/GardenerStates.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemGarbage.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/links/CAttractionLink.h"

using namespace gardener;

namespace {

// Why a watering order reached cannot be carried out, as the warning the
// player is shown: the plant died or went meanwhile, the can is not in his
// hands (the one he was to fetch first never reached them), or it ran dry;
// null when it can.
const char* WateringRefusal(const CActionRecord* record, const CMapCell* cell, const CItem* tool) {
    const auto* plant = dynamic_cast<const CItemPlant*>(cell ? cell->GetPlant() : nullptr);
    if (!plant || plant->category != record->targetDesc.category || plant->id != record->targetDesc.id)
        return "PlantGone";
    if (plant->dead) return "PlantDead";
    if (!tool || tool->category != record->carriedDesc.category) return "NoCanInHand";
    return tool->state == CItemTool::kEmpty ? "WateringCanEmpty" : nullptr;
}

// Why an upkeep order reached cannot be carried out: a full bag cannot take
// the litter; a statue, litter or broken road gone or already seen to leaves
// nothing to do there; a mending whose pile ran out on the way (it went with
// its last brick) says the bricks are used up; null when it can (or the tool
// is not the order's).
const char* UpkeepRefusal(const CActionRecord* record, const CMapCell* cell, const CPlayer* player) {
    const CItem* tool = Carried(player);
    if (record->code == kActionWaterPlant) return WateringRefusal(record, cell, tool);
    const CItem* item = TopItem(cell);
    const bool rightTool = tool && tool->category == record->carriedDesc.category;
    switch (record->code) {
        case kActionPickLitter:
            if (!item || item->classCode != record->targetDesc.classCode) return "NoAction";
            return rightTool && tool->state == CItemTool::kFull ? "GarbageBagFull" : nullptr;
        case kActionClean:
            return !item || item->id != record->targetDesc.id ? "NoAction" : nullptr;
        case kActionRepairRoad: {
            const auto* road = dynamic_cast<const CItemBuild*>(item);
            if (!road || road->id != record->targetDesc.id || !road->broken) return "NoAction";
            return RanOutKey(player, *record);
        }
        default:
            return nullptr;
    }
}

// An upkeep order dropped where the gardener stands: the player is told
// why, and the log keeps it.
void WarnWhyNotDone(const CActionRecord* record, const CMapCell* cell, const CPlayer* player) {
    if (!record) return;
    const char* key = UpkeepRefusal(record, cell, player);
    if (key) TellNotDone("Upkeep", *record, cell, key);
}

}  // namespace

CActionPreserve::~CActionPreserve() {
    started = false;
    litterHandedOver = false;
}

void CActionPreserve::Enter(CGardenerBase* gardener, CMapCell* cell) {
    CPlayer* player = AsPlayer(gardener);
    const CActionRecord* record = Record();
    if (!player || !record) return;
    // A litter task left half-way (cancelled) hands nothing to the next task.
    if (record->code != kActionPickLitter) litterHandedOver = false;
    switch (record->code) {
        case kActionWaterPlant:
            if (wateringAction == 0) {
                const CItem* plant = cell ? cell->GetPlant() : nullptr;
                wateringAction = plant && plant->category == kTree ? CPlayer::kWaterUp : CPlayer::kWaterDown;
            }
            PlayOnce(waterSound, "audio/sfx/beta_build/wateringcan_02.ogg");
            break;
        case kActionPickLitter:
            PlayOnce(workSound, "audio/sfx/beta_build/grab_itens.ogg");
            player->action = CPlayer::kPick;
            break;
        case kActionClean:
            PlayOnce(workSound, "audio/sfx/beta_build/squeege.ogg");
            player->action = CPlayer::kClean;
            break;
        case kActionRepairRoad:
            PlayOnce(repairSound, "audio/sfx/beta_build/road_02.ogg");
            player->action = CPlayer::kRepair;
            break;
        default:
            break;
    }
}

bool CActionPreserve::IsTargetInvalid(CPlayer* player, CMapCell* cell) const {
    const CActionRecord* record = Record();
    if (!record) return true;
    const CItem* item = TopItem(cell);
    const CItem* tool = Carried(player);
    const bool rightTool = tool && tool->category == record->carriedDesc.category;
    switch (record->code) {
        case kActionClean:
            return !item || item->id != record->targetDesc.id || !rightTool;
        case kActionRepairRoad: {
            const auto* road = dynamic_cast<const CItemBuild*>(item);
            // A pile with nothing left mends nothing.
            return !road || road->id != record->targetDesc.id || !rightTool || !road->broken ||
                   RanOutKey(player, *record);
        }
        case kActionPickLitter:
            return !item || item->classCode != record->targetDesc.classCode || !rightTool ||
                   tool->state == CItemTool::kFull;
        case kActionWaterPlant:
            // The plant itself, whatever lies on it.
            return WateringRefusal(record, cell, tool) != nullptr;
        default:
            return false;
    }
}

void CActionPreserve::Finish(CPlayer* player) {
    started = false;
    FinishTask(player);
}

bool CActionPreserve::Execute(CGardenerBase* gardener, CMapCell* cell) {
    CPlayer* player = AsPlayer(gardener);
    const WorkTick tick =
        BeginWorkTick(player, started, [&] { return IsTargetInvalid(player, cell) && !litterHandedOver; });
    if (tick == WorkTick::kStop) {
        if (player) WarnWhyNotDone(Record(), cell, player);
        Finish(player);
        return true;
    }
    const CActionRecord* record = Record();
    if (tick == WorkTick::kFirst) {
        CItem* item = TopItem(cell);
        CItem* tool = Carried(player);
        switch (record->code) {
            case kActionRepairRoad:
                if (auto* road = dynamic_cast<CItemBuild*>(item)) {
                    road->ResetWear();
                    for (int32_t layer = 1; layer <= 2; ++layer)
                        CPathManager::StampFootprint(cell->column, cell->row, cell, 1, layer);
                }
                if (tool && tool->state != CItemTool::kEmpty) RequestUse(tool, CItemTool::kUseOne);
                break;
            case kActionClean:
                if (auto* statue = dynamic_cast<CItemBuild*>(item)) statue->ResetWear();
                if (item && item->stage != 1) item->stage = 1;
                break;
            case kActionPickLitter:
                if (!litterHandedOver) {
                    litterHandedOver = true;
                    started = false;
                    Queue()->ChangeState(CActionPick::Instance());
                    return true;
                }
                litterHandedOver = false;
                if (CItem* litter = cell->item2 ? cell->item2 : cell->item1;
                    litter && litter->classCode == CItem::kLitter) {
                    const int32_t layer = litter == cell->item2 ? 2 : 1;
                    ForgetEverywhere(litter);
                    if (CAttractionLink* visitors = CAttractionLink::Get()) visitors->ForgetItem(litter);
                    if (cell->occClass == CItem::kLitter) {
                        CItemGarbage::RemoveFromCell(cell, layer);
                    } else {
                        // The cell's record names what the litter lay on (a
                        // plant): the record stays, only the litter goes.
                        (layer == 2 ? cell->item2 : cell->item1) = nullptr;
                        delete litter;
                    }
                    if (tool && tool->category == kBag) RequestUse(tool, CItemTool::kAddOne);
                }
                Finish(player);
                return true;
            case kActionWaterPlant:
                if (player->action != wateringAction) {
                    player->action = wateringAction;
                    if (auto* plant = dynamic_cast<CItemPlant*>(cell->GetPlant()); plant && !plant->irrigated) {
                        plant->watered = true;
                        Log("Watering: %s %d at cell (%d, %d) watered", plant->name.CStr(), plant->id, cell->column,
                            plant->TopRow(cell->row));
                    }
                    if (tool && tool->state != CItemTool::kEmpty) RequestUse(tool, CItemTool::kUseOne);
                }
                break;
            default:
                break;
        }
        // The clip of the work starts with this tick's animation.
        return true;
    }
    if (!player->IsAnimationFinished()) return true;
    const CItem* tool = Carried(player);
    if (tool && tool->category == kBrick && tool->state == CItemTool::kEmpty) DiscardCarried(player);
    Finish(player);
    return true;
}
