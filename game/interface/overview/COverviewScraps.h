#pragma once
// COverviewScraps: the overview's visitor remarks ("scraps"). Up to four are
// chosen once, when the overview opens, from the satisfaction rate and the
// complaint levels of the statistics page; each stands on one of eight fixed
// bubble buttons ("Complement01".."04", "Complaint01".."04") in a row, and a
// click on one shows its text in "TextGroup"'s "ScrapText". The overview
// window owns one; the button pointers refer to the overview's children and
// are cleared with Clear when the window closes. Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"

class TButton;
class TWindow;

struct CScrapRecord {
    TString scrapId;  // the button that shows it
    TString topic;    // "satisfaction", "dead_plant", "road", "trash", "dirty_orn"
    TString level;    // "critical", "low", "medium", "high", "ideal"
};

class COverviewScraps {
public:
    static constexpr int32_t kSlots = 4;
    static constexpr int32_t kButtons = 8;

    // Chooses from the given inputs: the satisfaction rate, the bar levels
    // (18 to 23) of litter, roads, ornaments and plants, and the dead plants
    // lying in the garden now. Praise for fresh, healthy plants is not given
    // while a dead plant lies in the garden.
    void Choose(double satisfaction, int32_t litter, int32_t roads, int32_t ornaments, int32_t plants,
                int32_t deadPlants);
    // Chooses from the statistics page's level function.
    void ChooseFromStatistics();
    // Binds the eight buttons in `top`'s "ScrapGroup", hides them, then shows
    // the chosen ones in a row at (10 + 45 i, 10).
    void Show(TWindow* top);
    // Shows the text of the scrap on the button `id` in `top`'s "ScrapText";
    // an id that no chosen scrap carries changes nothing.
    void ShowText(TWindow* top, const TString& id) const;
    // Forgets the buttons (the window closes).
    void Clear();

    // The text key of a topic and level, or "" when the tables have none.
    static TString TextKey(const TString& topic, const TString& level);
    TString GetScrapTopic(const TString& id) const;
    int32_t FindScrapIndex(const TString& id) const;
    TString NextComplementId() const;
    TString NextComplaintId() const;

    int32_t GetCount() const { return mCount; }
    const CScrapRecord& GetScrap(int32_t slot) const { return mScraps[slot]; }
    TButton* GetButton(int32_t index) const { return mButtons[index]; }

private:
    void Add(bool complement, const char* topic, const char* level);
    void AddFromBarLevel(const char* topic, int32_t level);

    CScrapRecord mScraps[kSlots];
    TButton* mButtons[kButtons] = {};
    int32_t mCount = 0;
    int32_t mComplements = 0;
    int32_t mComplaints = 0;
};
