// The warning bubble over the gardener: its text, its deadline and its
// place on the screen.
#include "game/interface/hud/CHudWarnings.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TStringTable.h"
#include "engine/ui/TText.h"
#include "engine/ui/TWindow.h"
#include "game/interface/hud/HudCards.h"
#include "game/interface/hud/HudWidgets.h"
#include "game/interface/values/CGuiActionValues.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/screen/CCamera.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/screen/CGardenTime.h"

namespace {

// The warning keys, in the order they are matched.
const char* const kWarningKeys[] = {
    "GarbageBagFull",    "WateringCanEmpty", "SeedsUsedUp",     "NoActionYet", "NoAction",       "DigOrDrop",
    "DigUpOrLeave",      "PlaceGround",      "PlaceGardener",   "PlaceTaken",  "PlaceNoRoom",    "PutDownFirst",
    "DigFirstSeeds",     "DigFirstSprout",   "DigFirstBricks",  "PlantDead",   "PlantGone",      "LitterTakeBag",
    "LitterBuyBag",      "LitterNoBagYet",   "PlantTakeCan",    "NoPath",      "SwapNoRoom",     "ServeNotHere",
    "NotForPlants",      "SeedsOnPlant",     "SetDownBeside",   "PlantDied",   "PlantsDied",     "BricksUsedUp",
    "Unreachable",       "LitterTaken",      "HoleClosing",     "StoreNoRoom", "GoodsBack",      "GoalTaken",
    "MoveNothing",       "RemoveNothing",    "MovePlant",       "RemovePlant", "MovePath",       "RemovePath",
    "ParkFixed",         "OrderWaits",       "BenchInUse",      "StandInUse",  "InUse",          "PathSeeds",
    "PathSprout",        "PathBricks",       "PathMendOrdered", "QueueFull",   "OrdersStopping", "AnswerFirst",
    "OrdersCalledOff",   "ToolGone",         "NoCanInHand",     "HoleNotSown", "NoBagInHand",    "TargetGone",
    "HandsNotAsPlanned", "WateringCanFull",  "WellTakeCan",     "DugAlready"};
// The gardener's figure around his position (his feet), in pixels: to the
// left, to the right (where the bubble's own place begins: what he holds
// out beyond may lie under it), and up to his face under the hat.
constexpr int32_t kFigureLeft = 19;
constexpr int32_t kFigureRight = 10;
constexpr int32_t kFigureHeight = 55;
// The warnings that explain the gardener's two-button questions (dig or
// drop; dig up or leave).
bool ExplainsChoice(const TString& key) { return key == "DigOrDrop" || key == "DigUpOrLeave"; }

}  // namespace

std::span<const char* const> CHudWarnings::Keys() { return kWarningKeys; }

void CHudWarnings::Raise(const TString& key, const TString& words, uint8_t rank) {
    if (m_warningShown && m_warningAnswered >= rank) return;
    m_warningAnswered = rank;
    // Each answer the player reads is in the log, beside the orders it
    // answers (a bubble shows one answer for several refused clicks).
    if (words.Length() > 0)
        Log("Warning: \"%s\" (%s)", key.CStr(), words.CStr());
    else
        Log("Warning: \"%s\"", key.CStr());
    if (m_warningShown && key == m_warningKey && words == m_warningWords) {
        // The same answer to a new order: the bubble keeps its text and
        // stays its full time from now, so the player who clicked again
        // reads why (it would otherwise close a moment after his click).
        if (!m_warningNeedsSetup) m_warningDeadline = CGardenTime::FromNow(mValues.InitWarMsgTime);
        return;
    }
    // The open question's explanation waits behind the refusal.
    if (m_warningShown && mChoiceShown && ExplainsChoice(m_warningKey)) m_explanationKey = m_warningKey;
    m_warningShown = 1;
    SetWarningKey(key, words);
    m_warningNeedsSetup = 1;
}

void CHudWarnings::UpdateWarnings(CGardenerBase* gardener) {
    const int32_t now = CGardenTime::Clock();
    m_warningAnswered = 0;
    if (!mChoiceShown) m_explanationKey = TString();
    if (!m_warningNeedsSetup && now > m_warningDeadline && m_explanationKey.Length() > 0) {
        // The refusal has been read; the question is still open.
        SetWarningKey(m_explanationKey);
        m_explanationKey = TString();
        m_warningNeedsSetup = 1;
    }
    if (m_warningNeedsSetup) {
        ApplyWarningText();
        m_warningDeadline = CGardenTime::After(now, mValues.InitWarMsgTime);
        m_warningNeedsSetup = 0;
        return;
    }
    // The explanation of the question stays while it waits.
    if (ExplainsChoice(m_warningKey) && mChoiceShown)
        m_warningDeadline = std::max(m_warningDeadline, CGardenTime::After(now, 500));
    if (now > m_warningDeadline) {
        m_warningShown = 0;
        m_warningNeedsSetup = 1;
        HideWarning();
        return;
    }
    ShowWarningAtGardener(gardener);
}

void CHudWarnings::ExplainChoice(const char* key) {
    if (m_warningShown && !ExplainsChoice(m_warningKey)) {
        // A refusal is being read: the question's words follow it.
        m_explanationKey = TString(key);
        return;
    }
    m_warningShown = 1;
    SetWarningKey(TString(key));
    m_explanationKey = TString();
    m_warningNeedsSetup = 1;
}

void CHudWarnings::ApplyWarningText() {
    for (const char* key : kWarningKeys) {
        if (!(m_warningKey == key)) continue;
        const TString label = TString("WarningMsg_") + key;
        if (m_warningWords.Length() > 0) {
            // The text names something: the words fill its "%1%".
            TPlatform* platform = TPlatform::Get();
            TStringTable* table = platform ? platform->GetStringTable() : nullptr;
            SetWarningText(table ? table->GetString(label, m_warningWords) : label);
            return;
        }
        CGameWindowState* garden = CGameWindowState::Instance();
        SetWarningText(garden ? garden->GetLocalizedText(label) : label);
        return;
    }
    Log("CGUIActionManager: no warning \"%s\"; the bubble keeps its text.", m_warningKey.CStr());
}

void CHudWarnings::SetWarningText(const TString& text) {
    TWindow* window = hudwidgets::Find("WarningMsg", "WarningMsgText");
    if (window && window->IsKindOf(TText::ClassId())) static_cast<TText*>(window)->SetText(text);
}

void CHudWarnings::ShowWarningAtGardener(CGardenerBase* gardener) {
    TWindow* bubble = hudwidgets::FindInGarden("WarningMsg");
    CGardenerLink* link = CGardenerLink::Get();
    if (!bubble || !link || !gardener) return;
    const TVec2 at = link->GetPosition(gardener);
    // The explanation of the question sits above its buttons.
    const float rise = ExplainsChoice(m_warningKey) ? 160.0f : 130.0f;
    const TVec2 s = CCamera::WorldToScreen(TVec2(at.x + 10, at.y - rise));
    TPoint place{int32_t(s.x), int32_t(s.y)};
    if (const TWindow* parent = bubble->GetParent()) {
        // Kept whole on the screen: near an edge the bubble slides along it
        // instead of being cut.
        const TRect& area = parent->GetRect();
        const TRect& own = bubble->GetRect();
        const int32_t areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
        const int32_t width = own.right - own.left, height = own.bottom - own.top;
        place.x = std::max(0, std::min(place.x, areaWidth - width));
        place.y = std::max(0, std::min(place.y, areaHeight - height));
        // The cards are drawn over the bubble: it makes way for them. It is
        // drawn over the question's buttons: it makes way for those too.
        const TRect origin = parent->GetScreenRect();
        TRect card;
        std::vector<TRect> covers = hudcards::CardsOnScreen(mMessageCard(card) ? &card : nullptr);
        if (mChoiceShown)
            for (const TWindow* button :
                 {hudwidgets::FindInGarden("DigButton"), hudwidgets::FindInGarden("DropButton"),
                  hudwidgets::FindInGarden("DestroyButton"), hudwidgets::FindInGarden("CancelButton")})
                if (button && button->HasFlag(kWindowShown)) covers.push_back(button->GetScreenRect());
        // Nor does it hide the gardener it speaks for: pushed against an
        // edge, or out of the way of a card or the buttons, it stands
        // beside or below him rather than over him. His face and body
        // count (his feet are his position); its own place above him
        // leaves them free, touching at most his hat.
        const TVec2 figure = CCamera::WorldToScreen(TVec2(at.x - kFigureLeft, at.y - kFigureHeight));
        const TPoint corner{origin.left + int32_t(figure.x), origin.top + int32_t(figure.y)};
        covers.push_back(TRect(corner.x, corner.y, corner.x + kFigureLeft + kFigureRight, corner.y + kFigureHeight));
        const TPoint clear =
            hudcards::ClearOf(TRect(origin.left + place.x, origin.top + place.y, origin.left + place.x + width,
                                    origin.top + place.y + height),
                              TRect(origin.left, origin.top, origin.left + areaWidth, origin.top + areaHeight), covers);
        place = TPoint{clear.x - origin.left, clear.y - origin.top};
    }
    bubble->MoveTo(place.x, place.y);
    bubble->SetFlags(kWindowShown);
}

void CHudWarnings::HideWarning() {
    if (TWindow* bubble = hudwidgets::FindInGarden("WarningMsg")) {
        bubble->MoveTo(2000, 2000);
        bubble->SetFlags(0);
    }
}
