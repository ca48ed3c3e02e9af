// The visitors' side of the garden world's attraction link: what items
// coming and going do to the visitor manager's wishes, zones and walk classes.
#include "game/inhabitants/visitors/CVisitorsAttractionLink.h"

#include "game/inhabitants/visitors/CNPCActionManager.h"

void CVisitorsAttractionLink::UpdateTotalWish(CItem* item, bool placed) {
    CNPCActionManager::Instance()->UpdateTotalWish(item, placed);
}

void CVisitorsAttractionLink::UpdateAttractiveness(CItem* item, bool placed) {
    CNPCActionManager::Instance()->UpdateAttractiveness(item, placed);
}

// ZonesOfCell runs first so that found reflects the zones touched before UpdateZoneAttractiveness.
// The result is lastZone when at least one zone was touched, and -1 when none was.
int32_t CVisitorsAttractionLink::UpdateZoneAttractiveness(CMapCell* cell) {
    CNPCActionManager* m = CNPCActionManager::Instance();
    m->ZonesOfCell(cell);
    const bool found = !m->touchedZones.empty();
    m->UpdateZoneAttractiveness(cell);
    return found ? m->lastZone : -1;
}

void CVisitorsAttractionLink::UpdatePlaces(CMapCell* cell, bool flag) {
    CNPCActionManager::Instance()->UpdatePlaces(cell, flag);
}

void CVisitorsAttractionLink::ClassifyCell(CMapCell* cell) { CNPCActionManager::Instance()->ClassifyCell(cell); }

// The given class replaces cellClasses rather than being combined with it.
void CVisitorsAttractionLink::AddCellClass(int32_t cellClass) {
    CNPCActionManager::Instance()->cellClasses = cellClass;
}

// The Exists check means forgetting an item after the manager is released does nothing.
void CVisitorsAttractionLink::ForgetItem(CItem* item) {
    if (CNPCActionManager::Exists()) CNPCActionManager::Instance()->ForgetItem(item);
}
