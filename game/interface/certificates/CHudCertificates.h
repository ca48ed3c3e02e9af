#pragma once
// CHudCertificates: the HUD controller's twelve certificate records: each
// one's status (obtained, medals won, rewards) and rules (each medal's three
// criteria with their statistic, threshold and reached flag), the bronze
// medals awarded and the congratulations once all twelve have theirs.
//
// Owned by CGUIActionManager (one per garden), which gives it the values
// and the sounds. Bad indices and medal names answer 0 (or false)
// and change nothing. Main thread only.
#include <cstdint>

#include "game/interface/certificates/CCertificateRecords.h"
#include "game/interface/hud/CHudPart.h"
#include "game/interface/hud/CHudSounds.h"
#include "game/world/links/CCertificateLink.h"

struct CGuiActionValues;

class CHudCertificates : private CHudPart {
public:
    CHudCertificates(const CGuiActionValues& values, const CHudSounds& sounds) : mValues(values), mSounds(sounds) {}

    // Rewards and medals ("empty", "bronze", "silver", "gold").
    void SetReward(int32_t index, int32_t amount, const char* name);
    int32_t GetReward(int32_t index, const char* name) const;
    void SetMedalCriteriaReached(int32_t index, const char* medal, bool on);
    void SetMedalDone(int32_t index, const char* medal, bool on);
    void SetMedalAwarded(int32_t index, const char* medal, bool on);
    void SetCriterionReached(int32_t index, const char* medal, int32_t criterion, bool on);
    bool AreMedalCriteriaReached(int32_t index, const char* medal) const;
    bool IsMedalDone(int32_t index, const char* medal) const;
    bool IsMedalAwarded(int32_t index, const char* medal) const;
    // A criterion's reached flag and threshold, its statistic's value now
    // (-1 for none) and a record's unlock requirements.
    bool IsCriterionReached(int32_t index, const char* medal, int32_t criterion) const;
    int32_t GetMedalThreshold(int32_t index, const char* medal, int32_t criterion) const;
    float GetCriterionValue(int32_t index, int32_t criterion) const;
    // The value a criterion's medals are judged on (-1 for none): for a
    // weekly criterion the week that ended last, as the evaluation reads
    // it, not the week under way (which starts from nothing as the week's
    // award is given); otherwise the statistic now.
    float GetJudgedValue(int32_t index, int32_t criterion) const;
    int32_t GetUnlockRequirement(int32_t index, int32_t requirement) const;
    // The congratulations window once all twelve records have their bronze medal.
    void ShowCongratulations();

    uint8_t* m_ambientalUnlocked = nullptr;
    uint8_t m_congratulationsPending = 0;
    uint8_t m_congratulationsShown = 0;
    int32_t m_bronzeAwards = 0;
    CCertificateRule m_certificateRules[kCertificateCount];
    CCertificateStatus m_certificateStatus[kCertificateCount];

private:
    const CGuiActionValues& mValues;
    const CHudSounds& mSounds;
};
