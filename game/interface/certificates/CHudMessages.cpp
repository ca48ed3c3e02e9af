// The HUD controller's unlock messages: registration, rebuilding from a
// saved garden, preparing each stage, the message window's contents, the
// close that advances or removes a record, and the records the save keeps.
#include "game/interface/certificates/CHudMessages.h"

#include <algorithm>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TStringTable.h"
#include "engine/media/TSound.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TText.h"
#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowManager.h"
#include "game/interface/certificates/CHudCertificates.h"
#include "game/interface/hud/CHudMarkers.h"
#include "game/interface/hud/CHudSounds.h"
#include "game/interface/hud/HudWidgets.h"
#include "game/interface/shop/CHudShop.h"
#include "game/interface/values/CGuiActionValues.h"
#include "game/world/commands/CHand.h"
#include "game/world/items/ItemCatalogue.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CVisitorLink.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/screen/CGardenTime.h"
#include "game/world/screen/PointerInput.h"
#include "game/world/stats/CStatistics.h"

namespace {

// Indexed by a certificate record's stage minus one, so stage 1 gives "Bronze" and stage 3 gives
// "Gold". The stem builds both the icon name (stage 2 gives "SilverMedalSmall") and the string
// labels.
constexpr const char* kMedalStems[3] = {"Bronze", "Silver", "Gold"};

// Looks the label up in the platform's string table. With no platform or no table the result is
// "#####", so every caller still gets a string to show.
TString Localized(const TString& label) {
    TPlatform* platform = TPlatform::Get();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    return strings ? strings->GetString(label) : TString("#####");
}

// Moves a window out of view and hides it; null is skipped.
void PutAway(TWindow* window) {
    if (!window) return;
    window->MoveTo(2000, 2000);
    window->SetFlags(0);
}

// Platform time, or 0 with no platform. The closed-card grace check measures in this time, not in
// garden time.
uint32_t PlatformTime() {
    const TPlatform* platform = TPlatform::Get();
    return platform ? platform->GetTime() : 0;
}

// Looked up by name on every call, so it may be null; each helper below does nothing on a null
// window.
TWindow* MessageWindow() { return hudwidgets::FindInGarden("MessageWindow"); }

// A widget inside the message window, null when either is missing.
TWindow* MessagePart(const char* name) {
    TWindow* window = MessageWindow();
    return window ? window->FindChild(name, -1) : nullptr;
}

void Show(TWindow* w, bool on) {
    if (w) w->SetFlags(on ? 0x100 : 0);
}

void Place(TWindow* w, int32_t x, int32_t y) {
    if (w) w->MoveTo(x, y);
}

void SetText(TWindow* w, const TString& text) {
    if (w && w->IsKindOf(TText::ClassId())) static_cast<TText*>(w)->SetText(text);
}

// A title too long for one line takes two even ones.
void SetTitle(TWindow* w, const TString& text) {
    if (w && w->IsKindOf(TText::ClassId())) {
        auto* box = static_cast<TText*>(w);
        box->SetText(hudwidgets::BalancedLines(text, *box));
    }
}

// The icon of a stage, hidden until its message shows.
TImage* StageIcon(const char* group, const char* name) {
    TImage* icon = hudwidgets::FindImage(group, name);
    hudwidgets::Hide(icon);
    return icon;
}

}  // namespace

// Runs only on an empty list, so a second call adds nothing. Certificates take ids 0 to 11 with
// kind 1, and items take the rest with kind 0. Positions count from 0, so when the certificates
// are suppressed the first item takes position 0. Each position then equals the list size, and
// AddUnlockMessage logs nothing.
void CHudMessages::RegisterUnlockMessages() {
    CStatistics::Instance();
    if (!m_messages.empty()) return;
    int32_t position = 0;
    if (!m_suppressCertMessages)
        for (int32_t id = 0; id < 12; ++id) AddUnlockMessage(position++, id, 1);
    if (!m_suppressItemMessages)
        for (int32_t id = 12; id < kMessageIds; ++id) AddUnlockMessage(position++, id, 0);
}

// Trigger 0 is chosen by message id and trigger 1 is an optional clock delay. ClearTriggers runs
// first, so nothing from the previous stage's triggers survives.
void CHudMessages::SetItemStage(CMessageRecord& r, const CMessageItem& item, int32_t itemId) {
    const catalogue::Item* shopItem = catalogue::FindTitle(item.body);
    r.m_slot = shopItem ? mShop.FindCatalogueSlot(shopItem->name) : nullptr;
    r.m_iconWindow = StageIcon("ToolIconMsgGroup", item.icon);
    r.m_iconPos = TVec2(item.iconX, item.iconY);
    r.m_title = Localized("NewItem");
    r.m_body = Localized(item.body);
    r.m_bodyPos = TVec2(560, 110);
    r.m_itemId = itemId;
    r.ClearTriggers();
    const int32_t id = r.m_messageId;
    // The recycle can and garbage messages wait on flag watches with limit 0. Passes counts a flag
    // watch as met only when it reads exactly 1.
    if (id == kMessageRecycleCan) {
        r.m_triggerValue[0] = CWatch::Obtained(9);
        r.m_triggerLimit[0] = 0;
    } else if (id == kMessageGarbage) {
        r.m_triggerValue[0] = CWatch{CWatch::kLemonadePlaced, nullptr, 0};
        r.m_triggerLimit[0] = 0;
    } else {
        if (id == kMessageFreeItems)
            r.m_triggerValue[0] = CWatch{CWatch::kAttractiveness, nullptr, 0};
        else if (id == 14)
            r.m_triggerValue[0] =
                CWatch::Statistic(&ReadStat<&CStatistics::buildings, &CBuildingCounts::decorationKinds>);
        else if (id == 15)
            r.m_triggerValue[0] = CWatch::Statistic(&ReadStat<&CStatistics::plants, &CPlantCounts::grown>);
        else
            r.m_triggerValue[0] = CWatch::Statistic(&ReadStat<&CStatistics::visitors, &CVisitorCounts::entered>);
        // The threshold is read through the item's pointer to member of CGuiActionValues, so each
        // stage's limit comes from the tuning values.
        r.m_triggerLimit[0] = mValues.*item.limit;
    }
    // This limit is a length of time, not a clock reading. Passes adds the clock to it once, when
    // trigger 0 first passes.
    if (item.delay) {
        r.m_triggerValue[1] = CWatch{CWatch::kClock, nullptr, 0};
        r.m_triggerLimit[1] = mValues.*item.delay;
    }
}

// The message window is hidden before anything else, even when the id is rejected. A position that
// differs from the list size is only logged: the record is still appended, and m_position takes
// the list size.
void CHudMessages::AddUnlockMessage(int32_t position, int32_t messageId, int32_t kind) {
    hudwidgets::Hide(MessageWindow());
    if (messageId < 0 || messageId >= kMessageIds) {
        Log("CGUIActionManager: no unlock message %d; nothing added.", messageId);
        return;
    }
    if (position != int32_t(m_messages.size()))
        Log("CGUIActionManager: unlock message %d added at %d, not %zu; it takes %zu.", messageId, position,
            m_messages.size(), m_messages.size());
    auto owned = std::make_unique<CMessageRecord>();
    CMessageRecord& r = *owned;
    r.m_messageId = messageId;
    r.m_kind = kind;
    r.m_stageCount = MessageStageCount(messageId);
    r.m_position = int32_t(m_messages.size());
    // Certificate ids 0 to 11 each get their own icon from the table and title labels built from
    // the id's prefix. Their stage-0 triggers come from CertificateTriggers for the current week.
    if (messageId < 12) {
        static const char* const kIcons[12] = {"CertGardIconMsg",  "CertLandIconMsg",  "CertTourIconMsg",
                                               "CertAmbIconMsg",   "AwardFlorIconMsg", "AwardBotIconMsg",
                                               "AwardGardIconMsg", "AwardLandIconMsg", "AwardPopIconMsg",
                                               "AwardQuaIconMsg",  "AwardRecIconMsg",  "AwardAmbIconMsg"};
        // Points into the fixed status array of the certificate records, so the pointer stays
        // valid as long as mCertificates does.
        r.m_certificate = &mCertificates.m_certificateStatus[MessageCertificate(messageId)];
        r.m_iconWindow = StageIcon("CertIconMsgGroup", kIcons[messageId]);
        const TString prefix(MessageTitlePrefix(messageId));
        r.m_title = Localized(prefix + "_TitleMsg_Unlock");
        r.m_body = Localized(prefix + "_Msg_Unlock");
        r.m_iconPos = TVec2(620, 65);
        r.m_bodyPos = TVec2(310, 50);
        CertificateTriggers(mValues, messageId, 0, CStatistics::Instance().week, r.m_triggerValue, r.m_triggerLimit);
    } else {
        // The two free-item chains start with item 0. Other chains use -1, so ShowReadyMessage
        // removes nothing from the free lists for them.
        const int32_t firstItem = messageId == kMessageFreeItems || messageId == kMessageFreeVisitorItems ? 0 : -1;
        SetItemStage(r, *MessageItem(messageId, 0, 0), firstItem);
    }
    if (messageId == kMessageGarbage) {
        // The lemonade kiosk's slot remembers a kiosk placed in this garden.
        const CShopSlot* lemonade = mShop.FindCatalogueSlot(catalogue::StoreOf(catalogue::kGoodLemonade)->name);
        // The lemonade slot's seen flag becomes the watched value of the garbage message's flag
        // trigger.
        m_lemonadePlaced = lemonade && lemonade->m_seen ? 1 : 0;
    }
    // Each record is heap-owned through unique_ptr, so its address does not change as the vector
    // grows. The raw pointers in m_readyMessages and m_currentMessage stay valid until
    // RemoveMessage or ClearMessages.
    m_messages.push_back(std::move(owned));
    ++m_messageCount;
}

// The queued and first-met flags are cleared before any check, so EvaluateCertificates can queue
// the record again for its next stage. A certificate at stage 2 gets the "SilverMedalSmall" icon,
// its prefix's "_TitleMsg_SilverMedal" title and the "SilverMedalMsg" body. A stage outside 1 to 3
// keeps its old texts and triggers.
void CHudMessages::FillMessageWindow(CMessageRecord* record) {
    hudwidgets::Hide(MessageWindow());
    if (!record) return;
    CMessageRecord& r = *record;
    r.m_queued = 0;
    r.m_firstMet = 0;
    const int32_t id = r.m_messageId;
    if (id >= 0 && id < 12) {
        if (r.m_stage < 1 || r.m_stage > 3) return;
        const char* medal = kMedalStems[r.m_stage - 1];
        r.m_iconWindow = StageIcon("MedalGroup", (TString(medal) + "MedalSmall").CStr());
        r.m_iconPos = TVec2(625, 60);
        r.m_title = Localized(TString(MessageTitlePrefix(id)) + "_TitleMsg_" + medal + "Medal");
        r.m_body = Localized(TString(medal) + "MedalMsg");
        r.m_bodyPos = TVec2(310, 50);
        CertificateTriggers(mValues, id, r.m_stage, CStatistics::Instance().week, r.m_triggerValue, r.m_triggerLimit);
        return;
    }
    // An item's stage uses the id at the front of its free list; an empty list leaves it at -1.
    // When MessageItem finds nothing for the stage, the record keeps its previous contents.
    int32_t itemId = -1;
    if (id == kMessageFreeItems && !mFreeItems.empty()) itemId = mFreeItems.front().m_itemId;
    if (id == kMessageFreeVisitorItems && !mFreeVisitorItems.empty()) itemId = mFreeVisitorItems.front().m_itemId;
    // Stage 0 is never prepared again: a list whose front is the first item
    // (or an empty one) leaves the record as it is.
    if (r.m_stage == 0) return;
    if (const CMessageItem* item = MessageItem(id, r.m_stage, itemId)) SetItemStage(r, *item, itemId);
}

// A saved record is accepted only when its stage count matches what the game expects, its stage
// lies in 0 to count minus 1 and its kind agrees with its id: 1 below 12, 0 otherwise.
void CHudMessages::RestoreMessage(int32_t position, int32_t messageId, int32_t kind, int32_t stage, int32_t stageCount,
                                  int32_t weekLimit) {
    hudwidgets::Hide(MessageWindow());
    const int32_t expected = MessageStageCount(messageId);
    if (expected == 0 || stageCount != expected || stage < 0 || stage >= expected || kind != (messageId < 12 ? 1 : 0)) {
        Log("CGUIActionManager: saved message %d (kind %d, stage %d of %d) is not one this game knows; skipped.",
            messageId, kind, stage, stageCount);
        return;
    }
    // Neither path below changes m_messageCount: the stage-0 path restores it after
    // AddUnlockMessage raises it. RestoreMessages sets the count from the list size at the end.
    const int32_t saved = m_messageCount;
    if (stage == 0) {
        AddUnlockMessage(position, messageId, kind);
        m_messageCount = saved;
        CMessageRecord& r = *m_messages.back();
        // Only messages 3 and 9 carry a saved week limit at stage 0. It goes onto trigger 3 and
        // trigger 2 respectively.
        if (messageId == 3) r.m_triggerLimit[3] = weekLimit;
        if (messageId == 9) r.m_triggerLimit[2] = weekLimit;
        return;
    }
    // A later stage is built directly. Here the position argument is unused, and m_position takes
    // the list size.
    auto owned = std::make_unique<CMessageRecord>();
    CMessageRecord& r = *owned;
    r.m_messageId = messageId;
    r.m_kind = kind;
    r.m_stage = stage;
    r.m_stageCount = stageCount;
    r.m_position = int32_t(m_messages.size());
    if (messageId < 12) r.m_certificate = &mCertificates.m_certificateStatus[MessageCertificate(messageId)];
    if (messageId == kMessageGarbage) {
        const CShopSlot* lemonade = mShop.FindCatalogueSlot(catalogue::StoreOf(catalogue::kGoodLemonade)->name);
        m_lemonadePlaced = lemonade && lemonade->m_seen ? 1 : 0;
    }
    m_messages.push_back(std::move(owned));
    // FillMessageWindow rewrites the triggers and their limits. The saved week limit must
    // therefore be applied after it, or a streak would restart instead of keeping its target week.
    // WeekTrigger returns -1 when the stage has no week trigger.
    FillMessageWindow(&r);
    const int32_t week = WeekTrigger(messageId, stage);
    if (week >= 0) r.m_triggerLimit[week] = weekLimit;
}

// Kind 0, an item, shows title1 and the body text. Kind 1, a certificate, shows the reward and
// title2 for the unlock stage 0 or title3 for a medal. Both kinds hide the buttons here;
// ShowButtonOnceSettled shows m_pendingButton later. iconPos is unused.
void CHudMessages::ShowRewardMessage(int32_t kind, const char* title, const TVec2& /*iconPos*/, int32_t stage,
                                     int32_t reward) {
    if (mSounds.message) mSounds.message->Play(false);
    m_messageShowing = 1;
    // ShowButtonOnceSettled measures its delay from this garden-clock value.
    m_messageShownTime = CGardenTime::Clock();
    m_pendingButton = kind == 0 ? "SkipButton" : "ViewButton";
    TWindow* window = MessageWindow();
    Place(window, 20, 20);
    Show(window, true);
    // A press that comes a moment after the card (and its icon) came up was
    // aimed at what lay under it: it goes through.
    if (CGameWindowState* garden = CGameWindowState::Instance()) {
        garden->pointer.NoteOpenedWindow(window);
        if (m_currentMessage) garden->pointer.NoteOpenedWindow(m_currentMessage->m_iconWindow);
    }
    TWindow* title1 = MessagePart("TitleText1");
    TWindow* title2 = MessagePart("TitleText2");
    TWindow* title3 = MessagePart("TitleText3");
    TWindow* rewardText = MessagePart("ToolTipRewardText");
    TWindow* rewardImage = MessagePart("RewardImg");
    TWindow* body = MessagePart("ToolText");
    // A null title becomes an empty string.
    const TString text(title ? title : "");
    if (kind == 0) {
        Show(title1, true);
        Show(title2, false);
        Show(title3, false);
        Show(rewardText, false);
        Show(rewardImage, false);
        SetTitle(title1, text);
        Show(MessagePart("ViewButton"), false);
        Show(MessagePart("SkipButton"), false);
        Place(title1, 310, 42);
        Show(body, true);
        if (m_currentMessage) {
            SetText(body, m_currentMessage->m_body);
            Place(body, int32_t(m_currentMessage->m_bodyPos.x), int32_t(m_currentMessage->m_bodyPos.y));
        }
        return;
    }
    if (mSounds.congratulations) mSounds.congratulations->Play(false);
    m_noticeEffectsOn = 1;
    Show(rewardImage, true);
    Place(rewardImage, 420, 90);
    Show(rewardText, true);
    // The amount is appended to the localized text as a decimal, so a reward of 250 reads as the
    // label followed by "250".
    SetText(rewardText, Localized("RewardAfterText1") + TString::Format("%d", reward));
    Place(rewardText, 360, 98);
    TWindow* shown = stage == 0 ? title2 : title3;
    Show(title1, false);
    Show(title2, stage == 0);
    Show(title3, stage != 0);
    SetTitle(shown, text);
    Place(shown, 335, 42);
    Show(MessagePart("ViewButton"), false);
    Show(MessagePart("SkipButton"), false);
    Show(body, false);
}

// The test is half-open: a pointer on the left or top edge counts as on the card, one on the right
// or bottom edge does not. std::max keeps a later close time from being shortened.
void CHudMessages::HoldWhilePointedAt(int32_t now, const TPoint& pointer) {
    TRect area;
    if (m_messageShowing != 1 || !CardArea(area)) return;
    if (pointer.x < area.left || pointer.x >= area.right || pointer.y < area.top || pointer.y >= area.bottom) return;
    m_messageCloseTime = std::max(m_messageCloseTime, CGardenTime::After(now, kLingerMs));
}

// Returns false when the window is missing or lacks kWindowShown, leaving area untouched. Union
// widens the frame to include the current message's icon when that icon is shown.
bool CHudMessages::CardArea(TRect& area) const {
    const TWindow* window = MessageWindow();
    if (!window || !window->HasFlag(kWindowShown)) return false;
    // The card's own rectangle is its frame: the boxes of its texts may
    // reach past it (the new item's name box hangs below the right end),
    // but what they show lies on the card, and the lawn beside it is the
    // garden's.
    area = window->GetScreenRect();
    const TWindow* icon = m_currentMessage ? m_currentMessage->m_iconWindow : nullptr;
    if (icon && icon->HasFlag(kWindowShown)) area.Union(area, hudwidgets::ShownArea(*icon));
    return true;
}

// This is re-evaluated on each call, so the button hides again while the hand holds an item. For a
// card shown at 5000, the button can appear from now 7000.
void CHudMessages::ShowButtonOnceSettled(int32_t now) {
    if (m_messageShowing != 1 || !m_pendingButton) return;
    const bool settled = now >= m_messageShownTime + kButtonDelayMs;
    Show(MessagePart(m_pendingButton), settled && CHand::Get().IsEmpty());
}

void CHudMessages::CloseTutorial() {
    // Closing a message (or the dialog box, which asks for it) while the
    // tutorial runs ends the tutorial: its window and pointers go.
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden || !garden->tutorial.on) return;
    garden->tutorial.on = false;
    garden->HideTutorialWindow();
    mMarkers.HideTutorialArrow();
    mMarkers.HidePointEffect();
}

// The tutorial ends first and the pending button is cleared. The card's area and the View button's
// rectangle are read before PutAway, because CardArea answers false once the window is no longer
// shown.
void CHudMessages::CloseMessage(bool keepWindow, bool openCertificate, bool byItself) {
    CloseTutorial();
    m_pendingButton = nullptr;
    CGameWindowState* garden = CGameWindowState::Instance();
    TRect viewButton;
    bool viewShown = false;
    if (!keepWindow) {
        // A click on the card's place (its icon included) that comes just
        // too late must not reach the garden.
        TRect card;
        if (garden && CardArea(card))
            garden->pointer.NoteClosedWindow(
                card, byItself ? PointerInput::kClosedWindowGraceMs : PointerInput::kClosedByClickGraceMs);
        if (const TWindow* view = MessagePart("ViewButton"); view && CardArea(card) && view->HasFlag(kWindowShown)) {
            viewShown = true;
            viewButton = view->GetScreenRect();
        }
        PutAway(MessageWindow());
    }
    // Nothing more happens unless a message with a subject is current and the queue is not empty.
    if (m_messages.empty() || m_readyMessages.empty() || !m_currentMessage || !m_currentMessage->HasSubject()) return;
    CMessageRecord* r = m_currentMessage;
    const int32_t kind = r->m_kind;
    const int32_t id = r->m_messageId;
    hudwidgets::Hide(r->m_iconWindow);
    m_currentMessage = nullptr;
    // The record on screen is the queue's front; it leaves the queue before
    // it may be freed.
    m_readyMessages.erase(m_readyMessages.begin());
    // ShowReadyMessage already raised the stage. A record whose stage now equals its stage count
    // is removed; for example, stage count 2 with stage now 2. Otherwise it is prepared for its
    // next stage.
    if (r->m_stage >= r->m_stageCount)
        RemoveMessage(r);
    else
        FillMessageWindow(r);
    // Certificate messages only, and only when the window goes. The diploma opens now, or the
    // shown View button is remembered for TakeClickOnClosedCard.
    if (kind == 1 && !keepWindow) {
        m_noticeEffectsOn = 0;
        if (openCertificate) {
            OpenDiploma(id);
        } else if (viewShown) {
            mClosedCardMessage = id;
            mClosedCardButton = viewButton;
            mClosedCardTime = PlatformTime();
        }
    }
}

// The garden is paused first. Without a script, a window manager or the garden window, the pause
// stays and no diploma opens.
void CHudMessages::OpenDiploma(int32_t messageId) {
    if (CGameWindowState* garden = CGameWindowState::Instance()) garden->SetPause(true);
    const char* script = MessageCertificateScript(messageId);
    TWindowManager* manager = TWindowManager::Get();
    TWindow* screen = hudwidgets::GardenWindow();
    if (script && manager && screen) manager->DoLuaString(screen, script);
}

// Ignored while a message is showing. The mark is cleared before OpenDiploma runs, so a remembered
// card opens its diploma at most once.
bool CHudMessages::TakeClickOnClosedCard(int32_t screenX, int32_t screenY) {
    if (mClosedCardMessage < 0 || m_messageShowing == 1) return false;
    const TRect& r = mClosedCardButton;
    const bool onButton = screenX >= r.left && screenX < r.right && screenY >= r.top && screenY < r.bottom;
    // Unsigned subtraction of platform times.
    const bool inGrace = PlatformTime() - mClosedCardTime < PointerInput::kClosedWindowGraceMs;
    if (!onButton || !inGrace) return false;
    const int32_t id = mClosedCardMessage;
    mClosedCardMessage = -1;
    Log("Certificates: \"See the diploma\" clicked as its card went; the diploma opens");
    OpenDiploma(id);
    return true;
}

// The records from the removed one to the end each lose one position, so later records close the
// gap. The record leaves the ready queue and the current pointer before erase frees it.
void CHudMessages::RemoveMessage(CMessageRecord* record) {
    auto it = std::find_if(m_messages.begin(), m_messages.end(), [record](const auto& m) { return m.get() == record; });
    if (it == m_messages.end()) {
        Log("CGUIActionManager: the message to remove is not in the list; nothing removed.");
        return;
    }
    for (auto later = it; later != m_messages.end(); ++later) --(*later)->m_position;
    std::erase(m_readyMessages, record);
    if (m_currentMessage == record) m_currentMessage = nullptr;
    m_messages.erase(it);
    --m_messageCount;
    // A garden whose certificates (or items) are all announced must not
    // register them again when it is loaded.
    bool certificates = false, items = false;
    // The suppression flags are only ever set here, never cleared; ClearMessages keeps them too.
    for (const auto& m : m_messages) (m->m_messageId < 12 ? certificates : items) = true;
    if (!certificates) m_suppressCertMessages = 1;
    if (!items) m_suppressItemMessages = 1;
}

// m_messageCount and the suppression flags are left as they are. RestoreMessages recounts after
// rebuilding.
void CHudMessages::ClearMessages() {
    mClosedCardMessage = -1;
    m_readyMessages.clear();
    m_currentMessage = nullptr;
    m_messages.clear();
}

// The message on screen is closed as if it went by itself, without opening its diploma. Its record
// is already advanced or removed before the list is written.
void CHudMessages::SaveMessages(CHudSaveValues* values) {
    if (m_messageShowing == 1) {
        // A save advances the message without opening its certificate
        // window: a diploma opens only when the player asks for it, and a
        // garden being left takes no late click for it.
        CloseMessage(false, false);
        mClosedCardMessage = -1;
    }
    values->messages.clear();
    for (const auto& m : m_messages) {
        CHudSavedMessage saved;
        saved.criteriaMet = m->m_stage;
        saved.messageId = m->m_messageId;
        saved.displayMode = m->m_kind;
        saved.criteriaCount = m->m_stageCount;
        // Only the first week trigger's limit is kept, as weekTarget.
        for (int32_t n = 0; n < CMessageRecord::kTriggers; ++n)
            if (m->m_triggerValue[n].IsWeek()) {
                saved.weekTarget = m->m_triggerLimit[n];
                break;
            }
        values->messages.push_back(saved);
    }
}

// The position advances only when a record was actually added. Skipped saved records therefore
// leave no gap, and each position matches the list size.
void CHudMessages::RestoreMessages(const CHudSaveValues& values) {
    ClearMessages();
    int32_t position = 0;
    for (const CHudSavedMessage& m : values.messages) {
        const size_t before = m_messages.size();
        RestoreMessage(position, m.messageId, m.displayMode, m.criteriaMet, m.criteriaCount, m.weekTarget);
        if (m_messages.size() > before) ++position;
    }
    m_messageCount = int32_t(m_messages.size());
}
