// What a visitor has noticed: its candidates, whether it still sees them,
// and the choice of its target among them.
#include <algorithm>
#include <cmath>

#include "game/inhabitants/visitors/CNpc.h"
#include "game/inhabitants/visitors/VisitorWorld.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/screen/CGardenTime.h"

// Keeps the visitor's list of noticed items as heap-allocated candidates, tests each against view
// rectangles, and picks a target among them. UpdateCandidateVisibility only marks candidates
// unseen; DropNextUnseenCandidate later frees at most one per call, resuming from
// wishes.candidateScanIndex and clearing the target if it pointed there. ChooseTarget takes the
// newest present candidate unless wandering, when it sorts by value and rolls for the best
// attractive one. candidateCount and lastCandidateIndex rise with each add and fall with each
// drop.
void CNpc::AddCandidate(CItem* item, const TVec2& at, int32_t value) {
    ++wishes.candidateCount;
    ++wishes.lastCandidateIndex;
    wishes.candidates.push_back(new CNpcCandidate{item, at, value, wishes.lastCandidateIndex, true});
}

bool CNpc::HasCandidateFor(const CItem* item) const {
    return std::any_of(wishes.candidates.begin(), wishes.candidates.end(),
                       [item](const CNpcCandidate* c) { return c->item == item; });
}

// Corners arrive in the order the facing implies: facing left the x range runs from c2 up to c1,
// facing back the y range does, and other facings expect c1 at the low corner.
bool CNpc::IsInViewRect(const TVec2& c1, const TVec2& c2, const TVec2& p) const {
    switch (look.facing) {
        case kLeft:
            return c2.x <= p.x && p.x <= c1.x && c1.y <= p.y && p.y <= c2.y;
        case kBack:
            return c1.x <= p.x && p.x <= c2.x && c2.y <= p.y && p.y <= c1.y;
        default:
            return c1.x <= p.x && p.x <= c2.x && c1.y <= p.y && p.y <= c2.y;
    }
}

bool CNpc::CanSeeItem(const TVec2& c1, const TVec2& c2, const CNpcCandidate* candidate, CMapCell*) {
    const CItem* item = candidate->item;
    if (!item) return false;
    // The footprint in grid units scanned from the anchor; litter covers a single cell and skips
    // the grid lookup.
    int32_t mode = GardenGrid::kSelectTile, columns = 2, rows = 2;
    if (item->category == CItemBuild::kStores || item->id == CItemBuild::kBench) {
        mode = GardenGrid::kSelectWide;
        columns = 4;
    } else if (item->id == CItemBuild::kSmallFountain) {
        mode = GardenGrid::kSelectSmallFountain;
        columns = rows = 4;
    } else if (item->id == CItemBuild::kBigFountain) {
        mode = GardenGrid::kSelectBigFountain;
        columns = rows = 8;
    } else if (item->classCode == CItem::kLitter) {
        mode = -1;
        columns = rows = 1;
    }
    TVec2 anchor(std::trunc(candidate->cell.x), std::trunc(candidate->cell.y));
    CGameWindowState* garden = CGameWindowState::Instance();
    if (mode >= 0 && garden) {
        // Snaps the anchor to the cell the grid reports for this footprint; otherwise the
        // truncated candidate cell stays the anchor.
        if (const CMapCell* cell = garden->grid.PeekCell(candidate->cell, mode))
            anchor = TVec2(float(cell->column), float(cell->row));
    }
    for (int32_t dx = 0; dx < columns; ++dx)
        for (int32_t dy = 0; dy < rows; ++dy)
            if (IsInViewRect(c1, c2, TVec2(anchor.x + float(dx), anchor.y + float(dy)))) return true;
    return false;
}

void CNpc::UpdateCandidateVisibility(const TVec2& viewStart, const TVec2& viewEnd, const TVec2& nearStart,
                                     const TVec2& nearEnd, CMapCell* cells) {
    for (CNpcCandidate* candidate : wishes.candidates) {
        const CItem* item = candidate->item;
        if (!item) continue;
        // Litter and broken roads are only noticed inside the nearer rectangle.
        const bool near =
            (item->id == CItemBuild::kRoad && visitors::IsBrokenBuilding(item)) || item->classCode == CItem::kLitter;
        const bool seen =
            near ? CanSeeItem(nearStart, nearEnd, candidate, cells) : CanSeeItem(viewStart, viewEnd, candidate, cells);
        // Visibility is only ever lowered here; an unseen candidate stays listed until
        // DropNextUnseenCandidate removes it.
        if (!seen) candidate->visible = false;
    }
}

// Returns true when the scan reached the list's end, now or because it already started past it,
// and the index then wraps to 0.
bool CNpc::DropNextUnseenCandidate() {
    // A pass that starts past the end has nothing left to drop.
    if (wishes.candidateScanIndex >= int32_t(wishes.candidates.size())) {
        wishes.candidateScanIndex = 0;
        return true;
    }
    bool result = false;
    for (size_t i = size_t(wishes.candidateScanIndex); i < wishes.candidates.size(); ++i) {
        CNpcCandidate* candidate = wishes.candidates[i];
        const bool last = i + 1 == wishes.candidates.size();
        if (last) {
            wishes.candidateScanIndex = 0;
            result = true;
        }
        if (!candidate->visible) {
            if (wishes.target == candidate) wishes.target = nullptr;
            candidate->item = nullptr;
            delete candidate;
            // The scan index is not advanced, so the next call resumes at the candidate that slid
            // into this slot.
            wishes.candidates.erase(wishes.candidates.begin() + std::ptrdiff_t(i));
            --wishes.candidateCount;
            --wishes.lastCandidateIndex;
            return result;
        }
        if (!last) ++wishes.candidateScanIndex;
    }
    return result;
}

void CNpc::ChooseTarget() {
    if (wishes.wishMode != kWandering) {
        for (auto it = wishes.candidates.rbegin(); it != wishes.candidates.rend(); ++it)
            if ((*it)->item) {
                wishes.target = *it;
                return;
            }
        return;
    }
    std::stable_sort(wishes.candidates.begin(), wishes.candidates.end(),
                     [](const CNpcCandidate* a, const CNpcCandidate* b) { return a->value < b->value; });
    auto present = std::find_if(wishes.candidates.begin(), wishes.candidates.end(),
                                [](const CNpcCandidate* c) { return c->item; });
    if (present != wishes.candidates.end()) {
        const CItem* first = (*present)->item;
        // When the lowest-valued present item is unattractive or a broken building, it becomes the
        // target outright.
        if (first->attractiveness < 0 || (first->classCode == CItem::kBuilding && visitors::IsBrokenBuilding(first))) {
            wishes.target = *present;
        } else {
            for (auto it = wishes.candidates.rbegin(); it != wishes.candidates.rend(); ++it) {
                if (!(*it)->item || (*it)->item->attractiveness <= 0) continue;
                // Only the highest-valued attractive candidate is rolled for, at value*80/100
                // against CGardenTime::Roll(0, 100): value 50 needs a roll of at most 40, and a
                // failed roll leaves the target unchanged.
                if (int32_t(int64_t((*it)->value) * 80 / 100) >= CGardenTime::Roll(0, 100)) wishes.target = *it;
                break;
            }
        }
    }
    // Reached only when wandering; the other branch returns before these resets.
    ResetComplaintDeadline();
    ResetContemplateDeadline();
}
