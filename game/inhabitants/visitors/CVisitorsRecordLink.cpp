// The visitors' side of the garden world's visitor record link: each
// visitor's fields, found by id, read, written and restarted.
#include "game/inhabitants/visitors/CVisitorsRecordLink.h"

#include "engine/foundation/TLog.h"
#include "game/inhabitants/visitors/CNPCActionManager.h"
#include "game/inhabitants/visitors/CNState.h"
#include "game/inhabitants/visitors/CNpc.h"
#include "game/shell/QuelSprite.h"

static_assert(CNPCActionManager::kPoolSize == kVisitorPoolSize, "the save keeps the records of the pool's ids");

namespace {

CNpc* AsNpc(CVisitorBase* visitor) { return dynamic_cast<CNpc*>(visitor); }
const CNpc* AsNpc(const CVisitorBase* visitor) { return dynamic_cast<const CNpc*>(visitor); }

}  // namespace

CVisitorBase* CVisitorsRecordLink::FindVisitorById(int32_t id) {
    return CNPCActionManager::Exists() ? CNPCActionManager::Instance()->FindVisitorById(id) : nullptr;
}

void CVisitorsRecordLink::SaveVisitors(std::vector<CVisitorRecord>* out) {
    if (!out || !CNPCActionManager::Exists()) return;
    // Visitors still on the streets or walking in are not kept.
    for (CNpc* v : CNPCActionManager::Instance()->visitors)
        if (v->wishes.wishMode != CNpc::kOutside && v->wishes.wishMode != CNpc::kEnteringGarden)
            out->push_back(GetRecord(v));
}

CVisitorRecord CVisitorsRecordLink::GetRecord(const CVisitorBase* visitor) {
    CVisitorRecord record;
    const CNpc* v = AsNpc(visitor);
    if (!v) return record;
    record.id = v->id;
    record.temperament = v->temperament;
    record.facing = v->look.facing;
    record.stayDeadline = v->timers.stayDeadline;
    record.zoneIndex = v->walk.zone;
    record.zoneCounter = v->walk.goalsInZone;
    record.happiness = v->wishes.happiness;
    record.actionCode = v->look.action;
    record.targetPosition = v->walk.goalPoint;
    record.wishMode = v->wishes.wishMode;
    record.position = v->BodyPosition();
    record.cell = v->cell;
    record.awaitingService = v->service.calledForService;
    return record;
}

void CVisitorsRecordLink::SetRecord(CVisitorBase* visitor, const CVisitorRecord& record) {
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
    v->look.facing = record.facing;
    v->timers.stayDeadline = record.stayDeadline;
    v->walk.zone = record.zoneIndex;
    v->walk.goalsInZone = record.zoneCounter;
    v->wishes.happiness = record.happiness;
    v->look.action = record.actionCode;
    v->walk.goalPoint = record.targetPosition;
    v->wishes.wishMode = record.wishMode;
    v->position = record.position;
    v->SetBodyPosition(record.position);
    v->cell = record.cell;
    v->service.calledForService = record.awaitingService;
}

void CVisitorsRecordLink::ClearServeMarks(CVisitorBase* visitor) {
    CNpc* v = AsNpc(visitor);
    if (!v) return;
    v->SetHovered(false);
    v->service.calledForService = false;
}

void CVisitorsRecordLink::CreateBody(CVisitorBase* visitor) {
    if (CNpc* v = AsNpc(visitor)) v->CreateBody();
}

void CVisitorsRecordLink::StartStayTimer(CVisitorBase* visitor) {
    if (CNpc* v = AsNpc(visitor)) v->StartStayTimer();
}

void CVisitorsRecordLink::SetNeedSearchDeadline(CVisitorBase* visitor) {
    if (CNpc* v = AsNpc(visitor)) v->SetNeedSearchDeadline();
}

// The visitor's idle timers are its reaction gates: the next admiration and
// the next complaint wait their intervals again.
void CVisitorsRecordLink::ResetIdleTimer(CVisitorBase* visitor) {
    if (CNpc* v = AsNpc(visitor)) {
        v->ResetContemplateDeadline();
        v->ResetComplaintDeadline();
    }
}

// A restored visitor visits on: the visit state is stored without its Enter.
void CVisitorsRecordLink::StartVisiting(CVisitorBase* visitor) {
    if (CNpc* v = AsNpc(visitor)) v->state = CActionVisit::Instance();
}
