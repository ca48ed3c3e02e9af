// The HUD controller's per-update order, its draw, the action-marker arrows,
// the overlay items and the hand.
#include <algorithm>
#include <cmath>

#include "engine/foundation/TLog.h"
#include "engine/media/TDrawSpec.h"
#include "engine/media/TLuaParticleSystem.h"
#include "engine/media/TSound.h"
#include "engine/media/TTexture.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "game/interface/hud/CGUIActionManager.h"
#include "game/interface/hud/HudWidgets.h"
#include "game/shell/QuelSprite.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemTool.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/screen/CCamera.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/screen/CGardenTime.h"

void CGUIActionManager::Update(bool pointerOverCell, const TVec2& pointer, CGardenerBase* gardener) {
    const int32_t now = CGardenTime::Clock();
    mHand.SettleHand();
    CGameWindowState* garden = CGameWindowState::Instance();
    if (pointerOverCell && garden) UpdateHover(pointer, garden->grid.GetCell(0, 0), gardener);
    // The gardener's fill bar while he carries a measured tool.
    if (CarriedTool(gardener))
        UpdateProgressBar(gardener);
    else if (m_progressBar) {
        delete m_progressBar;
        m_progressBar = nullptr;
    }
    // The question first: the bubble makes way for its buttons where they
    // stand now.
    KeepChoiceClearOfCards();
    if (mWarnings.m_warningShown == 1) mWarnings.UpdateWarnings(gardener);
    ShowTutorialButtons();
    if (mCertificates.m_congratulationsPending == 1) {
        mCertificates.m_congratulationsPending = 0;
        mCertificates.ShowCongratulations();
    }
    // The message timing; the pointer on the message keeps it up.
    mMessages.HoldWhilePointedAt(now, CToolTipManager::GardenPointer());
    mMessages.ShowButtonOnceSettled(now);
    // A card asked to close by the player's click on its button, or whose
    // time ran out.
    const bool byItself =
        mMessages.m_closeMessageRequest != 1 && mMessages.m_messageShowing == 1 && now > mMessages.m_messageCloseTime;
    if (byItself) mMessages.m_closeMessageRequest = 1;
    if (mMessages.m_closeMessageRequest == 1) {
        mMessages.CloseMessage(false, mMessages.m_messageViewRequest == 1, byItself);
        mMessages.m_messageShowing = 0;
        mMessages.m_closeMessageRequest = 0;
        mMessages.m_messageViewRequest = 0;
        mMessages.m_nextMessageTime = CGardenTime::After(now, m_values.InitMsgOpenTime);
    }
    if (CPurse::Get().IsCounting()) UpdateMoneyCounter();
    mShop.UpdateShopPanel();
    UpdateMoneyText();
    ChooseCursor(gardener);
    if (mToolTips.m_toolTipsEnabled == 1) mToolTips.m_toolTipManager.Update(now, CToolTipManager::GardenPointer());
}

CItemTool* CGUIActionManager::CarriedTool(CGardenerBase* gardener) {
    CGardenerLink* link = CGardenerLink::Get();
    CItem* carried = link && gardener ? link->GetCarriedItem(gardener) : nullptr;
    auto* tool = dynamic_cast<CItemTool*>(carried);
    return tool && tool->capacity != -1 ? tool : nullptr;
}

void CGUIActionManager::UpdateProgressBar(CGardenerBase* gardener) {
    if (!m_progressBar) {
        m_progressBar = Quel::AnimatedSprite::Create("anim/bar_item", 0);
        m_progressShown = -1;
        return;
    }
    const TVec2 at = CGardenerLink::Get()->GetPosition(gardener);
    m_progressBar->SetPositionXY(at.x, at.y - 80);
    const CItemTool* tool = CarriedTool(gardener);
    if (!tool) return;
    const float v = float(tool->quantity);
    if (v == m_progressShown) return;
    m_progressBar->SetAnimation(ProgressStage(v, float(tool->capacity)));
    m_progressShown = v;
}

const char* CGUIActionManager::ProgressStage(float quantity, float maximum) {
    static const char* const kStages[] = {
        "Bar_Item_FirstStage", "Bar_Item_SecondStage", "Bar_Item_ThirdStage",   "Bar_Item_ForthStage",
        "Bar_Item_FifthStage", "Bar_Item_SixthStage",  "Bar_Item_SeventhStage", "Bar_Item_EighthStage",
    };
    const float p = maximum != 0 ? quantity * 100 / maximum : 0;
    // Eighths of the bar, each open below and closed above.
    for (int i = 0; i < 8; ++i) {
        const float top = 100.0f - 12.5f * float(i);
        if (p <= top && p > top - 12.5f) return kStages[i];
    }
    return "Bar_Item_NinthStage";
}

void CGUIActionManager::Draw() {
    if (m_choiceSprite) m_choiceSprite->Draw();
    if (m_selectionSprite && m_hoverVerdict != 1 && !CHand::Get().placingBench) m_selectionSprite->Draw();
    for (const auto& marker : mMarkers.m_actionMarkers)
        if (marker->m_arrow) marker->m_arrow->Draw();
    if (mMarkers.m_pointEffect) {
        mMarkers.m_pointEffect->SetAnimation("Play");
        mMarkers.m_pointEffect->Draw();
    }
    if (mMarkers.m_tutorialArrow) {
        mMarkers.m_tutorialArrow->SetAnimation("Arrow");
        mMarkers.m_tutorialArrow->Draw();
    }
    if (m_progressBar) m_progressBar->Draw();
    mMarkers.DrawItemExtras();
    HideItemTooltipOverHud();
    if (mToolTips.m_toolTipsEnabled) mToolTips.m_toolTipManager.Draw();
    if (mShop.TrayShows()) mShop.LayoutShopSlots();
    DrawMoneyCounter();
    DrawMoneyEffect();
    DrawNoticeEffects();
}

namespace {

// Whether a shown button below the window has the pointer (in rollover or
// held down).
bool HasButtonUnderPointer(const TWindow* window) {
    for (const TWindow* child : window->GetChildren()) {
        if (!child->HasFlag(kWindowShown)) continue;
        if (child->IsKindOf(TButton::ClassId()) && static_cast<const TButton*>(child)->GetState() != TButton::kNormal)
            return true;
        if (HasButtonUnderPointer(child)) return true;
    }
    return false;
}

}  // namespace

bool CGUIActionManager::PointerOverHud() const {
    // The tray, where the pointer is now: a click comes right after the
    // move that left the tray, before the update that notes the pointer is
    // off it, and is judged where it was made.
    const TVec2 at = hudwidgets::PointerOnScreen();
    if (mShop.IsOnOpenTray(at)) return true;
    // Any shown widget under the pointer: a button, or a picture such as the
    // tray's or the money's (over which the garden hears the moves).
    if (CGameWindowState* state = CGameWindowState::Instance())
        if (state->IsHudWidgetAt(TPoint{int32_t(at.x), int32_t(at.y)})) return true;
    const TWindow* garden = hudwidgets::GardenWindow();
    return garden && HasButtonUnderPointer(garden);
}

void CGUIActionManager::HideItemTooltipOverHud() {
    // The garden window hears no pointer moves while a HUD button has the
    // pointer, so the item it last saw under the pointer would keep its
    // tooltip up, following the pointer over the HUD. The garden shows the
    // tooltip in its draw pass, before this one: it stays hidden this frame.
    TWindow* tooltip = hudwidgets::FindInGarden("ToolTip");
    if (tooltip && tooltip->HasFlag(kWindowShown) && PointerOverHud()) tooltip->SetFlags(0);
}

void CGUIActionManager::DrawMoneyCounter() {
    TWindow* window = hudwidgets::FindInGarden("MoneyCounter");
    if (!window || !window->IsKindOf(TImage::ClassId())) return;
    auto* image = static_cast<TImage*>(window);
    // The window itself stays hidden: its picture is drawn at its centre.
    image->SetFlags(0);
    const std::shared_ptr<TTexture> texture = image->GetTexture();
    if (!texture) return;
    const TRect r = image->GetScreenRect();
    TDrawSpec spec(TVec2(float(r.left + (r.right - r.left) / 2), float(r.top + (r.bottom - r.top) / 2)), 1.0f, 1.0f);
    spec.colour = TVec4(1, 1, 1, 1);
    texture->Draw(spec);
}

namespace {

// Each effect in turn advanced by 10 ms and drawn at the screen point.
template <size_t N>
void DrawEffects(TLuaParticleSystem* const (&effects)[N], const TVec3& at) {
    for (TLuaParticleSystem* effect : effects) {
        if (!effect) continue;
        effect->Update(10);
        effect->Draw(at);
    }
}

}  // namespace

void CGUIActionManager::DrawMoneyEffect() {
    if (m_moneyEffectPending != 1) return;
    if (TWindow* money = hudwidgets::FindInGarden("Money")) {
        const TRect r = money->GetScreenRect();
        DrawEffects(m_moneyEffects, TVec3(float(r.left + 25), float(r.top + 13), 0));
    }
    if (CGardenTime::Clock() > m_moneyEffectUntil && m_coinSoundPlaying == 0) m_moneyEffectPending = 0;
}

void CGUIActionManager::DrawNoticeEffects() {
    if (mMessages.m_noticeEffectsOn != 1) return;
    TWindow* message = hudwidgets::FindInGarden("MessageWindow");
    if (!message) return;
    const TRect r = message->GetScreenRect();
    DrawEffects(m_noticeEffects, TVec3(float(r.left + 400), float(r.top + 80), 0));
}
