// The pointer link's answers from the controller that lives.
#include "game/interface/hud/CGuiPointerLink.h"

#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/ui/TButton.h"
#include "game/interface/hud/CGUIActionManager.h"
#include "game/shell/QuelSprite.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

bool InRect(const TRect* r, int32_t x, int32_t y) {
    return r && r->left <= x && x < r->right && r->top <= y && y < r->bottom;
}

}  // namespace

void CGuiPointerLink::UpdateHoverAt(CMapCell* grid, const TVec2& pointer, CGardenerBase* gardener) {
    if (CGUIActionManager* hud = CGUIActionManager::Current()) hud->UpdateHover(pointer, grid, gardener);
}

bool CGuiPointerLink::IsHoverMarkerVisible() {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud && hud->m_selectionSprite && hud->m_selectionSprite->IsVisible();
}

CItem* CGuiPointerLink::GetHoveredItem() {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud ? hud->m_hoveredItem : nullptr;
}

void CGuiPointerLink::ForgetHoveredItem(CItem* item) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    if (hud && hud->m_hoveredItem == item) hud->m_hoveredItem = nullptr;
    if (hud && hud->m_lastHoveredItem == item) hud->m_lastHoveredItem = nullptr;
}

bool CGuiPointerLink::IsCellInGardenerAction(CItem* item, int32_t category) {
    return CGUIActionManager::IsCellInGardenerAction(item, category);
}

void CGuiPointerLink::UpdateCursor(int32_t index) {
    // The garden asks this when it pauses: the plain pointer at once.
    CGUIActionManager* hud = CGUIActionManager::Current();
    if (!hud) return;
    if (index == 0)
        hud->ResetCursor();
    else
        hud->UpdateCursor(index);
}

int32_t CGuiPointerLink::GetCursorIndex() {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud ? hud->m_cursorKind : 0;
}

void CGuiPointerLink::ClearPendingPointerActions() {}

bool CGuiPointerLink::IsInOpenPanel(int32_t x, int32_t y) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    if (!hud || !hud->mShop.m_shopOpen) return false;
    return InRect(hud->mShop.m_shopRect, x, y) || InRect(hud->mShop.m_barLeftRect, x, y) ||
           InRect(hud->mShop.m_barRightRect, x, y);
}

bool CGuiPointerLink::ShowDigDropChoice(CGardenerBase* gardener) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud && hud->ShowDigDropChoice(gardener);
}

void CGuiPointerLink::CloseDigDropChoice() {
    if (CGUIActionManager* hud = CGUIActionManager::Current()) hud->CloseDigDropChoice();
}

void CGuiPointerLink::SetChoiceAnimating(bool on) {
    if (CGUIActionManager* hud = CGUIActionManager::Current()) hud->m_choiceAnimating = on;
}

void CGuiPointerLink::MoveChoiceButtons(const TVec2& first, const TVec2& second) {
    CGUIActionManager* hud = CGUIActionManager::Current();
    if (!hud || !hud->m_choiceShown || !hud->m_choiceButtons[0] || !hud->m_choiceButtons[1]) return;
    // The panel may stand moved in from the screen's edge: the buttons stay
    // over it rather than at the points beside the gardener.
    if (hud->m_choiceSprite) {
        hud->PlaceChoiceButtons(hud->m_choiceSprite->GetPosition());
        return;
    }
    hud->m_choiceButtons[0]->MoveTo(int32_t(first.x), int32_t(first.y));
    hud->m_choiceButtons[1]->MoveTo(int32_t(second.x), int32_t(second.y));
}

bool CGuiPointerLink::IsDropChoiceShowing() {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud && hud->m_dropButton && hud->m_dropButton->HasFlag(kWindowShown);
}

void CGuiPointerLink::ForgetChoiceButtons() {
    if (CGUIActionManager* hud = CGUIActionManager::Current())
        hud->m_choiceButtons[0] = hud->m_choiceButtons[1] = nullptr;
}

bool CGuiPointerLink::TakesChoiceAnswer() {
    CGUIActionManager* hud = CGUIActionManager::Current();
    const TPlatform* platform = TPlatform::Get();
    const CGameWindowState* garden = CGameWindowState::Instance();
    if (!hud || !platform || !garden) return true;
    // The button fires as the click ends (its press went to the button,
    // not to the garden, and a press begun elsewhere fires no button). The
    // hand's click before this one is the garden's last press, or a click
    // on the buttons that was no answer, whichever came later.
    const uint32_t now = platform->GetTime();
    const uint32_t press = garden->pointer.pressTime;
    const uint32_t before = int32_t(hud->m_choiceRefusedAt - press) > 0 ? hud->m_choiceRefusedAt : press;
    if (hud->ChoiceAnswerAimed(now, before)) return true;
    hud->m_choiceRefusedAt = now;
    Log("Question: a click %d ms after the choice's buttons came to their place and %d ms after the click "
        "before it is no answer",
        int32_t(now - hud->m_choicePlacedAt), int32_t(now - before));
    return false;
}

int32_t CGuiPointerLink::GetDigMode() { return 1; }
