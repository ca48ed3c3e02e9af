// The certificate window and "CPP_InitCertificate": the diploma's progress
// bars and small medals.
#include "game/interface/certificates/CCertificateWindow.h"

#include <new>

#include "engine/foundation/TLog.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TWindowManager.h"
#include "game/interface/hud/CGUIActionManager.h"

namespace {

// The array is indexed in record order. These names are the window types that InstallInterface
// registers through CertificateWindowType.
const char* const kTypes[kCertificateCount] = {
    "GardCertificate",      "FloricultureAward",    "BotanicAward",       "LandCertificate",
    "GardenArtsAward",      "LandscapeAward",       "TourismCertificate", "PopularityAward",
    "QualityServicesAward", "AmbientalCertificate", "RecyclingAward",     "AmbientalPsvAward",
};

// A button inside the group, both anywhere below the window; null otherwise.
TButton* FindButton(TWindow* window, const char* group, const TString& name) {
    TWindow* g = window ? window->FindChild(group, -1) : nullptr;
    TWindow* w = g ? g->FindChild(name, -1) : nullptr;
    // The static_cast is applied only after IsKindOf confirms a TButton. A null window, a missing
    // group or a missing child all give null.
    return w && w->IsKindOf(TButton::ClassId()) ? static_cast<TButton*>(w) : nullptr;
}

// The certificate window in the window's tree (the window itself first,
// then depth first); null when there is none.
TWindow* FindCertificateWindow(TWindow* window) {
    if (!window) return nullptr;
    if (window->IsKindOf(CCertificateWindow::ClassId())) return window;
    // The search is depth first over children, and the first match found in that order wins.
    for (TWindow* child : window->GetChildren())
        if (TWindow* found = FindCertificateWindow(child)) return found;
    return nullptr;
}

}  // namespace

void* CCertificateWindow::Create() {
    // The nothrow new returns null instead of throwing on failure. The pointer goes through
    // TWindow* so that casting the void* back to TWindow* yields the base address.
    return static_cast<void*>(static_cast<TWindow*>(new (std::nothrow) CCertificateWindow));
}

// The address of Create is unique to this class, so IsKindOf compares class identities by pointer.
TClassId CCertificateWindow::ClassId() { return reinterpret_cast<TClassId>(&CCertificateWindow::Create); }

// The tooltip manager is set up here and cleared in the destructor, bracketing the window's life.
CCertificateWindow::CCertificateWindow() { mToolTipManager.Init(); }

CCertificateWindow::~CCertificateWindow() { mToolTipManager.Clear(); }

const char* CCertificateWindow::GetClassName() const { return "CCertificateWindow"; }

bool CCertificateWindow::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

void CCertificateWindow::PostCreate(TWindowStyle* style) {
    Quel::Window::PostCreate(style);
    StartTimer(8, true, true, false);
    // Resetting the frame timer after the timer starts lets the first Tick in Update measure from
    // window creation.
    mFrameTimer.Reset();
}

void CCertificateWindow::Draw() {}

// Every update invalidates the window manager, so the screen is redrawn each time. It then ticks
// the frame timer and passes it on to the tooltips.
bool CCertificateWindow::Update() {
    if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
    mFrameTimer.Tick();
    mToolTipManager.Update(mFrameTimer);
    return true;
}

const char* CertificateWindowType(int32_t record) {
    return record >= 0 && record < kCertificateCount ? kTypes[record] : nullptr;
}

// The result is a bar image from 0 to 15. The first unreached medal sets the base (0, 5 or 10),
// plus up to five steps within that medal's span; 15 means all three medals are reached. For
// example, with bronze reached, bronze 40, silver 100 and value 70, the base is 5 and n = 30 / 12
// = 2.5, giving bar 7.
int32_t CertificateBar(const int32_t (&thresholds)[3], const bool (&reached)[3], float value, bool atMost) {
    int32_t base;
    float upper, lower = 0;
    bool hasLower = false;
    if (!reached[0]) {
        base = 0;
        upper = float(thresholds[0]);
    } else if (!reached[1]) {
        base = 5;
        upper = float(thresholds[1]);
        lower = float(thresholds[0]);
        hasLower = true;
    } else if (!reached[2]) {
        base = 10;
        upper = float(thresholds[2]);
        lower = float(thresholds[1]);
        hasLower = true;
    } else {
        return 15;
    }
    if (atMost) {
        // Fewer is better: at or under the target the row is full, and every
        // five over it take one step away.
        const float over = value - upper;
        // For example, a target of 10 and a value of 17 give over = 7, which is 3 steps.
        const int32_t steps = over <= 0.0f    ? 5
                              : over <= 5.0f  ? 4
                              : over <= 10.0f ? 3
                              : over <= 15.0f ? 2
                              : over <= 20.0f ? 1
                                              : 0;
        return base + steps;
    }
    // A target of nothing is met by any count.
    if (upper <= 0.0f) return base + 5;
    float n;
    // When the value is not above the previous threshold, or the thresholds are not rising,
    // progress is measured from zero. For example, upper 50 and value 30 give n = 3.
    if (hasLower && lower < upper && lower < value)
        n = (value - lower) / ((upper - lower) / 5.0f);
    else
        n = value / (upper / 5.0f);
    // n is clamped to 0..5 and any fraction is truncated.
    const int32_t steps = n >= 5.0f ? 5 : n <= 0.0f ? 0 : int32_t(n);
    return base + steps;
}

// This fills the bars and small medals of the topmost modal window's certificate window from the
// record's rule, its reached criteria and its judged values.
void CGUIActionManager::CPP_InitCertificate(int32_t index) {
    TWindowManager* manager = TWindowManager::Get();
    TWindow* window = FindCertificateWindow(manager ? manager->GetTopModal() : nullptr);
    // Only an open certificate window is filled.
    if (!window) {
        Log("CPP_InitCertificate: the top window holds no certificate window; nothing shown.");
        return;
    }
    if (index < 0 || index >= kCertificateCount) {
        Log("CPP_InitCertificate: no certificate record %d; nothing shown.", index);
        return;
    }
    // The bars: three rows of sixteen, all hidden first.
    TButton* bars[3][16] = {};
    for (int32_t b = 0; b < 16; ++b)
        for (int32_t row = 0; row < 3; ++row) {
            // Bar names encode the row and the index. For example, row 0 and b 7 give
            // "CertLevelBarQ107". A missing button stays null.
            bars[row][b] = FindButton(window, "LevelBarGroup", TString::Format("CertLevelBarQ%d%02d", row + 1, b));
            if (bars[row][b]) bars[row][b]->SetFlags(0);
        }
    static const char* const kMedals[3] = {kMedalBronze, kMedalSilver, kMedalGold};
    // These are the y positions of the three criterion rows; every shown bar moves to x 43.
    const int32_t heights[3] = {253, 288, 323};
    const CCertificateRule& rule = mCertificates.m_certificateRules[index];
    for (int32_t i = 0; i < 3; ++i) {
        bool empty = false;
        int32_t thresholds[3];
        bool reached[3];
        for (int32_t m = 0; m < 3; ++m) {
            // A row is skipped if any of its medals has an empty criterion. Since
            // InitCertificateRules gives all medals the same id, this means the criterion itself
            // is empty.
            empty = empty || rule.m_medals[m][i].m_statisticId == kEmptyStatistic;
            thresholds[m] = rule.m_medals[m][i].m_threshold;
            reached[m] = mCertificates.IsCriterionReached(index, kMedals[m], i);
        }
        if (empty) continue;
        const bool atMost = CriterionAtMost(rule.m_medals[0][i].m_statisticId);
        const int32_t bar = CertificateBar(thresholds, reached, mCertificates.GetJudgedValue(index, i), atMost);
        // The bar index from 0 to 15 picks one of the row's sixteen buttons. If that button is
        // missing, the whole row stays hidden.
        if (TButton* chosen = bars[i][bar]) {
            chosen->MoveTo(43, heights[i]);
            chosen->SetFlags(0x100);
        }
    }
    struct Medal {
        const char* name;
        int32_t x, y;
        int32_t medal;  // -1: never shown
    };
    // The big medals carry -1, so this code always hides them. A small medal is shown only when
    // every criterion of its medal is reached.
    const Medal medals[6] = {{"BronzeMedalSmall", 127, 199, 0}, {"SilverMedalSmall", 227, 199, 1},
                             {"GoldMedalSmall", 327, 199, 2},   {"BronzeMedalBig", 400, 250, -1},
                             {"SilverMedalBig", 370, 300, -1},  {"GoldMedalBig", 370, 300, -1}};
    for (const Medal& m : medals) {
        TButton* button = FindButton(window, "MedalThumbsGroup", m.name);
        if (!button) continue;
        button->MoveTo(m.x, m.y);
        const bool shown = m.medal >= 0 && mCertificates.AreMedalCriteriaReached(index, kMedals[m.medal]);
        button->SetFlags(shown ? 0x100 : 0);
    }
}
