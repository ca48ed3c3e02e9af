// CActionWait: the idle state, its dispatcher and the work point.
#include "game/inhabitants/gardener/CPlayer.h"
#include "game/inhabitants/gardener/GardenerCommon.h"
#include "game/inhabitants/gardener/GardenerStates.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/links/CMarkerLink.h"
#include "game/world/screen/CGameWindowState.h"

using namespace gardener;

namespace {

// The anchor of the item of that footprint mode around cell (cx, cy); the
// garden's selected cell is left as it was.
void Snap(int32_t cx, int32_t cy, int32_t mode, int32_t* x, int32_t* y) {
    *x = cx;
    *y = cy;
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden) return;
    if (CMapCell* cell = garden->grid.PeekCell(TVec2(float(cx), float(cy)), mode)) {
        *x = cell->column;
        *y = cell->row;
    }
}

// The state that performs the record's code; null for a plain walk and
// codes no state performs.
CState* StateFor(const CActionRecord* record) {
    switch (record->code) {
        case kActionPick:
            return CActionPick::Instance();
        case kActionDrop:
            return CActionDrop::Instance();
        case kActionDig:
            // Cursor kind 3: the click needed no question.
            return record->digMode == 3 ? static_cast<CState*>(CActionBuild::Instance())
                                        : static_cast<CState*>(CChooseDigDrop::Instance());
        case kActionPlant:
        case kActionSow:
            return CActionBuild::Instance();
        case kActionWaterPlant:
        case kActionClean:
        case kActionPickLitter:
        case kActionRepairRoad:
            return CActionPreserve::Instance();
        case kActionTakeGoods:
            return CActionPickSell::Instance();
        case kActionServe:
            return CActionSell::Instance();
        case kActionRefill:
        case kActionEmptyBag:
            return CActionWater::Instance();
        default:
            return nullptr;
    }
}

}  // namespace

TVec2 CActionWait::WorkPoint(const TVec2& click, int32_t approachMode, int32_t targetId) {
    const int32_t cx = int32_t(click.x / float(garden::kCellPixels));
    const int32_t cy = int32_t(click.y / float(garden::kCellPixels));
    // Approach mode: footprint mode of the snap, and the offset from the
    // anchor's top-left corner.
    struct Approach {
        int32_t mode, snap, dx, dy;
    };
    static constexpr Approach kApproaches[] = {
        {1, GardenGrid::kSelectTile, 20, 10},         {3, GardenGrid::kSelectTile, 20, 50},
        {4, GardenGrid::kSelectWide, 50, 50},         {5, GardenGrid::kSelectSmallFountain, 50, 90},
        {6, GardenGrid::kSelectBigFountain, 90, 170},
    };
    for (const Approach& a : kApproaches) {
        if (a.mode != approachMode) continue;
        int32_t x = 0, y = 0;
        Snap(cx, cy, a.snap, &x, &y);
        return TVec2(float(20 * x + a.dx), float(20 * y + a.dy));
    }
    // Mode 0: the cell's centre; below a trash or recycling can.
    const int32_t below = (targetId == 53 || targetId == 54) ? 20 : 0;
    return TVec2(float(20 * cx + 10), float(20 * cy + 10 + below));
}

void CActionWait::Enter(CGardenerBase* gardener, CMapCell*) {
    CPlayer* player = AsPlayer(gardener);
    start = player ? player->GetSpritePosition() : TVec2();
    CActionRecord* record = Record();
    if (!record) {
        destination = start;
        return;
    }
    // The destination is computed from the click each time, so entering
    // again (after every task) gives the same point.
    destination = WorkPoint(record->clickPos, record->approachMode, record->targetDesc.id);
    record->workPos = destination;
}

bool CActionWait::Execute(CGardenerBase* gardener, CMapCell*) {
    CPlayer* player = AsPlayer(gardener);
    CPlayerActionManager* queue = Queue();
    CMarkerLink* markers = CMarkerLink::Get();
    if (queue->recordStarted && player && queue->currentRecord) {
        if (!player->arrived) {
            if (start != destination) {
                // The walk starts when the search turn is his; while a
                // visitor's search holds it he waits.
                if (CPathManager::Instance()->TakeTurn(player)) queue->ChangeState(CActionMove::Instance());
                return true;
            }
            player->arrived = true;
            return true;
        }
        if (markers) markers->RemoveActionMarker(0);
        if (CState* next = StateFor(queue->currentRecord)) {
            queue->ChangeState(next);
            return true;
        }
    }
    // The next record.
    if (PathFailure())
        PathFailure() = false;
    else if (queue->currentRecord)
        queue->ReleaseTargetItem();
    CGameWindowState* garden = CGameWindowState::Instance();
    // An order called off on the way did not do the tutorial's action.
    if (garden && garden->tutorial.on && garden->tutorial.cell && !queue->calledOff) garden->AdvanceTutorial();
    queue->calledOff = false;
    queue->currentRecord = queue->NextAction();
    if (!queue->currentRecord) {
        if (markers) markers->ClearActionMarkers();
        queue->recordStarted = false;
        if (player) {
            player->action = CPlayer::kStand;
            player->arrived = false;
        }
        return true;
    }
    queue->recordStarted = true;
    Enter(gardener, queue->currentRecord->cell);
    if (player) player->arrived = false;
    return true;
}
