// The HUD controller's certificate records: rewards, medals and their
// criteria, the unlock requirements and the congratulations.
#include "game/interface/certificates/CHudCertificates.h"

#include <cstring>

#include "engine/media/TSound.h"
#include "engine/ui/TWindowManager.h"
#include "game/interface/certificates/CMessageRecord.h"
#include "game/interface/hud/HudWidgets.h"
#include "game/interface/values/CGuiActionValues.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/stats/CStatistics.h"

namespace {

// The medal index of a name, -1 for a name that is none of the three.
int32_t KnownMedal(const char* medal) {
    if (!medal) return -1;
    // A null or unknown name gives -1, which the three accessors below treat as out of range.
    const char* const medals[3] = {kMedalBronze, kMedalSilver, kMedalGold};
    for (int32_t m = 0; m < 3; ++m)
        if (std::strcmp(medal, medals[m]) == 0) return m;
    return -1;
}

bool ValidRecord(int32_t index) { return index >= 0 && index < kCertificateCount; }

}  // namespace

bool CHudCertificates::IsCriterionReached(int32_t index, const char* medal, int32_t criterion) const {
    const int32_t m = KnownMedal(medal);
    if (!ValidRecord(index) || m < 0 || criterion < 0 || criterion > 2) return false;
    return m_certificateRules[index].m_medals[m][criterion].m_reached != 0;
}

int32_t CHudCertificates::GetMedalThreshold(int32_t index, const char* medal, int32_t criterion) const {
    const int32_t m = KnownMedal(medal);
    if (!ValidRecord(index) || m < 0 || criterion < 0 || criterion > 2) return 0;
    return m_certificateRules[index].m_medals[m][criterion].m_threshold;
}

float CHudCertificates::GetCriterionValue(int32_t index, int32_t criterion) const {
    if (!ValidRecord(index) || criterion < 0 || criterion > 2) return -1.0f;
    // The statistic is named by the bronze entry only. -1 marks a criterion with no statistic or
    // arguments out of range.
    const int32_t id = m_certificateRules[index].m_medals[0][criterion].m_statisticId;
    if (id == kEmptyStatistic) return -1.0f;
    return float(CStatistics::Instance().GetById(id));
}

float CHudCertificates::GetJudgedValue(int32_t index, int32_t criterion) const {
    if (!ValidRecord(index) || criterion < 0 || criterion > 2) return -1.0f;
    if (m_certificateRules[index].m_medals[0][criterion].m_statisticId == kEmptyStatistic) return -1.0f;
    // A message tied to this record that has a reader for the criterion's bronze field supplies
    // the value, and the first such message wins. Without one, the raw statistic from
    // GetCriterionValue is used.
    for (int32_t message = 0; message < 12; ++message) {
        if (MessageCertificate(message) != index) continue;
        if (StatReader read = MedalStatistic(message, CriterionBronzeField(index, criterion)))
            return float(read(CStatistics::Instance()));
    }
    return GetCriterionValue(index, criterion);
}

int32_t CHudCertificates::GetUnlockRequirement(int32_t index, int32_t requirement) const {
    // Each record's requirements in order; a record with one requirement
    // answers it for every requirement asked.
    using F = int32_t CGuiActionValues::*;
    static const F kTable[12][4] = {
        {&CGuiActionValues::CertGarden_MaxFlowers_UnLock, &CGuiActionValues::CertGarden_MaxTrees_UnLock},
        {&CGuiActionValues::AwardFloric_MaxFlowerSeedsShop_UnLock},
        {&CGuiActionValues::AwardBotanic_MaxFlowerSeedsShop_UnLock,
         &CGuiActionValues::AwardBotanic_MaxTreeSproutsShop_UnLock,
         &CGuiActionValues::AwardBotanic_MaxBushSeedsShop_UnLock},
        {&CGuiActionValues::CertLand_MaxRoadBlocks_Unlock, &CGuiActionValues::CertLand_MaxFlowers_Unlock,
         &CGuiActionValues::CertLand_MaxTress_Unlock, &CGuiActionValues::CertLand_MaxBushes_Unlock},
        {&CGuiActionValues::AwardGarden_MaxStatuesShop_UnLock},
        {&CGuiActionValues::AwardLandDesign_MaxDecoBuildingShop_UnLock,
         &CGuiActionValues::AwardLandDesign_MaxPlantsShop_UnLock},
        {&CGuiActionValues::CertTourism_VisitorsTotal_UnLock},
        {&CGuiActionValues::AwardPopular_VisitorsTotal_UnLock},
        {&CGuiActionValues::AwardQAServ_WeekSatisfied_UnLock},
        {&CGuiActionValues::CertAmbitental_MaxTrashCans_UnLock,
         &CGuiActionValues::CertAmbitental_WeekTrashComplaints_UnLock,
         &CGuiActionValues::CertAmbitental_WeekDeadPlantsComplaints_UnLock},
        {&CGuiActionValues::AwardRecycle_MaxRecycleTrashCans_UnLock},
        {&CGuiActionValues::AwardAmbPres_MaxFlowers_UnLock, &CGuiActionValues::AwardAmbPres_MaxTrees_UnLock,
         &CGuiActionValues::AwardAmbPres_MaxBushes_UnLock},
    };
    // Rows are told apart by their second entry. With none, the first entry answers even a
    // requirement outside 0 to 3, so record 6 asked for 3 or -1 reads
    // CertTourism_VisitorsTotal_UnLock. Otherwise an empty entry, or a requirement outside 0 to 3,
    // reads 0: record 0 asked for 2 gives 0, and record 3 asked for 3 gives
    // CertLand_MaxBushes_Unlock.
    if (!ValidRecord(index)) return 0;
    const F* row = kTable[index];
    const F field = row[1] == nullptr ? row[0] : requirement >= 0 && requirement <= 3 ? row[requirement] : nullptr;
    return field ? mValues.*field : 0;
}

void CHudCertificates::ShowCongratulations() {
    // The sound plays only when it is loaded, and the garden pauses only when its window state
    // exists. The script opens as a modal of the garden window only when both the window manager
    // and that window exist.
    if (mSounds.congratulations) mSounds.congratulations->Play(false);
    if (CGameWindowState* garden = CGameWindowState::Instance()) garden->SetPause(true);
    TWindowManager* manager = TWindowManager::Get();
    TWindow* window = hudwidgets::GardenWindow();
    if (manager && window) manager->DoLuaString(window, "DoModal('scripts/congratulations.lua')");
}

void CHudCertificates::SetReward(int32_t index, int32_t amount, const char* name) {
    // An index outside the records changes nothing, and names other than the four stage names are
    // ignored.
    if (index < 0 || index >= kCertificateCount) return;
    CCertificateStatus& status = m_certificateStatus[index];
    const TString reward(name);
    if (reward == "empty")
        status.m_unlockReward = amount;
    else if (reward == "bronze")
        status.m_bronzeReward = amount;
    else if (reward == "silver")
        status.m_silverReward = amount;
    else if (reward == "gold")
        status.m_goldReward = amount;
}

int32_t CHudCertificates::GetReward(int32_t index, const char* name) const {
    if (index < 0 || index >= kCertificateCount) return 0;
    const CCertificateStatus& status = m_certificateStatus[index];
    const TString reward(name);
    // Names are matched as in SetReward, but any name other than "empty", "bronze" or "silver"
    // reads the gold reward.
    if (reward == "empty") return status.m_unlockReward;
    if (reward == "bronze") return status.m_bronzeReward;
    if (reward == "silver") return status.m_silverReward;
    return status.m_goldReward;
}

void CHudCertificates::SetMedalCriteriaReached(int32_t index, const char* medal, bool on) {
    if (index < 0 || index >= kCertificateCount) return;
    // An empty criterion stays reached.
    for (CCertificateCriterion& c : m_certificateRules[index].m_medals[MedalIndex(medal)])
        if (c.m_statisticId != kEmptyStatistic) c.m_reached = on;
}

void CHudCertificates::SetMedalDone(int32_t index, const char* medal, bool on) {
    if (index < 0 || index >= kCertificateCount) return;
    // Unlike SetMedalCriteriaReached, this writes the done flag on every criterion, empty ones
    // included.
    for (CCertificateCriterion& c : m_certificateRules[index].m_medals[MedalIndex(medal)]) c.m_done = on;
}

void CHudCertificates::SetCriterionReached(int32_t index, const char* medal, int32_t criterion, bool on) {
    if (index < 0 || index >= kCertificateCount || criterion < 0 || criterion > 2) return;
    // This writes one criterion even when it has no statistic, so an empty criterion can be
    // cleared here but not through SetMedalCriteriaReached.
    m_certificateRules[index].m_medals[MedalIndex(medal)][criterion].m_reached = on;
}

void CHudCertificates::SetMedalAwarded(int32_t index, const char* medal, bool on) {
    if (index < 0 || index >= kCertificateCount) return;
    CCertificateStatus& status = m_certificateStatus[index];
    // MedalIndex 0 is bronze and 1 is silver; every other value is taken as gold.
    switch (MedalIndex(medal)) {
        case 0:
            status.m_bronzeAwarded = on;
            break;
        case 1:
            status.m_silverAwarded = on;
            break;
        default:
            status.m_goldAwarded = on;
            break;
    }
}

bool CHudCertificates::AreMedalCriteriaReached(int32_t index, const char* medal) const {
    if (index < 0 || index >= kCertificateCount) return false;
    // All three criteria must be reached. An empty criterion counts by its own flag, which
    // SetMedalCriteriaReached leaves untouched.
    for (const CCertificateCriterion& c : m_certificateRules[index].m_medals[MedalIndex(medal)])
        if (!c.m_reached) return false;
    return true;
}

bool CHudCertificates::IsMedalDone(int32_t index, const char* medal) const {
    if (index < 0 || index >= kCertificateCount) return false;
    // All three criteria must be done; an index outside the records reads false.
    for (const CCertificateCriterion& c : m_certificateRules[index].m_medals[MedalIndex(medal)])
        if (!c.m_done) return false;
    return true;
}

bool CHudCertificates::IsMedalAwarded(int32_t index, const char* medal) const {
    if (index < 0 || index >= kCertificateCount) return false;
    const CCertificateStatus& status = m_certificateStatus[index];
    // This reads the flag that SetMedalAwarded writes, with the same rule from index to medal.
    switch (MedalIndex(medal)) {
        case 0:
            return status.m_bronzeAwarded != 0;
        case 1:
            return status.m_silverAwarded != 0;
        default:
            return status.m_goldAwarded != 0;
    }
}
