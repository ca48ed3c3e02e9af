#pragma once
// CVisitorsRecordLink: the visitors' side of the garden world's
// CVisitorRecordLink. It reaches each visitor (CNpc) through the garden's
// CVisitorBase and the visitor manager's list; a base that is no visitor of
// this library reads as the default record and is otherwise left alone.
// InstallInhabitants installs one for the program. Main thread only.
#include "game/world/links/CVisitorRecordLink.h"

class CVisitorsRecordLink : public CVisitorRecordLink {
public:
    CVisitorBase* FindVisitorById(int32_t id) override;
    void SaveVisitors(std::vector<CVisitorRecord>* out) override;
    CVisitorRecord GetRecord(const CVisitorBase* visitor) override;
    void SetRecord(CVisitorBase* visitor, const CVisitorRecord& record) override;
    void ClearServeMarks(CVisitorBase* visitor) override;
    void CreateBody(CVisitorBase* visitor) override;
    void StartStayTimer(CVisitorBase* visitor) override;
    void SetNeedSearchDeadline(CVisitorBase* visitor) override;
    void ResetIdleTimer(CVisitorBase* visitor) override;
    void StartVisiting(CVisitorBase* visitor) override;
};
