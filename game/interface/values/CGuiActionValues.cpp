// Reads the HUD controller's values file and builds the price tables and the
// free-item schedules from it.
#include "game/interface/values/CGuiActionValues.h"

#include <algorithm>
#include <cstring>

#include "game/world/items/ItemCatalogue.h"
#include "game/world/values/CValuesFile.h"

namespace {

// The selling prices' keys, in the catalogue's goods order.
int32_t CGuiActionValues::*const kSalePrices[catalogue::kGoodCount] = {
    &CGuiActionValues::initPriceTicket, &CGuiActionValues::initPriceLemonade, &CGuiActionValues::initPriceHotdog,
    &CGuiActionValues::initPriceToy, &CGuiActionValues::initPriceShirt};

// The free-item schedules in building order: item number, "_ID" key.
struct FreeRow {
    // The number the schedule stores for this item; BuildSchedule copies it as the record's
    // m_itemId.
    int32_t itemId;
    // A member pointer, so one table can read any of the "_ID" fields.
    int32_t CGuiActionValues::*field;
};
#define FREE(id, key) \
    { id, &CGuiActionValues::key }
// Item numbers are not in order. BuildSchedule sorts by the value read, and the stable sort keeps
// this listed order among equal limits: if SeedBush_ID and SeedNarcissus_ID both read 0, item 0
// comes before item 1.
const FreeRow kFreeItems[] = {
    FREE(0, SeedBush_ID),       FREE(1, SeedNarcissus_ID),    FREE(3, StatueBear_ID),     FREE(2, TreePalm_ID),
    FREE(4, SeedTulip_ID),      FREE(18, BigFountain_ID),     FREE(17, TreeJacaranda_ID), FREE(5, SeedLupin_ID),
    FREE(6, SmallFountain_ID),  FREE(7, SeedBushFern_ID),     FREE(8, TreeCedar_ID),      FREE(9, SeedLily_ID),
    FREE(12, SeedBushHosta_ID), FREE(10, StatueLion_ID),      FREE(11, SeedSunflower_ID), FREE(13, TreeRed_ID),
    FREE(14, SeedRose_ID),      FREE(15, Seedantedeschia_ID), FREE(16, StatuePeasant_ID),
};
// Bench (item 1) is listed last, so when its limit equals another item's limit it follows that
// item after sorting.
const FreeRow kFreeVisitorItems[] = {
    FREE(0, Lemonade_ID), FREE(2, HotDog_ID), FREE(3, TShirt_ID), FREE(4, Toy_ID), FREE(1, Bench_ID),
};
#undef FREE

// The rewards of the twelve records: unlock ("empty"), bronze, silver, gold.
#define REWARDS(prefix)                                                                        \
    {                                                                                          \
        &CGuiActionValues::prefix##_Reward_Unlock, &CGuiActionValues::prefix##_Reward_Bronze,  \
            &CGuiActionValues::prefix##_Reward_Silver, &CGuiActionValues::prefix##_Reward_Gold \
    }
// The row index is the record number Reward takes, and the columns follow its names "empty",
// "bronze", "silver" and "gold"; record 3 with "silver" reads CertLand_Reward_Silver.
int32_t CGuiActionValues::*const kRewards[12][4] = {
    REWARDS(CertGarden),  REWARDS(AwardFloric),     REWARDS(AwardBotanic), REWARDS(CertLand),
    REWARDS(AwardGarden), REWARDS(AwardLandDesign), REWARDS(CertTourism),  REWARDS(AwardPopular),
    REWARDS(AwardQAServ), REWARDS(CertAmbitental),  REWARDS(AwardRecycle), REWARDS(AwardAmbPres),
};
#undef REWARDS

// Pairs each fixed item number with the value read for its key, then sorts ascending by that
// value.
std::vector<CFreeItemRecord> BuildSchedule(const CGuiActionValues& values, const FreeRow* rows, size_t count) {
    std::vector<CFreeItemRecord> list;
    list.reserve(count);
    for (size_t i = 0; i < count; ++i) list.push_back({rows[i].itemId, values.*rows[i].field});
    std::stable_sort(list.begin(), list.end(),
                     [](const CFreeItemRecord& a, const CFreeItemRecord& b) { return a.m_limit < b.m_limit; });
    return list;
}

}  // namespace

// Built once, on the first call, from the key list macro. The list's order is the reading order,
// and Read looks a table up again whenever the table name changes between neighbouring keys.
const std::vector<CGuiActionValues::Key>& CGuiActionValues::Keys() {
    static const std::vector<Key> keys = {
#define GUI_ACTION_VALUE_KEY(table, key) {#table, #key, &CGuiActionValues::key},
        GUI_ACTION_VALUE_KEYS(GUI_ACTION_VALUE_KEY)
#undef GUI_ACTION_VALUE_KEY
    };
    return keys;
}

CGuiActionValues CGuiActionValues::Read(const CValuesFile& file) {
    CGuiActionValues values;
    const CValuesTable root = file.Global("GUIActionManager");
    // Each table is looked up once, so a missing one is logged once.
    const char* current = nullptr;
    // Never used as it stands: current is null at the first key, which forces a lookup by name.
    CValuesTable table = root;
    for (const Key& key : Keys()) {
        if (!current || std::strcmp(current, key.table) != 0) {
            current = key.table;
            table = root.Table(key.table);
        }
        // Each value follows the loader's rules for missing or non-number keys.
        values.*key.field = table.Int(key.name);
    }
    return values;
}

std::vector<CNamedValue> CGuiActionValues::SalePrices() const {
    std::vector<CNamedValue> table;
    table.reserve(catalogue::kGoodCount);
    for (int32_t good = 0; good < catalogue::kGoodCount; ++good)
        table.emplace_back(TString(catalogue::GoodName(good)), this->*kSalePrices[good]);
    return table;
}

// A start price of 25 gives 25 and a start price of 12 gives 20. An index outside the goods list
// gives the panel maximum of 20.
int32_t CGuiActionValues::HighestSalePrice(int32_t good) const {
    if (good < 0 || good >= catalogue::kGoodCount) return kMaxPanelPrice;
    return std::max(kMaxPanelPrice, this->*kSalePrices[good]);
}

std::vector<CFreeItemRecord> CGuiActionValues::FreeItems() const {
    return BuildSchedule(*this, kFreeItems, std::size(kFreeItems));
}

std::vector<CFreeItemRecord> CGuiActionValues::FreeVisitorItems() const {
    return BuildSchedule(*this, kFreeVisitorItems, std::size(kFreeVisitorItems));
}

// Names are matched exactly and case-sensitively with strcmp; a null name, an unknown name or a
// record outside 0 to 11 gives 0.
int32_t CGuiActionValues::Reward(int32_t record, const char* name) const {
    if (record < 0 || record >= 12 || !name) return 0;
    static const char* const kNames[4] = {"empty", "bronze", "silver", "gold"};
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(name, kNames[i]) == 0) return this->*kRewards[record][i];
    return 0;
}

// Linear scan, so with duplicate names the first entry wins.
int32_t FindNamedIndex(const std::vector<CNamedValue>& table, const TString& name) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name) return int32_t(i);
    return -1;
}

// A stored value of -1 cannot be told apart from a missing name; FindNamedIndex can.
int32_t FindNamedValue(const std::vector<CNamedValue>& table, const TString& name) {
    const int32_t index = FindNamedIndex(table, name);
    return index < 0 ? -1 : table[size_t(index)].value;
}
