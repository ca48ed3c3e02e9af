// CPlayerActionManager: the queue's construction, release and field access.
#include "game/world/grid/CPlayerActionManager.h"

#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CState.h"
#include "game/world/screen/CGameWindowState.h"

namespace {
CPlayerActionManager* gQueue = nullptr;
}

CPlayerActionManager::CPlayerActionManager() {
    if (CGameWindowState* garden = CGameWindowState::Instance()) gardener = garden->gardener;
    for (auto& entry : toolTable) entry[0] = entry[1] = -1;
}

CPlayerActionManager::~CPlayerActionManager() {
    for (CActionRecord* record : records) delete record;
}

CPlayerActionManager* CPlayerActionManager::Instance() {
    if (!gQueue) gQueue = new CPlayerActionManager();
    return gQueue;
}

void CPlayerActionManager::Release() {
    if (!gQueue) return;
    if (CGardenerLink* link = CGardenerLink::Get()) {
        for (int32_t i = 0; i < kGardenerStateCount; ++i)
            if (CState* state = link->GetState(EGardenerState(i))) state->ReleaseInstance();
    }
    for (CActionRecord* record : gQueue->records) delete record;
    gQueue->records.clear();
    gQueue->gardener = nullptr;
    gQueue->state = nullptr;
    gQueue->targetCell = nullptr;
    gQueue->carriedItem = nullptr;
    gQueue->currentRecord = nullptr;
    gQueue->lastRecord = nullptr;
    delete gQueue;
    gQueue = nullptr;
}

CActionRecord* CPlayerActionManager::GetCurrentAction() const {
    if (lastIndex < 0 || lastIndex >= int32_t(records.size())) return nullptr;
    return records[size_t(lastIndex)];
}

void CPlayerActionManager::MarkCell(int32_t x, int32_t y, int32_t quantity, int32_t capacity) {
    if (!garden::IsInGrid(x, y)) return;
    toolTable[garden::CellIndex(x, y)][0] = quantity;
    toolTable[garden::CellIndex(x, y)][1] = capacity;
}

void CPlayerActionManager::ClearCell(int32_t x, int32_t y) { MarkCell(x, y, -1, -1); }
