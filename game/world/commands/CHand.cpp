// What the player holds.
#include "game/world/commands/CHand.h"

#include <utility>

CHand& CHand::Get() {
    static CHand hand;
    return hand;
}

void CHand::Take(const TString& heldKind, int32_t heldFootprint, int32_t heldPrice) {
    kind = heldKind;
    footprint = heldFootprint;
    price = heldPrice;
}

void CHand::Release() {
    kind = TString();
    footprint = 0;
    price = -1;
    item = nullptr;
    cell = TVec2();
}

CPlacedPurchase CHand::TakePlaced() { return std::exchange(mPlaced, CPlacedPurchase()); }
