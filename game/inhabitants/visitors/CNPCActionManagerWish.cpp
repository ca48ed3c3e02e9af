// The garden's total wish, the attractiveness of its zones and items per
// visitor type, the visitor limit and the purchase at a kiosk.
#include <algorithm>

#include "engine/foundation/TSaturated.h"
#include "game/inhabitants/visitors/CNPCActionManager.h"
#include "game/inhabitants/visitors/CNpc.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/items/CItem.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/links/CHudLink.h"
#include "game/world/screen/CGardenTime.h"

namespace {

// The attractiveness column of an item: 0 bush, 1 flower, 2 tree, 3 statue
// or fountain, 4 road; -1 for none.
int32_t ColumnOf(const CItem* item) {
    // The category is checked before the id, so any item in the three plant categories maps by
    // category whatever its id.
    switch (item->category) {
        case 20:
            return 1;
        case 21:
            return 2;
        case 22:
            return 0;
        default:
            break;
    }
    switch (item->id) {
        case 40:
        case 41:
        case 47:
        case 48:
        case 49:
            return 3;
        case 51:
            return 4;
        default:
            return -1;
    }
}

// +1 for a placement and for the removal of an unloved item, -1 otherwise.
int32_t SignOf(const CItem* item, bool placed) { return placed || item->attractiveness < 0 ? 1 : -1; }

// The price as a percentage of 20, truncated.
int32_t PricePercent(int32_t price) { return int32_t(int64_t(price) * 100 / 20); }

}  // namespace

// Transposes values.attractive from [kind][type] to [type][kind] for four visitor types and five
// columns. UpdateAttractiveness and CandidateValue read the result, so this must run first.
void CNPCActionManager::BuildAttractiveTable() {
    for (int32_t t = 0; t < 4; ++t)
        for (int32_t kind = 0; kind < 5; ++kind) attractivenessTable[t][kind] = values.attractive[kind][t];
}

void CNPCActionManager::UpdateTotalWish(CItem* item, bool placed) {
    if (!item) return;
    // The saturating add avoids overflow, the max keeps totalWish at zero or above, and the ticket
    // limit is recomputed after every change.
    totalWish = std::max(AddSaturated(totalWish, SignOf(item, placed) * item->attractiveness), 0);
    UpdateTicketWish();
}

// Each type's delta is the table value scaled by the item's attractiveness as a percentage,
// truncated through a 64-bit product. Example: table 40 and attractiveness 25 placed give +10.
// Items with no column zero every delta. UpdateZoneAttractiveness consumes these, so this call
// comes first.
void CNPCActionManager::UpdateAttractiveness(CItem* item, bool placed) {
    const int32_t column = item ? ColumnOf(item) : -1;
    for (int32_t t = 0; t < 4; ++t) {
        typeDelta[t] = column < 0 ? 0
                                  : SignOf(item, placed) *
                                        int32_t(int64_t(attractivenessTable[t][column]) * item->attractiveness / 100);
    }
}

// With an item, a zone is touched when any of its cells is covered by the item anchored at this
// cell. Without one, the cell must be one of the zone's four corners.
void CNPCActionManager::ZonesOfCell(CMapCell* cell) {
    touchedZones.clear();
    if (!cell) return;
    CItem* item = cell->GetItem(0);
    for (int32_t z = 0; z < kZones; ++z) {
        const int32_t left = int32_t(zoneCorners[z][0].x), top = int32_t(zoneCorners[z][0].y);
        const int32_t right = int32_t(zoneCorners[z][3].x), bottom = int32_t(zoneCorners[z][3].y);
        bool found = false;
        if (item) {
            for (int32_t x = left; x <= right && !found; ++x)
                for (int32_t y = top; y <= bottom && !found; ++y)
                    found = item->ContainsCell(cell->row, cell->column, y, x);
        } else {
            for (const TVec2& corner : zoneCorners[z])
                if (int32_t(corner.x) == cell->column && int32_t(corner.y) == cell->row) found = true;
        }
        if (found) touchedZones.push_back(z);
    }
}

void CNPCActionManager::UpdateZoneAttractiveness(CMapCell* cell) {
    ZonesOfCell(cell);
    for (int32_t z : touchedZones) {
        // Zones are pushed in rising order, so lastZone ends as the highest touched zone. Zone
        // values stay at zero or above.
        lastZone = z;
        for (int32_t t = 0; t < 4; ++t) zoneAttractiveness[t][z] = std::max(zoneAttractiveness[t][z] + typeDelta[t], 0);
    }
    touchedZones.clear();
}

// Band 0 covers totalWish up to max[0] and band 9 anything above min[9]. Otherwise the band is the
// one whose (min, max] range holds it, and with none found maxVisitors is left unchanged. A
// missing HUD makes the price -1, which falls in the cheapest tier. Example: v = 40 in band 3 at
// price 8 → p = 40 → 30 visitors.
void CNPCActionManager::UpdateTicketWish() {
    CHudLink* hud = CHudLink::Get();
    const int32_t p = PricePercent(hud ? hud->GetSalePrice(catalogue::GoodName(catalogue::kGoodTicket)) : -1);
    const int32_t w = totalWish;
    int32_t band = -1;
    if (w <= values.limitMaxTotalWish[0]) {
        band = 0;
    } else if (w > values.limitMinTotalWish[9]) {
        band = 9;
    } else {
        for (int32_t b = 1; b <= 8; ++b)
            if (values.limitMinTotalWish[b] < w && w <= values.limitMaxTotalWish[b]) band = b;
    }
    if (band < 0) return;
    const double v = values.limitMaxVisitors[band];
    double allowed = 0;
    if (p <= 15)
        allowed = v * 0.5 + v;
    else if (p <= 30)
        allowed = v;
    else if (p <= 50)
        allowed = band == 0 ? v - v / 3 : v - v * 0.25;
    else if (p <= 75)
        allowed = band == 0 ? v - v * 0.5 : v - v / 3;
    else
        allowed = band == 0 ? v - (v / 3 + v * 0.5) : v - v * 0.5;
    maxVisitors = std::max(int32_t(allowed), 0);
}

// Only five wish ranges give a base chance, and totalWish in the gaps between them returns 0.
// Example: base 60 at price 5 → p = 25 → 60. At price 20 → p = 100 → 60 − 30 − 20 = 10.
int32_t CNPCActionManager::GetPurchaseChance(const CNpc*, int32_t price) const {
    const int32_t w = totalWish;
    int32_t b = 0;
    if (w <= values.limitMaxTotalWish[2])
        b = values.wishToBuy[0];
    else if (w > values.limitMinTotalWish[9])
        b = values.wishToBuy[4];
    else if (values.limitMinTotalWish[3] < w && w <= values.limitMaxTotalWish[4])
        b = values.wishToBuy[1];
    else if (values.limitMinTotalWish[5] < w && w <= values.limitMaxTotalWish[6])
        b = values.wishToBuy[2];
    else if (values.limitMinTotalWish[7] < w && w <= values.limitMaxTotalWish[8])
        b = values.wishToBuy[3];
    else
        return 0;
    const int32_t p = PricePercent(price);
    if (p <= 15) return b + b / 2;
    if (p <= 30) return b;
    if (p <= 50) return b - b / 3;
    if (p <= 75) return b - b / 2;
    return b - b / 2 - b / 3;
}

// A need without a kiosk good, or a missing HUD, gives price 0, which lands in the cheapest tier.
bool CNPCActionManager::BuysAtKiosk(int32_t need) const {
    const char* good = CNpc::KioskGood(need);
    int32_t price = 0;
    if (good) {
        CHudLink* hud = CHudLink::Get();
        price = hud ? hud->GetSalePrice(good) : 0;
    }
    return GetPurchaseChance(nullptr, price) >= CGardenTime::Roll(0, 100);
}

// Returns 0 for a type outside 0..3 or for an item with no attractiveness column.
int32_t CNPCActionManager::CandidateValue(int32_t type, const CItem* item) const {
    const int32_t column = item ? ColumnOf(item) : -1;
    return column >= 0 && type >= 0 && type < 4 ? attractivenessTable[type][column] : 0;
}
