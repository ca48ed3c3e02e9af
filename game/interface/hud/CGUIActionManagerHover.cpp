// The hover mark: what a click on the hovered cell would do with the
// gardener's tool (no mark, refused, at once, or after the dig-or-drop
// question), the mark's size and place, and the glow of the item under it.
#include <cmath>
#include <optional>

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
#include "game/world/tutorial/TutorialGates.h"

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

// The classifications of m_hoverVerdict, and the answer that the mark goes.
constexpr int32_t kHideMark = 0;
constexpr int32_t kNoMark = 1;
constexpr int32_t kRefused = 2;
constexpr int32_t kAtOnce = 3;
constexpr int32_t kAfterQuestion = 4;

// The predicted tools' categories.
constexpr int32_t kShovel = 11;
constexpr int32_t kSeeds = 12;
constexpr int32_t kSprout = 13;
constexpr int32_t kBricks = 14;
constexpr int32_t kSqueegee = 15;
constexpr int32_t kBag = 16;
constexpr int32_t kCan = 19;

// The hovered cell and what a click there would work with.
struct HoverTarget {
    CGameWindowState& garden;
    CMapCell* grid;
    const CMapCell& cell;  // the cell under the pointer
    int32_t cx, cy;        // its column and row
    int32_t tx, ty;        // its tile
    CMapCell* selected;    // the garden's selection, grown to the occupant's footprint
    CItem* carried;        // what the gardener carries now
    bool queued;           // whether his queue holds records
    CItemDesc tool;        // the tool he holds once his queue has run, with what it holds by then
    bool hasSupply;        // whether that tool then holds what it gives

    CMapCell* Select(int32_t mode) const {
        garden.grid.SelectCell(TVec2(float(cx), float(cy)), mode);
        return garden.grid.selectedCell;
    }
    bool Holds(int32_t category) const { return tool.category == category; }
};

// Ground the gardener cannot work in the pointer's tile (outside, a lake, a
// hole, a road).
bool TileBlocked(int32_t tx, int32_t ty) {
    for (int32_t dx = 0; dx < 2; ++dx)
        for (int32_t dy = 0; dy < 2; ++dy)
            if (CPathManager::IsBlocked(0, 2 * tx + dx, 2 * ty + dy, false)) return true;
    return false;
}

// Occupants that never take a mark: fixed scenery, a closing hole, the
// irrigator, a bench, and kind 110.
bool NeverMarked(const CMapCell& c) {
    return c.occCategory == kFixedCategory || c.occCategory == kClosingHoleCategory || c.occId == 55 || c.occId == 52 ||
           c.occId == 110;
}

// The selection grown from the pointer's tile to the occupant's footprint
// (null when the garden selects nothing).
CMapCell* SelectFootprint(const HoverTarget& t) {
    const CMapCell& c = t.cell;
    if (c.occSize == 40 && c.occClass == CMapCell::kPlant && !t.selected->GetPlant())
        return t.Select(GardenGrid::kSelectTileBelow);
    if (c.occSize == 80) return t.Select(GardenGrid::kSelectWide);
    if (c.occSize == 160) return t.Select(GardenGrid::kSelectSmallFountain);
    if (c.occSize == 360) return t.Select(GardenGrid::kSelectBigFountain);
    return t.selected;
}

// The mark shown last update, reviewed: it goes when the hands and the queue
// are empty and the cell offers neither a tool nor a store, and it is dropped
// when the predicted tool can do no more.
int32_t ReviewedVerdict(int32_t last, const HoverTarget& t) {
    if (last == kNoMark) return last;
    const CMapCell& c = t.cell;
    if (!t.queued && !t.carried && c.occClass != CMapCell::kTool && c.occCategory != kStoreCategory) return kHideMark;
    if (!t.queued) return last;
    const CItemDesc& p = t.tool;
    const bool spent = p.value1 == 0 && p.value2 > 0;
    if ((p.category == kBag && p.value1 == p.value2) ||
        (p.category == kSprout && !FindWorkCells(t.grid, kSprout, t.selected, false)) ||
        (p.category == kCan && spent && t.selected->occId != kWellId) || (p.category != kCan && spent))
        return kNoMark;
    return last;
}

// A tool, litter or a building other than a road in the pointer's tile.
bool TileHoldsObstacle(const HoverTarget& t) {
    for (int32_t dx = 0; dx < 2; ++dx)
        for (int32_t dy = 0; dy < 2; ++dy) {
            const CMapCell* o = CellAt(t.grid, 2 * t.tx + dx, 2 * t.ty + dy);
            if (o && (o->occClass == CMapCell::kTool || o->occClass == CMapCell::kLitter ||
                      (o->occClass == CMapCell::kBuilding && o->occId != CMapCell::kRoadId)))
                return true;
        }
    return false;
}

// A hole that takes seeds or a sprout (not one closing under it).
bool OnPlantableHole(const HoverTarget& t) {
    if (t.cell.occClass != CMapCell::kHole) return false;
    const CItem* under = t.selected->GetItem(1);
    return !(under && under->classCode == CMapCell::kHole && under->category == kClosingHoleCategory);
}

// The bag: a trash or recycling can empties it unless the queue leaves it
// without a bag, litter goes in while there is room.
int32_t BagVerdict(const HoverTarget& t) {
    const CMapCell& c = t.cell;
    if (c.occId == 53 || c.occId == 54) return t.queued && t.tool.value1 == -1 ? kNoMark : kAtOnce;
    if (c.occClass != CMapCell::kLitter) return kNoMark;
    const bool room = !t.queued ? t.carried && t.carried->state != 1 : t.tool.value1 < t.tool.value2;
    return room ? kAtOnce : kNoMark;
}

// The shovel: free ground is dug at once next to worked ground, else after
// the dig-or-drop question; a flower, bush or tree, high grass or a road
// at once next to worked ground, else refused; a hole takes no mark.
int32_t ShovelVerdict(int32_t last, const HoverTarget& t) {
    const CMapCell* s = t.selected;
    const int32_t sc = s->occCategory;
    if (s->occClass == CMapCell::kEmpty)
        return CGUIActionManager::HasWorkedNeighbour(t.grid, s->column, s->row) ? kAtOnce : kAfterQuestion;
    if ((sc >= 20 && sc <= 22) || (sc == 23 && s->occId == CMapCell::kHighGrassId) || s->occId == CMapCell::kRoadId) {
        // The tile's upper row, or its lower one when only that holds the item.
        int32_t fy = 2 * t.ty;
        const CMapCell* first = CellAt(t.grid, 2 * t.tx, 2 * t.ty);
        const CMapCell* second = CellAt(t.grid, 2 * t.tx, 2 * t.ty + 1);
        if (first && !first->GetItem(0) && second && second->GetItem(0)) fy = 2 * t.ty + 1;
        return CGUIActionManager::HasWorkedNeighbour(t.grid, 2 * t.tx, fy) ? kAtOnce : kRefused;
    }
    if (s->occClass == CMapCell::kHole) return kHideMark;
    return last;
}

// What a click would do with the predicted tool (kHideMark: the mark goes);
// `last` stays where nothing decides anew.
int32_t HoverVerdict(int32_t last, int32_t selectionSize, const HoverTarget& t) {
    const CMapCell& c = t.cell;
    // A tool lying in a hole is not swapped for seeds, a sprout or bricks
    // (they would go into the hole under it, which then is never filled).
    if (c.occClass == CMapCell::kTool)
        return c.underClass == CMapCell::kHole && (t.Holds(kSeeds) || t.Holds(kSprout) || t.Holds(kBricks)) ? kNoMark
                                                                                                            : kAtOnce;
    if (c.occCategory == kStoreCategory) {
        if (IsGood(t.tool.category)) return kAtOnce;
        return t.selected->GetItem(0) && !FindWorkCells(t.grid, kStoreCategory, t.selected, true) ? kNoMark : kAtOnce;
    }
    if (t.Holds(kBag)) return BagVerdict(t);
    if (c.occId == kWellId && t.Holds(kCan)) return kAtOnce;
    if (t.Holds(kSqueegee)) {
        const int32_t id = c.occId;
        return id == 40 || id == 41 || id == 47 || id == 48 || id == 49 ? kAtOnce : kNoMark;
    }
    if (c.occClass != CMapCell::kEmpty && c.occClass != CMapCell::kPlant && c.occClass != CMapCell::kHole &&
        c.occId != CMapCell::kRoadId && selectionSize != 1)
        return last;
    // The can waters the plant itself, whatever lies in its tile.
    if (t.Holds(kCan)) return CPlayerActionManager::WaterRefusal(t.selected, t.hasSupply) ? kNoMark : kAtOnce;
    if (TileHoldsObstacle(t)) return kNoMark;
    if (t.Holds(kShovel)) return ShovelVerdict(last, t);
    if (t.Holds(kBricks)) {
        const auto* road = dynamic_cast<const CItemBuild*>(t.selected->GetItem(0));
        const bool brokenRoad = c.occId == CMapCell::kRoadId && road && road->broken && road->awaitingRepair;
        return (c.occClass == CMapCell::kHole || brokenRoad) && t.hasSupply ? kAtOnce : kNoMark;
    }
    if (t.Holds(kSprout))
        return OnPlantableHole(t) && FindWorkCells(t.grid, kSprout, t.selected, false) ? kAtOnce : kNoMark;
    if (t.Holds(kSeeds)) return OnPlantableHole(t) && t.hasSupply ? kAtOnce : kNoMark;
    return kNoMark;
}

// Where the mark's sprite goes over the occupant (none for an occupant the
// mark does not move to, or when the garden selects nothing); a fountain's
// and a store's place select their footprint anew.
std::optional<TVec2> MarkPlace(const HoverTarget& t) {
    const CMapCell& c = t.cell;
    const int32_t sx = t.selected->column, sy = t.selected->row;
    auto at = [](int32_t x, int32_t y) { return std::optional<TVec2>(TVec2(float(x), float(y))); };
    if (c.occClass == CMapCell::kEmpty || c.occClass == CMapCell::kPlant || c.occClass == CMapCell::kHole ||
        c.occId == CMapCell::kRoadId)
        return at(40 * t.tx + 20, 40 * t.ty + 20);
    if (c.occId == 40) return at(20 * sx + 40, 20 * sy + 40);
    if (c.occId == 41) {
        if (const CMapCell* s = t.Select(GardenGrid::kSelectBigFountain))
            return at(20 * s->column + 80, 20 * s->row + 80);
        return std::nullopt;
    }
    if (c.occCategory == kStoreCategory) {
        if (const CMapCell* s = t.Select(GardenGrid::kSelectWide)) return at(20 * s->column + 40, 20 * s->row + 20);
        return std::nullopt;
    }
    if (c.occCategory == 30 || c.occId == kWellId) return at(20 * sx + 20, 20 * sy + 20);
    if (c.occId == 53 || c.occId == 54 || c.occClass == CMapCell::kTool || c.occClass == CMapCell::kLitter)
        return at(20 * t.cx + 10, 20 * t.cy + 10);
    return std::nullopt;
}

}  // namespace

void CGUIActionManager::HideHoverMark() {
    m_hoverVerdict = kNoMark;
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

void CGUIActionManager::SetMarkSprite(int32_t look) {
    if (m_selectionSize >= 0 && m_selectionSize < kFootprintCount && m_selectSprites[m_selectionSize]) {
        m_selectionSprite = m_selectSprites[m_selectionSize];
        static const char* const kMarks[] = {"Negative", "PositiveNoQuest", "PositiveQuest"};
        if (look >= 2 && look <= 4) m_selectionSprite->SetAnimation(kMarks[look - 2]);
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
    // Over a HUD widget (a shop slot, the tray, a button) the pointer is on
    // no cell of the garden: the mark of the cell it left goes.
    if (!garden::IsInGrid(cx, cy) || TileBlocked(cx / 2, cy / 2) || ChoiceButtonHovered() || DragModeOn() ||
        DeleteModeOn() || PointerOverHud() || NeverMarked(grid[garden::CellIndex(cx, cy)])) {
        HideHoverMark();
        return false;
    }
    CGardenerLink* link = CGardenerLink::Get();
    CItem* carried = link && gardener ? link->GetCarriedItem(gardener) : nullptr;
    const CPlayerActionManager* queue = CPlayerActionManager::Instance();
    const CItemDesc tool = queue->PredictedTool(carried);
    const CMapCell* hovered = &grid[garden::CellIndex(cx, cy)];
    // Litter dropped on a plant's own cell lies on the plant, whose record
    // the cell keeps: the bag sees a cell of litter there (the mark's size,
    // place and glow are the litter's).
    CMapCell litterView;
    if (CItem* litter = hovered->GetLitter();
        litter && tool.category == kBag && hovered->occClass != CMapCell::kLitter) {
        litterView.column = hovered->column;
        litterView.row = hovered->row;
        litterView.reserved = hovered->reserved;
        litterView.occClass = CMapCell::kLitter;
        litterView.occCategory = litter->category;
        litterView.occId = litter->id;
        litterView.occSize = garden::kSizeOneCell;
        litterView.item2 = litter;
        hovered = &litterView;
    }
    HoverTarget t{*garden,  grid,
                  *hovered, cx,
                  cy,       cx / 2,
                  cy / 2,   nullptr,
                  carried,  !queue->records.empty(),
                  tool,     queue->PredictedSupply(carried)};
    t.selected = t.Select(GardenGrid::kSelectTile);
    if (!t.selected) return false;

    const int32_t reviewed = ReviewedVerdict(m_hoverVerdict, t);
    if (reviewed == kHideMark) {
        HideHoverMark();
        return false;
    }
    m_hoverVerdict = reviewed;
    t.selected = SelectFootprint(t);
    if (!t.selected) return false;

    const int32_t verdict = HoverVerdict(m_hoverVerdict, m_selectionSize, t);
    if (verdict == kHideMark) {
        HideHoverMark();
        return false;
    }
    m_hoverVerdict = verdict;
    // A click the tutorial does not take (a seed of the bed it waits for
    // later, the lawn beside the marked spot) shows the refused mark, as a
    // target the tool cannot work does: the mark never promises what the
    // click will not do. The queue keeps the tool's own classification.
    const bool promised = verdict == kAtOnce || verdict == kAfterQuestion;
    const int32_t look =
        promised && tutorial::RefusesClickOn(*garden, &grid[garden::CellIndex(cx, cy)]) ? kRefused : verdict;
    if (ShowHoverMark(t.cell, t.selected, look))
        if (const std::optional<TVec2> place = MarkPlace(t)) m_selectionSprite->SetPositionXY(place->x, place->y);
    return true;
}

bool CGUIActionManager::ChoiceButtonHovered() const {
    for (const TButton* button : m_choiceButtons)
        if (button && button->GetState() == TButton::kRollover) return true;
    return false;
}

bool CGUIActionManager::ShowHoverMark(const CMapCell& cell, const CMapCell* selected, int32_t look) {
    const bool shown = m_hoverVerdict != kNoMark;
    if (m_selectionSprite) m_selectionSprite->SetVisible(shown);
    if (!shown) {
        SetGlow(m_hoveredItem, false);
        m_hoveredItem = nullptr;
        return false;
    }
    if (ChooseMarkSize(cell)) {
        // The sprite of the new size shows from this update on.
        SetMarkSprite(look);
        if (m_selectionSprite) m_selectionSprite->SetVisible(true);
    }
    // The glow moves to the tool, litter or building under the mark.
    if (cell.occClass == CMapCell::kTool || cell.occClass == CMapCell::kLitter ||
        (cell.occClass == CMapCell::kBuilding && cell.occCategory != kFixedCategory)) {
        CItem* item = cell.occSize <= 20 ? cell.GetItem(0) : selected->GetItem(0);
        if (item && item != m_hoveredItem) {
            SetGlow(m_hoveredItem, false);
            m_hoveredItem = item;
            m_lastHoveredItem = item;
            SetGlow(item, true);
        }
    }
    return m_selectionSprite != nullptr;
}
