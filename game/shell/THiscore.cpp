/*
 * Drives the hiscore window. It is a state machine that shows the local table at once and fetches
 * online tables from the hiscore service in two steps: first the category information, then the
 * scores of one table. A repeating timer polls these requests through Update. Buttons arrive in
 * OnMessage, the submission script calls SubmissionDone, and most changes end in Refresh, which
 * rebuilds the visible children from the state and then has the window script update its buttons.
 * UpdateText always hides every row and status child first, so each refresh shows only what the
 * current state calls for. Without a hiscore service every table is empty and no request is sent.
 */
#include "game/shell/THiscore.h"

#include <cstring>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSettings.h"
#include "engine/foundation/TStringTable.h"
#include "engine/script/TLuaBinding.h"
#include "engine/services/TNbHiscores.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TMarkupEscape.h"
#include "engine/ui/TMessage.h"
#include "engine/ui/TScriptWindows.h"
#include "engine/ui/TText.h"
#include "engine/ui/TTextLayout.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowScript.h"
#include "game/shell/TGameApp.h"

namespace {

// Sizes of the service's text buffers.
constexpr int kNameSize = 64;
// Update forces the last byte of a message buffer to a terminator, so a longer message is cut at
// this size.
constexpr int kMessageSize = 512;

// How far the left panel moves for the local-only layout.
constexpr int32_t kLocalPanelShift = 130;

// Largest font size tried for a name that does not fit its row.
constexpr int32_t kFittingFontSize = 19;

// The children hidden before every refresh (besides the rows).
const char* const kStatusWindows[] = {"eligible",
                                      "eligibleasterisk",
                                      "server",
                                      "error",
                                      "info",
                                      "category",
                                      "local",
                                      "global",
                                      "topplayers",
                                      "congratulations",
                                      "dnq",
                                      "yourrank",
                                      "yourrankglobalinfo",
                                      "rankvalue",
                                      "scrollup",
                                      "scrolldown",
                                      "empty"};

// The named child when it is an image, else null; a row whose marker is missing keeps a null
// entry.
TImage* ImageChild(TWindow* root, const TString& name) {
    TWindow* found = root->FindChild(name, -1);
    return found != nullptr && found->IsKindOf(TImage::ClassId()) ? static_cast<TImage*>(found) : nullptr;
}

// A child that shows a text, or null.
TWindow* TextChild(TWindow* root, const TString& name) {
    // Only script labels count, the same type SetText can write to.
    TWindow* found = root->FindChild(name, -1);
    return dynamic_cast<TScriptLabel*>(found) != nullptr ? found : nullptr;
}

// A window that is not a script label is left unchanged.
void SetText(TWindow* window, const TString& text) {
    if (auto* label = dynamic_cast<TScriptLabel*>(window)) label->SetLabel(text);
}

TString Translate(const char* label, TString argument = TString()) {
    // Without a platform or a string table this gives empty text, so titles and ranks show blank.
    TPlatform* platform = TPlatform::Get();
    TStringTable* table = platform ? platform->GetStringTable() : nullptr;
    return table != nullptr ? table->GetString(label, argument) : TString();
}

// Whether the laid-out text lies inside its window.
bool Fits(TText* text) {
    // Text that reaches the right edge counts as overflowing (strict less-than), while the bottom
    // may touch the window's height.
    TRect bounds;
    text->GetTextBounds(&bounds);
    return bounds.right < text->GetWidth() && bounds.top >= 0 && bounds.bottom <= text->GetHeight();
}

void LaunchPrivacyPolicyPage() {
    // Without a page set there is nothing to open (the script hides the button).
    const TString address = GetSetting(Setting("privacypolicyurl"));
    if (address.Length() == 0) {
        Log("THiscore: no privacy policy page is set.");
        return;
    }
    if (TPlatform* platform = TPlatform::Get()) platform->OpenURL(address);
}

}  // namespace

// Makes a new window; ClassId uses this function's address as the class's id.
void* THiscore::Create() { return static_cast<void*>(new THiscore); }

TClassId THiscore::ClassId() { return reinterpret_cast<TClassId>(&THiscore::Create); }

// The service is taken from the game app once; with none, every query below reports nothing and
// every request is skipped.
THiscore::THiscore() : mHiscores(TGameApp::Get() ? TGameApp::Get()->GetHiscores() : nullptr) {
    if (mHiscores == nullptr) Log("ERROR: THiscore: no hiscore service; the window shows nothing");
    mGlobals.Bind("HSGetState", this, &THiscore::GetState);
    mGlobals.Bind("EligibleScoreAvailable", this, &THiscore::EligibleScoreAvailable);
    mGlobals.Bind("ScoreAvailable", this, &THiscore::ScoreAvailable);
    mGlobals.Bind("UpdateText", this, &THiscore::UpdateText);
    mGlobals.Bind("SubmissionDone", this, &THiscore::SubmissionDone);
    // It uses no window, so it outlives this one.
    if (TWindowManager* manager = TWindowManager::Get()) {
        if (TWindowScript* script = manager->GetScript())
            BindFunction(script->GetState(), "LaunchPrivacyPolicy", &LaunchPrivacyPolicyPage);
    }
}

THiscore::~THiscore() = default;

const char* THiscore::GetClassName() const { return "THiscore"; }

bool THiscore::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

// ------------------------------------------------------------ creation

void THiscore::PostCreate(TWindowStyle* style) {
    TWindow::PostCreate(style);
    // The repeating timer drives Update, which polls the service while a request is out.
    StartTimer(kPollInterval, true, true, false);

    for (int row = 0; row < kRows; ++row) {
        // Children are numbered from 1: row 0 uses name1, score1, the label named "1" and the
        // marker p1_1.
        const int number = row + 1;
        mNames[row] = TextChild(this, TString::Format("name%d", number));
        mScores[row] = TextChild(this, TString::Format("score%d", number));
        mRanks[row] = TextChild(this, TString::Format("%d", number));
        mMarkers[row] = ImageChild(this, TString::Format("p1_%d", number));
    }
    // The local-only layout hides both right panels in UpdateText, so the left panel moves right
    // by 130 within its parent.
    if (IsEnabled(Setting("hiscorelocal"))) {
        // The panel moves within its parent, whatever the parent's place on
        // the screen.
        if (TWindow* panel = FindChild("leftpanel", -1))
            panel->MoveTo(panel->GetRect().left + kLocalPanelShift, panel->GetRect().top);
    }
    mGameMode = TextChild(this, "gamemode");
    // Refresh comes last, once every row pointer is looked up, because UpdateText and ShowTable
    // read them.
    Refresh();
}

// ------------------------------------------------------------ script functions

bool THiscore::EligibleScoreAvailable() {
    // Asks only whether the service holds a user score of kind 0; nothing is read back.
    return mHiscores != nullptr && mHiscores->GetUserScore(0, nullptr, nullptr, nullptr, 0);
}

bool THiscore::ScoreAvailable() {
    return mHiscores != nullptr && mHiscores->GetUserScore(2, nullptr, nullptr, nullptr, 0);
}

void THiscore::LaunchPrivacyPolicy() { LaunchPrivacyPolicyPage(); }

void THiscore::SubmissionDone(bool qualified) {
    // Fetching the tables again shows the server wait, and the remembered result makes the online
    // view show congratulations or dnq.
    mState = kAskingTables;
    if (mHiscores != nullptr) mHiscores->RequestCategoryInformation();
    mSubmissionResult = qualified ? kQualified : kNotQualified;
    Refresh();
}

// ------------------------------------------------------------ commands and polling

void THiscore::StartScoresRequest() {
    // The request is for the table at mTableIndex; Update switches to kOnline once it completes.
    mState = kAskingScores;
    if (mHiscores != nullptr) mHiscores->RequestScores(mTableIndex);
}

bool THiscore::OnMessage(TMessage* message) {
    // Only game-mode and category presses report themselves as handled; view and scroll presses
    // act and still return false.
    if (message->mType != kButtonPress) return false;
    const TString& name = message->mName;

    if (name == "gamemodeleft" || name == "gamemoderight") {
        // Game-mode buttons do nothing while a request is out or after a failure. In the online
        // state the current table is fetched again, and any earlier submission message goes.
        if (mState != kLocal && mState != kOnline) return false;
        if (mState == kOnline) StartScoresRequest();
        mSubmissionResult = kNoSubmission;
        Refresh();
        return true;
    }
    if (name == "categoryleft" || name == "categoryright") {
        const int32_t count = mHiscores != nullptr ? mHiscores->GetNumTables() : 0;
        mTableIndex += name == "categoryleft" ? -1 : 1;
        // The index wraps round: with 3 tables, left from 0 gives 2 and right from 2 gives 0. With
        // no tables, count - 1 is -1, and the last check pins the index to 0.
        if (mTableIndex < 0) mTableIndex = count - 1;
        if (mTableIndex >= count) mTableIndex = 0;
        if (mTableIndex < 0) mTableIndex = 0;
        StartScoresRequest();
        Refresh();
        return true;
    }
    if (name == "view") {
        mSubmissionResult = kNoSubmission;
        // Starts over from the category information; this is the way from the local view to the
        // online tables.
        mState = kAskingTables;
        if (mHiscores != nullptr) mHiscores->RequestCategoryInformation();
        Refresh();
    } else if (name == "viewlocal") {
        mState = kLocal;
        Refresh();
    } else if (name == "scrollup") {
        // Scrolling moves one page of kRows. ShowTable clamps the first row, and only the text is
        // redone, not the script's buttons.
        mFirstRow -= kRows;
        UpdateText();
    } else if (name == "scrolldown") {
        mFirstRow += kRows;
        UpdateText();
    }
    return false;
}

bool THiscore::Update() {
    // Polls only while a request is out; every other state returns at once.
    if ((mState != kAskingTables && mState != kAskingScores) || mHiscores == nullptr) return true;
    char message[kMessageSize] = {};
    bool scoreInReply = false;
    // Result 2 is a failure with its message and 0 a finished request. Any other result leaves the
    // state unchanged, so the next tick polls again.
    const int result = mHiscores->PollRequest(message, kMessageSize, &scoreInReply);
    if (result == 2) {
        // Forces a terminator in case the service filled the whole buffer.
        message[kMessageSize - 1] = '\0';
        mErrorText = message;
        mState = kFailed;
        Refresh();
        if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
    } else if (result == 0) {
        // Tables arrive first, and their completion sends the scores request for the chosen table;
        // only the completion of the scores shows the online view.
        if (mState == kAskingTables) {
            StartScoresRequest();
        } else {
            mState = kOnline;
            Refresh();
            if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
        }
    }
    return true;
}

// ------------------------------------------------------------ showing

void THiscore::Refresh() {
    UpdateText();
    UpdateButtons();
}

void THiscore::UpdateButtons() {
    TWindowManager* manager = TWindowManager::Get();
    TWindowScript* script = manager ? manager->GetScript() : nullptr;
    if (script != nullptr) script->DoLuaString("UpdateButtons();");
}

void THiscore::Show(const char* name, bool shown) { SetWindowShown(FindChild(name, -1), shown); }

void THiscore::ShowText(const char* name, TString text) {
    TWindow* window = FindChild(name, -1);
    if (window == nullptr) return;
    SetText(window, text);
    SetWindowShown(window, true);
}

void THiscore::HideAll() {
    for (int row = 0; row < kRows; ++row) {
        SetWindowShown(mNames[row], false);
        SetWindowShown(mScores[row], false);
        SetWindowShown(mRanks[row], false);
        SetWindowShown(mMarkers[row], false);
    }
    for (const char* name : kStatusWindows) Show(name, false);
}

void THiscore::FitName(TWindow* window) {
    if (window == nullptr || !window->IsKindOf(TText::ClassId())) return;
    auto* text = static_cast<TText*>(window);
    TTextLayout* layout = text->GetLayout();
    // A name that already fits keeps its font. Otherwise sizes from 19 down to 1 are tried, and
    // the first that fits stays; if even size 1 overflows, the text is left at size 1.
    if (layout == nullptr || Fits(text)) return;
    for (int32_t size = kFittingFontSize; size >= 1; --size) {
        layout->SetFontSize(size);
        if (Fits(text)) break;
    }
}

void THiscore::UpdateText() {
    HideAll();
    // The setting is read on every refresh. Local-only hides both right panels and, at the end,
    // the info and eligible children, even in the local state.
    const bool localOnly = IsEnabled(Setting("hiscorelocal"));

    // The title names the game mode being played: modes 1 and 2.
    if (mGameMode != nullptr) {
        const int mode = TGameApp::Get() ? TGameApp::Get()->GetCurrentGameMode() : 0;
        SetText(mGameMode, mode == 1 ? Translate("gamemode1") : mode == 2 ? Translate("gamemode2") : TString());
    }

    if (localOnly) {
        Show("rightpanel", false);
        Show("rightpanelsmall", false);
    } else {
        // Outside local-only, the large right panel goes with the local view and the small one
        // with every other state.
        Show("rightpanel", mState == kLocal);
        Show("rightpanelsmall", mState != kLocal);
    }

    if (mState == kLocal || mState == kOnline) ShowTable();

    if (mState == kLocal) {
        if (EligibleScoreAvailable()) {
            Show("eligible", true);
            Show("eligibleasterisk", true);
        }
        Show("info", true);
    } else if (mState == kOnline) {
        char table[kNameSize] = {};
        if (mHiscores != nullptr) mHiscores->GetTableName(mTableIndex, table, kNameSize);
        // Table names are escaped, so markup in them shows as plain text.
        ShowText("category", EscapeMarkup(table));
        Show("yourrankglobalinfo", true);
        int rank = 0;
        const bool found = mHiscores != nullptr && mHiscores->GetUserScore(1, nullptr, &rank, nullptr, 0);
        // A submission result replaces the global-rank hint with congratulations or dnq. A rank of
        // kind 1 found for the user also replaces it: a rank of 42 fills "yourrank" from the
        // string table with "42".
        if (mSubmissionResult == kQualified || mSubmissionResult == kNotQualified) {
            Show(mSubmissionResult == kQualified ? "congratulations" : "dnq", true);
            Show("yourrankglobalinfo", false);
        }
        if (found) {
            ShowText("yourrank", Translate("yourrank", TString::Format("%d", rank)));
            Show("yourrankglobalinfo", false);
        }
    } else if (mState == kAskingTables || mState == kAskingScores) {
        Show("server", true);
    } else if (mState == kFailed) {
        ShowText("error", EscapeMarkup(mErrorText));
    }

    // Applied last, so it overrides what the local state showed.
    if (localOnly) {
        Show("info", false);
        Show("eligible", false);
        Show("eligibleasterisk", false);
    }
}

void THiscore::ShowTable() {
    const bool localOnly = IsEnabled(Setting("hiscorelocal"));
    const bool online = mState == kOnline;
    int32_t count = 0;
    if (online) {
        count = mHiscores != nullptr ? mHiscores->GetNumScores(false) : 0;
        if (!localOnly) Show("global", true);
        // Keeps the last page full: with 12 scores a first row of 10 becomes 7, and with 3 scores
        // the resulting -2 becomes 0.
        if (mFirstRow > count - 5) mFirstRow = count - 5;
        if (mFirstRow < 0) mFirstRow = 0;
        Show("scrollup", mFirstRow > 0);
        Show("scrolldown", mFirstRow + kRows < count);
    } else {
        count = mHiscores != nullptr ? mHiscores->GetNumScores(true) : 0;
        Show(localOnly ? "topplayers" : "local", true);
        Show("scrollup", false);
        Show("scrolldown", false);
        // The local table always starts at its top row and cannot scroll.
        mFirstRow = 0;
        // An empty table says so instead of showing a blank page.
        Show("empty", count == 0);
    }
    // Markers appear only outside local-only with hiscoreanon off, in both the local and the
    // online table, and then only on scores not marked anonymous.
    const bool markers = !localOnly && !IsEnabled(Setting("hiscoreanon"));

    // The loop stops at the end of the table, so later rows of a short table stay hidden from
    // HideAll; a row the service cannot give stays hidden as well.
    for (int32_t row = 0; row < kRows && mFirstRow + row < count; ++row) {
        int rank = 0;
        int score = 0;
        bool anonymous = false;
        char name[kNameSize] = {};
        char data[kNameSize] = {};
        // A first argument of true (not online) reads the local table.
        if (mHiscores == nullptr ||
            !mHiscores->GetScore(!online, mFirstRow + row, &rank, name, kNameSize, &anonymous, &score, data, kNameSize))
            continue;
        if (TWindow* text = mNames[row]) {
            SetText(text, EscapeMarkup(name));
            SetWindowShown(text, true);
            // Fitting follows showing, because the bounds are measured on the text just set.
            FitName(text);
        }
        if (TWindow* text = mScores[row]) {
            SetText(text, TString::Format("%d", score));
            SetWindowShown(text, true);
        }
        if (TWindow* text = mRanks[row]) {
            // Ranks show with a trailing period: rank 3 reads "3.".
            SetText(text, TString::Format("%d.", rank));
            SetWindowShown(text, true);
        }
        if (markers && !anonymous) SetWindowShown(mMarkers[row], true);
    }
}
