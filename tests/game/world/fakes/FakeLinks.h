#pragma once
// Recording fakes of the garden world's links, one per link: each records
// the name of every call (with its arguments where tests look at them) in
// `calls` and answers from public fields the test sets. Install() sets the
// fake as the link and the destructor removes it. The links of one
// collaborator that a test installs together are joined in one fake of
// them all (FakeGardenerLink: the gardener and his states; FakeVisitorLink:
// the manager, the records and the attraction) with one log.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/world/commands/CHand.h"
#include "game/world/commands/CPurse.h"
#include "game/world/links/CAnimalLink.h"
#include "game/world/links/CAttractionLink.h"
#include "game/world/links/CCertificateLink.h"
#include "game/world/links/CGardenerLink.h"
#include "game/world/links/CGardenerStateLink.h"
#include "game/world/links/CHudLink.h"
#include "game/world/links/CMarkerLink.h"
#include "game/world/links/CMessageLink.h"
#include "game/world/links/CPointerLink.h"
#include "game/world/links/CState.h"
#include "game/world/links/CVisitorLink.h"
#include "game/world/links/CVisitorRecordLink.h"
#include "game/world/screen/CGameWindowState.h"

namespace worldtest {

struct CallLog {
    std::vector<std::string> calls;
    void Record(std::string call) { calls.push_back(std::move(call)); }
    // Shared log: several fakes can write into one to show an order (and
    // that one into its own shared log, in turn).
    CallLog* shared = nullptr;
    void Note(const std::string& call) {
        Record(call);
        if (shared) shared->Note(call);
    }
};

// What every fake link shares: the log (one for all the links a joined fake
// answers, hence the virtual base), Install, and the link emptied when the
// fake goes.
template <class Link>
class FakeLink : public Link, public virtual CallLog {
public:
    ~FakeLink() override {
        if (Link::Get() == this) Link::Set(nullptr);
    }
    void Install() { Link::Set(this); }
};

// A gardener state that records its calls under its name.
class FakeState : public CState {
public:
    FakeState(std::string name, CallLog* log) : mName(std::move(name)), mLog(log) {}
    void Enter(CGardenerBase*, CMapCell*) override { mLog->Note(mName + ".Enter"); }
    bool Execute(CGardenerBase*, CMapCell*) override {
        mLog->Note(mName + ".Execute");
        return true;
    }
    void Exit(CGardenerBase*) override { mLog->Note(mName + ".Exit"); }
    void ReleaseInstance() override { mLog->Note(mName + ".ReleaseInstance"); }

private:
    std::string mName;
    CallLog* mLog;
};

class FakeGardenerStateLink : public FakeLink<CGardenerStateLink> {
public:
    FakeGardenerStateLink() {
        const char* names[kGardenerStateCount] = {"Wait",  "Move",          "Pick",  "PickSell", "Drop",
                                                  "Dig",   "Sow",           "Water", "Road",     "Preserve",
                                                  "Build", "ChooseDigDrop", "Sell"};
        for (const char* name : names) states.emplace_back(name, this);
    }

    CState* GetState(EGardenerState state) override { return &states[size_t(state)]; }
    void ReleaseStates() override {
        for (FakeState& state : states) state.ReleaseInstance();
    }
    TVec2 GetMoveTargetPoint() override { return moveTarget; }
    void AddBuildTarget(CMapCell*) override { Note("AddBuildTarget"); }
    void RemoveBuildTarget(CMapCell*) override { Note("RemoveBuildTarget"); }
    CMapCell* GetPickSellTarget() override { return pickSellTargets.empty() ? nullptr : pickSellTargets.back(); }
    void AddPickSellTarget(CMapCell* cell) override { pickSellTargets.push_back(cell); }
    void ClearPickSellTargets() override {
        Note("ClearPickSellTargets");
        pickSellTargets.clear();
    }
    void ResetPickSellIndex() override { Note("ResetPickSellIndex"); }
    void RegisterLuaFunctions(TWindowGlobals*) override { Note("RegisterLuaFunctions"); }

    std::vector<FakeState> states;
    std::vector<CMapCell*> pickSellTargets;
    TVec2 moveTarget;
};

// The gardener and his states, as InstallInhabitants installs them.
class FakeGardenerLink : public FakeLink<CGardenerLink>, public FakeGardenerStateLink {
public:
    void Install() {
        FakeLink<CGardenerLink>::Install();
        FakeGardenerStateLink::Install();
    }

    CGardenerBase* CreatePlayer() override {
        Note("CreatePlayer");
        return player;
    }
    CItem* GetCarriedItem(const CGardenerBase*) override { return carried; }
    void SetCarriedItem(CGardenerBase*, CItem* item) override { carried = item; }
    TVec2 GetPosition(const CGardenerBase*) override { return position; }
    TRect GetPictureBounds(const CGardenerBase*) override { return picture; }
    TString GetAnimation(const CGardenerBase*) override { return animation; }
    void RestorePose(CGardenerBase*, TString name, const TVec2& at) override {
        Note(std::string("RestorePose(") + name.CStr() + ")");
        animation = name;
        position = at;
    }
    bool GetStopFlag(const CGardenerBase*) override { return stop; }
    void SetStopFlag(CGardenerBase*, bool on) override {
        Note(on ? "SetStopFlag(true)" : "SetStopFlag(false)");
        stop = on;
    }
    bool GetDetourFlag(const CGardenerBase*) override { return detour; }
    void ClearQueues(CGardenerBase*) override { Note("ClearQueues"); }
    void UpdatePlayer(CGardenerBase*) override { Note("UpdatePlayer"); }
    void PlayActionAnimation(CGardenerBase*) override { Note("PlayActionAnimation"); }
    void Reset() override { Note("Gardener.Reset"); }

    CGardenerBase* player = nullptr;
    CItem* carried = nullptr;
    TVec2 position;
    TRect picture;
    TString animation;
    bool stop = false;
    bool detour = false;
};

class FakeVisitorRecordLink : public FakeLink<CVisitorRecordLink> {
public:
    CVisitorBase* FindVisitorById(int32_t) override { return nullptr; }
    void SaveVisitors(std::vector<CVisitorRecord>* out) override {
        Note("SaveVisitors");
        out->insert(out->end(), savedVisitors.begin(), savedVisitors.end());
    }
    CVisitorRecord GetRecord(const CVisitorBase*) override { return record; }
    void SetRecord(CVisitorBase*, const CVisitorRecord& value) override { record = value; }
    void ClearServeMarks(CVisitorBase*) override {
        Note("ClearServeMarks");
        record.awaitingService = false;
    }
    void CreateBody(CVisitorBase*) override { Note("CreateBody"); }
    void StartStayTimer(CVisitorBase*) override { Note("StartStayTimer"); }
    void SetNeedSearchDeadline(CVisitorBase*) override { Note("SetNeedSearchDeadline"); }
    void ResetIdleTimer(CVisitorBase*) override { Note("ResetIdleTimer"); }
    void StartVisiting(CVisitorBase*) override { Note("StartVisiting"); }

    // What SaveVisitors hands over.
    std::vector<CVisitorRecord> savedVisitors;
    CVisitorRecord record;
};

class FakeAttractionLink : public FakeLink<CAttractionLink> {
public:
    void UpdateTotalWish(CItem*, bool placed) override { Note(placed ? "UpdateTotalWish(+)" : "UpdateTotalWish(-)"); }
    void UpdateAttractiveness(CItem*, bool placed) override {
        Note(placed ? "UpdateAttractiveness(+)" : "UpdateAttractiveness(-)");
    }
    int32_t UpdateZoneAttractiveness(CMapCell*) override { return zone; }
    void UpdatePlaces(CMapCell*, bool) override { Note("UpdatePlaces"); }
    void ClassifyCell(CMapCell*) override { Note("ClassifyCell"); }
    void AddCellClass(int32_t cellClass) override { Note("AddCellClass(" + std::to_string(cellClass) + ")"); }
    void ForgetItem(CItem*) override { Note("ForgetItem"); }

    int32_t zone = -1;
};

// The visitor manager with the records and the attraction beside it, as
// InstallInhabitants installs them.
class FakeVisitorLink : public FakeLink<CVisitorLink>, public FakeVisitorRecordLink, public FakeAttractionLink {
public:
    void Install() {
        FakeLink<CVisitorLink>::Install();
        FakeVisitorRecordLink::Install();
        FakeAttractionLink::Install();
    }

    void Update(CMapCell*) override { Note("Update"); }
    void Release() override { Note("Release"); }
    void DrawVisitorsOnRow(int32_t row) override { Note("DrawVisitorsOnRow(" + std::to_string(row) + ")"); }
    void Init() override { Note("Init"); }
    void PrepareLoadedGarden() override { Note("PrepareLoadedGarden"); }
    void CreateInitialVisitors() override { Note("CreateInitialVisitors"); }
    CVisitorSaveValues GetSaveValues() override { return saveValues; }
    void SetSaveValues(const CVisitorSaveValues& values) override { saveValues = values; }
    void SelectNeedsRow() override { Note("SelectNeedsRow"); }
    void Reset() override { Note("Visitors.Reset"); }
    // What the test's visitors choose (nothing by default).
    void ChooseServedVisitor() override {
        if (chooseServed) chooseServed();
    }

    CVisitorSaveValues saveValues;
    std::function<void()> chooseServed;
};

// An animal the fake animal link makes: its kind, and a count of deletions
// the test can watch.
class FakeAnimal : public CAnimalBase {
public:
    FakeAnimal(int32_t kind, int* deletions) : kind(kind), mDeletions(deletions) {}
    ~FakeAnimal() override {
        if (mDeletions) ++*mDeletions;
    }
    int32_t kind;

private:
    int* mDeletions;
};

class FakeAnimalLink : public FakeLink<CAnimalLink> {
public:
    // Null unless makeAnimals is set; then a FakeAnimal the caller owns.
    CAnimalBase* CreateAnimal(int32_t kind) override {
        Note("CreateAnimal(" + std::to_string(kind) + ")");
        return makeAnimals ? new FakeAnimal(kind, &deletions) : nullptr;
    }
    int32_t GetKind(const CAnimalBase* animal) override {
        const auto* fake = dynamic_cast<const FakeAnimal*>(animal);
        return fake ? fake->kind : kind;
    }
    bool IsVisible(const CAnimalBase*) override { return visible; }
    void SetVisible(CAnimalBase*, bool on) override { visible = on; }
    TVec2 GetPosition(const CAnimalBase*) override { return position; }
    void SetPosition(CAnimalBase*, const TVec2& value) override { position = value; }
    void CreateSprite(CAnimalBase*, CMapCell*) override { Note("CreateSprite"); }
    void Update(CAnimalBase*) override { Note("Update"); }
    void PlayDirectionAnimation(CAnimalBase*, int32_t) override { Note("PlayDirectionAnimation"); }
    void Draw(CAnimalBase*) override { Note("Draw"); }
    const Quel::Sprite* GetSprite(const CAnimalBase*) override { return nullptr; }
    void RunState(CAnimalBase*, CMapCell*) override { Note("RunState"); }
    void Reset() override { Note("Animals.Reset"); }

    int32_t kind = 0;
    bool visible = false;
    TVec2 position;
    bool makeAnimals = false;
    int deletions = 0;
};

class FakeMessageLink : public FakeLink<CMessageLink> {
public:
    void RegisterUnlockMessages() override { Note("RegisterUnlockMessages"); }
    void ShowNextMessage(bool) override { Note("ShowNextMessage"); }
    // Like the HUD: the garden's game clock + ms.
    void SetMessageDeadline(int32_t ms) override {
        CGameWindowState* garden = CGameWindowState::Instance();
        messageDeadline = (garden ? garden->clock.gameClock : 0) + ms;
    }
    int32_t GetMessageDeadline() override { return messageDeadline; }
    // Every warning raised is noted, whatever shows: which one the bubble
    // keeps is the HUD's rule, tested with the HUD.
    void SetWarningKey(TString key) override {
        Note(std::string("SetWarningKey(") + key.CStr() + ")");
        warningShown = true;
    }
    void SetWarningKeyNaming(TString key, TString words) override {
        Note(std::string("SetWarningKey(") + key.CStr() + ", " + words.CStr() + ")");
        warningShown = true;
    }
    // An order's word is noted as any warning, and kept apart too: the
    // bubble ranks it above a click's refusal.
    void SetOrderWarning(TString key, TString words) override {
        CMessageLink::SetOrderWarning(key, words);
        orderWords.emplace_back(key.CStr());
    }
    bool IsWarningShown() override { return warningShown; }
    bool IsMessageShown() override { return messageShown; }
    bool TakeClickOnClosedCard(int32_t x, int32_t y) override {
        Note("TakeClickOnClosedCard(" + std::to_string(x) + "," + std::to_string(y) + ")");
        return takesClosedCardClick;
    }

    bool warningShown = false;
    bool messageShown = false;
    bool takesClosedCardClick = false;
    int32_t messageDeadline = 0;
    std::vector<std::string> orderWords;
};

class FakeCertificateLink : public FakeLink<CCertificateLink> {
public:
    void EvaluateCertificates() override { Note("EvaluateCertificates"); }
    bool AreMedalCriteriaReached(int32_t, TString) override { return false; }
    bool IsMedalDone(int32_t, TString) override { return false; }
    bool IsMedalAwarded(int32_t, TString) override { return false; }
    void SetMedalCriteriaReached(int32_t, TString, bool) override { Note("SetMedalCriteriaReached"); }
    void SetMedalDone(int32_t, TString, bool) override { Note("SetMedalDone"); }
    void SetMedalAwarded(int32_t, TString, bool) override { Note("SetMedalAwarded"); }
};

class FakeMarkerLink : public FakeLink<CMarkerLink> {
public:
    void ShowTutorialArrow() override {
        Note("ShowTutorialArrow");
        arrowShown = true;
    }
    void ShowPointEffect() override {
        Note("ShowPointEffect");
        pointEffectShown = true;
    }
    void MoveTutorialArrow(float x, float y) override {
        Note("MoveTutorialArrow");
        if (arrowShown) arrowAt = TVec2(x, y);
    }
    void MovePointEffect(float x, float y) override {
        Note("MovePointEffect");
        if (pointEffectShown) pointEffectAt = TVec2(x, y);
    }
    void HideTutorialArrow() override {
        Note("HideTutorialArrow");
        arrowShown = false;
    }
    void HidePointEffect() override {
        Note("HidePointEffect");
        pointEffectShown = false;
    }
    bool HasTutorialArrow() override { return arrowShown; }
    bool HasPointEffect() override { return pointEffectShown; }
    void RotateTutorialArrow(float radians) override {
        if (arrowShown) arrowRotation = radians;
    }
    void CreateArrow(const TVec2&) override { Note("CreateArrow"); }
    void PositionArrow(const TVec2&, int32_t) override { Note("PositionArrow"); }
    int32_t GetArrowCount() override { return 0; }
    void RemoveActionMarker(int32_t position) override { Note("RemoveActionMarker(" + std::to_string(position) + ")"); }
    int32_t GetActionMarkerCount() override { return actionMarkers; }
    void ClearActionMarkers() override { Note("ClearActionMarkers"); }
    void AddItem(CItem*) override { Note("AddItem"); }
    void RemoveItem(CItem*) override { Note("RemoveItem"); }
    void ShowVendorSmoke(CItem*) override { Note("ShowVendorSmoke"); }

    // The tutorial pointers as shown (position, the arrow's rotation).
    bool arrowShown = false;
    bool pointEffectShown = false;
    TVec2 arrowAt;
    TVec2 pointEffectAt;
    float arrowRotation = 0;
    int32_t actionMarkers = 0;
};

class FakePointerLink : public FakeLink<CPointerLink> {
public:
    // The real HUD works the mark out for the point; the fake shows it as
    // hoverAt says for the point, else as hoverAtPoint says (unchanged when
    // both are unset).
    void UpdateHoverAt(CMapCell*, const TVec2& point, CGardenerBase*) override {
        Note("UpdateHoverAt");
        if (hoverAt)
            hoverMarkerVisible = hoverAt(point);
        else if (hoverAtPoint)
            hoverMarkerVisible = *hoverAtPoint;
    }
    bool IsHoverMarkerVisible() override { return hoverMarkerVisible; }
    CItem* GetHoveredItem() override { return hovered; }
    void ForgetHoveredItem(CItem*) override { Note("ForgetHoveredItem"); }
    bool IsCellInGardenerAction(CItem*, int32_t category) override { return category == predictedTool; }
    void UpdateCursor(int32_t index) override { Note("UpdateCursor(" + std::to_string(index) + ")"); }
    int32_t GetCursorIndex() override { return cursorIndex; }
    void ClearPendingPointerActions() override { Note("ClearPendingPointerActions"); }
    bool IsInOpenPanel(int32_t, int32_t) override { return false; }
    bool ShowDigDropChoice(CGardenerBase*) override {
        Note("ShowDigDropChoice");
        return choiceShows;
    }
    void CloseDigDropChoice() override { Note("CloseDigDropChoice"); }
    void SetChoiceAnimating(bool on) override { Note(on ? "SetChoiceAnimating(true)" : "SetChoiceAnimating(false)"); }
    void MoveChoiceButtons(const TVec2& first, const TVec2& second) override {
        Note("MoveChoiceButtons");
        choiceButtons[0] = first;
        choiceButtons[1] = second;
    }
    bool IsDropChoiceShowing() override { return dropChoiceShowing; }
    void ForgetChoiceButtons() override { Note("ForgetChoiceButtons"); }
    bool TakesChoiceAnswer() override { return choiceAnswerAimed; }
    int32_t GetDigMode() override { return 1; }

    bool hoverMarkerVisible = false;
    std::optional<bool> hoverAtPoint;
    std::function<bool(const TVec2&)> hoverAt;
    // The item the pointer glows (none unless the test sets one).
    CItem* hovered = nullptr;
    // The tool category the gardener will hold when his queue has run.
    int32_t predictedTool = -1;
    bool dropChoiceShowing = false;
    // What ShowDigDropChoice answers, and where the choice buttons were moved.
    bool choiceShows = true;
    // What TakesChoiceAnswer answers (a click too soon after the buttons
    // came: false).
    bool choiceAnswerAimed = true;
    TVec2 choiceButtons[2];
    int32_t cursorIndex = 0;
};

// The HUD link with the interface's other links beside it, as
// InstallInterface installs them: Install sets them all, and every call of
// the parts is noted in this fake's log too, so a test sees one order. The
// hand and the money are the world's: each fake HUD starts and leaves them
// empty, as a garden does.
class FakeHudLink : public FakeLink<CHudLink> {
public:
    FakeHudLink() {
        messages.shared = this;
        certificates.shared = this;
        markers.shared = this;
        pointer.shared = this;
        ClearHandAndPurse();
    }
    ~FakeHudLink() override { ClearHandAndPurse(); }
    static void ClearHandAndPurse() {
        CHand::Get().Reset();
        CPurse::Get().Reset();
    }
    void Install() {
        Set(this);
        messages.Install();
        certificates.Install();
        markers.Install();
        pointer.Install();
    }

    void Shutdown() override { Note("Shutdown"); }
    void BindWidgets() override { Note("BindWidgets"); }
    void RegisterLuaFunctions() override { Note("RegisterLuaFunctions"); }
    void SetButtons(const CHudButtons&) override { Note("SetButtons"); }
    void Update(CMapCell*, bool, const TVec2&, CGardenerBase*) override { Note("Update"); }
    void Draw() override { Note("Draw"); }
    void PauseCoinSound(bool paused) override { Note(paused ? "PauseCoinSound(true)" : "PauseCoinSound(false)"); }
    void HideToolTips() override { Note("HideToolTips"); }
    void SnapHeldItemToGrid(const TVec2&) override { Note("SnapHeldItemToGrid"); }
    void LoadValues() override { Note("LoadValues"); }
    CHandItem GetHandItem() override { return hand; }
    TVec2 GetHandSpritePosition() override { return handSpritePosition; }
    bool BuyItem(TString name) override {
        Note(std::string("BuyItem(") + name.CStr() + ")");
        return true;
    }
    void ClearStartFlag() override { Note("ClearStartFlag"); }
    int32_t GetSalePrice(TString name) override {
        auto it = salePrices.find(name.CStr());
        return it == salePrices.end() ? -1 : it->second;
    }
    bool IsSlotUnlocked(TString name) override { return unlockedSlots.count(name.CStr()) > 0; }
    void ShowSaleDollar(TString good) override { Note(std::string("ShowSaleDollar(") + good.CStr() + ")"); }
    void RegisterLuaFunctions(TWindowGlobals*) override { Note("RegisterLuaFunctions"); }
    CHudSaveValues GetSaveValues() override {
        Note("GetSaveValues");
        return saveValues;
    }
    void SetSaveValues(const CHudSaveValues& values) override {
        Note("SetSaveValues");
        saveValues = values;
    }
    void Reset() override { Note("Hud.Reset"); }

    FakeMessageLink messages;
    FakeCertificateLink certificates;
    FakeMarkerLink markers;
    FakePointerLink pointer;
    CHudSaveValues saveValues;

    CHandItem hand;
    TVec2 handSpritePosition;
    int32_t actionMarkers = 0;
    bool warningShown = false;
    int32_t messageDeadline = 0;
    // Sale prices by good; -1 for a good not listed.
    std::map<std::string, int32_t> salePrices;
    // The names of the shop slots that are unlocked.
    std::set<std::string> unlockedSlots;
};

}  // namespace worldtest
