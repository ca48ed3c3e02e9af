// The HUD's timed pieces: the warning bubble over the gardener, the
// tutorial's pointers and dialog functions, the money counter with its coin
// sound and effect, and the congratulations.
#include <algorithm>
#include <cstdio>

#include "engine/foundation/TLog.h"
#include "engine/media/TLuaParticleSystem.h"
#include "engine/media/TSound.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TText.h"
#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowManager.h"
#include "game/interface/hud/CGUIActionManager.h"
#include "game/interface/hud/HudWidgets.h"
#include "game/shell/QuelSprite.h"
#include "game/world/commands/GardenCommands.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/screen/CCamera.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/screen/CGardenTime.h"

namespace {

// The warning keys, in the order they are matched.
const char* const kWarningKeys[] = {"GarbageBagFull", "WateringCanEmpty", "SeedsUsedUp", "NoActionYet",
                                    "NoAction",       "DigOrDrop",        "PlaceGround", "PlaceGardener",
                                    "PlaceTaken",     "PlaceNoRoom",      "PutDownFirst"};
// The warning that explains the dig-or-drop question.
const char* const kDigOrDrop = "DigOrDrop";

TText* TextIn(TWindow* window) {
    return window && window->IsKindOf(TText::ClassId()) ? static_cast<TText*>(window) : nullptr;
}

TButton* TutorialButton(const char* name) {
    TWindow* window = hudwidgets::Find("TutorialWindow", name);
    return window && window->IsKindOf(TButton::ClassId()) ? static_cast<TButton*>(window) : nullptr;
}

void SetShown(TWindow* window, bool shown) {
    if (window) window->SetFlags(shown ? kWindowShown : 0);
}

}  // namespace

// Warnings.

void CGUIActionManager::UpdateWarnings(CGardenerBase* gardener) {
    const int32_t now = CGardenTime::Clock();
    if (m_warningNeedsSetup) {
        ApplyWarningText();
        m_warningDeadline = now + m_values.InitWarMsgTime;
        m_warningNeedsSetup = 0;
        return;
    }
    // The explanation of the dig-or-drop question stays while it waits.
    if (m_warningKey == kDigOrDrop && m_choiceShown) m_warningDeadline = std::max(m_warningDeadline, now + 500);
    if (now > m_warningDeadline) {
        m_warningShown = 0;
        m_warningNeedsSetup = 1;
        HideWarning();
        return;
    }
    ShowWarningAtGardener(gardener);
}

void CGUIActionManager::ShowWarningNow(const char* key) {
    m_warningShown = 1;
    m_warningKey = TString(key);
    m_warningNeedsSetup = 1;
}

void CGUIActionManager::ApplyWarningText() {
    for (const char* key : kWarningKeys) {
        if (!(m_warningKey == key)) continue;
        const TString label = TString("WarningMsg_") + key;
        CGameWindowState* garden = CGameWindowState::Instance();
        SetWarningText(garden ? garden->GetLocalizedText(label) : label);
        return;
    }
    Log("CGUIActionManager: no warning \"%s\"; the bubble keeps its text.", m_warningKey.CStr());
}

void CGUIActionManager::SetWarningText(const TString& text) {
    if (TText* widget = TextIn(hudwidgets::Find("WarningMsg", "WarningMsgText"))) widget->SetText(text);
}

void CGUIActionManager::ShowWarningAtGardener(CGardenerBase* gardener) {
    TWindow* bubble = hudwidgets::FindInGarden("WarningMsg");
    CGardenerLink* link = CGardenerLink::Get();
    if (!bubble || !link || !gardener) return;
    const TVec2 at = link->GetPosition(gardener);
    // The explanation of the dig-or-drop question sits above its buttons.
    const float rise = m_warningKey == kDigOrDrop ? 160.0f : 130.0f;
    const TVec2 s = CCamera::WorldToScreen(TVec2(at.x + 10, at.y - rise));
    int32_t x = int32_t(s.x), y = int32_t(s.y);
    // Kept whole on the screen: near an edge the bubble slides along it
    // instead of being cut.
    if (const TWindow* parent = bubble->GetParent()) {
        const TRect& area = parent->GetRect();
        const TRect& own = bubble->GetRect();
        x = std::max(0, std::min(x, (area.right - area.left) - (own.right - own.left)));
        y = std::max(0, std::min(y, (area.bottom - area.top) - (own.bottom - own.top)));
    }
    bubble->MoveTo(x, y);
    bubble->SetFlags(kWindowShown);
}

void CGUIActionManager::HideWarning() {
    if (TWindow* bubble = hudwidgets::FindInGarden("WarningMsg")) {
        bubble->MoveTo(2000, 2000);
        bubble->SetFlags(0);
    }
}

// Tutorial pointers and the dialog box.

void CGUIActionManager::ShowTutorialArrow() {
    // A second show replaces the first arrow.
    delete m_tutorialArrow;
    m_tutorialArrow = Quel::AnimatedSprite::Create("anim/arrow_tuto", 0);
}

void CGUIActionManager::ShowPointEffect() {
    delete m_pointEffect;
    m_pointEffect = Quel::AnimatedSprite::Create("anim/point_effect", 0);
}

void CGUIActionManager::CPP_CloseDialogBox() {
    m_closeMessageRequest = 1;
    m_messageViewRequest = 1;
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden || !garden->tutorial.on || !(garden->tutorial.step == "HowToPlay")) return;
    garden->HideTutorialWindow();
    HideTutorialArrow();
    garden->tutorial.on = false;
}

void CGUIActionManager::CPP_SetupSkipWindow() {
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden) return;
    const bool asking = !garden->tutorial.skipPromptMode;
    SetShown(TutorialButton("back"), !asking);
    SetShown(TutorialButton("yes"), asking);
    SetShown(TutorialButton("no"), asking);
    garden->tutorial.skipPromptMode = asking;
    if (!asking) garden->ShowTutorialStep(garden->GetTutorialStep());
}

void CGUIActionManager::ShowTutorialButtons() {
    const CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden || !garden->tutorial.on) return;
    // The last step ends the tutorial: there only its closing button shows,
    // in the place of the skip buttons (the skip prompt, once open, keeps
    // its own yes and no).
    const bool last = garden->tutorial.step == "HowToPlay" && !garden->tutorial.skipPromptMode;
    SetShown(TutorialButton("close"), last);
    if (!last) return;
    SetShown(TutorialButton("skip"), false);
    SetShown(TutorialButton("back"), false);
}

// Money.

void CGUIActionManager::UpdateMoneyCounter() {
    CPurse& purse = CPurse::Get();
    if (m_shownMoney == purse.Money()) {
        purse.SetCounting(false);
        return;
    }
    if (purse.Money() > m_shownMoney) {
        ++m_shownMoney;
        if (m_coinSoundPlaying == 0) {
            m_moneyEffectUntil = CGardenTime::Clock() + 750;
            if (m_coinSound) m_coinSound->Play(true);
            m_coinSoundPlaying = 1;
            m_moneyEffectPending = 1;
        }
    } else {
        m_shownMoney = purse.Money();
    }
    if (m_shownMoney == purse.Money()) {
        purse.SetCounting(false);
        if (m_coinSoundPlaying == 1) {
            if (m_coinSound) m_coinSound->Stop();
            m_coinSoundPlaying = 0;
        }
    }
}

void CGUIActionManager::UpdateMoneyText() {
    TText* money = TextIn(hudwidgets::FindInGarden("Money"));
    if (!money) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(m_shownMoney));
    money->SetText(text);
}

void CGUIActionManager::PauseCoinSound(bool paused) {
    if (m_coinSoundPlaying != 1 || !m_coinSound) return;
    m_coinSound->Pause(paused);
}

void CGUIActionManager::ShowSaleDollar(const TString& good) {
    if (m_moneySound) m_moneySound->Play(false);
    // Nothing named: nothing is sold, but the counter runs, as the sound
    // played.
    const int32_t price = good.Length() > 0 ? GetSalePrice(good) : 0;
    if (!commands::CheckSell(price).ok)
        Log("CGUIActionManager: a visitor paid for \"%s\", which has no selling price; no money added.", good.CStr());
    commands::RunSell(price);
}

void CGUIActionManager::ShowVendorSmoke(CItem* store) {
    auto* kiosk = dynamic_cast<CItemBuild*>(store);
    if (!kiosk || !kiosk->smokeSprite || !kiosk->sprite) return;
    const TVec2 at = kiosk->sprite->GetPosition();
    // The hot-dog and lemonade vendors stand to the right of their counter.
    const float dx = kiosk->id == 60 || kiosk->id == 61 ? 20.0f : 0.0f;
    kiosk->smokeSprite->SetAnimation("Smoke");
    kiosk->smokeSprite->SetPositionXY(at.x + dx, at.y - 35);
}

// Congratulations.

void CGUIActionManager::CPP_VerifyCongratulationsWindow() {
    if (m_congratulationsShown == 0 && m_bronzeAwards == kCertificateCount) {
        m_congratulationsPending = 1;
        m_congratulationsShown = 1;
    }
}

void CGUIActionManager::ShowCongratulations() {
    if (m_congratulationsSound) m_congratulationsSound->Play(false);
    if (CGameWindowState* garden = CGameWindowState::Instance()) garden->SetPause(true);
    TWindowManager* manager = TWindowManager::Get();
    TWindow* window = hudwidgets::GardenWindow();
    if (manager && window) manager->DoLuaString(window, "DoModal('scripts/congratulations.lua')");
}
