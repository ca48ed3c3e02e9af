#pragma once
// COverviewStatWindow: the garden's statistics page ("OverviewStat"), a
// modal window made by "scripts/overview_stat.lua". PostCreate reads the
// statistics once: six mood indicators (recycling and five kinds of
// complaint), the satisfaction meter, ten totals, the sun clock of the
// garden week and 45 tooltips; the page is not refreshed while it stays
// open, only its tooltips follow the pointer.
//
// GetCategoryLevel is also the visitor remarks' source and needs no window.
// Its seven latches (a category shows a level only once it has something to
// rate) belong to the garden: ResetLatches, run when a garden ends, starts
// the next garden with none set.
//
// Recycling is rated on the same six steps as the complaints (80 % and more
// gives "RecyclingCritical"); its images are drawn as a rising meter, so the
// top step is its best look and the scale is not inverted here.
//
// Ownership: the window tree owns the window. The tooltip manager owns the
// entries and each entry's own text record; the image pointers refer to the
// window's children. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/foundation/TVec.h"
#include "engine/ui/TModalWindow.h"
#include "game/interface/tooltips/CToolTipManager.h"
#include "game/shell/QuelWindow.h"

class TImage;

class COverviewStatWindow : public Quel::Window {
public:
    static constexpr int32_t kCategoryCount = 6;
    static constexpr int32_t kLevelCount = 6;
    static constexpr int32_t kFirstLevel = 18;  // "Null"; 23 is "Critical"
    static constexpr int32_t kSunClockImages = 15;
    static constexpr int32_t kMeterSegments = 10;

    static void* Create();
    static TClassId ClassId();

    COverviewStatWindow();
    ~COverviewStatWindow() override;

    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    void PostCreate(TWindowStyle* style) override;
    void Draw() override {}
    bool Update() override;

    // Categories 0 to 5: the level 18 to 23 of recycling, litter, roads,
    // ornaments, plants and unmet needs; 6: the satisfaction rate (0 until
    // a visitor has left); any other: 0. Sets the latches whose condition
    // holds now.
    static double GetCategoryLevel(int32_t category);
    // Clears the seven latches (a garden ends).
    static void ResetLatches();
    // The sun clock's face 0 to 14 for the time gone since the week began;
    // 0 for a week shorter than 15 ms.
    static int32_t SunClockIndex(int32_t elapsed, int32_t weekLength);
    // The sun clock's face for the garden's clock now (0 without a garden).
    static int32_t CurrentSunClockIndex();
    // The page's numbers: each text's name and the value it shows (the
    // score brought up to date first).
    struct Total {
        const char* name;
        int32_t value;
    };
    static std::vector<Total> Totals();

    void BindCategoryIndicators();
    void ShowCategoryLevels();
    void ShowSatisfactionMeter(double rate);
    TImage* GetCategoryIndicator(int32_t category, int32_t level) const;
    void ShowTotals();
    void ShowSunClock(int32_t index);
    // One tooltip entry on the hot widget with its own text record.
    void AddStatToolTip(const char* text, const TVec2& position, TWindow* hotWidget);

    const CToolTipManager& GetToolTips() const { return mToolTipManager; }
    TImage* GetShownIndicator(int32_t category) const {
        return category >= 0 && category < kCategoryCount ? mShownIndicators[category] : nullptr;
    }

private:
    void AddToolTips();

    TFrameTimer mFrameTimer;
    CToolTipManager mToolTipManager;
    TImage* mSunClockImages[kSunClockImages] = {};
    TImage* mSatisfactionSegments[kMeterSegments] = {};
    TImage* mCategoryIndicators[kCategoryCount][kLevelCount] = {};
    TImage* mShownIndicators[kCategoryCount] = {};
};
