#pragma once
// CGuiActionValues: the HUD controller's numbers from
// "scripts/values/guiActionValues.lua" (global table "GUIActionManager" with
// the tables "Prices", "Messages", "Certificates" and "FreeItems"), one
// int32 field per key, named after it; the price tables and the free-item
// schedules built from them.
//
// Reading rule: the garden's values loader's (game/world/values): numbers
// truncated toward zero, a missing key 0, anything that is not a number 0
// and logged, out-of-range numbers clamped and logged; a missing table reads
// 0 for all its keys and is logged once. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/TString.h"
#include "game/interface/values/GuiActionValueKeys.h"
#include "game/world/CNamedValue.h"
#include "game/world/items/ItemCataloguePrices.h"

class CValuesFile;

// One entry of a free-item schedule: the item number fixed by the program
// and the order key read from its "_ID" value.
struct CFreeItemRecord {
    int32_t m_itemId = 0;
    int32_t m_limit = 0;
    bool operator==(const CFreeItemRecord&) const = default;
};

struct CGuiActionValues {
#define GUI_ACTION_VALUE_FIELD(table, key) int32_t key = 0;
    GUI_ACTION_VALUE_KEYS(GUI_ACTION_VALUE_FIELD)
#undef GUI_ACTION_VALUE_FIELD

    // One key: its table, its name and its field.
    struct Key {
        const char* table;
        const char* name;
        int32_t CGuiActionValues::*field;
    };
    // Every key in reading order (266).
    static const std::vector<Key>& Keys();

    // Reads every key of the file's "GUIActionManager".
    static CGuiActionValues Read(const CValuesFile& file);

    // The five selling prices of the goods, by the names and in the order
    // of the item catalogue's goods list. The shop's prices
    // are the world's (CShopPrices).
    std::vector<CNamedValue> SalePrices() const;
    // The overview's panel moves a sale price by one between 0 and this.
    static constexpr int32_t kMaxPanelPrice = 20;
    // The highest price of good `good` (the goods list's index) the game can
    // hold: the panel's highest, or the start price where that is higher (the
    // panel only lowers it).
    int32_t HighestSalePrice(int32_t good) const;
    // The two free-item schedules of a new garden, each built in the
    // program's order and sorted stably by limit (equal limits keep it).
    std::vector<CFreeItemRecord> FreeItems() const;
    std::vector<CFreeItemRecord> FreeVisitorItems() const;
    // The four rewards ("empty", "bronze", "silver", "gold") of certificate
    // record 0 to 11; 0 for another record or name.
    int32_t Reward(int32_t record, const char* name) const;
};

// The value of the first entry named `name`, -1 when none is.
int32_t FindNamedValue(const std::vector<CNamedValue>& table, const TString& name);
// The index of the first entry named `name`, -1 when none is.
int32_t FindNamedIndex(const std::vector<CNamedValue>& table, const TString& name);

// The values file of the HUD controller.
inline constexpr const char* kGuiActionValuesFile = kPriceValuesFile;
