// What the player holds and what the player pays with: the hand and the
// purse, the two things every purchase touches.
#include "game/world/commands/CHand.h"

#include <utility>

#include "game/world/commands/CPurse.h"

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

CPurse& CPurse::Get() {
    static CPurse purse;
    return purse;
}

void CPurse::Set(int32_t amount) {
    if (amount < 0) {
        mMoney = 0;
        return;
    }
    mMoney = amount;
    mCounting = true;
}

void CPurse::Start(int32_t amount) {
    mMoney = amount;
    mCounting = false;
}
