#pragma once
// The goods of the kiosks, as the gardener carries them: each store of the
// item catalogue sells one good (catalogue::StoreOf), which the gardener
// takes at the kiosk and hands to the visitor who waits for it. In his hand
// a good is a tool of a category of its own (21 to 24). Constant, any
// thread.
#include <cstdint>

namespace kioskgoods {

// The category of the good (catalogue::kGoodLemonade ...) in the gardener's
// hand; 0 for the ticket and any other number.
int32_t CarriedCategory(int32_t good);
// The building id of the kiosk that sells the good; 0 for the ticket and
// any other number.
int32_t KioskId(int32_t good);
// The category of the goods the kiosk of that building id sells; 0 when no
// kiosk has the id.
int32_t CarriedCategoryAtKiosk(int32_t kioskId);
// The building id of the kiosk whose goods are of that category in the
// gardener's hand; 0 when none are.
int32_t KioskIdOfCarried(int32_t category);

}  // namespace kioskgoods
