// The certificate records as the overview reads them: the HUD controller's
// status records, medal thresholds, unlock requirements and rewards.
#include "game/interface/hud/CGUIActionManager.h"
#include "game/interface/overview/COverviewCertificateTips.h"

namespace {

// Accepts indices 0 to kCount - 1.
bool Valid(int32_t index) { return index >= 0 && index < overviewcerts::kCount; }

}  // namespace

namespace overviewcerts {

// False without a current HUD controller or for an index out of range. Any nonzero status counts
// as unlocked.
bool IsUnlocked(int32_t index) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud && Valid(index) && hud->mCertificates.m_certificateStatus[index].m_unlocked != 0;
}

bool IsMedalDone(int32_t index, const char* medal) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud && Valid(index) && hud->mCertificates.IsMedalDone(index, medal);
}

// Answers 0 without a HUD controller. Otherwise the index and criterion go to the certificate
// record as given. GetMedalThreshold below does the same.
int32_t GetUnlockRequirement(int32_t index, int32_t criterion) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud ? hud->mCertificates.GetUnlockRequirement(index, criterion) : 0;
}

int32_t GetMedalThreshold(int32_t index, const char* medal, int32_t criterion) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud ? hud->mCertificates.GetMedalThreshold(index, medal, criterion) : 0;
}

// 0 without a HUD controller or for an index out of range.
int32_t GetReward(int32_t index, const char* name) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud && Valid(index) ? hud->mCertificates.GetReward(index, name) : 0;
}

}  // namespace overviewcerts
