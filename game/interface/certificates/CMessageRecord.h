#pragma once
// The unlock messages of the HUD controller: one CMessageRecord per message
// (a certificate or award with its three medals, or a chain of new shop
// items), the values its triggers watch, and the fixed tables of the
// eighteen messages (ids, subjects, icons, labels, the values keys of their
// limits). The controller owns the records; the evaluation, the queue and
// the preparation of each stage are members of CGUIActionManager.
#include <cstdint>

#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "game/world/stats/CStatistics.h"

class TImage;
class CShopSlot;
struct CCertificateStatus;
struct CGuiActionValues;

// A value a trigger watches. Statistics are read live from CStatistics; the
// game clock, the garden's attractiveness and the two byte flags (a
// certificate obtained, a lemonade kiosk placed) are read by the controller.
struct CWatch {
    enum Kind : uint8_t { kNone, kStatistic, kClock, kAttractiveness, kCertificateObtained, kLemonadePlaced };
    Kind kind = kNone;
    StatReader field = nullptr;  // kStatistic
    int32_t record = 0;          // kCertificateObtained: certificate record 0 to 11

    static CWatch Statistic(StatReader f) { return {kStatistic, f, 0}; }
    static CWatch Obtained(int32_t record) { return {kCertificateObtained, nullptr, record}; }
    bool Empty() const { return kind == kNone; }
    bool IsFlag() const { return kind == kCertificateObtained || kind == kLemonadePlaced; }
    bool IsWeek() const { return kind == kStatistic && field == &ReadStat<&CStatistics::week>; }
};

struct CMessageRecord {
    static constexpr int32_t kTriggers = 4;
    int32_t m_messageId = 0;
    CCertificateStatus* m_certificate = nullptr;  // subject of messages 0 to 11 (not owned)
    CShopSlot* m_slot = nullptr;                  // subject of messages 12 to 17 (not owned)
    TImage* m_iconWindow = nullptr;               // the garden window's (not owned)
    int32_t m_kind = 0;                           // 1 certificate or award, 0 new item
    TString m_title;
    TString m_body;
    CWatch m_triggerValue[kTriggers];
    uint8_t m_firstMet = 0;
    int32_t m_triggerLimit[kTriggers] = {-1, -1, -1, -1};
    int32_t m_stage = 0;
    int32_t m_stageCount = 0;
    int32_t m_position = 0;
    uint8_t m_queued = 0;
    TVec2 m_iconPos;
    TVec2 m_bodyPos;
    // The free-list item number this stage announces (messages 13 and 16),
    // -1 for none: showing the stage removes that entry of its list.
    int32_t m_itemId = -1;

    bool HasSubject() const { return m_certificate || m_slot; }
    bool IsCertificate() const { return m_messageId >= 0 && m_messageId < 12; }
    void ClearTriggers() {
        for (int32_t i = 0; i < kTriggers; ++i) {
            m_triggerValue[i] = CWatch();
            m_triggerLimit[i] = -1;
        }
    }
};

constexpr int32_t kMessageIds = 18;
// Message ids of the item chains.
constexpr int32_t kMessageRecycleCan = 12;
constexpr int32_t kMessageFreeItems = 13;
constexpr int32_t kMessageFreeVisitorItems = 16;
constexpr int32_t kMessageGarbage = 17;

// The certificate record of message 0 to 11; -1 for another id.
int32_t MessageCertificate(int32_t messageId);
// The number of stages of a message; 0 for an unknown id.
int32_t MessageStageCount(int32_t messageId);
// The script that opens the certificate window of message 0 to 11; null otherwise.
const char* MessageCertificateScript(int32_t messageId);
// The label prefix of a certificate message's titles ("Gard", "Land", ...).
const char* MessageTitlePrefix(int32_t messageId);

// Whether trigger n (0 to 3) of the record holds when its value is at most
// its limit (the environmental certificate's complaints, the preservation
// award's dead plants from bronze on); every other trigger asks for at least.
bool TriggerAtMost(const CMessageRecord& record, int32_t n);

// One shop item a message can announce; the item is the catalogue's row of
// that title label.
struct CMessageItem {
    const char* icon;                  // in "ToolIconMsgGroup"
    float iconX, iconY;                // icon position
    const char* body;                  // body label: the item's title label
    int32_t CGuiActionValues::*limit;  // attractiveness or visitors
    int32_t CGuiActionValues::*delay;  // game-clock delay, null for none
};
// The item of message 12 to 17 at a stage: stage 0 of every item message,
// the trash can (17, stage 1), or list item 1 to 18 (13) or 1 to 4 (16)
// given as itemId; null for anything else.
const CMessageItem* MessageItem(int32_t messageId, int32_t stage, int32_t itemId);

// The limits of a certificate message's medal stage 1 to 3 (bronze, silver,
// gold) and of its first stage (0): for each trigger its watched value and
// limit; a week streak's limit is counted from `week`.
void CertificateTriggers(const CGuiActionValues& values, int32_t messageId, int32_t stage, int32_t week,
                         CWatch (&watch)[4], int32_t (&limit)[4]);
// The statistic a medal trigger of certificate message 0 to 11 watches,
// found by the values field of its bronze limit; null when none has it.
StatReader MedalStatistic(int32_t messageId, int32_t CGuiActionValues::*bronzeLimit);
// The week count of a week-streak record at a stage (the value added to the
// current week); false for a record and stage without a streak.
bool WeekCount(const CGuiActionValues& values, int32_t messageId, int32_t stage, int32_t* weeks);
// Which trigger (0 to 3) of a certificate message watches the week at a
// stage; -1 for none.
int32_t WeekTrigger(int32_t messageId, int32_t stage);
