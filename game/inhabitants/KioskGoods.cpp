// The kiosks' goods in the gardener's hand.
#include "game/inhabitants/KioskGoods.h"

#include "game/world/items/ItemCatalogue.h"

namespace kioskgoods {

namespace {

// By good number: none for the ticket, then lemonade, hot dog, toy, shirt.
constexpr int32_t kCarriedCategories[catalogue::kGoodCount] = {0, 24, 23, 22, 21};

}  // namespace

int32_t CarriedCategory(int32_t good) {
    return good > catalogue::kGoodTicket && good < catalogue::kGoodCount ? kCarriedCategories[good] : 0;
}

int32_t KioskId(int32_t good) {
    const catalogue::Item* store = catalogue::StoreOf(good);
    return store ? store->id : 0;
}

int32_t CarriedCategoryAtKiosk(int32_t kioskId) {
    for (int32_t good = catalogue::kGoodTicket + 1; good < catalogue::kGoodCount; ++good)
        if (kioskId != 0 && KioskId(good) == kioskId) return CarriedCategory(good);
    return 0;
}

int32_t KioskIdOfCarried(int32_t category) {
    for (int32_t good = catalogue::kGoodTicket + 1; good < catalogue::kGoodCount; ++good)
        if (category != 0 && CarriedCategory(good) == category) return KioskId(good);
    return 0;
}

}  // namespace kioskgoods
