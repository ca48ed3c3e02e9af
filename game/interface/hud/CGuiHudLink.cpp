// The HUD link's answers from the controller that lives. The calls whose
// behaviour belongs to the hover marks, cursors, certificates and messages
// answer as the garden without a HUD until the controller has them.
#include "game/interface/hud/CGuiHudLink.h"

#include "engine/media/TSound.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TWindow.h"
#include "game/interface/hud/CGUIActionManager.h"
#include "game/interface/overview/COverviewStatWindow.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CMapCell.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItem.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/screen/CCamera.h"
#include "game/world/screen/CGardenTime.h"

namespace {

CGUIActionManager* Hud() { return CGUIActionManager::Current(); }

bool InRect(const TRect* r, int32_t x, int32_t y) {
    return r && r->left <= x && x < r->right && r->top <= y && y < r->bottom;
}

}  // namespace

void CGuiHudLink::Shutdown() { CGUIActionManager::Shutdown(); }

void CGuiHudLink::Reset() {
    CGUIActionManager::Shutdown();
    // The statistics page's latches belong to the garden that ends.
    COverviewStatWindow::ResetLatches();
}

void CGuiHudLink::LoadValues() {
    // Building the controller reads its values.
    CGUIActionManager::Instance();
}

void CGuiHudLink::BindWidgets() {
    if (CGUIActionManager* hud = CGUIActionManager::Instance()) hud->BindWidgets();
}

void CGuiHudLink::SetButtons(const CHudButtons& buttons) {
    if (CGUIActionManager* hud = CGUIActionManager::Instance()) hud->SetButtons(buttons);
}

void CGuiHudLink::RegisterLuaFunctions() {
    if (CGUIActionManager* hud = CGUIActionManager::Instance()) hud->RegisterLuaFunctions();
}

void CGuiHudLink::RegisterLuaFunctions(TWindowGlobals*) {
    // The controller binds into its own set, which its teardown clears.
    RegisterLuaFunctions();
}

void CGuiHudLink::Update(CMapCell*, bool pointerOverTarget, const TVec2& pointer, CGardenerBase* gardener) {
    if (CGUIActionManager* hud = Hud()) hud->Update(pointerOverTarget, pointer, gardener);
}

void CGuiHudLink::UpdateHoverAt(CMapCell* grid, const TVec2& pointer, CGardenerBase* gardener) {
    if (CGUIActionManager* hud = Hud()) hud->UpdateHover(pointer, grid, gardener);
}

void CGuiHudLink::Draw() {
    if (CGUIActionManager* hud = Hud()) hud->Draw();
}

void CGuiHudLink::EvaluateCertificates() {
    if (CGUIActionManager* hud = Hud()) hud->EvaluateCertificates();
}

void CGuiHudLink::PauseCoinSound(bool paused) {
    if (CGUIActionManager* hud = Hud()) hud->PauseCoinSound(paused);
}

void CGuiHudLink::UpdateCursor(int32_t index) {
    // The garden asks this when it pauses: the plain pointer at once.
    CGUIActionManager* hud = Hud();
    if (!hud) return;
    if (index == 0)
        hud->ResetCursor();
    else
        hud->UpdateCursor(index);
}
void CGuiHudLink::SnapHeldItemToGrid(const TVec2& screenPoint) {
    if (CGUIActionManager* hud = Hud()) hud->SnapHeldItemToGrid(int32_t(screenPoint.x), int32_t(screenPoint.y));
}
void CGuiHudLink::ShowTutorialArrow() {
    if (CGUIActionManager* hud = Hud()) hud->ShowTutorialArrow();
}

void CGuiHudLink::ShowPointEffect() {
    if (CGUIActionManager* hud = Hud()) hud->ShowPointEffect();
}

void CGuiHudLink::ShowVendorSmoke(CItem* store) {
    if (CGUIActionManager* hud = Hud()) hud->ShowVendorSmoke(store);
}

void CGuiHudLink::ClearPendingPointerActions() {}
void CGuiHudLink::ClearStartFlag() {}

void CGuiHudLink::RegisterUnlockMessages() {
    if (CGUIActionManager* hud = Hud()) hud->RegisterUnlockMessages();
}

void CGuiHudLink::ShowNextMessage(bool keepMessageWindow) {
    if (CGUIActionManager* hud = Hud()) hud->CloseMessage(keepMessageWindow);
}

void CGuiHudLink::RestoreMessage(int32_t index, int32_t messageId, int32_t kind, int32_t stage, int32_t stageCount,
                                 int32_t weekLimit) {
    if (CGUIActionManager* hud = Hud()) hud->RestoreMessage(index, messageId, kind, stage, stageCount, weekLimit);
}

bool CGuiHudLink::IsCellInGardenerAction(CItem* item, int32_t category) {
    return CGUIActionManager::IsCellInGardenerAction(item, category);
}

int32_t CGuiHudLink::GetDigMode() { return 1; }

void CGuiHudLink::SetMessageDeadline(int32_t ms) {
    if (CGUIActionManager* hud = Hud()) hud->m_messageCloseTime = CGardenTime::Clock() + ms;
}

int32_t CGuiHudLink::GetMessageDeadline() {
    CGUIActionManager* hud = Hud();
    return hud ? hud->m_messageCloseTime : 0;
}

void CGuiHudLink::SetWarningKey(TString key) {
    if (CGUIActionManager* hud = Hud()) hud->SetWarningKey(key);
}

bool CGuiHudLink::IsWarningShown() {
    CGUIActionManager* hud = Hud();
    return hud && hud->m_warningShown;
}

void CGuiHudLink::SetWarningShown(bool shown) {
    if (CGUIActionManager* hud = Hud()) hud->m_warningShown = shown;
}

void CGuiHudLink::MoveTutorialArrow(float x, float y) {
    CGUIActionManager* hud = Hud();
    if (hud && hud->m_tutorialArrow) hud->m_tutorialArrow->SetPositionXY(x, y);
}

void CGuiHudLink::MovePointEffect(float x, float y) {
    CGUIActionManager* hud = Hud();
    if (hud && hud->m_pointEffect) hud->m_pointEffect->SetPositionXY(x, y);
}

void CGuiHudLink::HideTutorialArrow() {
    if (CGUIActionManager* hud = Hud()) hud->HideTutorialArrow();
}

void CGuiHudLink::HidePointEffect() {
    if (CGUIActionManager* hud = Hud()) hud->HidePointEffect();
}

bool CGuiHudLink::HasTutorialArrow() {
    CGUIActionManager* hud = Hud();
    return hud && hud->m_tutorialArrow;
}

bool CGuiHudLink::HasPointEffect() {
    CGUIActionManager* hud = Hud();
    return hud && hud->m_pointEffect;
}

void CGuiHudLink::RotateTutorialArrow(float radians) {
    CGUIActionManager* hud = Hud();
    if (hud && hud->m_tutorialArrow) hud->m_tutorialArrow->SetRotation(radians);
}

void CGuiHudLink::CreateArrow(const TVec2& worldPoint) {
    if (CGUIActionManager* hud = Hud()) hud->CreateArrow(int32_t(worldPoint.x), int32_t(worldPoint.y));
}

void CGuiHudLink::PositionArrow(const TVec2& worldPoint, int32_t) {
    if (CGUIActionManager* hud = Hud()) hud->PositionArrow(int32_t(worldPoint.x), int32_t(worldPoint.y));
}

int32_t CGuiHudLink::GetArrowCount() {
    CGUIActionManager* hud = Hud();
    return hud ? hud->m_actionMarkerCount : 0;
}

void CGuiHudLink::RemoveActionMarker(int32_t position) {
    if (CGUIActionManager* hud = Hud()) hud->RemoveActionMarker(position);
}

int32_t CGuiHudLink::GetActionMarkerCount() { return GetArrowCount(); }

void CGuiHudLink::ClearActionMarkers() {
    if (CGUIActionManager* hud = Hud()) hud->ClearActionMarkers();
}

bool CGuiHudLink::ShowDigDropChoice(CGardenerBase* gardener) {
    CGUIActionManager* hud = Hud();
    return hud && hud->ShowDigDropChoice(gardener);
}

void CGuiHudLink::CloseDigDropChoice() {
    if (CGUIActionManager* hud = Hud()) hud->CloseDigDropChoice();
}

void CGuiHudLink::SetChoiceAnimating(bool on) {
    if (CGUIActionManager* hud = Hud()) hud->m_choiceAnimating = on;
}

void CGuiHudLink::MoveChoiceButtons(const TVec2& first, const TVec2& second) {
    CGUIActionManager* hud = Hud();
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

CHandItem CGuiHudLink::GetHandItem() {
    CGUIActionManager* hud = Hud();
    return hud ? hud->GetHandItem() : CHandItem();
}

TVec2 CGuiHudLink::GetHandSpritePosition() {
    CGUIActionManager* hud = Hud();
    return hud && hud->m_hand.sprite ? hud->m_hand.sprite->GetPosition() : TVec2();
}

bool CGuiHudLink::BuyItem(TString name) {
    CGUIActionManager* hud = Hud();
    return hud && hud->CPP_BuyItem(name);
}

int32_t CGuiHudLink::GetCursorIndex() {
    CGUIActionManager* hud = Hud();
    return hud ? hud->m_cursorKind : 0;
}

bool CGuiHudLink::IsHoverMarkerVisible() {
    CGUIActionManager* hud = Hud();
    return hud && hud->m_selectionSprite && hud->m_selectionSprite->IsVisible();
}

CItem* CGuiHudLink::GetHoveredItem() {
    CGUIActionManager* hud = Hud();
    return hud ? hud->m_hoveredItem : nullptr;
}

void CGuiHudLink::ForgetHoveredItem(CItem* item) {
    CGUIActionManager* hud = Hud();
    if (hud && hud->m_hoveredItem == item) hud->m_hoveredItem = nullptr;
    if (hud && hud->m_lastHoveredItem == item) hud->m_lastHoveredItem = nullptr;
}

bool CGuiHudLink::IsDropChoiceShowing() {
    CGUIActionManager* hud = Hud();
    return hud && hud->m_dropButton && hud->m_dropButton->HasFlag(kWindowShown);
}

void CGuiHudLink::ForgetChoiceButtons() {
    if (CGUIActionManager* hud = Hud()) hud->m_choiceButtons[0] = hud->m_choiceButtons[1] = nullptr;
}

bool CGuiHudLink::IsInOpenPanel(int32_t x, int32_t y) {
    CGUIActionManager* hud = Hud();
    if (!hud || !hud->m_shopOpen) return false;
    return InRect(hud->m_shopRect, x, y) || InRect(hud->m_barLeftRect, x, y) || InRect(hud->m_barRightRect, x, y);
}

int32_t CGuiHudLink::GetItemPrice(TString name) {
    CGUIActionManager* hud = Hud();
    return hud ? hud->GetItemPrice(name) : -1;
}

void CGuiHudLink::ShowSaleDollar(TString good) {
    if (CGUIActionManager* hud = Hud()) hud->ShowSaleDollar(good);
}

int32_t CGuiHudLink::GetSalePrice(TString name) {
    CGUIActionManager* hud = Hud();
    return hud ? hud->GetSalePrice(name) : -1;
}

void CGuiHudLink::SetSalePrice(TString name, int32_t price) {
    if (CGUIActionManager* hud = Hud()) hud->SetSalePrice(name, price);
}

TString CGuiHudLink::GetBenchOrientation() {
    CGUIActionManager* hud = Hud();
    return hud ? hud->m_benchOrientation : TString("down");
}

bool CGuiHudLink::IsSlotUnlocked(TString name) {
    CGUIActionManager* hud = Hud();
    CShopSlot* slot = hud ? hud->FindCatalogueSlot(name) : nullptr;
    return slot && slot->m_unlocked;
}

void CGuiHudLink::AddItem(CItem* item) {
    if (CGUIActionManager* hud = Hud()) hud->AddItem(item);
}

void CGuiHudLink::RemoveItem(CItem* item) {
    if (CGUIActionManager* hud = Hud()) hud->RemoveItem(item);
}

bool CGuiHudLink::AreMedalCriteriaReached(int32_t certificate, TString medal) {
    CGUIActionManager* hud = Hud();
    return hud && hud->AreMedalCriteriaReached(certificate, medal.CStr());
}

bool CGuiHudLink::IsMedalDone(int32_t certificate, TString medal) {
    CGUIActionManager* hud = Hud();
    return hud && hud->IsMedalDone(certificate, medal.CStr());
}

bool CGuiHudLink::IsMedalAwarded(int32_t certificate, TString medal) {
    CGUIActionManager* hud = Hud();
    return hud && hud->IsMedalAwarded(certificate, medal.CStr());
}

void CGuiHudLink::SetMedalCriteriaReached(int32_t certificate, TString medal, bool on) {
    if (CGUIActionManager* hud = Hud()) hud->SetMedalCriteriaReached(certificate, medal.CStr(), on);
}

void CGuiHudLink::SetMedalDone(int32_t certificate, TString medal, bool on) {
    if (CGUIActionManager* hud = Hud()) hud->SetMedalDone(certificate, medal.CStr(), on);
}

void CGuiHudLink::SetMedalAwarded(int32_t certificate, TString medal, bool on) {
    if (CGUIActionManager* hud = Hud()) hud->SetMedalAwarded(certificate, medal.CStr(), on);
}

void CGuiHudLink::RestoreFreeItem(int32_t index, int32_t itemId, int32_t threshold) {
    if (CGUIActionManager* hud = Hud()) hud->RestoreFreeItem(index, itemId, threshold);
}

void CGuiHudLink::RestoreFreeVisitorItem(int32_t index, int32_t itemId, int32_t threshold) {
    if (CGUIActionManager* hud = Hud()) hud->RestoreFreeVisitorItem(index, itemId, threshold);
}

CHudSaveValues CGuiHudLink::GetSaveValues() {
    CGUIActionManager* hud = Hud();
    return hud ? hud->GetSaveValues() : CHudSaveValues();
}

void CGuiHudLink::SetSaveValues(const CHudSaveValues& values) {
    if (CGUIActionManager* hud = Hud()) hud->SetSaveValues(values);
}
