#pragma once
// THiscore: the hiscore window (creation type "HiscoreWindow"). The hiscore
// screen's script lays out its children (texts, images, buttons) by name;
// this window finds them and shows, hides and fills them: the local table of
// the current score type, or, on request, the online tables fetched from the
// hiscore service, polled every 20 ms. Its state reaches the script through
// the functions "HSGetState", "EligibleScoreAvailable", "ScoreAvailable",
// "UpdateText", "LaunchPrivacyPolicy" and "SubmissionDone"; after each change
// the buttons depend on it runs the script's own "UpdateButtons()".
//
// Every text that comes from a player or the server (names, table names,
// error messages) is escaped for the markup layout, so none of it can become
// a tag or a link. Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"
#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowGlobals.h"

class TImage;
class TNbHiscores;

class THiscore : public TWindow {
public:
    // Request states.
    static constexpr int32_t kLocal = 0;
    static constexpr int32_t kAskingTables = 1;
    static constexpr int32_t kAskingScores = 2;
    static constexpr int32_t kOnline = 4;
    static constexpr int32_t kFailed = 5;

    // Submission results.
    static constexpr int32_t kNoSubmission = 0;
    static constexpr int32_t kQualified = 1;
    static constexpr int32_t kNotQualified = 2;

    static constexpr int kRows = 10;
    // Poll period of a running request.
    static constexpr uint32_t kPollInterval = 20;

    // The factory of hiscore windows; also THiscore's class id.
    static void* Create();
    static TClassId ClassId();

    THiscore();
    ~THiscore() override;

    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    // Starts the poll timer, finds the row windows, places the left panel
    // for the local-only layout and refreshes.
    void PostCreate(TWindowStyle* style) override;
    // The commands of the screen's buttons.
    bool OnMessage(TMessage* message) override;
    // Polls a running request.
    bool Update() override;

    // Script functions.
    int GetState() { return mState; }
    bool EligibleScoreAvailable();
    bool ScoreAvailable();
    void UpdateText();
    void LaunchPrivacyPolicy();
    void SubmissionDone(bool qualified);

    int32_t GetSubmissionResult() const { return mSubmissionResult; }
    int32_t GetTableIndex() const { return mTableIndex; }
    int32_t GetFirstRow() const { return mFirstRow; }
    TString GetErrorText() const { return mErrorText; }

private:
    // UpdateText, then the script's UpdateButtons.
    void Refresh();
    void UpdateButtons();
    void HideAll();
    void ShowTable();
    // Shows or hides the named child (anywhere below this window).
    void Show(const char* name, bool shown);
    // Shows the named text child with the text.
    void ShowText(const char* name, TString text);
    void StartScoresRequest();
    // A name that does not fit its text window is set smaller until it does.
    void FitName(TWindow* text);

    int32_t mState = kLocal;
    int32_t mSubmissionResult = kNoSubmission;
    TNbHiscores* mHiscores;
    TString mErrorText;
    int32_t mTableIndex = 0;
    int32_t mFirstRow = 0;
    // Row texts and markers of the expected classes (texts answer
    // TScriptLabel), or null.
    TWindow* mNames[kRows] = {};
    TWindow* mScores[kRows] = {};
    TWindow* mRanks[kRows] = {};
    TImage* mMarkers[kRows] = {};
    TWindow* mGameMode = nullptr;
    TWindowGlobals mGlobals;
};
