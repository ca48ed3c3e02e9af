#pragma once
// CHudMessages: the HUD controller's unlock messages, one CMessageRecord per
// certificate, award or chain of new shop items. It registers them for a new
// garden and rebuilds them from a saved one, evaluates their triggers each
// update (the week streaks included), queues the ones that are due, shows the
// front of the queue in the garden window's message window with what its
// stage grants, and closes it, advancing or removing the record.
//
// Owned by CGUIActionManager (one per garden), which gives it the values,
// the sounds, the certificate records, the shop's catalogue slots, the
// tutorial's pointers (closing a message ends the tutorial), the free-item
// lists and the stands on offer. It owns its records; the icons and windows it
// shows are the garden window's. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/TRect.h"
#include "engine/foundation/TVec.h"
#include "game/interface/certificates/CMessageRecord.h"
#include "game/interface/hud/CHudPart.h"

struct CGuiActionValues;
class CHudCertificates;
class CHudMarkers;
class CHudShop;
struct CFreeItemRecord;
struct CHudSaveValues;
struct CHudSounds;

class CHudMessages : private CHudPart {
public:
    CHudMessages(const CGuiActionValues& values, const CHudSounds& sounds, CHudCertificates& certificates,
                 CHudShop& shop, CHudMarkers& markers, std::vector<CFreeItemRecord>& freeItems,
                 std::vector<CFreeItemRecord>& freeVisitorItems, uint8_t (&kioskAvailable)[4])
        : mValues(values),
          mSounds(sounds),
          mCertificates(certificates),
          mShop(shop),
          mMarkers(markers),
          mFreeItems(freeItems),
          mFreeVisitorItems(freeVisitorItems),
          mKioskAvailable(kioskAvailable) {}

    // Registration: the eighteen records of a new garden (the suppression
    // flags skip the certificates' or the items' when all were announced);
    // one record at the position given; a saved record rebuilt (a record
    // that is not one this game knows is logged and skipped).
    void RegisterUnlockMessages();
    void AddUnlockMessage(int32_t position, int32_t messageId, int32_t kind);
    void RestoreMessage(int32_t position, int32_t messageId, int32_t kind, int32_t stage, int32_t stageCount,
                        int32_t weekLimit);
    // Prepares the record's next stage (icons, texts, triggers).
    void FillMessageWindow(CMessageRecord* record);
    // The message on screen stays while the pointer rests on it: its close
    // time is kept at least kLingerMs ahead of now, so it goes only once the
    // player has moved away from it (a reader reaching for its button does
    // not find it gone).
    static constexpr int32_t kLingerMs = 2000;
    void HoldWhilePointedAt(int32_t now, const TPoint& pointer);
    // Whether the message card is on screen; if so, area is the screen
    // rectangle of its frame and its icon.
    bool CardArea(TRect& area) const;
    // A message's button ("Lovely!", "See the diploma") shows kButtonDelayMs
    // after the message came up: a click meant for the button of the one
    // just gone (the next one comes in the same place) lands on the new
    // card's body, which takes it, and opens or skips nothing. It is not
    // shown while the hand holds an item: the player placing a purchase
    // clicks for the garden, and a card over his spot stays to be read
    // rather than go at the first of those clicks that meets its button.
    static constexpr int32_t kButtonDelayMs = 2000;
    void ShowButtonOnceSettled(int32_t now);
    // Closes the message on screen; a certificate's window opens only when
    // the message window goes and openCertificate is set.
    // byItself: the card's time ran out (the player may be reaching for it),
    // rather than the player's click on one of its buttons.
    void CloseMessage(bool keepWindow, bool openCertificate = true, bool byItself = true);
    // A certificate's card that went by itself with its "See the diploma"
    // shown: a click on that button's place within the garden's grace for
    // closed windows was the player reaching for it as the card went; it
    // opens the diploma (once). Whether the click was taken so.
    bool TakeClickOnClosedCard(int32_t screenX, int32_t screenY);
    void RemoveMessage(CMessageRecord* record);
    void ClearMessages();
    void ShowRewardMessage(int32_t kind, const char* title, const TVec2& iconPos, int32_t stage, int32_t reward);

    // The per-update evaluation of every record's triggers, queuing the due
    // ones and showing the front of the queue.
    void EvaluateCertificates();
    // Week streaks: a failed condition starts the streak again from this week.
    void RestartWeekCount(CMessageRecord* record);
    bool CheckWeeklyCriterion(int32_t position, int32_t unused, int32_t criterion);
    // A trigger's current value, and whether trigger n (0 to 3) holds.
    int32_t ReadWatch(const CWatch& watch) const;
    bool TriggerHolds(const CMessageRecord& record, int32_t n) const;
    // Showing the front of the ready queue, and what a restored record still needs.
    void ShowReadyMessage();
    void SetItemStage(CMessageRecord& record, const CMessageItem& item, int32_t itemId);

    // The records the save file keeps (a message on screen is closed first,
    // as the file holds only the queue), and giving them back.
    void SaveMessages(CHudSaveValues* values);
    void RestoreMessages(const CHudSaveValues& values);

    std::vector<std::unique_ptr<CMessageRecord>> m_messages;
    std::vector<CMessageRecord*> m_readyMessages;
    CMessageRecord* m_currentMessage = nullptr;
    int32_t m_messageCount = 0;
    // A lemonade kiosk was placed in this garden (the trash can's message).
    uint8_t m_lemonadePlaced = 0;
    int32_t m_messageCloseTime = 0;
    int32_t m_nextMessageTime = 0;
    uint8_t m_messageShowing = 0;
    // The garden time the message on screen came up, and its button (null
    // for none, and once the message closed).
    int32_t m_messageShownTime = 0;
    const char* m_pendingButton = nullptr;
    int32_t m_rearmReason = 0;
    uint8_t m_suppressCertMessages = 0;
    uint8_t m_suppressItemMessages = 0;
    uint8_t m_closeMessageRequest = 0;
    // The player pressed the message's button: a certificate's message then
    // opens its diploma ("See the diploma"); one that times out does not.
    uint8_t m_messageViewRequest = 0;
    // A certificate's message is up: its celebration plays.
    uint8_t m_noticeEffectsOn = 0;

private:
    // The first step of closing a message: a running tutorial ends.
    void CloseTutorial();
    // Pauses the garden and opens the diploma of a certificate's message.
    void OpenDiploma(int32_t messageId);

    // The certificate card that last went by itself: its message, the
    // screen place of its "See the diploma" and the platform time it went
    // (no message: -1).
    int32_t mClosedCardMessage = -1;
    TRect mClosedCardButton;
    uint32_t mClosedCardTime = 0;

    const CGuiActionValues& mValues;
    const CHudSounds& mSounds;
    CHudCertificates& mCertificates;
    CHudShop& mShop;
    CHudMarkers& mMarkers;
    std::vector<CFreeItemRecord>& mFreeItems;
    std::vector<CFreeItemRecord>& mFreeVisitorItems;
    uint8_t (&mKioskAvailable)[4];
};
