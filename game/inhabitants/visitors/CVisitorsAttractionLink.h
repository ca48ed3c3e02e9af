#pragma once
// CVisitorsAttractionLink: the visitors' side of the garden world's
// CAttractionLink. It forwards to the visitor manager (CNPCActionManager,
// created on first use; ForgetItem creates none). InstallInhabitants
// installs one for the program. Main thread only.
#include "game/world/links/CAttractionLink.h"

class CVisitorsAttractionLink : public CAttractionLink {
public:
    void UpdateTotalWish(CItem* item, bool placed) override;
    void UpdateAttractiveness(CItem* item, bool placed) override;
    int32_t UpdateZoneAttractiveness(CMapCell* cell) override;
    void UpdatePlaces(CMapCell* cell, bool flag) override;
    void ClassifyCell(CMapCell* cell) override;
    void AddCellClass(int32_t cellClass) override;
    void ForgetItem(CItem* item) override;
};
