#pragma once
// CVisitorsLink: the visitors' side of the garden world's CVisitorLink. It
// forwards to the visitor manager (CNPCActionManager, created on first use).
// InstallInhabitants installs one for the program. Main thread only.
#include "game/world/links/CVisitorLink.h"

class CVisitorsLink : public CVisitorLink {
public:
    void Update(CMapCell* grid) override;
    void Release() override;
    void DrawVisitorsOnRow(int32_t row) override;
    void Init() override;
    void PrepareLoadedGarden() override;
    void CreateInitialVisitors() override;
    CVisitorSaveValues GetSaveValues() override;
    void SetSaveValues(const CVisitorSaveValues& values) override;
    void SelectNeedsRow() override;
    void ChooseServedVisitor() override;
    void Reset() override;
};
