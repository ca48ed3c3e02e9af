// The HUD's timed pieces: the tutorial's dialog functions, the money
// counter with its coin sound and effect, and the congratulations.
#include <algorithm>
#include <cstdio>

#include "engine/foundation/TLog.h"
#include "engine/media/TLuaParticleSystem.h"
#include "engine/media/TSound.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TText.h"
#include "engine/ui/TTextLayout.h"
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

// Tutorial pointers and the dialog box.

void CGUIActionManager::CPP_CloseDialogBox() {
    mMessages.m_closeMessageRequest = 1;
    mMessages.m_messageViewRequest = 1;
    CGameWindowState* garden = CGameWindowState::Instance();
    if (!garden || !garden->tutorial.on || !(garden->tutorial.step == "HowToPlay")) return;
    garden->HideTutorialWindow();
    mMarkers.HideTutorialArrow();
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

namespace {
constexpr int32_t kCoinByCoinGap = 32;
// The money is never drawn smaller than this to fit its box.
constexpr int32_t kSmallestMoneyText = 10;
}  // namespace

void CGUIActionManager::UpdateMoneyCounter() {
    CPurse& purse = CPurse::Get();
    if (m_shownMoney == purse.Money()) {
        purse.SetCounting(false);
        return;
    }
    if (purse.Money() > m_shownMoney) {
        // Coin by coin, but a gap of more than a few dozen (a loaded garden,
        // whose saved counter may lag far behind) closes by a share of
        // itself each update, so that the counter shows what the garden
        // holds within seconds whatever the amount.
        const int32_t gap = purse.Money() - m_shownMoney;
        m_shownMoney += gap > kCoinByCoinGap ? gap / kCoinByCoinGap : 1;
        if (m_coinSoundPlaying == 0) {
            m_moneyEffectUntil = CGardenTime::FromNow(750);
            if (m_sounds.coin) m_sounds.coin->Play(true);
            m_coinSoundPlaying = 1;
            m_moneyEffectPending = 1;
        }
    } else {
        m_shownMoney = purse.Money();
    }
    if (m_shownMoney == purse.Money()) {
        purse.SetCounting(false);
        if (m_coinSoundPlaying == 1) {
            if (m_sounds.coin) m_sounds.coin->Stop();
            m_coinSoundPlaying = 0;
        }
    }
}

void CGUIActionManager::UpdateMoneyText() {
    TText* money = TextIn(hudwidgets::FindInGarden("Money"));
    if (!money) return;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", int(m_shownMoney));
    const TString text(digits);
    if (money->GetText() == text) return;
    money->SetText(text);
    // An amount wider than the box at the script's size (the ten digits of
    // the most the garden can hold) is drawn a size smaller until it takes
    // one line: wrapped, its last digit stood under the plate.
    TTextLayout* layout = money->GetLayout();
    if (!layout) return;
    if (m_moneyTextSize == 0) m_moneyTextSize = layout->GetFontSize();
    layout->SetFontSize(m_moneyTextSize);
    while (!money->FitsOneLine() && layout->GetFontSize() > kSmallestMoneyText)
        layout->SetFontSize(layout->GetFontSize() - 1);
}

void CGUIActionManager::PauseCoinSound(bool paused) {
    if (m_coinSoundPlaying != 1 || !m_sounds.coin) return;
    m_sounds.coin->Pause(paused);
}

void CGUIActionManager::ShowSaleDollar(const TString& good) {
    if (m_sounds.money) m_sounds.money->Play(false);
    // Nothing named: nothing is sold, but the counter runs, as the sound
    // played.
    const int32_t price = good.Length() > 0 ? GetSalePrice(good) : 0;
    if (!commands::CheckSell(price).ok)
        Log("CGUIActionManager: a visitor paid for \"%s\", which has no selling price; no money added.", good.CStr());
    commands::RunSell(price);
}

// Congratulations.

void CGUIActionManager::CPP_VerifyCongratulationsWindow() {
    if (mCertificates.m_congratulationsShown == 0 && mCertificates.m_bronzeAwards == kCertificateCount) {
        mCertificates.m_congratulationsPending = 1;
        mCertificates.m_congratulationsShown = 1;
    }
}
