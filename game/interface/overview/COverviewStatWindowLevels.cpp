// COverviewStatWindow: the category levels from the garden statistics, their
// latches and the sun clock's face (no drawing, no widgets).
#include <algorithm>

#include "game/interface/hud/CGUIActionManager.h"
#include "game/interface/overview/COverviewStatWindow.h"
#include "game/world/stats/CStatistics.h"

namespace {

enum Latch { kRecycling, kLitter, kRoads, kOrnaments, kPlants, kNeeds, kSatisfaction, kLatchCount };

bool gLatches[kLatchCount] = {};

// The recycling can is offered in the shop (the eighth tool slot).
bool RecyclingOffered() {
    CGUIActionManager* hud = CGUIActionManager::Current();
    return hud && hud->mShop.m_tools[7] && hud->mShop.m_tools[7]->m_unlocked;
}

void RefreshLatches(const CStatistics& s) {
    const bool left = s.visitors.left > 0;
    if (RecyclingOffered()) gLatches[kRecycling] = true;
    if (left && s.visitors.garbageThrown > 0) gLatches[kLitter] = true;
    if (left && s.buildings.roadPieces > 0) gLatches[kRoads] = true;
    if (left && (s.buildings.statues > 0 || s.buildings.fountains > 0)) gLatches[kOrnaments] = true;
    if (left && (s.plants.grown > 0 || s.plants.dead > 0)) gLatches[kPlants] = true;
    if (left && (s.visitors.needsArisen > 0 || s.visitors.needsUnmet > 0)) gLatches[kNeeds] = true;
    if (left) gLatches[kSatisfaction] = true;
}

// The six steps of a percentage: 18 for none, then 19 to 23 by fifths.
int32_t LevelOf(int32_t v) {
    if (v <= 0) return 18;
    if (v < 20) return 19;
    if (v < 40) return 20;
    if (v < 60) return 21;
    if (v < 80) return 22;
    return 23;
}

// A complaint share: 100 x count over the divisor, truncated. A divisor of
// 0 cannot occur once the latch holds (every latch but recycling needs a
// leaving visitor), and would give level 18 rather than a false "Critical".
int32_t Share(int32_t count, int32_t divisor) {
    if (count <= 0 || divisor <= 0) return 0;
    return int32_t(int64_t(100) * count / divisor);
}

}  // namespace

double COverviewStatWindow::GetCategoryLevel(int32_t category) {
    const CStatistics& s = CStatistics::Instance();
    RefreshLatches(s);
    if (category == 6) return gLatches[kSatisfaction] ? double(s.visitors.satisfactionPercent) : 0.0;
    if (category < 0 || category >= kCategoryCount) return 0.0;
    if (!gLatches[category]) return kFirstLevel;
    int32_t v = 0;
    switch (category) {
        case 0:
            v = s.visitors.recyclingPercent;
            break;
        case 1:
            v = Share(s.visitors.litterComplaints, s.visitors.left);
            break;
        case 2:
            v = Share(s.visitors.roadComplaints, s.visitors.left);
            break;
        case 3:
            v = Share(s.visitors.decorationComplaints, s.visitors.left);
            break;
        case 4:
            v = Share(s.visitors.plantComplaints, s.visitors.left);
            break;
        default:
            // The share of the needs that arose and were left unmet. A
            // visitor feels several needs a stay, so a share over the
            // visitors who left read "Critical" where most needs were met.
            // A garden loaded from a file that did not keep the needs that
            // arose shows its saved unmet needs over the visitors who left
            // until a need arises; from then on the unmet needs it brought
            // count as needs that arose too, as its next save keeps them, so
            // the row reads the same after that save is loaded.
            if (s.visitors.needsArisen > 0)
                v = Share(s.visitors.needsUnmet, s.visitors.needsArisen + s.visitors.needsUnmetLoaded);
            else
                v = Share(s.visitors.needsUnmet, s.visitors.left);
            break;
    }
    return LevelOf(v);
}

void COverviewStatWindow::ResetLatches() { std::fill(std::begin(gLatches), std::end(gLatches), false); }

int32_t COverviewStatWindow::SunClockIndex(int32_t elapsed, int32_t weekLength) {
    const int32_t step = weekLength / kSunClockImages;
    if (step <= 0) return 0;
    return std::clamp(elapsed / step, 0, kSunClockImages - 1);
}
