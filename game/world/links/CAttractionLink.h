#pragma once
// CAttractionLink: what the garden world tells the visitors (the visitor
// manager CNPCActionManager, in game/inhabitants) when items come and go:
// the garden's total wish, each visitor type's and each zone's
// attractiveness, the zones' places, the cells' walk classes, and the items
// no visitor may hold on to any more. The inhabitants implement it and
// InstallInhabitants installs it; tests install recording fakes. While none
// is installed no item changes the visitors' wishes: every call is skipped
// and the zone reads -1. The visitor link's Reset ends the manager behind
// it. Main thread only.
#include <cstdint>

#include "game/world/links/TLinkSlot.h"

class CItem;
class CMapCell;

class CAttractionLink : public TLinkSlot<CAttractionLink> {
public:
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
};
