// The hover mark: what a click on the hovered cell would do with the
// gardener's tool (no mark, refused, at once, or after the dig-or-drop
// question), the mark's size and place, and the glow of the item under it.
#include <cmath>

#include "engine/ui/TButton.h"
#include "game/interface/hud/CGUIActionManager.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPathManager.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

constexpr int32_t kStoreCategory = 33;
constexpr int32_t kFixedCategory = 32;
constexpr int32_t kClosingHoleCategory = 216;
constexpr int32_t kWellId = 56;

bool IsGood(int32_t category) { return category >= 21 && category <= 24; }

// A cell's layer-0 item's glow lit or put out.
void SetGlow(CItem* item, bool on) {
    auto* tool = dynamic_cast<CItemTool*>(item);
    if (tool && tool->glowSprite) tool->glowSprite->SetHighlight(on);
}

const CMapCell* CellAt(const CMapCell* grid, int32_t x, int32_t y) {
    return garden::IsInGrid(x, y) ? &grid[garden::CellIndex(x, y)] : nullptr;
}

}  // namespace

void CGUIActionManager::HideHoverMark() {
    m_hoverVerdict = 1;
    if (m_selectionSprite) m_selectionSprite->SetVisible(false);
    SetGlow(m_hoveredItem, false);
    m_hoveredItem = nullptr;
}

bool CGUIActionManager::IsCellInGardenerAction(const CItem* item, int32_t category) {
    // The tool the gardener will hold once his queue has run: the one the
    // newest record picks up, none after fetching goods, else the one he
    // carries for it; with nothing queued, the item given.
    const CPlayerActionManager* queue = CPlayerActionManager::Instance();
    if (queue->records.empty()) return item && item->category == category;
    const int32_t code = queue->records.back()->code;
    if (code == kActionPick) return queue->targetDesc.category == category;
    if (code == kActionTakeGoods) return false;
    return queue->carriedDesc.category == category;
}

bool CGUIActionManager::ChooseMarkSize(const CMapCell& cell) {
    if (cell.occClass == CMapCell::kTool || cell.occClass == CMapCell::kLitter || cell.occId == 53 || cell.occId == 54)
        m_selectionSize = 0;
    else if (cell.occSize == 40 || cell.occSize == 0)
        m_selectionSize = 1;
    else if (cell.occCategory == kStoreCategory && cell.occSize == 80)
        m_selectionSize = 3;
    else if (cell.occSize == 160)
        m_selectionSize = 2;
    else if (cell.occSize == 360)
        m_selectionSize = 4;
    else
        return false;
    return true;
}

void CGUIActionManager::SetMarkSprite() {
    if (m_selectionSize >= 0 && m_selectionSize < kFootprintCount && m_selectSprites[m_selectionSize]) {
        m_selectionSprite = m_selectSprites[m_selectionSize];
        static const char* const kMarks[] = {"Negative", "PositiveNoQuest", "PositiveQuest"};
        if (m_hoverVerdict >= 2 && m_hoverVerdict <= 4) m_selectionSprite->SetAnimation(kMarks[m_hoverVerdict - 2]);
    }
    CPlayerActionManager::Instance()->digMode = m_hoverVerdict;
}

bool CGUIActionManager::HasWorkedNeighbour(const CMapCell* grid, int32_t x, int32_t y) {
    const CMapCell* own = CellAt(grid, x, y);
    const bool empty = own && own->occClass == CMapCell::kEmpty;
    const int32_t around[4][2] = {{x, y - 2}, {x, y + 2}, {x - 2, y}, {x + 2, y}};
    for (const auto& at : around) {
        const CMapCell* n = CellAt(grid, at[0], at[1]);
        if (!n) continue;
        if (empty && (n->occClass == CMapCell::kHole || (n->occCategory >= 20 && n->occCategory <= 22) ||
                      (n->occCategory == 23 && n->occId == CMapCell::kHighGrassId) || n->occId == CMapCell::kRoadId))
            return true;
        if (n->occClass != CMapCell::kEmpty && n->digOrdered) return true;
    }
    return false;
}

bool CGUIActionManager::UpdateHover(const TVec2& point, CMapCell* grid, CGardenerBase* gardener) {
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden || !grid) return false;
    const int32_t cx = int32_t(std::trunc(point.x / 20.0f));
    const int32_t cy = int32_t(std::trunc(point.y / 20.0f));
    const int32_t tx = cx / 2, ty = cy / 2;
    if (!garden::IsInGrid(cx, cy)) {
        HideHoverMark();
        return false;
    }
    // Ground the gardener cannot work (outside, a lake, a hole, a road).
    for (int32_t dx = 0; dx < 2; ++dx)
        for (int32_t dy = 0; dy < 2; ++dy)
            if (CPathManager::IsBlocked(0, 2 * tx + dx, 2 * ty + dy, false)) {
                HideHoverMark();
                return false;
            }
    for (TButton* button : m_choiceButtons)
        if (button && button->GetState() == TButton::kRollover) {
            HideHoverMark();
            return false;
        }
    if (DragModeOn() || DeleteModeOn()) {
        HideHoverMark();
        return false;
    }
    const CMapCell& c = grid[garden::CellIndex(cx, cy)];
    if (c.occCategory == kFixedCategory || c.occCategory == kClosingHoleCategory || c.occId == 55 || c.occId == 52 ||
        c.occId == 110) {
        HideHoverMark();
        return false;
    }
    auto select = [&](int32_t mode) {
        garden->grid.SelectCell(TVec2(float(cx), float(cy)), mode);
        return garden->grid.selectedCell;
    };
    CMapCell* selected = select(GardenGrid::kSelectTile);
    if (!selected) return false;

    CPlayerActionManager* queue = CPlayerActionManager::Instance();
    CGardenerLink* link = CGardenerLink::Get();
    CItem* carried = link && gardener ? link->GetCarriedItem(gardener) : nullptr;
    // What a click now works with: the tool the gardener holds once his
    // queue has run, with what it holds by then.
    const bool queued = !queue->records.empty();
    const CItemDesc p = queue->PredictedTool(carried);

    // A mark shown last update goes when the hands and queue are empty, or
    // when the predicted tool can do no more.
    if (m_hoverVerdict != 1) {
        if (!queued && !carried && c.occClass != CMapCell::kTool && c.occCategory != kStoreCategory) {
            HideHoverMark();
            return false;
        }
        if (queued) {
            const bool spent = p.value1 == 0 && p.value2 > 0;
            if ((p.category == 16 && p.value1 == p.value2) ||
                (p.category == 13 && !FindWorkCells(grid, 13, selected, false)) ||
                (p.category == 19 && spent && selected->occId != kWellId) || (p.category != 19 && spent))
                m_hoverVerdict = 1;
        }
    }
    // The selection grows to the occupant's footprint.
    if (c.occSize == 40 && c.occClass == CMapCell::kPlant && !selected->GetPlant())
        selected = select(GardenGrid::kSelectTileBelow);
    else if (c.occSize == 80)
        selected = select(GardenGrid::kSelectWide);
    else if (c.occSize == 160)
        selected = select(GardenGrid::kSelectSmallFountain);
    else if (c.occSize == 360)
        selected = select(GardenGrid::kSelectBigFountain);
    if (!selected) return false;
    const int32_t sx = selected->column, sy = selected->row;

    auto tool = [&](int32_t category) { return p.category == category; };
    const bool hasSupply = queue->PredictedSupply(carried);
    auto onPlantableHole = [&] {
        if (c.occClass != CMapCell::kHole) return false;
        const CItem* under = selected->GetItem(1);
        return !(under && under->classCode == CMapCell::kHole && under->category == kClosingHoleCategory);
    };
    auto tileHoldsObstacle = [&] {
        for (int32_t dx = 0; dx < 2; ++dx)
            for (int32_t dy = 0; dy < 2; ++dy) {
                const CMapCell* t = CellAt(grid, 2 * tx + dx, 2 * ty + dy);
                if (t && (t->occClass == CMapCell::kTool || t->occClass == CMapCell::kLitter ||
                          (t->occClass == CMapCell::kBuilding && t->occId != CMapCell::kRoadId)))
                    return true;
            }
        return false;
    };

    if (c.occClass == CMapCell::kTool) {
        m_hoverVerdict = 3;
    } else if (c.occCategory == kStoreCategory) {
        if (IsGood(p.category))
            m_hoverVerdict = 3;
        else
            m_hoverVerdict = selected->GetItem(0) && !FindWorkCells(grid, kStoreCategory, selected, true) ? 1 : 3;
    } else if (tool(16)) {
        if (c.occId == 53 || c.occId == 54)
            m_hoverVerdict = queued && p.value1 == -1 ? 1 : 3;
        else if (c.occClass == CMapCell::kLitter) {
            const bool room = !queued ? carried && carried->state != 1 : p.value1 < p.value2;
            m_hoverVerdict = room ? 3 : 1;
        } else
            m_hoverVerdict = 1;
    } else if (c.occId == kWellId && tool(19)) {
        m_hoverVerdict = 3;
    } else if (tool(15)) {
        const int32_t id = c.occId;
        m_hoverVerdict = id == 40 || id == 41 || id == 47 || id == 48 || id == 49 ? 3 : 1;
    } else if (c.occClass != CMapCell::kEmpty && c.occClass != CMapCell::kPlant && c.occClass != CMapCell::kHole &&
               c.occId != CMapCell::kRoadId && m_selectionSize != 1) {
        // The previous classification stays.
    } else if (tool(19)) {
        // The can waters the plant itself, whatever lies in its tile.
        m_hoverVerdict = CPlayerActionManager::WaterRefusal(selected, hasSupply) ? 1 : 3;
    } else if (tileHoldsObstacle()) {
        m_hoverVerdict = 1;
    } else if (tool(11)) {
        const int32_t sc = selected->occCategory;
        if (selected->occClass == CMapCell::kEmpty) {
            m_hoverVerdict = HasWorkedNeighbour(grid, sx, sy) ? 3 : 4;
        } else if ((sc >= 20 && sc <= 22) || (sc == 23 && selected->occId == CMapCell::kHighGrassId) ||
                   selected->occId == CMapCell::kRoadId) {
            int32_t fy = 2 * ty;
            const CMapCell* first = CellAt(grid, 2 * tx, 2 * ty);
            const CMapCell* second = CellAt(grid, 2 * tx, 2 * ty + 1);
            if (first && !first->GetItem(0) && second && second->GetItem(0)) fy = 2 * ty + 1;
            m_hoverVerdict = HasWorkedNeighbour(grid, 2 * tx, fy) ? 3 : 2;
        } else if (selected->occClass == CMapCell::kHole) {
            HideHoverMark();
            return false;
        }
    } else if (tool(14)) {
        const auto* road = dynamic_cast<const CItemBuild*>(selected->GetItem(0));
        const bool brokenRoad = c.occId == CMapCell::kRoadId && road && road->broken && road->awaitingRepair;
        m_hoverVerdict = (c.occClass == CMapCell::kHole || brokenRoad) && hasSupply ? 3 : 1;
    } else if (tool(13)) {
        m_hoverVerdict = onPlantableHole() && FindWorkCells(grid, 13, selected, false) ? 3 : 1;
    } else if (tool(12)) {
        m_hoverVerdict = onPlantableHole() && hasSupply ? 3 : 1;
    } else {
        m_hoverVerdict = 1;
    }

    // Show.
    const bool shown = m_hoverVerdict != 1;
    if (m_selectionSprite) m_selectionSprite->SetVisible(shown);
    if (!shown) {
        SetGlow(m_hoveredItem, false);
        m_hoveredItem = nullptr;
        return true;
    }
    if (ChooseMarkSize(c)) {
        // The sprite of the new size shows from this update on.
        SetMarkSprite();
        if (m_selectionSprite) m_selectionSprite->SetVisible(true);
    }
    if (c.occClass == CMapCell::kTool || c.occClass == CMapCell::kLitter ||
        (c.occClass == CMapCell::kBuilding && c.occCategory != kFixedCategory)) {
        CItem* item = c.occSize <= 20 ? c.GetItem(0) : selected->GetItem(0);
        if (item && item != m_hoveredItem) {
            SetGlow(m_hoveredItem, false);
            m_hoveredItem = item;
            m_lastHoveredItem = item;
            SetGlow(item, true);
        }
    }
    if (!m_selectionSprite) return true;
    auto place = [&](int32_t x, int32_t y) { m_selectionSprite->SetPositionXY(float(x), float(y)); };
    if (c.occClass == CMapCell::kEmpty || c.occClass == CMapCell::kPlant || c.occClass == CMapCell::kHole ||
        c.occId == CMapCell::kRoadId)
        place(40 * tx + 20, 40 * ty + 20);
    else if (c.occId == 40)
        place(20 * sx + 40, 20 * sy + 40);
    else if (c.occId == 41) {
        if (const CMapCell* s = select(GardenGrid::kSelectBigFountain)) place(20 * s->column + 80, 20 * s->row + 80);
    } else if (c.occCategory == kStoreCategory) {
        if (const CMapCell* s = select(GardenGrid::kSelectWide)) place(20 * s->column + 40, 20 * s->row + 20);
    } else if (c.occCategory == 30 || c.occId == kWellId)
        place(20 * sx + 20, 20 * sy + 20);
    else if (c.occId == 53 || c.occId == 54 || c.occClass == CMapCell::kTool || c.occClass == CMapCell::kLitter)
        place(20 * cx + 10, 20 * cy + 10);
    return true;
}
