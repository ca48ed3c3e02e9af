// CGameLogic: a click with the gardener's tool: the acceptance rules, the
// target cell, the command and the click feedback.
#include "game/world/grid/CGameLogic.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CMarkerLink.h"
#include "game/world/links/CPointerLink.h"
#include "game/world/links/CVisitorRecordLink.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

bool IsGood(int32_t category) { return category >= 21 && category <= 24; }

bool AwaitsService(CVisitorBase* visitor) {
    CVisitorRecordLink* visitors = CVisitorRecordLink::Get();
    return visitor && visitors && visitors->GetRecord(visitor).awaitingService;
}

CMapCell* Select(const TVec2& point, int32_t mode) {
    CGameWindowState* garden = CGameWindowState::Instance();
    garden->SelectCell(point, mode);
    return garden->grid.selectedCell;
}

TVec2 CellPoint(const CMapCell* cell) { return TVec2(float(cell->column), float(cell->row)); }

bool IsHoleRoadOrGrass(int32_t klass, int32_t id) {
    return klass == CMapCell::kHole || id == CMapCell::kRoadId || id == CMapCell::kHighGrassId;
}

}  // namespace

bool CGameLogic::CanActOnCell(CMapCell* grid, CMapCell* cell) {
    (void)grid;
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden || !cell) return false;
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    CPointerLink* pointer = CPointerLink::Get();
    CGardenerLink* link = CGardenerLink::Get();
    CItem* held = link && garden->gardener ? link->GetCarriedItem(garden->gardener) : nullptr;
    const int32_t heldCategory = held ? held->category : 0;
    const bool queueEmpty = queue->records.empty();
    const CActionRecord* last = queue->GetCurrentAction();
    // The tool the gardener will hold when the queue reaches its end.
    int32_t predicted = heldCategory;
    if (!queueEmpty && last)
        predicted = last->code == kActionPick ? last->targetDesc.category : queue->carriedDesc.category;
    const bool lastTargetsCell = last && last->cell == cell;
    const bool onPointerCell = IsGardenerOnPointerCell();
    const bool hover = pointer && pointer->IsHoverMarkerVisible();

    // 1. Blocked ground (a cell holding an item the gardener can act on is not).
    if (CPathManager::IsBlocked(0, cell->column, cell->row, false)) return false;
    // 2. A click inside an open side panel.
    if (pointer && pointer->IsInOpenPanel(garden->pointer.event[0], garden->pointer.event[1])) return false;
    // 3. Litter already reserved.
    if (cell->occClass == CMapCell::kLitter && cell->GetItem(0) && cell->reserved) return false;
    // 4, 5. A closing hole; a store without a free place beside it.
    CItem* s = nullptr;
    if (cell->occCategory == 33)
        s = Select(CellPoint(cell), CGameWindowState::kSelectWide)->GetItem(0);
    else if (cell->occClass == CMapCell::kHole)
        s = Select(CellPoint(cell), CGameWindowState::kSelectTile)->GetItem(0);
    if (s && s->classCode == CItem::kHole && s->closing) return false;
    const bool storeRuleApplies = !(queueEmpty && (!held || IsGood(heldCategory)));
    if (const auto* store = dynamic_cast<const CItemBuild*>(s);
        storeRuleApplies && !IsGood(predicted) && store && store->category == 33 && store->noFreePlace)
        return false;
    // 6. Store goods are not put down where the last command goes.
    if (lastTargetsCell &&
        (cell->occClass == CMapCell::kHole || cell->occClass == CMapCell::kEmpty || cell->occId == CMapCell::kRoadId) &&
        IsGood(queue->carriedDesc.category))
        return false;
    // 7. The visitor the gardener is sent to serve.
    if (AwaitsService(garden->grid.visitorTarget)) return true;
    const bool plant = cell->occClass == CMapCell::kPlant;
    const bool plantNotGrass = plant && cell->occId != CMapCell::kHighGrassId;
    // 8. Bricks: not on a hole, nor on a broken road, where they would go.
    if ((heldCategory == 14 || (last && (last->targetDesc.category == 14 || last->carriedDesc.category == 14))) &&
        (onPointerCell || lastTargetsCell)) {
        if (cell->occClass == CMapCell::kHole) return false;
        if (cell->occId == CMapCell::kRoadId) {
            const auto* road =
                dynamic_cast<const CItemBuild*>(Select(CellPoint(cell), CGameWindowState::kSelectTile)->GetItem(0));
            if (road && road->broken) return false;
        }
    }
    // 9. Seeds and sprouts are not put down on a plant.
    const bool seeds = heldCategory == 12 || heldCategory == 13 ||
                       (last && (last->targetDesc.category == 12 || last->targetDesc.category == 13 ||
                                 last->carriedDesc.category == 12 || last->carriedDesc.category == 13));
    if (seeds && plantNotGrass && (onPointerCell || lastTargetsCell)) return false;
    // 10. Only the shovel and the watering can act on plants.
    if (plant) {
        const int32_t tool = queueEmpty ? heldCategory : predicted;
        if (tool != 11 && tool != 19) return false;
    }
    // 11. The cell the gardener stands on.
    if (onPointerCell) {
        if (!held && cell->occClass != CMapCell::kTool) return false;
        if (held && plantNotGrass) return false;
        if (held && IsGood(heldCategory)) return false;
    }
    // 12. Irrigation, benches and the fixed structures other than the road.
    if (cell->occId == 55 || cell->occId == 52 || (cell->occCategory == 32 && cell->occId != CMapCell::kRoadId))
        return false;
    // 13. What is acted on only under the hover marker.
    if (plant || cell->occClass == CMapCell::kLitter || cell->occCategory == 30 || cell->occId == 56 ||
        cell->occId == 53 || cell->occId == 54)
        return hover;
    // 14.
    return true;
}

CMapCell* CGameLogic::SelectTargetCell(const TVec2& point, CMapCell* cell) {
    CGameWindowState* garden = CGameWindowState::Instance();
    switch (cell->occSize) {
        case garden::kSizeWide:
            return Select(point, CGameWindowState::kSelectWide);
        case garden::kSizeSmallFountain:
            return Select(point, CGameWindowState::kSelectSmallFountain);
        case garden::kSizeBigFountain:
            return Select(point, CGameWindowState::kSelectBigFountain);
        case garden::kSizeTile:
            break;
        default:
            garden->grid.selectedCell = cell;
            return cell;
    }
    if (cell->occClass == CMapCell::kPlant && cell->occCategory != 21) {
        if (!Select(point, CGameWindowState::kSelectTileBelow)->GetItem(0))
            Select(point, CGameWindowState::kSelectTile);
    } else {
        Select(point, CGameWindowState::kSelectTile);
    }
    CPointerLink* pointer = CPointerLink::Get();
    if (pointer && pointer->IsHoverMarkerVisible()) return garden->grid.selectedCell;
    const CMapCell* selected = garden->grid.selectedCell;
    const CItem* layer1 = selected->GetItem(1);
    if (IsHoleRoadOrGrass(selected->occClass, selected->occId) ||
        (layer1 && IsHoleRoadOrGrass(layer1->classCode, layer1->id)))
        garden->grid.selectedCell = cell;
    return garden->grid.selectedCell;
}

bool CGameLogic::HandleToolClick(CMapCell* clicked, CMapCell* grid, int32_t wx, int32_t wy) {
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden || !clicked || !garden->grid.selectedCell) return false;
    pointerPos = CellPoint(garden->grid.selectedCell);
    if (!CanActOnCell(grid, garden->grid.selectedCell)) return false;
    if (clicked->occSize == garden::kSizeTile)
        Select(pointerPos, CGameWindowState::kSelectTile);
    else
        garden->grid.selectedCell = clicked;
    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    if (!queue->records.empty()) queue->lastRecord = queue->GetCurrentAction();
    if (AwaitsService(clicked->visitor))
        garden->grid.selectedCell = clicked;
    else
        SelectTargetCell(pointerPos, clicked);
    const TVec2 click{float(wx), float(wy)};
    queue->clickPos = click;
    queue->targetCell = garden->grid.selectedCell;
    queue->BuildCommand(grid);
    if (CMarkerLink* markers = CMarkerLink::Get(); markers && !queue->walkMerged) {
        markers->CreateArrow(click);
    } else if (queue->walkMerged) {
        queue->walkMerged = false;
        if (markers && markers->GetArrowCount() > 0) markers->PositionArrow(click, 0);
    }
    return true;
}
