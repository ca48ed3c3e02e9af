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
    SettleHand();
    CGameWindowState* garden = CGameWindowState::Instance();
    if (pointerOverCell && garden) UpdateHover(pointer, garden->grid.GetCell(0, 0), gardener);
    // The gardener's fill bar while he carries a measured tool.
    if (CarriedTool(gardener))
        UpdateProgressBar(gardener);
    else if (m_progressBar) {
        delete m_progressBar;
        m_progressBar = nullptr;
    }
    if (m_warningShown == 1) UpdateWarnings(gardener);
    ShowTutorialButtons();
    if (m_congratulationsPending == 1) {
        m_congratulationsPending = 0;
        ShowCongratulations();
    }
    // The message timing.
    if (m_messageShowing == 1 && now > m_messageCloseTime) m_closeMessageRequest = 1;
    if (m_closeMessageRequest == 1) {
        CloseMessage(false, m_messageViewRequest == 1);
        m_messageShowing = 0;
        m_closeMessageRequest = 0;
        m_messageViewRequest = 0;
        m_nextMessageTime = now + m_values.InitMsgOpenTime;
    }
    if (CPurse::Get().IsCounting()) UpdateMoneyCounter();
    UpdateShopPanel();
    UpdateMoneyText();
    ChooseCursor(gardener);
    if (m_toolTipsEnabled == 1) m_toolTipManager.Update(now, CToolTipManager::GardenPointer());
}

void CGUIActionManager::CloseTutorialWithMessage() {
    // Closing a message (or the dialog box, which asks for it) while the
    // tutorial runs ends the tutorial: its window and pointers go.
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden || !garden->tutorial.on) return;
    garden->tutorial.on = false;
    garden->HideTutorialWindow();
    HideTutorialArrow();
    HidePointEffect();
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
    for (const auto& marker : m_actionMarkers)
        if (marker->m_arrow) marker->m_arrow->Draw();
    if (m_pointEffect) {
        m_pointEffect->SetAnimation("Play");
        m_pointEffect->Draw();
    }
    if (m_tutorialArrow) {
        m_tutorialArrow->SetAnimation("Arrow");
        m_tutorialArrow->Draw();
    }
    if (m_progressBar) m_progressBar->Draw();
    DrawItemExtras();
    HideItemTooltipOverHud();
    if (m_toolTipsEnabled) m_toolTipManager.Draw();
    if (m_shopOpening || m_shopOpen || m_shopClosing) LayoutShopSlots();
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
    if (m_pointerOverShop) return true;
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

void CGUIActionManager::DrawItemExtras() {
    // The water of each working irrigation.
    for (CItem* item : m_items)
        if (auto* building = dynamic_cast<CItemBuild*>(item); building && building->waterSprite)
            building->waterSprite->Draw();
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
    if (m_noticeEffectsOn != 1) return;
    TWindow* message = hudwidgets::FindInGarden("MessageWindow");
    if (!message) return;
    const TRect r = message->GetScreenRect();
    DrawEffects(m_noticeEffects, TVec3(float(r.left + 400), float(r.top + 80), 0));
}

TVec2 CGUIActionManager::ArrowPosition(int32_t x, int32_t y) {
    const TVec2 cell(std::trunc(float(x) / 20.0f), std::trunc(float(y) / 20.0f));
    const int32_t mode = CPlayerActionManager::Instance()->approachMode;
    if (mode == 0) return TVec2(cell.x * 20 + 10, cell.y * 20 + 10);
    // The footprint's selection mode and the offset of its centre from the
    // selected cell's corner.
    struct Footprint {
        int32_t select;
        float dx, dy;
    };
    Footprint footprint;
    if (mode >= 1 && mode <= 3)
        footprint = {CGameWindowState::kSelectTile, 20, 20};
    else if (mode == 4)
        footprint = {CGameWindowState::kSelectWide, 40, 20};
    else if (mode == 5)
        footprint = {CGameWindowState::kSelectSmallFountain, 40, 40};
    else if (mode == 6)
        footprint = {CGameWindowState::kSelectBigFountain, 80, 80};
    else
        return TVec2();
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden) return TVec2();
    garden->SelectCell(cell, footprint.select);
    const CMapCell* selected = garden->grid.selectedCell;
    if (!selected) return TVec2();
    return TVec2(float(selected->column * 20) + footprint.dx, float(selected->row * 20) + footprint.dy);
}

void CGUIActionManager::CreateArrow(int32_t x, int32_t y) {
    const TVec2 p = ArrowPosition(x, y);
    auto marker = std::make_unique<CActionMarker>();
    marker->m_arrowPosition = p;
    marker->m_placed = 1;
    if (m_freeArrows.empty()) {
        // Every arrow shows: the marker is recorded without one, so the
        // markers stay in step with the gardener's queue.
        Log("CGUIActionManager: all %d arrows in use; the action at (%d, %d) gets no arrow.", kArrowCount, x, y);
    } else {
        const int32_t index = m_freeArrows.front();
        m_freeArrows.erase(m_freeArrows.begin());
        marker->m_arrowIndex = index;
        marker->m_arrow = m_arrows[index];
        if (marker->m_arrow) {
            marker->m_arrow->SetPositionXY(p.x, p.y);
            marker->m_arrow->SetAnimation("Arrow");
        }
    }
    m_actionMarkers.push_back(std::move(marker));
    ++m_actionMarkerCount;
    if (m_clickSound) m_clickSound->Play(false);
}

void CGUIActionManager::PositionArrow(int32_t x, int32_t y) {
    if (m_actionMarkers.empty()) return;
    const bool oneCell = CPlayerActionManager::Instance()->approachMode == 0;
    const float size = oneCell ? 20.0f : 40.0f;
    const TVec2 p(size * std::trunc(float(x) / size) + size / 2, size * std::trunc(float(y) / size) + size / 2);
    CActionMarker& newest = *m_actionMarkers.back();
    newest.m_arrowPosition = p;
    if (newest.m_arrow) newest.m_arrow->SetPositionXY(p.x, p.y);
    if (m_clickSound) m_clickSound->Play(false);
}

namespace {

// Gives a marker's arrow back to the pool and lets it play out.
void ReleaseMarker(CActionMarker& marker, std::vector<int32_t>& freeArrows) {
    if (marker.m_arrowIndex < 0) return;
    freeArrows.push_back(marker.m_arrowIndex);
    if (marker.m_arrow) marker.m_arrow->SetAnimation("DoAnim");
}

}  // namespace

void CGUIActionManager::RemoveActionMarker(int32_t index) {
    if (!m_actionMarkers.empty()) {
        if (index < 0 || index >= int32_t(m_actionMarkers.size())) {
            Log("CGUIActionManager: no action marker at %d (%zu shown); nothing removed.", index,
                m_actionMarkers.size());
            return;
        }
        ReleaseMarker(*m_actionMarkers[size_t(index)], m_freeArrows);
        m_actionMarkers.erase(m_actionMarkers.begin() + index);
    }
    m_actionMarkerCount = m_actionMarkerCount > 0 ? m_actionMarkerCount - 1 : 0;
}

void CGUIActionManager::ClearActionMarkers() {
    for (const auto& marker : m_actionMarkers) ReleaseMarker(*marker, m_freeArrows);
    m_actionMarkers.clear();
    m_actionMarkerCount = 0;
}

void CGUIActionManager::AddItem(CItem* item) {
    if (item) m_items.push_back(item);
}

void CGUIActionManager::RemoveItem(CItem* item) {
    auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it != m_items.end()) m_items.erase(it);
}

void CGUIActionManager::ClearItems() {
    std::fill(m_items.begin(), m_items.end(), nullptr);
    m_items.clear();
}

void CGUIActionManager::ReleaseHeldItem() {
    CHand::Get().Release();
    if (Quel::AnimatedSprite* sprite = m_hand.sprite) {
        const TString name = sprite->GetName();
        if (name == "irrigation" || name == "well") sprite->SetAnimation("DoAnim");
        delete sprite;
    }
    m_hand = CHandItem();
}

void CGUIActionManager::SettleHand() {
    CHand& hand = CHand::Get();
    if (m_hand.sprite && hand.IsEmpty()) ReleaseHeldItem();
    const CPlacedPurchase placed = hand.TakePlaced();
    if (placed.kind.Length() == 0) return;
    if (CShopSlot* slot = FindCatalogueSlot(placed.kind)) slot->m_seen = 1;
    if (placed.store) m_lemonadePlaced = 1;
}

void CGUIActionManager::HideTutorialArrow() {
    delete m_tutorialArrow;
    m_tutorialArrow = nullptr;
}

void CGUIActionManager::HidePointEffect() {
    delete m_pointEffect;
    m_pointEffect = nullptr;
}
