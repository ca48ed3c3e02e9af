// COverviewScraps: choosing, showing and reading the visitor remarks.
#include "game/interface/overview/COverviewScraps.h"

#include "engine/ui/TButton.h"
#include "engine/ui/TText.h"
#include "game/interface/overview/COverviewStatWindow.h"
#include "game/interface/overview/OverviewWidgets.h"
#include "game/world/stats/CStatistics.h"

using namespace overviewwidgets;

namespace {

// These names equal the ids NextComplementId and NextComplaintId produce ("Complement%02d", count
// + 1), which is how Show matches a scrap to its button.
const char* const kButtonNames[COverviewScraps::kButtons] = {"Complement01", "Complement02", "Complement03",
                                                             "Complement04", "Complaint01",  "Complaint02",
                                                             "Complaint03",  "Complaint04"};

struct TopicKeys {
    const char* topic;
    const char* prefix;
};

// Maps a complaint topic to its text-key prefix; TextKey then appends the level suffix.
const TopicKeys kComplaintTopics[] = {
    {"trash", "TrashScrap"}, {"dead_plant", "DeadPlantScrap"}, {"road", "RoadScrap"}, {"dirty_orn", "DirtyOrnScrap"}};

}  // namespace

// A fifth scrap is dropped. Ids are numbered per kind, so the first complaint is "Complaint01"
// even when it fills slot 2.
void COverviewScraps::Add(bool complement, const char* topic, const char* level) {
    if (mCount >= kSlots) return;
    CScrapRecord& record = mScraps[mCount++];
    record.scrapId = complement ? NextComplementId() : NextComplaintId();
    record.topic = topic;
    record.level = level;
    ++(complement ? mComplements : mComplaints);
}

// Only levels 19, 22 and 23 add a remark; the other levels add nothing.
void COverviewScraps::AddFromBarLevel(const char* topic, int32_t level) {
    if (level == 19)
        Add(true, topic, "ideal");
    else if (level == 22)
        Add(false, topic, "high");
    else if (level == 23)
        Add(false, topic, "critical");
}

// Resets first, then adds in slot order: satisfaction, dead plants, roads, trash, ornaments. For
// example p = 65 gives a "high" complement, and p = 0 or less adds no satisfaction remark.
void COverviewScraps::Choose(double p, int32_t litter, int32_t roads, int32_t ornaments, int32_t plants,
                             int32_t deadPlants) {
    *this = COverviewScraps();
    if (p > 80.0)
        Add(true, "satisfaction", "ideal");
    else if (p > 60.0)
        Add(true, "satisfaction", "high");
    else if (p > 40.0)
        Add(true, "satisfaction", "medium");
    else if (p > 20.0)
        Add(false, "satisfaction", "low");
    else if (p > 0.0)
        Add(false, "satisfaction", "critical");
    // The few complaints of the "ideal" level may come from plants that are
    // still lying dead: the remark "every plant looks so fresh" would then
    // be false.
    if (!(plants == 19 && deadPlants > 0)) AddFromBarLevel("dead_plant", plants);
    AddFromBarLevel("road", roads);
    AddFromBarLevel("trash", litter);
    if (mCount < kSlots) AddFromBarLevel("dirty_orn", ornaments);
}

void COverviewScraps::ChooseFromStatistics() {
    // Category 6 is passed unrounded as the satisfaction rate, while categories 1 to 4 are
    // truncated to whole bar levels.
    auto level = [](int32_t category) { return int32_t(COverviewStatWindow::GetCategoryLevel(category)); };
    Choose(COverviewStatWindow::GetCategoryLevel(6), level(1), level(2), level(3), level(4),
           CStatistics::Instance().plants.dead);
}

// All eight buttons are hidden first, so bubbles left from an earlier choice disappear.
void COverviewScraps::Show(TWindow* top) {
    for (int32_t i = 0; i < kButtons; ++i) {
        mButtons[i] = AsButton(FindIn(top, "ScrapGroup", kButtonNames[i]));
        Hide(mButtons[i]);
    }
    for (int32_t slot = 0; slot < mCount; ++slot)
        for (int32_t i = 0; i < kButtons; ++i)
            if (mButtons[i] && mScraps[slot].scrapId == TString(kButtonNames[i])) {
                // A scrap's slot decides its place: slot 2 goes to x = 100.
                MoveTo(mButtons[i], 10 + 45 * slot, 10);
                overviewwidgets::Show(mButtons[i]);
            }
}

// A satisfaction level maps to its own key. A complaint topic maps "ideal" and "high" to their
// suffixes and any other level to "_Low", so ("road", "critical") gives "RoadScrap_Low".
TString COverviewScraps::TextKey(const TString& topic, const TString& level) {
    if (topic == TString("satisfaction")) {
        const char* const levels[][2] = {
            {"ideal", "Ideal"}, {"high", "High"}, {"medium", "Medium"}, {"low", "Low"}, {"critical", "Critical"}};
        for (const auto& l : levels)
            if (level == TString(l[0])) return TString("SatisfactionScrap_") + l[1];
        return TString();
    }
    for (const TopicKeys& keys : kComplaintTopics) {
        if (topic != TString(keys.topic)) continue;
        const char* suffix = level == TString("ideal") ? "_Ideal" : level == TString("high") ? "_High" : "_Low";
        return TString(keys.prefix) + suffix;
    }
    return TString();
}

void COverviewScraps::ShowText(TWindow* top, const TString& id) const {
    // An unknown id gives an empty topic and therefore an empty key, so the text is left
    // unchanged, even though FindScrapIndex falls back to slot 0.
    const TString key = TextKey(GetScrapTopic(id), mScraps[FindScrapIndex(id)].level);
    if (key.Length() == 0) return;
    if (TText* text = AsText(FindIn(top, "TextGroup", "ScrapText"))) text->SetText(Label(key.CStr()));
}

// Only the button pointers are dropped; the chosen records stay.
void COverviewScraps::Clear() {
    for (TButton*& button : mButtons) button = nullptr;
}

TString COverviewScraps::GetScrapTopic(const TString& id) const {
    for (int32_t i = 0; i < mCount; ++i)
        if (mScraps[i].scrapId == id) return mScraps[i].topic;
    return TString();
}

int32_t COverviewScraps::FindScrapIndex(const TString& id) const {
    for (int32_t i = 0; i < mCount; ++i)
        if (mScraps[i].scrapId == id) return i;
    return 0;
}

TString COverviewScraps::NextComplementId() const { return TString::Format("Complement%02d", mComplements + 1); }

TString COverviewScraps::NextComplaintId() const { return TString::Format("Complaint%02d", mComplaints + 1); }
