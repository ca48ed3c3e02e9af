#pragma once
// CVisitorLink: what the garden world asks of the visitors (the visitor
// manager CNPCActionManager and the visitors CNpc), which live in
// game/inhabitants. The inhabitants implement it and InstallInhabitants
// installs it; tests install recording fakes. While none is installed the
// garden has no visitors: updates and draws do nothing, look-ups answer
// null or zero, and no item changes the visitors' wishes. Set does not take
// ownership. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/TVec.h"

class CItem;
class CMapCell;

// A visitor as the garden holds him (a cell's visitor, the one hovered or
// waiting to be served): game/inhabitants' CNpc derives from it. The garden
// names no class of the libraries above it.
class CVisitorBase {
public:
    virtual ~CVisitorBase() = default;

protected:
    CVisitorBase() = default;
};

// The visitor manager's values that the save file keeps.
struct CVisitorSaveValues {
    int32_t totalWish = 0;
    int32_t spawnLevel = 0;  // 0 or 1
    int32_t levelSteps[4] = {0, 0, 0, 0};
    int32_t spawnCount = 0;
    // Catch-up target: spawn level, step and count.
    int32_t catchUpLevel = 0;
    int32_t catchUpStep = 0;
    int32_t catchUpCount = 0;
};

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

class CVisitorLink {
public:
    virtual ~CVisitorLink() = default;
    static CVisitorLink* Get();
    static void Set(CVisitorLink* link);

    // The visitors' per-frame update, after the gardener's queue; no
    // visitor is spawned while the tutorial runs.
    virtual void Update(CMapCell* grid) = 0;
    // Deletes every visitor, the visitor-state singletons and the lists.
    virtual void Release() = 0;
    // Draws the visitors standing on the row.
    virtual void DrawVisitorsOnRow(int32_t row) = 0;
    // The manager's set-up right after the garden is loaded.
    virtual void Init() = 0;
    // A loaded garden's items are coming: reads the manager's values and
    // builds its tables (what Init does itself for a new garden).
    virtual void PrepareLoadedGarden() = 0;
    // The 48 starting visitors of a new garden.
    virtual void CreateInitialVisitors() = 0;
    // The visitor with the id, or null.
    virtual CVisitorBase* FindVisitorById(int32_t id) = 0;
    // Appends, in list order, the record of every visitor the save file
    // keeps (wish mode neither 0 nor 1); the save makes the bytes.
    virtual void SaveVisitors(std::vector<CVisitorRecord>* out) = 0;
    // The manager's values that the save file keeps.
    virtual CVisitorSaveValues GetSaveValues() = 0;
    virtual void SetSaveValues(const CVisitorSaveValues& values) = 0;
    // Adds (placed) or withdraws the item's attractiveness to or from the
    // garden's total wish, never below 0, then recomputes the ticket-price
    // wish. Placing then removing an item leaves the total as it was.
    // Sign rule: placed adds the item's attractiveness as it stands, a
    // removal subtracts that same value; callers never negate it first.
    virtual void UpdateTotalWish(CItem* item, bool placed) = 0;
    // Adds or subtracts the item's attractiveness, weighted by each visitor
    // type's interest, to each type's total.
    virtual void UpdateAttractiveness(CItem* item, bool placed) = 0;
    // The same for the visitor zones holding the cell; answers the number of
    // the last zone it updated (the item keeps it in zoneRef), -1 for none.
    virtual int32_t UpdateZoneAttractiveness(CMapCell* cell) = 0;
    // Rebuilds the place lists of the zones holding the cell.
    virtual void UpdatePlaces(CMapCell* cell, bool flag) = 0;
    // Appends the cell's walk class (0 road, 1 other item, 2 hole, 3 plant)
    // to the list of changed cells.
    virtual void ClassifyCell(CMapCell* cell) = 0;
    // Appends a walk class the caller names (same codes) to that list.
    virtual void AddCellClass(int32_t cellClass) = 0;
    // Clears every visitor's reference to the item.
    virtual void ForgetItem(CItem* item) = 0;
    // Re-selects the visitors' need probabilities from the unlocked stores.
    virtual void SelectNeedsRow() = 0;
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
    // The garden ended: forget everything that belonged to it (visitor ids
    // start again).
    virtual void Reset() = 0;
};
