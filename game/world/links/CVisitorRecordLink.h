#pragma once
// CVisitorRecordLink: what the garden world asks of the visitors one by one
// (CNpc, in game/inhabitants): finding one by id, the fields the save file
// and the serve command read and write, and restarting a loaded visitor. The
// inhabitants implement it and InstallInhabitants installs it; tests install
// recording fakes. While none is installed no visitor is found, the save
// keeps none, a record reads as the default and every other call is
// skipped. The visitor link's Reset ends the manager behind it. Main thread
// only.
#include <cstdint>
#include <vector>

#include "engine/foundation/TVec.h"
#include "game/world/links/TLinkSlot.h"

class CMapCell;
class CVisitorBase;

// The visitors of a garden: the visitor manager's pool, the only visitors it
// makes, with ids 1 to 48 (numbered afresh for every garden), so the only ids
// a save file holds.
constexpr int32_t kVisitorPoolSize = 48;

// The fields of one visitor that the save file keeps (the zone's index and
// counter are written, not read back).
struct CVisitorSavedState {
    int32_t id = 0;
    int32_t temperament = 0;   // 0 to 4
    int32_t facing = 0;        // 0 to 3
    int32_t stayDeadline = 0;  // game-clock ms
    int32_t zoneIndex = 0;
    int32_t zoneCounter = 0;
    int32_t happiness = 0;
};

// The fields of one visitor that the garden reads and writes.
struct CVisitorRecord : CVisitorSavedState {
    int32_t actionCode = 0;  // 5 seated on a bench, 0 standing
    TVec2 targetPosition;    // world pixels
    int32_t wishMode = 0;    // 0 coming in, 2 leaving, 3 wandering, ...
    TVec2 position;          // the body sprite's, world pixels
    CMapCell* cell = nullptr;
    bool awaitingService = false;
};

class CVisitorRecordLink : public TLinkSlot<CVisitorRecordLink> {
public:
    // The visitor with the id, or null.
    virtual CVisitorBase* FindVisitorById(int32_t id) = 0;
    // Appends, in list order, the record of every visitor the save file
    // keeps (wish mode neither 0 nor 1); the save makes the bytes.
    virtual void SaveVisitors(std::vector<CVisitorRecord>* out) = 0;
    // A visitor's fields, and writing them back.
    virtual CVisitorRecord GetRecord(const CVisitorBase* visitor) = 0;
    virtual void SetRecord(CVisitorBase* visitor, const CVisitorRecord& record) = 0;
    // A serve command for the visitor was cancelled: clears his served
    // marks (the awaiting-service flag among them) and his highlight.
    virtual void ClearServeMarks(CVisitorBase* visitor) = 0;
    // Creates the body sprite by type and variant.
    virtual void CreateBody(CVisitorBase* visitor) = 0;
    // Stay deadline := game clock + the stay time of its temperament.
    virtual void StartStayTimer(CVisitorBase* visitor) = 0;
    // Re-arms the next need search from the wish mode.
    virtual void SetNeedSearchDeadline(CVisitorBase* visitor) = 0;
    // Re-arms the idle deadline.
    virtual void ResetIdleTimer(CVisitorBase* visitor) = 0;
    // Puts the visitor into the visiting state (CActionVisit), as a loaded
    // visitor restarts.
    virtual void StartVisiting(CVisitorBase* visitor) = 0;
};
