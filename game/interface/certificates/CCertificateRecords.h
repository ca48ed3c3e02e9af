#pragma once
// The HUD controller's certificate records: the status of each of the
// twelve certificates and awards and the criteria of its medals.
#include <cstdint>

class TButton;
class TImage;
struct CGuiActionValues;

// One certificate or award (record order: Gardening certificate,
// Floriculture, Botanic, Landscape Design certificate, Garden Arts,
// Landscape Design award, Tourism certificate, Popularity, Quality
// Services, Environmental certificate, Recycling, Environmental
// Preservation).
struct CCertificateStatus {
    // The open overview's thumbnail and the medal image placed on it (not
    // owned; null while no overview is open).
    TButton* m_thumbButton = nullptr;
    TImage* m_medalThumb = nullptr;
    uint8_t m_bronzeAwarded = 0;
    uint8_t m_silverAwarded = 0;
    uint8_t m_goldAwarded = 0;
    uint8_t m_unlocked = 0;
    int32_t m_unlockReward = 0;
    int32_t m_bronzeReward = 0;
    int32_t m_silverReward = 0;
    int32_t m_goldReward = 0;
    int32_t m_index = 0;
};

// One criterion of a medal: the statistic it compares (46: none, reached
// from the start) and its threshold.
struct CCertificateCriterion {
    int32_t m_statisticId = 0;
    int32_t m_threshold = 0;
    uint8_t m_reached = 0;
    uint8_t m_done = 0;
};

// The medals' criteria of one record: bronze, silver, gold, three each.
struct CCertificateRule {
    int32_t m_recordIndex = 0;
    CCertificateCriterion m_medals[3][3];
};

constexpr int32_t kEmptyStatistic = 46;

// Fills the twelve rules from the values: each record's statistic ids and
// the bronze, silver and gold thresholds of each criterion.
void InitCertificateRules(CCertificateRule (&rules)[12], const CGuiActionValues& values);

// The values field of a criterion's bronze threshold (null for an empty
// criterion or a bad index): the key that names the criterion in the medals'
// triggers too.
using CriterionField = int32_t CGuiActionValues::*;
CriterionField CriterionBronzeField(int32_t record, int32_t criterion);

// Whether a criterion of this statistic asks for at most its threshold:
// this week's litter and dead-plant complaints and dead plants.
bool CriterionAtMost(int32_t statisticId);

// The medal index of a name: "bronze" 0, "silver" 1, anything else 2 (gold).
int32_t MedalIndex(const char* name);
