// The visitor manager: the pool, the release timetable, the tick with the
// cells' occupancy, the row draw and the release.
#include "game/inhabitants/visitors/CNPCActionManager.h"

#include <algorithm>

#include "engine/foundation/TLog.h"
#include "game/inhabitants/visitors/CNState.h"
#include "game/inhabitants/visitors/CNpc.h"
#include "game/inhabitants/visitors/VisitorWorld.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/GardenGeometry.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/screen/CGardenTime.h"

using visitors::Now;

namespace {

CNPCActionManager* gManager = nullptr;

// The row a visitor is drawn in: the row of its feet, wherever it walks (the
// side streets too). The side walls lie flat along their columns, drawn in
// the rows of their pieces' anchors (3, 20 and 40), each piece reaching down
// to the next: a street walker beside a piece is drawn after it, in front of
// the wall at and behind his feet, and the piece below him, drawn in a later
// row, starts below his feet; the corner piers by the front wall, whose foot
// is on row 4, hide the legs of a walker behind them. Feet outside the drawn
// rows stay undrawn.
int32_t DrawRow(const TVec2& feet) { return int32_t(feet.y / float(garden::kCellPixels)); }

// The pool's capacity per group (normal, special) and type.
constexpr int32_t kGroupSize[2] = {8, 4};

}  // namespace

CNPCActionManager::CNPCActionManager() {
    // The geometry is fixed: items reported before Init find their zones.
    BuildZones();
    ResetPlaceRanking();
    const CGameWindowState* garden = CGameWindowState::Instance();
    saveExists = garden && garden->saveExists;
}

CNPCActionManager::~CNPCActionManager() {
    DeleteAllVisitors();
    touchedZones.clear();
    for (auto& group : visitorPool)
        for (auto& vector : group) {
            for (PoolEntry* entry : vector) delete entry;
            vector.clear();
        }
    for (PlaceRecord& place : placeRecords)
        for (auto& list : place.lists) list.clear();
}

CNPCActionManager* CNPCActionManager::Instance() {
    if (!gManager) gManager = new CNPCActionManager();
    return gManager;
}

bool CNPCActionManager::Exists() { return gManager != nullptr; }

void CNPCActionManager::Release() {
    if (!gManager) return;
    ReleaseVisitorStates();
    delete gManager;
    gManager = nullptr;
}

void CNPCActionManager::DeleteAllVisitors() {
    for (CNpc* visitor : visitors) {
        visitor->ReleaseCell();
        delete visitor;
    }
    visitors.clear();
}

// ---------------------------------------------------------------- set-up

void CNPCActionManager::LoadValues() {
    values = CNPCActionValues::Load();
    npcValues = CNpcValues::Load();
    valuesLoaded = true;
}

void CNPCActionManager::SetValues(const CNPCActionValues& managerValues, const CNpcValues& visitorValues) {
    values = managerValues;
    npcValues = visitorValues;
    valuesLoaded = true;
}

void CNPCActionManager::Init() {
    const CGameWindowState* garden = CGameWindowState::Instance();
    saveExists = garden && garden->saveExists;
    if (!saveExists || !valuesLoaded) {
        LoadValues();
        BuildAttractiveTable();
        BuildZones();
    }
    BuildPlaceLists();
    RankAllPlaces();
    SelectNeedsRow();
    if (!saveExists) CreateInitialVisitors();
    nextReleaseTime = CGardenTime::FromNow(IsCatchingUp() ? 5000 : values.generateNpcTime);
    ScheduleGroupAdvance();
    UpdateTicketWish();
}

void CNPCActionManager::CreateInitialVisitors() {
    if (!valuesLoaded) LoadValues();
    for (int32_t type = 0; type < 4; ++type)
        for (int32_t corner = 0; corner < 4; ++corner) {
            CreatePooledVisitor(type, 0, corner);
            CreatePooledVisitor(type, 0, corner);
        }
    for (int32_t type = 0; type < 4; ++type)
        for (int32_t corner = 0; corner < 4; ++corner) CreatePooledVisitor(type, 1, corner);
}

void CNPCActionManager::CreatePooledVisitor(int32_t type, int32_t group, int32_t corner) {
    static const TVec2 kCornerTiles[4] = {TVec2(0, 1), TVec2(38, 1), TVec2(0, 40), TVec2(36, 40)};
    if (type < 0 || type > 3 || group < 0 || group > 1 || corner < 0 || corner > 3) {
        Log("Visitor pool: no visitor of type %d, group %d at corner %d", type, group, corner);
        return;
    }
    CreateVisitor(type, group, kCornerTiles[corner], corner);
    std::vector<PoolEntry*>& vector = visitorPool[group][type];
    vector.push_back(new PoolEntry());
    // Each vector fills in order: the slot is the entry just appended.
    const size_t slot = std::min(size_t(poolFillIndex), vector.size() - 1);
    vector[slot]->visitor = visitors.back();
    if (++poolFillIndex >= kGroupSize[group]) poolFillIndex = 0;
}

void CNPCActionManager::CreateVisitor(int32_t type, int32_t group, const TVec2& tile, int32_t corner) {
    ++nextVisitorId;
    visitors.push_back(new CNpc(type, group, tile.x, tile.y, corner, nextVisitorId, npcValues));
    ++createdCount;
}

CNpc* CNPCActionManager::FindVisitorById(int32_t id) const {
    for (CNpc* visitor : visitors)
        if (visitor->id == id) return visitor;
    return nullptr;
}

void CNPCActionManager::ForgetItem(CItem* item) {
    if (!item) return;
    for (CNpc* visitor : visitors)
        for (CNpcCandidate* candidate : visitor->wishes.candidates)
            if (candidate->item == item) candidate->item = nullptr;
}

// ---------------------------------------------------------------- timetable

void CNPCActionManager::ScheduleGroupAdvance() {
    if (IsCatchingUp()) {
        nextGroupTime = CGardenTime::FromNow(5000);
        return;
    }
    const int32_t flat = 4 * groupIndex + groupCounter[groupIndex] + 1;
    nextGroupTime = CGardenTime::FromNow(flat >= 0 && flat < 8 ? values.creationTime[flat / 4][flat % 4] : 0);
}

void CNPCActionManager::ScheduleNextRelease() {
    nextReleaseTime = CGardenTime::FromNow(IsCatchingUp() ? 5000 : values.generateNpcTime);
}

bool CNPCActionManager::IsCatchingUp() const {
    if (!saveExists) return false;
    const int32_t counter = groupCounter[groupIndex];
    if (groupIndex != savedGroupIndex) return groupIndex < savedGroupIndex;
    if (counter != savedGroupCounter) return counter < savedGroupCounter;
    return releaseIndex < savedReleaseIndex;
}

void CNPCActionManager::AdvanceGroupCounter(int32_t n) {
    groupCounter[groupIndex] = std::min(groupCounter[groupIndex] + n, 3);
}

void CNPCActionManager::AdvanceGroupIndex(int32_t n) { groupIndex = std::min(groupIndex + n, 1); }

void CNPCActionManager::ReleaseStep() {
    const int32_t flat = 4 * groupIndex + groupCounter[groupIndex];
    std::vector<PoolEntry*>* open = flat >= 0 && flat < 8 ? &visitorPool[flat / 4][flat % 4] : nullptr;
    const int32_t size = open ? int32_t(open->size()) : 0;
    if (releaseIndex >= 0 && releaseIndex < size) {
        CNpc* visitor = (*open)[size_t(releaseIndex)]->visitor;
        if (visitor && !visitor->look.bodySprite) {
            visitor->CreateBody();
            visitor->state = CActionWalkOutSide::Instance();
            visitor->state->Enter(visitor, nullptr);
        }
    }
    // A damaged release position past the vector's end counts as its last.
    const bool last = releaseIndex >= size - 1;
    if (last && (groupIndex == 0 || groupCounter[1] < 3)) {
        releaseIndex = 0;
        releaseEnabled = true;
        releasePending = false;
        ScheduleGroupAdvance();
    } else {
        ++releaseIndex;
    }
    if (last && groupIndex == 1 && groupCounter[1] == 3)
        releasePending = false;
    else
        ScheduleNextRelease();
}

// ---------------------------------------------------------------- the tick

void CNPCActionManager::Update(CMapCell* cells) {
    const int32_t now = Now();
    if (releaseEnabled && groupCounter[groupIndex] < 3 && now >= nextGroupTime) {
        AdvanceGroupCounter(1);
        if (groupCounter[groupIndex] == 3 && groupIndex == 0) {
            AdvanceGroupIndex(1);
            ScheduleGroupAdvance();
        } else if (!(groupCounter[groupIndex] == 3 && groupIndex == 1)) {
            ScheduleGroupAdvance();
        }
        releaseEnabled = false;
        releasePending = true;
        ScheduleNextRelease();
    }
    if (now >= nextReleaseTime && !visitors::TutorialRunning() && releasePending) ReleaseStep();
    for (CNpc* visitor : visitors)
        if (visitor->look.bodySprite && visitor->state) TickVisitor(cells, visitor);
}

void CNPCActionManager::TickVisitor(CMapCell* cells, CNpc* v) {
    // 1. The cell under the body.
    const TVec2 at = v->BodyPosition();
    const int32_t column = int32_t(at.x / float(garden::kCellPixels));
    const int32_t row = int32_t(at.y / float(garden::kCellPixels));
    const bool hasCell = cells && column >= 0 && column <= 79 && row >= 0 && row <= 76;
    CMapCell* cell = hasCell ? &cells[garden::CellIndex(column, row)] : nullptr;
    // 2. Occupancy: one visitor per cell, for visitors walking about inside.
    const bool tracked = column >= 2 && column <= 74 && row >= 4 && row <= 76;
    if (cell && tracked && !v->IsServed() && !v->service.calledForService && v->wishes.wishMode != CNpc::kOutside &&
        v->wishes.wishMode != CNpc::kEnteringGarden && v->wishes.wishMode != CNpc::kLeaving) {
        if (v->cell && v->cell != cell) v->ReleaseCell();
        if (!cell->visitor && !v->cell) {
            cell->visitor = v;
            v->cell = cell;
        }
    }
    // 3. The state.
    v->state->Execute(cells, v, cell);
    // 4. Road wear, sight and the approach to the target.
    if (v->state != CActionWalkOutSide::Instance() && v->wishes.wishMode != CNpc::kLeaving) {
        if (cell) {
            auto* road = dynamic_cast<CItemBuild*>(cell->GetItem(0));
            if (road && road->id == CItemBuild::kRoad && road->category != CItemBuild::kFixed) {
                ++road->interactions;
                road->UpdateInteractionClass();
            }
        }
        const int32_t m = v->wishes.wishMode;
        if (m == CNpc::kWandering || m == CNpc::kMode10 || m == CNpc::kSearchingTrashCan ||
            (m == CNpc::kSearchingNeed && Now() >= v->timers.needSearchDeadline)) {
            LookAhead(cells, v);
        } else if (!v->wishes.actionPlanned && v->TargetItem() &&
                   (m == CNpc::kContemplating || m == CNpc::kComplaining || m == CNpc::kUsingItem ||
                    m == CNpc::kSpendingMoney || m == CNpc::kDroppingLitter)) {
            v->wishes.actionPlanned = ChooseApproachCells(cells, v, v->TargetItem());
        }
    }
    // 5. The balloon.
    if (v->state == CActionWalkOutSide::Instance()) {
        v->ClearBalloon();
    } else if (!(v->wishes.wishMode == CNpc::kLeaving && !v->look.balloon)) {
        if (v->UpdateBalloon())
            v->PlaceBalloon();
        else
            v->ClearBalloon();
    }
    // 6. The body.
    v->UpdateAction();
}

void CNPCActionManager::DrawVisitorsOnRow(int32_t row) {
    for (CNpc* visitor : visitors) {
        if (!visitor->look.bodySprite) continue;
        if (DrawRow(visitor->BodyPosition()) != row) continue;
        UpdateServedVisitor();
        visitor->Draw();
    }
}
