// The visitors' side of the garden world's visitor link: the manager's life,
// update, draw and saved values.
#include "game/inhabitants/visitors/CVisitorsLink.h"

#include "game/inhabitants/visitors/CNPCActionManager.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

CNPCActionManager* Manager() { return CNPCActionManager::Instance(); }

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

void CVisitorsLink::SelectNeedsRow() { Manager()->SelectNeedsRow(); }

void CVisitorsLink::ChooseServedVisitor() {
    // The first look drops a visitor no longer under the pointer, the
    // second takes the one there.
    CNPCActionManager* manager = Manager();
    manager->UpdateServedVisitor();
    const CGameWindowState* garden = CGameWindowState::Instance();
    if (garden && !garden->grid.visitorTarget) manager->UpdateServedVisitor();
}

void CVisitorsLink::Reset() { CNPCActionManager::Release(); }
