// The certificate records as the overview reads them: the HUD controller's
// status records, medal rules, unlock values and rewards.
#include "game/interface/hud/CGUIActionManager.h"
#include "game/interface/overview/COverviewCertificateTips.h"

namespace {

using Field = int32_t CGuiActionValues::*;

// The unlock requirements of each record, criterion 0 to 3.
const Field kUnlock[overviewcerts::kCount][4] = {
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

bool Valid(int32_t index) { return index >= 0 && index < overviewcerts::kCount; }

}  // namespace

namespace overviewcerts {

bool IsUnlocked(int32_t index) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud && Valid(index) && hud->m_certificateStatus[index].m_unlocked != 0;
}

bool IsMedalDone(int32_t index, const char* medal) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud && Valid(index) && hud->IsMedalDone(index, medal);
}

int32_t GetUnlockRequirement(int32_t index, int32_t criterion) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    if (!hud || !Valid(index) || criterion < 0 || criterion >= 4 || !kUnlock[index][criterion]) return 0;
    return hud->m_values.*kUnlock[index][criterion];
}

int32_t GetMedalThreshold(int32_t index, const char* medal, int32_t criterion) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    if (!hud || !Valid(index) || criterion < 0 || criterion >= 3) return 0;
    return hud->m_certificateRules[index].m_medals[MedalIndex(medal)][criterion].m_threshold;
}

int32_t GetReward(int32_t index, const char* name) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud && Valid(index) ? hud->GetReward(index, name) : 0;
}

}  // namespace overviewcerts
