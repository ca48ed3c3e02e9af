// The HUD controller's certificates: the criteria accessors, the unlock
// requirements, the week streaks and the per-update evaluation of the
// unlock messages with what a shown stage grants.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/foundation/TLog.h"
#include "engine/ui/TImage.h"
#include "game/interface/hud/CGUIActionManager.h"
#include "game/world/links/CVisitorLink.h"
#include "game/world/screen/CGardenTime.h"
#include "game/world/stats/CStatistics.h"

namespace {

// Indexed by a record's stage: stage 0 announces the unlock and pays the "empty" reward, and
// stages 1 to 3 announce the bronze, silver and gold medals. KnownMedal starts at entry 1, so
// "empty" is not a medal there.
constexpr const char* kStageMedals[4] = {"empty", kMedalBronze, kMedalSilver, kMedalGold};

// The medal index of a name, -1 for a name that is none of the three.
int32_t KnownMedal(const char* medal) {
    if (!medal) return -1;
    for (int32_t m = 0; m < 3; ++m)
        if (std::strcmp(medal, kStageMedals[m + 1]) == 0) return m;
    return -1;
}

bool ValidRecord(int32_t index) { return index >= 0 && index < kCertificateCount; }

// The garden clock as minutes and seconds for the log ("12:05").
std::string GardenMinutes(int32_t clock) {
    // A negative clock reads as 0:00; 725000 ms give 725 seconds, shown as "12:05".
    const int32_t seconds = std::max(clock, 0) / 1000;
    char text[24];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

// A week-streak restart is only ever asked for by the week number.
constexpr int32_t kWeekStatistic = 45;

}  // namespace

bool CGUIActionManager::IsCriterionReached(int32_t index, const char* medal, int32_t criterion) const {
    // A null or unknown medal name, a record outside 0 to kCertificateCount-1 or a criterion
    // outside 0 to 2 reads as not reached.
    const int32_t m = KnownMedal(medal);
    if (!ValidRecord(index) || m < 0 || criterion < 0 || criterion > 2) return false;
    return m_certificateRules[index].m_medals[m][criterion].m_reached != 0;
}

int32_t CGUIActionManager::GetMedalThreshold(int32_t index, const char* medal, int32_t criterion) const {
    const int32_t m = KnownMedal(medal);
    if (!ValidRecord(index) || m < 0 || criterion < 0 || criterion > 2) return 0;
    return m_certificateRules[index].m_medals[m][criterion].m_threshold;
}

float CGUIActionManager::GetCriterionValue(int32_t index, int32_t criterion) const {
    if (!ValidRecord(index) || criterion < 0 || criterion > 2) return -1.0f;
    // The statistic is looked up from the criterion's bronze entry only. -1 tells callers that the
    // criterion has no statistic or that the arguments are out of range.
    const int32_t id = m_certificateRules[index].m_medals[0][criterion].m_statisticId;
    if (id == kEmptyStatistic) return -1.0f;
    return float(CStatistics::Instance().GetById(id));
}

int32_t CGUIActionManager::GetUnlockRequirement(int32_t index, int32_t requirement) const {
    const CGuiActionValues& v = m_values;
    // Records with one requirement answer it for every r.
    switch (index) {
        case 1:
            return v.AwardFloric_MaxFlowerSeedsShop_UnLock;
        case 4:
            return v.AwardGarden_MaxStatuesShop_UnLock;
        case 6:
            return v.CertTourism_VisitorsTotal_UnLock;
        case 7:
            return v.AwardPopular_VisitorsTotal_UnLock;
        case 8:
            return v.AwardQAServ_WeekSatisfied_UnLock;
        case 10:
            return v.AwardRecycle_MaxRecycleTrashCans_UnLock;
        default:
            break;
    }
    using F = int32_t CGuiActionValues::*;
    // The other records take their requirements from this table, with one row per record and one
    // column per requirement; the rows of the switched records stay empty. A missing entry reads
    // 0, so record 0 asked for requirement 2 gives 0.
    static const F kTable[12][4] = {
        {&CGuiActionValues::CertGarden_MaxFlowers_UnLock, &CGuiActionValues::CertGarden_MaxTrees_UnLock},
        {},
        {&CGuiActionValues::AwardBotanic_MaxFlowerSeedsShop_UnLock,
         &CGuiActionValues::AwardBotanic_MaxTreeSproutsShop_UnLock,
         &CGuiActionValues::AwardBotanic_MaxBushSeedsShop_UnLock},
        {&CGuiActionValues::CertLand_MaxRoadBlocks_Unlock, &CGuiActionValues::CertLand_MaxFlowers_Unlock,
         &CGuiActionValues::CertLand_MaxTress_Unlock, &CGuiActionValues::CertLand_MaxBushes_Unlock},
        {},
        {&CGuiActionValues::AwardLandDesign_MaxDecoBuildingShop_UnLock,
         &CGuiActionValues::AwardLandDesign_MaxPlantsShop_UnLock},
        {},
        {},
        {},
        {&CGuiActionValues::CertAmbitental_MaxTrashCans_UnLock,
         &CGuiActionValues::CertAmbitental_WeekTrashComplaints_UnLock,
         &CGuiActionValues::CertAmbitental_WeekDeadPlantsComplaints_UnLock},
        {},
        {&CGuiActionValues::AwardAmbPres_MaxFlowers_UnLock, &CGuiActionValues::AwardAmbPres_MaxTrees_UnLock,
         &CGuiActionValues::AwardAmbPres_MaxBushes_UnLock},
    };
    if (!ValidRecord(index) || requirement < 0 || requirement > 3) return 0;
    const F field = kTable[index][requirement];
    return field ? v.*field : 0;
}

void CGUIActionManager::RestartWeekCount(CMessageRecord* record) {
    // Only a restart asked for by the week number goes through; both callers here set
    // m_rearmReason to kWeekStatistic just before they call.
    if (!record || m_rearmReason != kWeekStatistic) return;
    const int32_t id = record->m_messageId;
    // The awards' streaks wait for their parent certificate.
    if ((id == 9 && !m_certificateStatus[6].m_unlocked) ||
        ((id == 10 || id == 11) && !m_certificateStatus[9].m_unlocked))
        return;
    // WeekCount gives the streak's length in weeks for this record and stage, and WeekTrigger
    // gives the trigger that holds its target. With the week at 7 and a length of 3, the limit
    // becomes 10. When WeekCount returns false, the limit stays as it is.
    int32_t weeks = 0;
    if (!WeekCount(m_values, id, record->m_stage, &weeks)) return;
    const int32_t n = WeekTrigger(id, record->m_stage);
    record->m_triggerLimit[n] = CStatistics::Instance().mWeek + weeks;
}

bool CGUIActionManager::CheckWeeklyCriterion(int32_t position, int32_t /*unused*/, int32_t criterion) {
    // Criteria count from 1, so criterion 1 checks trigger 0; the position indexes m_messages.
    if (position < 0 || position >= int32_t(m_messages.size()) || criterion < 1 || criterion > 4) return false;
    CMessageRecord& record = *m_messages[size_t(position)];
    const int32_t n = criterion - 1;
    // A byte flag (a certificate obtained) never breaks a streak.
    if (record.m_triggerValue[n].Empty() || record.m_triggerValue[n].IsFlag()) return false;
    // A condition that no longer holds sets the reason and restarts the streak from the current
    // week.
    if (!TriggerHolds(record, n)) {
        m_rearmReason = kWeekStatistic;
        RestartWeekCount(&record);
    }
    return false;
}

int32_t CGUIActionManager::ReadWatch(const CWatch& watch) const {
    // Each kind of watch reads its own source; a missing visitor link, a record out of range or
    // kNone reads 0.
    switch (watch.kind) {
        case CWatch::kStatistic:
            return CStatistics::Instance().*watch.field;
        case CWatch::kClock:
            return CGardenTime::Clock();
        case CWatch::kAttractiveness: {
            CVisitorLink* visitors = CVisitorLink::Get();
            return visitors ? visitors->GetSaveValues().totalWish : 0;
        }
        case CWatch::kCertificateObtained:
            return ValidRecord(watch.record) ? m_certificateStatus[watch.record].m_unlocked : 0;
        case CWatch::kLemonadePlaced:
            return m_lemonadePlaced;
        case CWatch::kNone:
            break;
    }
    return 0;
}

bool CGUIActionManager::TriggerHolds(const CMessageRecord& record, int32_t n) const {
    const CWatch& watch = record.m_triggerValue[n];
    // An empty trigger never blocks a record. A flag holds only at exactly 1, and any other watch
    // is compared with its limit as at most or at least, as TriggerAtMost says.
    if (watch.Empty()) return true;
    if (watch.IsFlag()) return ReadWatch(watch) == 1;
    const int32_t value = ReadWatch(watch);
    return TriggerAtMost(record, n) ? value <= record.m_triggerLimit[n] : value >= record.m_triggerLimit[n];
}

namespace {

// Whether the record's triggers hold in this update (item delays start
// when trigger 1 first holds).
bool Passes(CMessageRecord& r, const CGUIActionManager& hud) {
    auto read = [&hud](const CWatch& w) { return hud.ReadWatch(w); };
    auto holds = [&hud, &r](int32_t n) { return hud.TriggerHolds(r, n); };
    const int32_t id = r.m_messageId;
    // Records 0 to 3 need all four triggers to hold at once.
    if (id < 4) {
        for (int32_t n = 0; n < 4; ++n)
            if (!holds(n)) return false;
        return true;
    }
    // For records 4 to 11, before the first stage only a set flag in trigger 0 opens the record;
    // from stage 1 on, trigger 0 must be present and hold. Once it passes, m_firstMet is set and
    // triggers 1 to 3 must hold as well.
    if (id < 12) {
        const CWatch& first = r.m_triggerValue[0];
        const bool firstPasses = r.m_stage == 0 ? (first.IsFlag() && read(first) == 1) : (!first.Empty() && holds(0));
        if (!firstPasses) return false;
        r.m_firstMet = 1;
        for (int32_t n = 1; n < 4; ++n)
            if (!holds(n)) return false;
        return true;
    }
    const CWatch& first = r.m_triggerValue[0];
    bool firstPasses;
    // For records 12 and up, the recycle-can and garbage records wait for a flag, and the others
    // wait for trigger 0 to reach its limit.
    if (id == kMessageRecycleCan || id == kMessageGarbage)
        firstPasses = first.IsFlag() && read(first) == 1;
    else
        firstPasses = !first.Empty() && read(first) >= r.m_triggerLimit[0];
    if (!firstPasses) return false;
    const CWatch& delay = r.m_triggerValue[1];
    // The first update that passes turns trigger 1's limit from a span into a point by adding the
    // watch's reading at that moment. A limit of 5000 read at 20000 becomes 25000, and the record
    // passes once the reading exceeds 25000.
    if (!r.m_firstMet) {
        r.m_firstMet = 1;
        if (!delay.Empty()) r.m_triggerLimit[1] += read(delay);
    }
    return delay.Empty() || read(delay) > r.m_triggerLimit[1];
}

}  // namespace

void CGUIActionManager::EvaluateCertificates() {
    // This is read once, so every record in this update sees the same week end.
    const bool weekEnded = CStatistics::Instance().mNewWeek;
    for (const auto& owned : m_messages) {
        CMessageRecord& r = *owned;
        if (r.m_queued) continue;
        if (Passes(r, *this)) {
            m_readyMessages.push_back(&r);
            r.m_queued = 1;
        }
        // The week streak is the last trigger whose watch counts weeks; a record without one is
        // finished here.
        int32_t week = -1;
        for (int32_t n = 0; n < 4; ++n)
            if (r.m_triggerValue[n].IsWeek()) week = n;
        if (week < 0) continue;
        // A week end checks every other condition of the streak; one that
        // failed starts the run again from this week.
        if (weekEnded) {
            for (int32_t n = 0; n < 4; ++n)
                if (n != week) CheckWeeklyCriterion(r.m_position, 0, n + 1);
        }
        // Once the week watch reaches its limit, RestartWeekCount moves the limit on again. Passes
        // ran before this step, so the record may already have been queued in this update.
        if (ReadWatch(r.m_triggerValue[week]) >= r.m_triggerLimit[week]) {
            m_rearmReason = kWeekStatistic;
            RestartWeekCount(&r);
        }
    }
    ShowReadyMessage();
}

void CGUIActionManager::ShowReadyMessage() {
    const int32_t now = CGardenTime::Clock();
    // Nothing starts while a message is showing or before the garden clock passes
    // m_nextMessageTime.
    if (m_readyMessages.empty() || m_messageShowing || now <= m_nextMessageTime) return;
    CMessageRecord& r = *m_readyMessages.front();
    m_currentMessage = &r;
    if (r.m_iconWindow) {
        r.m_iconWindow->SetFlags(0x100);
        r.m_iconWindow->MoveTo(int32_t(r.m_iconPos.x), int32_t(r.m_iconPos.y));
    }
    CStatistics& stats = CStatistics::Instance();
    // Kind 0 announces a shop item; any other kind announces a certificate stage.
    if (r.m_kind == 0) {
        ShowRewardMessage(0, r.m_title.CStr(), r.m_iconPos, r.m_stage, 0);
        // Unlocks and certificates each leave one line in the log, so a
        // play can be followed without watching every message.
        Log("Shop: new item \"%s\" at %s garden time", r.m_body.CStr(), GardenMinutes(now).c_str());
        m_messageCloseTime = now + m_values.InitFreeItemMsgTime;
        // The slot is marked unlocked and its name is passed to the statistics. Visitor items also
        // switch on the kiosk flag whose name matches and then call SelectNeedsRow on the visitor
        // link.
        if (CShopSlot* slot = r.m_slot) {
            slot->m_unlocked = 1;
            const TString name = slot->GetName();
            stats.OnShopUnlock(name.CStr());
            if (r.m_messageId == kMessageFreeVisitorItems) {
                const char* const kKiosks[4] = {"lemonade", "hotdog", "toy", "tshirt"};
                for (int32_t k = 0; k < 4; ++k)
                    if (name == kKiosks[k]) m_kioskAvailable[k] = 1;
                if (CVisitorLink* visitors = CVisitorLink::Get()) visitors->SelectNeedsRow();
            }
        }
    } else {
        const int32_t k = r.m_certificate ? r.m_certificate->m_index : -1;
        // A record with no certificate, or with a stage outside 0 to 3, pays nothing and sets no
        // flags, but it still gets the certificate close time and purse counting.
        if (ValidRecord(k) && r.m_stage >= 0 && r.m_stage <= 3) {
            const char* medal = kStageMedals[r.m_stage];
            const int32_t reward = GetReward(k, medal);
            ShowRewardMessage(1, r.m_title.CStr(), r.m_iconPos, r.m_stage, reward);
            Log("Certificates: \"%s\" at %s garden time, reward %d", r.m_title.CStr(), GardenMinutes(now).c_str(),
                reward);
            CPurse::Get().Add(reward);
            // Stage 0 unlocks the certificate. Stages 1 to 3 mark every criterion of that medal as
            // reached and the medal as done and awarded; stage 1 also counts one bronze award.
            if (r.m_stage == 0) {
                m_certificateStatus[k].m_unlocked = 1;
            } else {
                for (int32_t c = 0; c < 3; ++c) SetCriterionReached(k, medal, c, true);
                SetMedalDone(k, medal, true);
                SetMedalAwarded(k, medal, true);
                if (r.m_stage == 1) ++m_bronzeAwards;
            }
        }
        m_messageCloseTime = now + m_values.InitCertMsgTime;
        CPurse::Get().SetCounting(true);
    }
    // Advancing the stage makes the record's next message announce the following medal. From then
    // on, Passes reads trigger 0 of records 4 to 11 as a condition that must hold, not as a flag.
    ++r.m_stage;
    // The item this stage announced leaves its list, wherever it stands.
    std::vector<CFreeItemRecord>* list = r.m_messageId == kMessageFreeItems          ? &m_freeItems
                                         : r.m_messageId == kMessageFreeVisitorItems ? &m_freeVisitorItems
                                                                                     : nullptr;
    // Only the first entry with the announced id is erased; an id below 0, or one not in the list,
    // removes nothing.
    if (list && r.m_itemId >= 0) {
        const int32_t announced = r.m_itemId;
        auto it = std::find_if(list->begin(), list->end(),
                               [announced](const CFreeItemRecord& e) { return e.m_itemId == announced; });
        if (it != list->end()) list->erase(it);
    }
}
