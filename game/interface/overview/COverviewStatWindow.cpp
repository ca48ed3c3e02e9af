// COverviewStatWindow: construction, set-up (indicators, meter, totals, sun
// clock, tooltips), update and teardown.
#include "game/interface/overview/COverviewStatWindow.h"

#include <new>

#include "engine/ui/TImage.h"
#include "engine/ui/TText.h"
#include "engine/ui/TWindowManager.h"
#include "game/interface/overview/OverviewWidgets.h"
#include "game/world/screen/CGameWindowState.h"
#include "game/world/screen/CGardenTime.h"
#include "game/world/stats/CStatistics.h"

using namespace overviewwidgets;

namespace {

// One row per mood category, in the order GetCategoryLevel numbers them (0 recycling to 5 unmet
// needs). The prefix joined to a level name gives an indicator's widget name: category 2 at level
// 21 is "RoadComplaint" + "Medium" = "RoadComplaintMedium", placed at (295, 182).
struct Category {
    const char* prefix;
    int32_t x, y;  // the place inside "ButtonGroup"
};

const Category kCategories[COverviewStatWindow::kCategoryCount] = {
    {"Recycling", 285, 28}, {"TrashComplaint", 295, 157},     {"RoadComplaint", 295, 182},
    {"DirtyOrn", 295, 207}, {"DeadPlantComplaint", 295, 257}, {"VisitorsComplaint", 295, 232},
};

// Indexed by level minus kFirstLevel, so level 18 picks "Null" and level 23 picks "Critical".
const char* const kLevelNames[COverviewStatWindow::kLevelCount] = {"Null",   "Ideal", "Low",
                                                                   "Medium", "High",  "Critical"};

// The tooltip table: a label, its icon and, for a complaint, the category
// whose six indicators share the label (-1: none).
struct HotWidget {
    const char* label;
    const char* icon;
    int32_t category;
};

// Fifteen rows: 15 icons plus 6 indicators for each of the 5 complaint rows gives at most 45
// tooltip entries. A row's category indexes kCategories.
const HotWidget kHotWidgets[] = {
    {"Flowers", "icon_flower", -1},
    {"Trees", "icon_tree", -1},
    {"Bushes", "icon_bush", -1},
    {"Statues", "icon_statue", -1},
    {"Fountains", "icon_fountain", -1},
    {"BlockRoads", "icon_road", -1},
    {"Trashes", "icon_trash", 1},
    {"BrokenRoads", "icon_broken_road", 2},
    {"DirtyMonuments", "icon_dirty_monument", 3},
    {"UnatendedNeeds", "icon_unatended_needs", 5},
    {"DeadPlants", "icon_dead_plant", 4},
    {"WeekVisitors", "icon_week_visits", -1},
    {"TotalVisitors", "icon_total_visits", -1},
    {"CurrentVisitors", "icon_current_visits", -1},
    {"WeekCounter", "sun_clock", -1},
};

// Null when there is no top modal window, no "ButtonGroup" under it, or no such name inside the
// group.
TWindow* ButtonGroupChild(const TString& name) { return FindIn(TopModal(), "ButtonGroup", name); }

}  // namespace

// With nothrow, a failed allocation returns null instead of throwing.
void* COverviewStatWindow::Create() { return new (std::nothrow) COverviewStatWindow; }

// The address of this class's Create serves as its class identifier.
TClassId COverviewStatWindow::ClassId() { return reinterpret_cast<TClassId>(&COverviewStatWindow::Create); }

COverviewStatWindow::COverviewStatWindow() { mToolTipManager.Init(); }

COverviewStatWindow::~COverviewStatWindow() {
    // The entries and their text records go before the windows they name.
    mToolTipManager.Clear();
}

const char* COverviewStatWindow::GetClassName() const { return "COverviewStatWindow"; }

// Only this class's id and TWindow's id are answered true.
bool COverviewStatWindow::IsKindOf(TClassId id) const { return id == ClassId() || id == TWindow::ClassId(); }

// The indicators must be bound before ShowCategoryLevels reads them through GetCategoryIndicator,
// or every shown indicator would be null. All values are read only here, once.
void COverviewStatWindow::PostCreate(TWindowStyle*) {
    StartTimer(8, true, true, false);
    mFrameTimer.Reset();
    BindCategoryIndicators();
    ShowCategoryLevels();
    ShowTotals();
    ShowSunClock(CurrentSunClockIndex());
    AddToolTips();
}

// Invalidates the whole window manager each tick and advances the frame timer that drives the
// tooltips. Always reports true.
bool COverviewStatWindow::Update() {
    if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
    mFrameTimer.Tick();
    mToolTipManager.Update(mFrameTimer);
    return true;
}

// Fills the 6 by 6 table and hides every image. A missing widget is stored as null.
void COverviewStatWindow::BindCategoryIndicators() {
    for (int32_t c = 0; c < kCategoryCount; ++c)
        for (int32_t l = 0; l < kLevelCount; ++l) {
            // For example, c = 0 and l = 1 gives "RecyclingIdeal".
            TImage* image = AsImage(ButtonGroupChild(TString(kCategories[c].prefix) + kLevelNames[l]));
            mCategoryIndicators[c][l] = image;
            Hide(image);
        }
}

// The meter reads category 6, the satisfaction percentage. A level outside 18 to 23 maps to null,
// which MoveTo and Show skip.
void COverviewStatWindow::ShowCategoryLevels() {
    ShowSatisfactionMeter(GetCategoryLevel(6));
    for (int32_t c = 0; c < kCategoryCount; ++c)
        mShownIndicators[c] = GetCategoryIndicator(c, int32_t(GetCategoryLevel(c)));
    for (int32_t c = 0; c < kCategoryCount; ++c)
        overviewwidgets::MoveTo(mShownIndicators[c], kCategories[c].x, kCategories[c].y);
    for (TImage* image : mShownIndicators) Show(image);
}

// The tens of the truncated rate light segments: 57.9 gives 57 / 10 = 5 segments, and anything
// below 10 lights none. Segment j sits at x = 23 + 18j, so the tenth is at 185.
void COverviewStatWindow::ShowSatisfactionMeter(double rate) {
    const int32_t shown = int32_t(rate) / 10;
    for (int32_t j = 0; j < kMeterSegments; ++j) {
        TImage* segment = AsImage(ButtonGroupChild(TString::Format("SatisfactionLevel%02d", j + 1)));
        mSatisfactionSegments[j] = segment;
        overviewwidgets::MoveTo(segment, 23 + 18 * j, 20);
        Hide(segment);
    }
    // The bound on j caps the meter at ten segments even for a rate over 100.
    for (int32_t j = 0; j < kMeterSegments && j < shown; ++j) Show(mSatisfactionSegments[j]);
}

// Level is 18-based: 21 selects column 3 ("Medium"). An out-of-range category or level gives null.
TImage* COverviewStatWindow::GetCategoryIndicator(int32_t category, int32_t level) const {
    const int32_t l = level - kFirstLevel;
    if (category < 0 || category >= kCategoryCount || l < 0 || l >= kLevelCount) return nullptr;
    return mCategoryIndicators[category][l];
}

// The week began at weekEndTime minus timeEndWeek. Without a garden both values stay 0, and
// SunClockIndex answers face 0. For a 150000 ms week with 45000 elapsed, the step is 10000, giving
// face 4.
int32_t COverviewStatWindow::CurrentSunClockIndex() {
    int32_t elapsed = 0, weekLength = 0;
    if (CGameWindowState* garden = CGameWindowState::Instance()) {
        weekLength = garden->clock.timeEndWeek;
        elapsed = CGardenTime::Clock() - (garden->clock.weekEndTime - weekLength);
    }
    return SunClockIndex(elapsed, weekLength);
}

// UpdateScore runs before the copy so "Score" shows the current value. Each name is a text
// widget's name under the top modal window.
std::vector<COverviewStatWindow::Total> COverviewStatWindow::Totals() {
    CStatistics& s = CStatistics::Instance();
    s.UpdateScore();
    return {
        {"FlowersTotal", s.plants.flowers},
        {"TreesTotal", s.plants.trees},
        {"BushesTotal", s.plants.bushes},
        {"StatuesTotal", s.buildings.statues},
        {"FountainsTotal", s.buildings.fountains},
        {"RoadsTotal", s.buildings.roadPieces},
        {"WeekVisitors", s.thisWeek.visitorsEntered},
        {"TotalVisitors", s.visitors.entered},
        {"VisitingNow", s.visitors.inPark},
        {"Score", s.score},
    };
}

// A name that is missing or not a text widget is skipped by AsText and SetNumber.
void COverviewStatWindow::ShowTotals() {
    TWindow* top = TopModal();
    for (const Total& total : Totals()) SetNumber(AsText(Find(top, total.name)), total.value);
}

// All fifteen faces, "SunClock00" to "SunClock14", are rebound and hidden on every call. An
// out-of-range index leaves them all hidden.
void COverviewStatWindow::ShowSunClock(int32_t index) {
    for (int32_t i = 0; i < kSunClockImages; ++i) {
        mSunClockImages[i] = AsImage(ButtonGroupChild(TString::Format("SunClock%02d", i)));
        Hide(mSunClockImages[i]);
    }
    if (index < 0 || index >= kSunClockImages) return;
    overviewwidgets::MoveTo(mSunClockImages[index], 394, 2);
    Show(mSunClockImages[index]);
}

// Each entry gets a one-line record of its own, whose widget is "ToolTipText" inside "ToolTip".
void COverviewStatWindow::AddStatToolTip(const char* text, const TVec2& position, TWindow* hotWidget) {
    CToolTipLines lines;
    auto line = std::make_unique<CToolTipLine>();
    line->m_widget = FindIn(this, "ToolTip", "ToolTipText");
    line->m_text = text;
    line->m_position = position;
    lines.push_back(std::move(line));
    mToolTipManager.AddEntry(CToolTipMedalRows(), std::move(lines), CToolTipPictures(), "", "", hotWidget,
                             Find(this, "ToolTip"), 2, TVec2(10, -10), TVec2(0, 0), nullptr, nullptr);
}

// The label is looked up once per row and shared by its icon and its indicators. Unlike the
// binding, these searches run anywhere under this window.
void COverviewStatWindow::AddToolTips() {
    for (const HotWidget& hot : kHotWidgets) {
        const TString text = Label(hot.label);
        // A hot widget that is missing or not an image gets no entry.
        if (TImage* icon = AsImage(Find(this, hot.icon))) AddStatToolTip(text.CStr(), TVec2(0, 0), icon);
        // Rows without a category stop after their icon.
        if (hot.category < 0) continue;
        for (int32_t l = 0; l < kLevelCount; ++l)
            if (TImage* image = AsImage(Find(this, TString(kCategories[hot.category].prefix) + kLevelNames[l])))
                AddStatToolTip(text.CStr(), TVec2(0, 0), image);
    }
}
