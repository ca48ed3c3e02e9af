// The player's money.
#include "game/world/commands/CPurse.h"

// Keeps the one purse, made on first call; Set starts the HUD's counter, and Start leaves it idle.
CPurse& CPurse::Get() {
    static CPurse purse;
    return purse;
}

void CPurse::Set(int32_t amount) {
    // A negative amount such as Set(-5) stores 0 and leaves the counter as it was.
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
