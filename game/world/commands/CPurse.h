#pragma once
// CPurse: the player's money. The world owns it: buying, selling, refunds
// and rewards change it here, the HUD's counter shows it and the save file
// keeps it. It belongs to the garden; ResetGarden empties it. Main thread
// only.
#include <cstdint>

#include "engine/foundation/TSaturated.h"

class CPurse {
public:
    static CPurse& Get();

    int32_t Money() const { return mMoney; }
    // Whether a cost can be paid from the money.
    bool CanPay(int32_t cost) const { return mMoney >= cost; }
    // Sets the money and starts the HUD's counter toward it; a negative
    // amount stores 0 and leaves the counter as it is.
    void Set(int32_t amount);
    // Adds to the money (a sale, a reward); whoever adds starts the counter.
    // The money stops at INT32_MAX: a long game or a high price never wraps
    // it to a debt.
    void Add(int32_t amount) { mMoney = AddSaturated(mMoney, amount); }
    // A garden's money at its start: the counter stays idle.
    void Start(int32_t amount);
    // The HUD's counter runs until the money shown has caught up.
    bool IsCounting() const { return mCounting; }
    void SetCounting(bool on) { mCounting = on; }
    void Reset() { *this = CPurse(); }

private:
    int32_t mMoney = 0;
    bool mCounting = false;
};
