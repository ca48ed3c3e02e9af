// The message link's answers from the controller that lives.
#include "game/interface/certificates/CGuiMessageLink.h"

#include "game/interface/hud/CGUIActionManager.h"
#include "game/world/screen/CGardenTime.h"

void CGuiMessageLink::RegisterUnlockMessages() {
    if (CGUIActionManager* hud = CGUIActionManager::Current()) hud->mMessages.RegisterUnlockMessages();
}

void CGuiMessageLink::ShowNextMessage(bool keepMessageWindow) {
    // Showing the next message means closing the current one; keepMessageWindow is passed straight
    // to CloseMessage.
    if (CGUIActionManager* hud = CGUIActionManager::Current()) hud->mMessages.CloseMessage(keepMessageWindow);
}

void CGuiMessageLink::SetMessageDeadline(int32_t ms) {
    // The deadline is kept as a garden-clock time. FromNow turns the span in ms into that point,
    // and GetMessageDeadline returns the point, not the time left.
    if (CGUIActionManager* hud = CGUIActionManager::Current())
        hud->mMessages.m_messageCloseTime = CGardenTime::FromNow(ms);
}

int32_t CGuiMessageLink::GetMessageDeadline() {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud ? hud->mMessages.m_messageCloseTime : 0;
}

void CGuiMessageLink::SetWarningKey(TString key) {
    // Warning keys go to the controller's mWarnings; with no controller they are dropped.
    if (CGUIActionManager* hud = CGUIActionManager::Current()) hud->mWarnings.Warn(key);
}

void CGuiMessageLink::SetWarningKeyNaming(TString key, TString words) {
    if (CGUIActionManager* hud = CGUIActionManager::Current()) hud->mWarnings.Warn(key, words);
}

void CGuiMessageLink::SetOrderWarning(TString key, TString words) {
    if (CGUIActionManager* hud = CGUIActionManager::Current()) hud->mWarnings.WarnOrder(key, words);
}

bool CGuiMessageLink::IsMessageShown() {
    CGUIActionManager* hud = CGUIActionManager::Current();
    // Only a showing state of exactly 1 counts as shown.
    return hud && hud->mMessages.m_messageShowing == 1;
}

bool CGuiMessageLink::IsWarningShown() {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud && hud->mWarnings.m_warningShown;
}

bool CGuiMessageLink::TakeClickOnClosedCard(int32_t screenX, int32_t screenY) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    // The message cards get the click first, and the moved choice is asked only if they did not
    // take it. With no controller, the click is not taken.
    return hud &&
           (hud->mMessages.TakeClickOnClosedCard(screenX, screenY) || hud->TakeClickOnMovedChoice(screenX, screenY));
}
