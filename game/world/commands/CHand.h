#pragma once
// CHand: what the player holds. The world owns it: buying puts a kind from
// the shop into it, lifting puts an item of the garden into it, putting
// down empties it; the HUD shows its picture and reads the kind from here.
// It belongs to the garden; ResetGarden empties it. Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"

class CItem;

// A purchase put down: its kind, and whether it is one of the stores.
struct CPlacedPurchase {
    TString kind;  // empty: none
    bool store = false;
};

class CHand {
public:
    static CHand& Get();

    // The kind held: an item's code name; empty: nothing is held.
    TString kind;
    // The held kind's footprint (20, 40, 80, 160 or 360; 0 while empty).
    int32_t footprint = 0;
    // The shop's price of the held purchase, paid when it is put down
    // (-1: the kind has none and costs nothing).
    int32_t price = -1;
    // The item carried from the garden (null for a purchase) and the cell it
    // left.
    CItem* item = nullptr;
    TVec2 cell;
    // Buy mode: the shop is open for a purchase, and a held kind is one.
    bool buyMode = false;
    // The held item came from the garden: it goes back only by being put
    // down.
    bool fromGarden = false;
    // A store or a bench is being placed ("CPP_SetPlacingBench"), and the
    // last placement check let the held item stand where it is (the HUD's
    // bench choice may then close).
    bool placingBench = false;
    bool placementOk = true;

    bool IsEmpty() const { return kind.Length() == 0; }
    // Takes a kind into the hand (replacing what was held, but keeping a
    // lifted item and its cell).
    void Take(const TString& heldKind, int32_t heldFootprint, int32_t heldPrice);
    // Empties the hand: kind, footprint, price, item and cell (the modes
    // stay).
    void Release();

    // The last purchase put down, for the shop to mark bought; TakePlaced
    // hands it over once (an empty kind: none since the last call).
    CPlacedPurchase TakePlaced();
    void SetPlaced(const TString& placedKind, bool store) { mPlaced = CPlacedPurchase{placedKind, store}; }

    void Reset() { *this = CHand(); }

private:
    CPlacedPurchase mPlaced;
};
