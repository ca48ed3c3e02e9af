#pragma once
// CVisitorsLink: the visitors' side of the garden world's CVisitorLink. It
// forwards to the visitor manager (CNPCActionManager, created on first use)
// and the visitors (CNpc). InstallInhabitants installs one for the program.
// Main thread only.
#include "game/world/links/CVisitorLink.h"

class CVisitorsLink : public CVisitorLink {
public:
    void Update(CMapCell* grid) override;
    void Release() override;
    void DrawVisitorsOnRow(int32_t row) override;
    void Init() override;
    void PrepareLoadedGarden() override;
    void CreateInitialVisitors() override;
    CVisitorBase* FindVisitorById(int32_t id) override;
    void SaveVisitors(std::vector<CVisitorRecord>* out) override;
    CVisitorSaveValues GetSaveValues() override;
    void SetSaveValues(const CVisitorSaveValues& values) override;
    void UpdateTotalWish(CItem* item, bool placed) override;
    void UpdateAttractiveness(CItem* item, bool placed) override;
    int32_t UpdateZoneAttractiveness(CMapCell* cell) override;
    void UpdatePlaces(CMapCell* cell, bool flag) override;
    void ClassifyCell(CMapCell* cell) override;
    void AddCellClass(int32_t cellClass) override;
    void ForgetItem(CItem* item) override;
    void SelectNeedsRow() override;
    CVisitorRecord GetRecord(const CVisitorBase* visitor) override;
    void SetRecord(CVisitorBase* visitor, const CVisitorRecord& record) override;
    void ClearServeMarks(CVisitorBase* visitor) override;
    void CreateBody(CVisitorBase* visitor) override;
    void StartStayTimer(CVisitorBase* visitor) override;
    void SetNeedSearchDeadline(CVisitorBase* visitor) override;
    void ResetIdleTimer(CVisitorBase* visitor) override;
    void StartVisiting(CVisitorBase* visitor) override;
    void Reset() override;
};
