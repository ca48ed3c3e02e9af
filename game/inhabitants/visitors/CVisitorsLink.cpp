// The visitors' side of the garden world's visitor link.
#include "game/inhabitants/visitors/CVisitorsLink.h"

#include "engine/foundation/TLog.h"
#include "game/inhabitants/visitors/CNPCActionManager.h"
#include "game/inhabitants/visitors/CNState.h"
#include "game/inhabitants/visitors/CNpc.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/GardenGeometry.h"

namespace {

CNPCActionManager* Manager() { return CNPCActionManager::Instance(); }

CNpc* AsNpc(CVisitorBase* visitor) { return dynamic_cast<CNpc*>(visitor); }
const CNpc* AsNpc(const CVisitorBase* visitor) { return dynamic_cast<const CNpc*>(visitor); }

}  // namespace

void CVisitorsLink::Update(CMapCell* grid) { Manager()->Update(grid); }

void CVisitorsLink::Release() { CNPCActionManager::Release(); }

void CVisitorsLink::DrawVisitorsOnRow(int32_t row) {
    if (CNPCActionManager::Exists()) Manager()->DrawVisitorsOnRow(row);
}

void CVisitorsLink::Init() { Manager()->Init(); }

void CVisitorsLink::PrepareLoadedGarden() {
    CNPCActionManager* m = Manager();
    m->LoadValues();
    m->BuildAttractiveTable();
    m->BuildZones();
}

void CVisitorsLink::CreateInitialVisitors() { Manager()->CreateInitialVisitors(); }

CVisitorBase* CVisitorsLink::FindVisitorById(int32_t id) {
    return CNPCActionManager::Exists() ? Manager()->FindVisitorById(id) : nullptr;
}

void CVisitorsLink::SaveVisitors(std::vector<CVisitorRecord>* out) {
    if (!out || !CNPCActionManager::Exists()) return;
    // Visitors still on the streets or walking in are not kept.
    for (CNpc* v : Manager()->visitors)
        if (v->wishMode != CNpc::kOutside && v->wishMode != CNpc::kEnteringGarden) out->push_back(GetRecord(v));
}

CVisitorSaveValues CVisitorsLink::GetSaveValues() {
    CVisitorSaveValues values;
    if (!CNPCActionManager::Exists()) return values;
    const CNPCActionManager* m = Manager();
    values.totalWish = m->totalWish;
    values.spawnLevel = m->groupIndex;
    values.levelSteps[0] = m->groupCounter[0];
    values.levelSteps[1] = m->groupCounter[1];
    values.spawnCount = m->releaseIndex;
    // A loaded garden still replaying its releases has reached the position
    // it was loaded at; a save made meanwhile (the first autosave after
    // loading, or a quit) keeps that position rather than the replay's.
    if (m->IsCatchingUp() && m->savedGroupIndex <= 1) {
        values.spawnLevel = m->savedGroupIndex;
        values.levelSteps[m->savedGroupIndex] = m->savedGroupCounter;
        values.spawnCount = m->savedReleaseIndex;
    }
    values.catchUpLevel = m->savedGroupIndex;
    values.catchUpStep = m->savedGroupCounter;
    values.catchUpCount = m->savedReleaseIndex;
    return values;
}

void CVisitorsLink::SetSaveValues(const CVisitorSaveValues& values) {
    CNPCActionManager* m = Manager();
    m->totalWish = values.totalWish < 0 ? 0 : values.totalWish;
    m->savedGroupIndex = values.catchUpLevel;
    m->savedGroupCounter = values.catchUpStep;
    m->savedReleaseIndex = values.catchUpCount;
}

void CVisitorsLink::UpdateTotalWish(CItem* item, bool placed) { Manager()->UpdateTotalWish(item, placed); }

void CVisitorsLink::UpdateAttractiveness(CItem* item, bool placed) { Manager()->UpdateAttractiveness(item, placed); }

int32_t CVisitorsLink::UpdateZoneAttractiveness(CMapCell* cell) {
    CNPCActionManager* m = Manager();
    m->ZonesOfCell(cell);
    const bool found = !m->touchedZones.empty();
    m->UpdateZoneAttractiveness(cell);
    return found ? m->lastZone : -1;
}

void CVisitorsLink::UpdatePlaces(CMapCell* cell, bool flag) { Manager()->UpdatePlaces(cell, flag); }

void CVisitorsLink::ClassifyCell(CMapCell* cell) { Manager()->ClassifyCell(cell); }

void CVisitorsLink::AddCellClass(int32_t cellClass) { Manager()->cellClasses = cellClass; }

void CVisitorsLink::ForgetItem(CItem* item) {
    if (CNPCActionManager::Exists()) Manager()->ForgetItem(item);
}

void CVisitorsLink::SelectNeedsRow() { Manager()->SelectNeedsRow(); }

CVisitorRecord CVisitorsLink::GetRecord(const CVisitorBase* visitor) {
    CVisitorRecord record;
    const CNpc* v = AsNpc(visitor);
    if (!v) return record;
    record.id = v->id;
    record.temperament = v->temperament;
    record.facing = v->facing;
    record.stayDeadline = v->stayDeadline;
    record.zoneIndex = v->zone;
    record.zoneCounter = v->goalsInZone;
    record.happiness = v->happiness;
    record.actionCode = v->action;
    record.targetPosition = v->goalPoint;
    record.wishMode = v->wishMode;
    record.position = v->BodyPosition();
    record.cell = v->cell;
    record.awaitingService = v->calledForService;
    return record;
}

void CVisitorsLink::SetRecord(CVisitorBase* visitor, const CVisitorRecord& record) {
    CNpc* v = AsNpc(visitor);
    if (!v) return;
    // A record from a file is checked before it touches the visitor: a
    // pool id, a temperament and facing in range, and a position on the
    // streets or in the garden.
    const bool onMap = record.position.x >= -100.0f && record.position.x <= 1600.0f && record.position.y >= 0.0f &&
                       record.position.y <= 1620.0f;
    if (v->id < 1 || v->id > CNPCActionManager::kPoolSize || record.temperament < 0 || record.temperament > 4 ||
        record.facing < 0 || record.facing > 3 || !onMap) {
        Log("Visitor %d: record skipped (temperament %d, facing %d, position %g, %g out of range)", v->id,
            record.temperament, record.facing, double(record.position.x), double(record.position.y));
        return;
    }
    v->temperament = record.temperament;
    v->facing = record.facing;
    v->stayDeadline = record.stayDeadline;
    v->zone = record.zoneIndex;
    v->goalsInZone = record.zoneCounter;
    v->happiness = record.happiness;
    v->action = record.actionCode;
    v->goalPoint = record.targetPosition;
    v->wishMode = record.wishMode;
    v->position = record.position;
    v->SetBodyPosition(record.position);
    v->cell = record.cell;
    v->calledForService = record.awaitingService;
}

void CVisitorsLink::ClearServeMarks(CVisitorBase* visitor) {
    CNpc* v = AsNpc(visitor);
    if (!v) return;
    v->hovered = false;
    v->calledForService = false;
    if (v->highlightSprite) v->highlightSprite->SetHighlight(false);
}

void CVisitorsLink::CreateBody(CVisitorBase* visitor) {
    if (CNpc* v = AsNpc(visitor)) v->CreateBody();
}

void CVisitorsLink::StartStayTimer(CVisitorBase* visitor) {
    if (CNpc* v = AsNpc(visitor)) v->StartStayTimer();
}

void CVisitorsLink::SetNeedSearchDeadline(CVisitorBase* visitor) {
    if (CNpc* v = AsNpc(visitor)) v->SetNeedSearchDeadline();
}

// The visitor's idle timers are its reaction gates: the next admiration and
// the next complaint wait their intervals again.
void CVisitorsLink::ResetIdleTimer(CVisitorBase* visitor) {
    if (CNpc* v = AsNpc(visitor)) {
        v->ResetContemplateDeadline();
        v->ResetComplaintDeadline();
    }
}

// A restored visitor visits on: the visit state is stored without its Enter.
void CVisitorsLink::StartVisiting(CVisitorBase* visitor) {
    if (CNpc* v = AsNpc(visitor)) v->state = CActionVisit::Instance();
}

void CVisitorsLink::Reset() { CNPCActionManager::Release(); }
