// What the tick asks of the visitors' sight, approach, needs and the served
// visitor. These members are the places the sight cycle, the approach
// cells, the need rows and the served-visitor rule fill; until then nobody
// notices anything, no need arises (row 0: every chance 0) and nobody is
// served, and the visit loop of walking, wandering and leaving runs on its
// own.
#include "game/inhabitants/visitors/CNPCActionManager.h"

void CNPCActionManager::SelectNeedsRow() {
    for (auto& type : sortedNeeds)
        for (NeedEntry& entry : type) entry = NeedEntry{};
}

void CNPCActionManager::LookAhead(CMapCell*, CNpc*) {}

bool CNPCActionManager::ChooseApproachCells(CMapCell*, CNpc*, CItem*) { return false; }

bool CNPCActionManager::UpdateServedVisitor() { return false; }
