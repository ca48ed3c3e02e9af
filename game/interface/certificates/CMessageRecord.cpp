// The fixed tables of the eighteen unlock messages.
#include "game/interface/certificates/CMessageRecord.h"

#include <iterator>

#include "game/interface/values/CGuiActionValues.h"

namespace {

using V = CGuiActionValues;
using S = CStatistics;

// Certificate record of each message id. Messages 0 to 3 map to records 0, 3, 6 and 9, and
// messages 4 to 11 fill the records between them. For example, message 4 maps to record 1 and
// message 11 maps to record 11.
constexpr int32_t kCertificateOfMessage[12] = {0, 3, 6, 9, 1, 2, 4, 5, 7, 8, 10, 11};
// Messages 0 to 11 have four stages each: stage 0 and then bronze, silver and gold. Message 13 has
// 19 stages (stage 0 plus 18 free items) and message 16 has 5 (stage 0 plus 4 visitor items).
// Message 17 has 2 (stage 0 and the trash can), and messages 12, 14 and 15 have stage 0 only.
constexpr int32_t kStageCounts[kMessageIds] = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 1, 19, 1, 1, 5, 2};
// Indexed by message id, not by certificate record.
const char* const kScripts[12] = {
    "DoModal('scripts/cert_gardening.lua')",    "DoModal('scripts/cert_landscape.lua')",
    "DoModal('scripts/cert_tourism.lua')",      "DoModal('scripts/cert_ambiental.lua')",
    "DoModal('scripts/awrd_floriculture.lua')", "DoModal('scripts/awrd_botanic.lua')",
    "DoModal('scripts/awrd_gardenarts.lua')",   "DoModal('scripts/awrd_landscape.lua')",
    "DoModal('scripts/awrd_popularity.lua')",   "DoModal('scripts/awrd_qualitysvs.lua')",
    "DoModal('scripts/awrd_recycling.lua')",    "DoModal('scripts/awrd_ambientalpsv.lua')",
};
// Indexed by message id, like kScripts.
const char* const kPrefixes[12] = {"Gard",   "Land",    "Tour", "Amb", "Flo", "Bot",
                                   "GardAr", "LandDes", "Pop",  "Qua", "Rec", "AmbPre"};

// One trigger of a table: watched value and the values field of its limit;
// a week streak adds its count to the current week.
struct Trigger {
    // A kNone watch marks an unused slot, which CertificateTriggers skips.
    CWatch watch;
    int32_t V::*limit[3];  // stage 0 uses limit[0]; medals bronze, silver, gold
    // When set, CertificateTriggers sets the limit to the current week plus the field's value, and
    // WeekTrigger returns the first slot that has this set.
    bool streak;
};

// Bronze, silver and gold fields of one stem, picked by index stage - 1.
#define M3(stem) \
    { &V::stem##_Bronze, &V::stem##_Silver, &V::stem##_Gold }
// Only slot 0 is filled, which is the only slot stage 0 reads.
#define U1(key) \
    { &V::key, nullptr, nullptr }
// Wraps a ReadStat instantiation for the given member path as a kStatistic watch.
#define STAT(...) CWatch::Statistic(&ReadStat<__VA_ARGS__>)
// An empty slot: its watch stays empty and its limit stays -1.
const Trigger kNone = {CWatch(), {nullptr, nullptr, nullptr}, false};

// First stage of messages 0 to 11.
const Trigger kFirst[12][4] = {
    {{STAT(&S::plants, &CPlantCounts::flowers), U1(CertGarden_MaxFlowers_UnLock), false},
     {STAT(&S::plants, &CPlantCounts::trees), U1(CertGarden_MaxTrees_UnLock), false},
     kNone,
     kNone},
    {{STAT(&S::plants, &CPlantCounts::flowers), U1(CertLand_MaxFlowers_Unlock), false},
     {STAT(&S::plants, &CPlantCounts::trees), U1(CertLand_MaxTress_Unlock), false},
     {STAT(&S::plants, &CPlantCounts::bushes), U1(CertLand_MaxBushes_Unlock), false},
     {STAT(&S::buildings, &CBuildingCounts::roadPieces), U1(CertLand_MaxRoadBlocks_Unlock), false}},
    {{STAT(&S::visitors, &CVisitorCounts::entered), U1(CertTourism_VisitorsTotal_UnLock), false}, kNone, kNone, kNone},
    {{STAT(&S::buildings, &CBuildingCounts::trashCans), U1(CertAmbitental_MaxTrashCans_UnLock), false},
     {STAT(&S::lastWeek, &CLastWeekCounts::litterComplaints), U1(CertAmbitental_WeekTrashComplaints_UnLock), false},
     {STAT(&S::lastWeek, &CLastWeekCounts::plantComplaints), U1(CertAmbitental_WeekDeadPlantsComplaints_UnLock), false},
     {STAT(&S::week), U1(CertAmbitental_WeekCounter_UnLock), true}},
    {{CWatch::Obtained(0), {nullptr, nullptr, nullptr}, false},
     {STAT(&S::shop, &CShopUnlocks::flowerSeeds), U1(AwardFloric_MaxFlowerSeedsShop_UnLock), false},
     kNone,
     kNone},
    {{CWatch::Obtained(0), {nullptr, nullptr, nullptr}, false},
     {STAT(&S::shop, &CShopUnlocks::flowerSeeds), U1(AwardBotanic_MaxFlowerSeedsShop_UnLock), false},
     {STAT(&S::shop, &CShopUnlocks::treeSprouts), U1(AwardBotanic_MaxTreeSproutsShop_UnLock), false},
     {STAT(&S::shop, &CShopUnlocks::bushSeeds), U1(AwardBotanic_MaxBushSeedsShop_UnLock), false}},
    {{CWatch::Obtained(3), {nullptr, nullptr, nullptr}, false},
     {STAT(&S::shop, &CShopUnlocks::statues), U1(AwardGarden_MaxStatuesShop_UnLock), false},
     kNone,
     kNone},
    {{CWatch::Obtained(3), {nullptr, nullptr, nullptr}, false},
     {STAT(&S::shop, &CShopUnlocks::decorations), U1(AwardLandDesign_MaxDecoBuildingShop_UnLock), false},
     {STAT(&S::shop, &CShopUnlocks::plantGoods), U1(AwardLandDesign_MaxPlantsShop_UnLock), false},
     kNone},
    {{CWatch::Obtained(6), {nullptr, nullptr, nullptr}, false},
     {STAT(&S::visitors, &CVisitorCounts::entered), U1(AwardPopular_VisitorsTotal_UnLock), false},
     kNone,
     kNone},
    {{CWatch::Obtained(6), {nullptr, nullptr, nullptr}, false},
     {STAT(&S::lastWeek, &CLastWeekCounts::satisfactionPercent), U1(AwardQAServ_WeekSatisfied_UnLock), false},
     {STAT(&S::week), U1(AwardQAServ_WeekCounter_UnLock), true},
     kNone},
    {{CWatch::Obtained(9), {nullptr, nullptr, nullptr}, false},
     {STAT(&S::buildings, &CBuildingCounts::recyclingCans), U1(AwardRecycle_MaxRecycleTrashCans_UnLock), false},
     kNone,
     kNone},
    {{CWatch::Obtained(9), {nullptr, nullptr, nullptr}, false},
     {STAT(&S::plants, &CPlantCounts::flowers), U1(AwardAmbPres_MaxFlowers_UnLock), false},
     {STAT(&S::plants, &CPlantCounts::trees), U1(AwardAmbPres_MaxTrees_UnLock), false},
     {STAT(&S::plants, &CPlantCounts::bushes), U1(AwardAmbPres_MaxBushes_UnLock), false}},
};

// Medal stages of messages 0 to 11 (bronze, silver, gold by limit index).
const Trigger kMedals[12][4] = {
    {{STAT(&S::plants, &CPlantCounts::flowers), M3(CertGarden_MaxFlowers), false},
     {STAT(&S::plants, &CPlantCounts::trees), M3(CertGarden_MaxTrees), false},
     kNone,
     kNone},
    {{STAT(&S::buildings, &CBuildingCounts::statues), M3(CertLand_MaxStatues), false},
     {STAT(&S::buildings, &CBuildingCounts::fountains), M3(CertLand_MaxFountains), false},
     kNone,
     kNone},
    {{STAT(&S::lastWeek, &CLastWeekCounts::visitorsEntered), M3(CertTourism_WeekNumVisitors), false},
     {STAT(&S::week), M3(CertTourism_WeekCounter), true},
     kNone,
     kNone},
    {{STAT(&S::lastWeek, &CLastWeekCounts::visitorsEntered), M3(CertAmbitental_WeekNumVisitors), false},
     {STAT(&S::lastWeek, &CLastWeekCounts::litterComplaints), M3(CertAmbitental_WeekTrashComplaints), false},
     {STAT(&S::lastWeek, &CLastWeekCounts::plantComplaints), M3(CertAmbitental_WeekDeadPlantsComplaints), false},
     {STAT(&S::week), M3(CertAmbitental_WeekCounter), true}},
    {{STAT(&S::plants, &CPlantCounts::flowerKinds), M3(AwardFloric_MaxFlowerTypes), false}, kNone, kNone, kNone},
    {{STAT(&S::plants, &CPlantCounts::flowerKinds), M3(AwardBotanic_MaxFlowerTypes), false},
     {STAT(&S::plants, &CPlantCounts::treeKinds), M3(AwardBotanic_MaxTreeTypes), false},
     {STAT(&S::plants, &CPlantCounts::bushKinds), M3(AwardBotanic_MaxBushTypes), false},
     kNone},
    {{STAT(&S::buildings, &CBuildingCounts::statueKinds), M3(AwardGarden_MaxStatueTypes), false},
     {STAT(&S::buildings, &CBuildingCounts::fountainKinds), M3(AwardGarden_MaxFountainTypes), false},
     kNone,
     kNone},
    {{STAT(&S::plants, &CPlantCounts::kinds), M3(AwardLandDesign_MaxPlantTypes), false},
     {STAT(&S::buildings, &CBuildingCounts::decorationKinds), M3(AwardLandDesign_MaxDecoBuildingTypes), false},
     kNone,
     kNone},
    {{STAT(&S::visitors, &CVisitorCounts::inPark), M3(AwardPopular_NumVisitors), false}, kNone, kNone, kNone},
    {{STAT(&S::lastWeek, &CLastWeekCounts::satisfactionPercent), M3(AwardQAServ_WeekSatisfied), false},
     {STAT(&S::week), M3(AwardQAServ_WeekCounter), true},
     kNone,
     kNone},
    {{STAT(&S::lastWeek, &CLastWeekCounts::recyclingPercent), M3(AwardRecycle_WeekRecyclingRate), false},
     {STAT(&S::week), M3(AwardRecycle_WeekCounter), true},
     kNone,
     kNone},
    // This week's dead plants: the count the week streak keeps in check.
    {{STAT(&S::thisWeek, &CWeekCounts::deadPlants), M3(AwardAmbPres_WeekNumDeadPlants), false},
     {STAT(&S::week), M3(AwardAmbPres_WeekCounter), true},
     kNone,
     kNone},
};
#undef M3
#undef U1
#undef STAT

// The delay argument is passed already as a member pointer or as nullptr.
#define ITEM(icon, x, y, body, limit, delay) \
    { icon, x, y, body, &V::limit, delay }
// Stage 0 of item messages 12 to 17, indexed by messageId - 12. For example, message 17 uses index
// 5, the garbage bag.
const CMessageItem kFirstItems[6] = {
    ITEM("RecycleCanIconMsg", 595, 65, "RecycleCan_Msg", RecycleCan_maxTime, &V::RecycleCan_maxTime),
    ITEM("SeedBushIconMsg", 590, 65, "SeedBush_Msg", SeedBush_maxAtract, &V::SeedBush_maxTime),
    ITEM("SqueegeIconMsg", 590, 55, "Squeege_Msg", Squeege_maxBuildTypes, nullptr),
    ITEM("IrrigatorIconMsg", 590, 65, "Irrigator_Msg", Irrigator_maxPlants, nullptr),
    ITEM("LemonadeIconMsg", 595, 65, "Lemonade_Msg", Lemonade_maxVisitors, nullptr),
    ITEM("GarbageBagIconMsg", 595, 50, "GarbageBag_Msg", GarbageBag_maxTime, &V::GarbageBag_maxTime),
};
// Stage 1 of message 17.
const CMessageItem kTrashCan = ITEM("TrashCanIconMsg", 595, 65, "TrashCan_Msg", TrashCan_maxTime, &V::TrashCan_maxTime);
// Takes both the attractiveness limit and the time delay from one stem.
#define FREE(icon, x, y, body, stem) ITEM(icon, x, y, body, stem##_maxAtract, &V::stem##_maxTime)
// Looked up by itemId 1 to 18 at index itemId - 1.
const CMessageItem kFreeItems[18] = {
    FREE("SeedNarcissusIconMsg", 590, 65, "SeedNarcissus_Msg", SeedNarcissus),
    FREE("TreePalmIconMsg", 590, 65, "SproutPalm_Msg", TreePalm),
    FREE("StatueBearIconMsg", 595, 52, "StatueBear_Msg", StatueBear),
    FREE("SeedTulipIconMsg", 590, 65, "SeedTulip_Msg", SeedTulip),
    FREE("SeedLupinIconMsg", 590, 65, "SeedLupin_Msg", SeedLupin),
    FREE("SmallFountainIconMsg", 595, 58, "SmallFountain_Msg", SmallFountain),
    FREE("SeedBushFernIconMsg", 590, 65, "SeedBushFern_Msg", SeedBushFern),
    FREE("TreeCedarIconMsg", 590, 55, "SproutLebanon_Msg", TreeCedar),
    FREE("SeedLilyIconMsg", 590, 65, "SeedLily_Msg", SeedLily),
    FREE("StatueLionIconMsg", 595, 60, "StatueLion_Msg", StatueLion),
    FREE("SeedSunflowerIconMsg", 590, 65, "SeedSunflower_Msg", SeedSunflower),
    FREE("SeedBushHostaIconMsg", 590, 65, "SeedBushHosta_Msg", SeedBushHosta),
    FREE("TreeRedIconMsg", 590, 57, "SproutMaple_Msg", TreeRed),
    FREE("SeedRoseIconMsg", 590, 65, "SeedRose_Msg", SeedRose),
    FREE("SeedZantedeschiaIconMsg", 590, 55, "SeedZantedeschia_Msg", SeedZantedeschia),
    FREE("StatuePeasantIconMsg", 592, 50, "StatuePeasant_Msg", StatuePeasant),
    FREE("TreeJacarandaIconMsg", 590, 65, "SproutJacaranda_Msg", TreeJacaranda),
    FREE("BigFountainIconMsg", 588, 58, "BigFountain_Msg", BigFountain),
};
#undef FREE
// Visitor items have a visitors limit and no delay. They are looked up by itemId 1 to 4.
const CMessageItem kFreeVisitorItems[4] = {
    ITEM("BenchIconMsg", 595, 65, "Bench_Msg", Bench_maxVisitors, nullptr),
    ITEM("HotDogIconMsg", 595, 65, "HotDog_Msg", HotDog_maxVisitors, nullptr),
    ITEM("TShirtIconMsg", 598, 65, "TShirt_Msg", TShirt_maxVisitors, nullptr),
    ITEM("ToyIconMsg", 598, 65, "Toy_Msg", Toy_maxVisitors, nullptr),
};
#undef ITEM

}  // namespace

// Item messages 12 to 17 have no certificate record and return -1.
int32_t MessageCertificate(int32_t messageId) {
    return messageId >= 0 && messageId < 12 ? kCertificateOfMessage[messageId] : -1;
}

int32_t MessageStageCount(int32_t messageId) {
    return messageId >= 0 && messageId < kMessageIds ? kStageCounts[messageId] : 0;
}

const char* MessageCertificateScript(int32_t messageId) {
    return messageId >= 0 && messageId < 12 ? kScripts[messageId] : nullptr;
}

// Returns an empty string rather than null, so callers can concatenate without checking.
const char* MessageTitlePrefix(int32_t messageId) {
    return messageId >= 0 && messageId < 12 ? kPrefixes[messageId] : "";
}

// Message 3 slots 1 and 2 watch last week's litter and plant complaints in both tables. In message
// 11's medal row, slot 0 is this week's dead plants. At stage 0, message 11's slot 0 is an
// obtained flag, so it stays at-least.
bool TriggerAtMost(const CMessageRecord& record, int32_t n) {
    if (record.m_messageId == 3) return n == 1 || n == 2;
    if (record.m_messageId == 11) return n == 0 && record.m_stage >= 1;
    return false;
}

const CMessageItem* MessageItem(int32_t messageId, int32_t stage, int32_t itemId) {
    // Only item messages 12 to 17 have items.
    if (messageId < 12 || messageId >= kMessageIds) return nullptr;
    // Stage 0 ignores itemId.
    if (stage == 0) return &kFirstItems[messageId - 12];
    if (messageId == kMessageGarbage && stage == 1) return &kTrashCan;
    // For the list messages, the item comes from itemId, not from the stage number. So any stage
    // of 1 or more works as long as itemId is in range.
    if (messageId == kMessageFreeItems && itemId >= 1 && itemId <= 18) return &kFreeItems[itemId - 1];
    if (messageId == kMessageFreeVisitorItems && itemId >= 1 && itemId <= 4) return &kFreeVisitorItems[itemId - 1];
    // For example, message 12 at stage 1, or message 13 with itemId 0.
    return nullptr;
}

void CertificateTriggers(const CGuiActionValues& values, int32_t messageId, int32_t stage, int32_t week,
                         CWatch (&watch)[4], int32_t (&limit)[4]) {
    // Both outputs are reset first, so a rejected id or stage yields four empty watches and limits
    // of -1.
    for (int32_t n = 0; n < 4; ++n) {
        watch[n] = CWatch();
        limit[n] = -1;
    }
    if (messageId < 0 || messageId >= 12 || stage < 0 || stage > 3) return;
    // Stage 0 reads the first-stage table, and stages 1 to 3 read the medal table.
    const Trigger(&row)[4] = stage == 0 ? kFirst[messageId] : kMedals[messageId];
    // Stage 0 and stage 1 both use index 0, stage 2 uses silver (1) and stage 3 uses gold (2).
    const int32_t which = stage == 0 ? 0 : stage - 1;
    for (int32_t n = 0; n < 4; ++n) {
        const Trigger& t = row[n];
        // An empty slot keeps its -1 limit.
        if (t.watch.Empty()) continue;
        watch[n] = t.watch;
        // A null field gives 0. This covers the obtained-flag rows of messages 4 to 11, whose
        // limits are all null.
        const int32_t value = t.limit[which] ? values.*t.limit[which] : 0;
        // For example, a streak with value 3 in week 10 gets a limit of 13.
        limit[n] = t.streak ? week + value : value;
    }
}

// Matches on member-pointer identity. Only the medal table is searched, so the unlock fields of
// the first-stage table never match.
StatReader MedalStatistic(int32_t messageId, int32_t CGuiActionValues::*bronzeLimit) {
    if (messageId < 0 || messageId >= 12 || !bronzeLimit) return nullptr;
    // Checking the kind skips empty slots. The first matching slot wins.
    for (const Trigger& t : kMedals[messageId])
        if (t.limit[0] == bronzeLimit && t.watch.kind == CWatch::kStatistic) return t.watch.field;
    return nullptr;
}

// Checks the same range as CertificateTriggers. That check is why WeekCount can index the tables
// after a non-negative result.
int32_t WeekTrigger(int32_t messageId, int32_t stage) {
    if (messageId < 0 || messageId >= 12 || stage < 0 || stage > 3) return -1;
    // For example, message 3 gives slot 3 at every stage. Message 2 gives -1 at stage 0 and slot 1
    // at stages 1 to 3.
    const Trigger(&row)[4] = stage == 0 ? kFirst[messageId] : kMedals[messageId];
    for (int32_t n = 0; n < 4; ++n)
        if (row[n].streak) return n;
    return -1;
}

bool WeekCount(const CGuiActionValues& values, int32_t messageId, int32_t stage, int32_t* weeks) {
    // WeekTrigger validates messageId and stage, so the indexing below stays in range.
    const int32_t n = WeekTrigger(messageId, stage);
    if (n < 0) return false;
    const Trigger(&row)[4] = stage == 0 ? kFirst[messageId] : kMedals[messageId];
    // The same stage-to-index mapping as CertificateTriggers uses.
    const auto field = row[n].limit[stage == 0 ? 0 : stage - 1];
    *weeks = field ? values.*field : 0;
    // weeks is written only on success and must be non-null then. On failure it keeps its old
    // value.
    return true;
}
