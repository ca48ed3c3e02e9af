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

// The calls below that use Hud() get null while no controller lives, so they do nothing or return
// a fixed default; they never build a controller.
CGUIActionManager* Hud() { return CGUIActionManager::Current(); }

}  // namespace

void CGuiHudLink::Shutdown() { CGUIActionManager::Shutdown(); }

// Tears the controller down the same way as Shutdown, and also clears the statistics page's
// latches.
void CGuiHudLink::Reset() {
    CGUIActionManager::Shutdown();
    // The statistics page's latches belong to the garden that ends.
    COverviewStatWindow::ResetLatches();
}

void CGuiHudLink::LoadValues() {
    // Building the controller reads its values.
    CGUIActionManager::Instance();
}

// Like LoadValues, this and the next two set-up calls use Instance(), so they still reach a
// controller when called first.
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

// The grid argument is dropped: the controller's Update fetches the cell from the garden state
// itself.
void CGuiHudLink::Update(CMapCell*, bool pointerOverTarget, const TVec2& pointer, CGardenerBase* gardener) {
    if (CGUIActionManager* hud = Hud()) hud->Update(pointerOverTarget, pointer, gardener);
}

void CGuiHudLink::Draw() {
    if (CGUIActionManager* hud = Hud()) hud->Draw();
}

void CGuiHudLink::PauseCoinSound(bool paused) {
    if (CGUIActionManager* hud = Hud()) hud->PauseCoinSound(paused);
}

void CGuiHudLink::HideToolTips() {
    if (CGUIActionManager* hud = Hud()) hud->HideToolTips();
}

void CGuiHudLink::SnapHeldItemToGrid(const TVec2& screenPoint) {
    // The screen point is cut to whole pixels (toward zero) before the hand snaps the held item.
    if (CGUIActionManager* hud = Hud()) hud->mHand.SnapHeldItemToGrid(int32_t(screenPoint.x), int32_t(screenPoint.y));
}

// Does nothing here: the controller has no start flag to clear.
void CGuiHudLink::ClearStartFlag() {}

CHandItem CGuiHudLink::GetHandItem() {
    CGUIActionManager* hud = Hud();
    return hud ? hud->mHand.GetHandItem() : CHandItem();
}

TVec2 CGuiHudLink::GetHandSpritePosition() {
    CGUIActionManager* hud = Hud();
    // A zero vector both when no controller lives and when the hand has no sprite.
    return hud && hud->mHand.m_hand.sprite ? hud->mHand.m_hand.sprite->GetPosition() : TVec2();
}

bool CGuiHudLink::BuyItem(TString name) {
    CGUIActionManager* hud = Hud();
    // False without a controller; otherwise it is whatever the hand's purchase returns.
    return hud && hud->mHand.CPP_BuyItem(name);
}

void CGuiHudLink::ShowSaleDollar(TString good) {
    if (CGUIActionManager* hud = Hud()) hud->ShowSaleDollar(good);
}

int32_t CGuiHudLink::GetSalePrice(TString name) {
    CGUIActionManager* hud = Hud();
    // -1 stands for no price while no controller lives.
    return hud ? hud->GetSalePrice(name) : -1;
}

bool CGuiHudLink::IsSlotUnlocked(TString name) {
    CGUIActionManager* hud = Hud();
    CShopSlot* slot = hud ? hud->mShop.FindCatalogueSlot(name) : nullptr;
    // False when no controller lives, when no catalogue slot has this name, or when the slot is
    // still locked.
    return slot && slot->m_unlocked;
}

CHudSaveValues CGuiHudLink::GetSaveValues() {
    CGUIActionManager* hud = Hud();
    // Without a controller an empty set of values is saved, and the next call drops loaded values.
    return hud ? hud->GetSaveValues() : CHudSaveValues();
}

void CGuiHudLink::SetSaveValues(const CHudSaveValues& values) {
    if (CGUIActionManager* hud = Hud()) hud->SetSaveValues(values);
}
