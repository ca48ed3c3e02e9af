// The unlock messages' evaluation: the week streaks and the per-update
// check of every record's triggers, with what a shown stage grants.
#include "game/interface/certificates/CHudMessages.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/foundation/TLog.h"
#include "engine/ui/TImage.h"
#include "game/interface/certificates/CHudCertificates.h"
#include "game/interface/hud/CHudMarkers.h"
#include "game/interface/hud/CHudSounds.h"
#include "game/interface/shop/CHudShop.h"
#include "game/interface/values/CGuiActionValues.h"
#include "game/world/commands/CPurse.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/links/CVisitorLink.h"
#include "game/world/screen/CGardenTime.h"
#include "game/world/screen/GardenMinutes.h"
#include "game/world/stats/CStatistics.h"

namespace {

// Indexed by a record's stage: 0 is "empty" (the unlock reward), 1 to 3 the medals. GetReward uses
// it to find the amount shown and added to the purse.
constexpr const char* kStageMedals[4] = {"empty", kMedalBronze, kMedalSilver, kMedalGold};

// kCertificateCount is the size of both record arrays in CHudCertificates.
bool IsCertificateIndex(int32_t index) { return index >= 0 && index < kCertificateCount; }

// A week-streak restart is only ever asked for by the week number.
constexpr int32_t kWeekStatistic = 45;

}  // namespace

// Acts only when m_rearmReason equals kWeekStatistic; both callers set it just before. The new
// target is the current week plus the stage's week count: in week 7 with 3 weeks it becomes 10.
// When WeekCount fails, the limit stays.
void CHudMessages::RestartWeekCount(CMessageRecord* record) {
    if (!record || m_rearmReason != kWeekStatistic) return;
    const int32_t id = record->m_messageId;
    // The awards' streaks wait for their parent certificate.
    if ((id == 9 && !mCertificates.m_certificateStatus[6].m_unlocked) ||
        ((id == 10 || id == 11) && !mCertificates.m_certificateStatus[9].m_unlocked))
        return;
    int32_t weeks = 0;
    if (!WeekCount(mValues, id, record->m_stage, &weeks)) return;
    const int32_t n = WeekTrigger(id, record->m_stage);
    record->m_triggerLimit[n] = CStatistics::Instance().week + weeks;
}

// Criteria 1 to 4 map to triggers 0 to 3. The result is false on every path; the call's effect is
// the restart when the trigger fails.
bool CHudMessages::CheckWeeklyCriterion(int32_t position, int32_t /*unused*/, int32_t criterion) {
    if (position < 0 || position >= int32_t(m_messages.size()) || criterion < 1 || criterion > 4) return false;
    CMessageRecord& record = *m_messages[size_t(position)];
    const int32_t n = criterion - 1;
    // A byte flag (a certificate obtained) never breaks a streak.
    if (record.m_triggerValue[n].Empty() || record.m_triggerValue[n].IsFlag()) return false;
    if (!TriggerHolds(record, n)) {
        m_rearmReason = kWeekStatistic;
        RestartWeekCount(&record);
    }
    return false;
}

// A statistic watch applies its field reader to the statistics singleton. Attractiveness reads 0
// without a visitor link, and a certificate flag reads 0 for a bad index.
int32_t CHudMessages::ReadWatch(const CWatch& watch) const {
    switch (watch.kind) {
        case CWatch::kStatistic:
            return watch.field(CStatistics::Instance());
        case CWatch::kClock:
            return CGardenTime::Clock();
        case CWatch::kAttractiveness: {
            CVisitorLink* visitors = CVisitorLink::Get();
            return visitors ? visitors->GetSaveValues().totalWish : 0;
        }
        case CWatch::kCertificateObtained:
            return IsCertificateIndex(watch.record) ? mCertificates.m_certificateStatus[watch.record].m_unlocked : 0;
        case CWatch::kLemonadePlaced:
            return m_lemonadePlaced;
        case CWatch::kNone:
            break;
    }
    return 0;
}

// An empty trigger always holds, and a flag must read exactly 1. Otherwise TriggerAtMost picks the
// direction. With limit 50, a value of 50 holds either way.
bool CHudMessages::TriggerHolds(const CMessageRecord& record, int32_t n) const {
    const CWatch& watch = record.m_triggerValue[n];
    if (watch.Empty()) return true;
    if (watch.IsFlag()) return ReadWatch(watch) == 1;
    const int32_t value = ReadWatch(watch);
    return TriggerAtMost(record, n) ? value <= record.m_triggerLimit[n] : value >= record.m_triggerLimit[n];
}

namespace {

// Whether the record's triggers hold in this update (item delays start
// when trigger 1 first holds).
bool Passes(CMessageRecord& r, const CHudMessages& messages) {
    auto read = [&messages](const CWatch& w) { return messages.ReadWatch(w); };
    auto holds = [&messages, &r](int32_t n) { return messages.TriggerHolds(r, n); };
    const int32_t id = r.m_messageId;
    // Ids 0 to 3 need all four triggers to hold.
    if (id < 4) {
        for (int32_t n = 0; n < 4; ++n)
            if (!holds(n)) return false;
        return true;
    }
    // Ids 4 to 11 need trigger 0 first: a flag reading 1 at stage 0, or a non-empty trigger that
    // holds later. m_firstMet is set even when a later trigger fails.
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
    // Items compare their first trigger with >= directly, whatever TriggerAtMost says.
    if (id == kMessageRecycleCan || id == kMessageGarbage)
        firstPasses = first.IsFlag() && read(first) == 1;
    else
        firstPasses = !first.Empty() && read(first) >= r.m_triggerLimit[0];
    if (!firstPasses) return false;
    const CWatch& delay = r.m_triggerValue[1];
    // The delay is anchored once, when trigger 0 first passes. With a delay of 300 and the clock
    // at 1000, the limit becomes 1300 and the record passes at a clock above 1300.
    // FillMessageWindow clears m_firstMet for the next stage.
    if (!r.m_firstMet) {
        r.m_firstMet = 1;
        if (!delay.Empty()) r.m_triggerLimit[1] += read(delay);
    }
    return delay.Empty() || read(delay) > r.m_triggerLimit[1];
}

}  // namespace

// Queued records are skipped whole, week checks included. A record queued in this pass still runs
// its week checks in the same iteration.
void CHudMessages::EvaluateCertificates() {
    const bool weekEnded = CStatistics::Instance().newWeek;
    for (const auto& owned : m_messages) {
        CMessageRecord& r = *owned;
        if (r.m_queued) continue;
        if (Passes(r, *this)) {
            m_readyMessages.push_back(&r);
            r.m_queued = 1;
        }
        int32_t week = -1;
        // The last week trigger wins when a record has several.
        for (int32_t n = 0; n < 4; ++n)
            if (r.m_triggerValue[n].IsWeek()) week = n;
        if (week < 0) continue;
        // A week end checks every other condition of the streak; one that
        // failed starts the run again from this week.
        if (weekEnded) {
            for (int32_t n = 0; n < 4; ++n)
                if (n != week) CheckWeeklyCriterion(r.m_position, 0, n + 1);
        }
        // Reaching the target week moves it forward by the stage's week count. Passes has already
        // been judged for this update.
        if (ReadWatch(r.m_triggerValue[week]) >= r.m_triggerLimit[week]) {
            m_rearmReason = kWeekStatistic;
            RestartWeekCount(&r);
        }
    }
    ShowReadyMessage();
}

void CHudMessages::ShowReadyMessage() {
    const int32_t now = CGardenTime::Clock();
    // One message at a time, and only after m_nextMessageTime strictly passes. The record stays at
    // the front of the queue until CloseMessage erases it.
    if (m_readyMessages.empty() || m_messageShowing || now <= m_nextMessageTime) return;
    CMessageRecord& r = *m_readyMessages.front();
    m_currentMessage = &r;
    if (r.m_iconWindow) {
        r.m_iconWindow->SetFlags(0x100);
        r.m_iconWindow->MoveTo(int32_t(r.m_iconPos.x), int32_t(r.m_iconPos.y));
    }
    CStatistics& stats = CStatistics::Instance();
    if (r.m_kind == 0) {
        ShowRewardMessage(0, r.m_title.CStr(), r.m_iconPos, r.m_stage, 0);
        // Unlocks and certificates each leave one line in the log, so a
        // play can be followed without watching every message.
        Log("Shop: new item \"%s\" at %s garden time", r.m_body.CStr(), gardenclock::MinutesText(now).c_str());
        m_messageCloseTime = CGardenTime::After(now, mValues.InitFreeItemMsgTime);
        if (CShopSlot* slot = r.m_slot) {
            slot->m_unlocked = 1;
            mShop.NoteAnnounced(slot);
            const TString name = slot->GetName();
            stats.OnShopUnlock(name.CStr());
            if (r.m_messageId == kMessageFreeVisitorItems) {
                // The stores' flags follow the goods' order after the ticket.
                const catalogue::Item* item = catalogue::Find(name.CStr());
                const int32_t good = item ? catalogue::GoodOf(*item) : catalogue::kGoodTicket;
                // The kiosk flags start after the ticket, so good 1 sets flag 0.
                if (good != catalogue::kGoodTicket) mKioskAvailable[good - 1] = 1;
                if (CVisitorLink* visitors = CVisitorLink::Get()) visitors->SelectNeedsRow();
            }
        }
    } else {
        const int32_t k = r.m_certificate ? r.m_certificate->m_index : -1;
        if (IsCertificateIndex(k) && r.m_stage >= 0 && r.m_stage <= 3) {
            const char* medal = kStageMedals[r.m_stage];
            const int32_t reward = mCertificates.GetReward(k, medal);
            ShowRewardMessage(1, r.m_title.CStr(), r.m_iconPos, r.m_stage, reward);
            Log("Certificates: \"%s\" at %s garden time, reward %d", r.m_title.CStr(),
                gardenclock::MinutesText(now).c_str(), reward);
            CPurse::Get().Add(reward);
            // Stage 0 marks the certificate obtained. A medal stage marks all three criteria
            // reached and the medal done and awarded, and bronze also raises the award count.
            if (r.m_stage == 0) {
                mCertificates.m_certificateStatus[k].m_unlocked = 1;
            } else {
                for (int32_t c = 0; c < 3; ++c) mCertificates.SetCriterionReached(k, medal, c, true);
                mCertificates.SetMedalDone(k, medal, true);
                mCertificates.SetMedalAwarded(k, medal, true);
                if (r.m_stage == 1) ++mCertificates.m_bronzeAwards;
            }
        }
        m_messageCloseTime = CGardenTime::After(now, mValues.InitCertMsgTime);
        CPurse::Get().SetCounting(true);
    }
    // The stage is raised after showing, so CloseMessage sees the next stage and can tell when the
    // last one has shown.
    ++r.m_stage;
    // The item this stage announced leaves its list, wherever it stands.
    std::vector<CFreeItemRecord>* list = r.m_messageId == kMessageFreeItems          ? &mFreeItems
                                         : r.m_messageId == kMessageFreeVisitorItems ? &mFreeVisitorItems
                                                                                     : nullptr;
    // The announced item is found by its id, not by its place in the list; an id missing from the
    // list removes nothing.
    if (list && r.m_itemId >= 0) {
        const int32_t announced = r.m_itemId;
        auto it = std::find_if(list->begin(), list->end(),
                               [announced](const CFreeItemRecord& e) { return e.m_itemId == announced; });
        if (it != list->end()) list->erase(it);
    }
}
