// The medals' criteria of the twelve certificates and awards.
#include "game/interface/certificates/CCertificateRecords.h"

#include <cstring>

#include "game/interface/values/CGuiActionValues.h"

namespace {

using Field = int32_t CGuiActionValues::*;

// One criterion of a record: its statistic and the fields of its bronze,
// silver and gold thresholds (null for an empty criterion).
struct CriterionRow {
    int32_t statisticId;
    // Thresholds are indexed by medal: 0 bronze, 1 silver, 2 gold.
    Field thresholds[3];
};

// T(CertLand_MaxStatues) expands to the member pointers CertLand_MaxStatues_Bronze,
// CertLand_MaxStatues_Silver and CertLand_MaxStatues_Gold.
#define T(stem) \
    { &CGuiActionValues::stem##_Bronze, &CGuiActionValues::stem##_Silver, &CGuiActionValues::stem##_Gold }
#define NONE                                           \
    {                                                  \
        kEmptyStatistic, { nullptr, nullptr, nullptr } \
    }
// The table is indexed as kRules[record][criterion], in the record order given in the header. One
// statistic id may appear in several records, each compared against its own thresholds. Unused
// criteria of a record are NONE.
const CriterionRow kRules[12][3] = {
    {{24, T(CertGarden_MaxFlowers)}, {26, T(CertGarden_MaxTrees)}, NONE},
    {{25, T(AwardFloric_MaxFlowerTypes)}, NONE, NONE},
    {{25, T(AwardBotanic_MaxFlowerTypes)}, {27, T(AwardBotanic_MaxTreeTypes)}, {29, T(AwardBotanic_MaxBushTypes)}},
    {{31, T(CertLand_MaxStatues)}, {33, T(CertLand_MaxFountains)}, NONE},
    {{32, T(AwardGarden_MaxStatueTypes)}, {34, T(AwardGarden_MaxFountainTypes)}, NONE},
    {{35, T(AwardLandDesign_MaxDecoBuildingTypes)}, {36, T(AwardLandDesign_MaxPlantTypes)}, NONE},
    {{38, T(CertTourism_WeekNumVisitors)}, NONE, NONE},
    {{39, T(AwardPopular_NumVisitors)}, NONE, NONE},
    {{40, T(AwardQAServ_WeekSatisfied)}, NONE, NONE},
    {{38, T(CertAmbitental_WeekNumVisitors)},
     {41, T(CertAmbitental_WeekTrashComplaints)},
     {42, T(CertAmbitental_WeekDeadPlantsComplaints)}},
    {{43, T(AwardRecycle_WeekRecyclingRate)}, NONE, NONE},
    // This week's dead plants, the count the award's week streak keeps low.
    {{44, T(AwardAmbPres_WeekNumDeadPlants)}, NONE, NONE},
};
#undef T
#undef NONE

}  // namespace

// All three medals of a record get the same statistic ids; only the threshold comes from the
// medal's field. For example, record 1, criterion 1 is NONE, so every medal gets id 46, threshold
// -1 and reached 1. A non-empty criterion keeps whatever m_reached it already held.
void InitCertificateRules(CCertificateRule (&rules)[12], const CGuiActionValues& values) {
    for (int32_t record = 0; record < 12; ++record) {
        CCertificateRule& rule = rules[record];
        rule.m_recordIndex = record;
        for (int32_t medal = 0; medal < 3; ++medal) {
            for (int32_t criterion = 0; criterion < 3; ++criterion) {
                const CriterionRow& row = kRules[record][criterion];
                CCertificateCriterion& c = rule.m_medals[medal][criterion];
                c.m_statisticId = row.statisticId;
                const Field field = row.thresholds[medal];
                c.m_threshold = field ? values.*field : -1;
                if (row.statisticId == kEmptyStatistic) c.m_reached = 1;
            }
        }
    }
}

// The bounds check matches the 12 by 3 table. An empty row yields its null bronze field.
CriterionField CriterionBronzeField(int32_t record, int32_t criterion) {
    if (record < 0 || record >= 12 || criterion < 0 || criterion > 2) return nullptr;
    return kRules[record][criterion].thresholds[0];
}

// CertificateBar uses this to switch from the climbing scale to the scale that counts steps over
// the target.
bool CriterionAtMost(int32_t statisticId) {
    return statisticId == 37 || statisticId == 41 || statisticId == 42 || statisticId == 44;
}

// A null or unknown name falls through to 2, so it is treated as gold.
int32_t MedalIndex(const char* name) {
    if (name && std::strcmp(name, "bronze") == 0) return 0;
    if (name && std::strcmp(name, "silver") == 0) return 1;
    return 2;
}
