#pragma once
// CVisitorLink: what the garden world asks of the visitor manager
// (CNPCActionManager), which lives in game/inhabitants: its life, the
// per-frame update and draw, the values the save file keeps and the needs it
// offers. What a visitor is asked one by one goes through CVisitorRecordLink,
// what items do to the visitors through CAttractionLink. The inhabitants
// implement it and InstallInhabitants installs it; tests install recording
// fakes. While none is installed the garden has no visitors: updates and
// draws do nothing and the saved values read as zero. This link's Reset ends
// the manager behind all three. Main thread only.
#include <cstdint>

#include "game/world/links/TLinkSlot.h"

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

class CMapCell;

class CVisitorLink : public TLinkSlot<CVisitorLink> {
public:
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
    // The manager's values that the save file keeps.
    virtual CVisitorSaveValues GetSaveValues() = 0;
    virtual void SetSaveValues(const CVisitorSaveValues& values) = 0;
    // Re-selects the visitors' need probabilities from the unlocked stores.
    virtual void SelectNeedsRow() = 0;
    // Chooses the visitor the gardener can serve under the pointer as the
    // garden holds it now (its point, the hover mark), as the update does
    // (the grid's visitorTarget): a click is judged at its own point, not
    // at the one the last update saw.
    virtual void ChooseServedVisitor() = 0;
    // The garden ended: forget everything that belonged to it (visitor ids
    // start again).
    virtual void Reset() = 0;
};
