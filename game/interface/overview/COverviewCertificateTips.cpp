// COverviewCertificateTips: the certificate cards' builders, the twelve
// panels and the tooltip entries on the watermarks.
#include "game/interface/overview/COverviewCertificateTips.h"

#include <algorithm>

#include "engine/ui/TImage.h"
#include "engine/ui/TWindow.h"
#include "game/interface/overview/OverviewWidgets.h"
#include "game/world/stats/CStatistics.h"

using namespace overviewwidgets;

namespace {

// The medal state of a record: 0 none won, 1 bronze, 2 silver, 3 gold.
int32_t MedalsWon(const CToolTipMedalRow* medals) {
    // Checks the highest medal first, so gold alone yields 3 whatever the lower flags say, and a
    // null record counts as none won. The result indexes the description texts (0 to 3) and,
    // capped at 2, kMedalNames.
    if (!medals) return 0;
    if (medals->m_shown[2]) return 3;
    if (medals->m_shown[1]) return 2;
    if (medals->m_shown[0]) return 1;
    return 0;
}

// The row kinds: title key, icon and statistic.
enum Kind {
    // Each enumerator except kNone indexes kKinds, so this order must match the rows of kKinds.
    // kNone has no table entry and only ends a panel's row list.
    kFlowers,
    kTrees,
    kBushes,
    kFlowerTypes,
    kTreeTypes,
    kBushTypes,
    kPlantTypes,
    kFlowersShop,
    kTreesShop,
    kBushsShop,
    kPlantsShop,
    kStatues,
    kFountains,
    kStatueTypes,
    kFountainTypes,
    kStatuesShop,
    kBuildingTypes,
    kBuildingsShop,
    kRoadBlocks,
    kTrashCan,
    kRecycleTrashCan,
    kTotalVisitors,
    kWeekVisitors,
    kCurrentVisitors,
    kWeekSatisfaction,
    kWeekRecycling,
    kTrashComplaint,
    kDeadPlantComplaint,
    kDeadPlants,
    kNone
};

// One criterion row: the label key of its title, the name of its icon in the overview's
// "IconGroup", and the function that reads its current value from the statistics.
struct RowKind {
    const char* titleKey;
    const char* icon;
    StatReader value;
};

// One entry per Kind, in enum order. A new Kind needs its row at the same position here, or
// FillPanel shows another row's title, icon and value.
const RowKind kKinds[] = {
    {"Flowers_TooltipTitle", "IconFlowers", &ReadStat<&CStatistics::plants, &CPlantCounts::flowers>},
    {"Trees_TooltipTitle", "IconTree", &ReadStat<&CStatistics::plants, &CPlantCounts::trees>},
    {"Bushes_TooltipTitle", "IconBush", &ReadStat<&CStatistics::plants, &CPlantCounts::bushes>},
    {"FlowerTypes_TooltipTitle", "IconFlowersTypes", &ReadStat<&CStatistics::plants, &CPlantCounts::flowerKinds>},
    {"TreeTypes_TooltipTitle", "IconTreeTypes", &ReadStat<&CStatistics::plants, &CPlantCounts::treeKinds>},
    {"BushTypes_TooltipTitle", "IconBushTypes", &ReadStat<&CStatistics::plants, &CPlantCounts::bushKinds>},
    {"PlantTypes_TooltipTitle", "IconPlantTypes", &ReadStat<&CStatistics::plants, &CPlantCounts::kinds>},
    {"FlowersShop_TooltipTitle", "IconFlowerSeedShop", &ReadStat<&CStatistics::shop, &CShopUnlocks::flowerSeeds>},
    {"TreesShop_TooltipTitle", "IconTreeSeedShop", &ReadStat<&CStatistics::shop, &CShopUnlocks::treeSprouts>},
    {"BushsShop_TooltipTitle", "IconBushSeedShop", &ReadStat<&CStatistics::shop, &CShopUnlocks::bushSeeds>},
    {"PlantsShop_TooltipTitle", "IconPlantShop", &ReadStat<&CStatistics::shop, &CShopUnlocks::plantGoods>},
    {"Statues_TooltipTitle", "IconStatue", &ReadStat<&CStatistics::buildings, &CBuildingCounts::statues>},
    {"Fountains_TooltipTitle", "IconFountain", &ReadStat<&CStatistics::buildings, &CBuildingCounts::fountains>},
    {"StatueTypes_TooltipTitle", "IconStatueTypes", &ReadStat<&CStatistics::buildings, &CBuildingCounts::statueKinds>},
    {"FountainTypes_TooltipTitle", "IconFountainTypes",
     &ReadStat<&CStatistics::buildings, &CBuildingCounts::fountainKinds>},
    {"StatuesShop_TooltipTitle", "IconStatueShop", &ReadStat<&CStatistics::shop, &CShopUnlocks::statues>},
    {"BuildingTypes_TooltipTitle", "IconBuildingTypes",
     &ReadStat<&CStatistics::buildings, &CBuildingCounts::decorationKinds>},
    {"BuildingsShop_TooltipTitle", "IconDecoBuildShop", &ReadStat<&CStatistics::shop, &CShopUnlocks::decorations>},
    {"RoadBlocks_TooltipTitle", "IconRoadBlock", &ReadStat<&CStatistics::buildings, &CBuildingCounts::roadPieces>},
    {"TrashCan_TooltipTitle", "IconTrash", &ReadStat<&CStatistics::buildings, &CBuildingCounts::trashCans>},
    {"RecycleTrashCan_TooltipTitle", "IconRecycleTrash",
     &ReadStat<&CStatistics::buildings, &CBuildingCounts::recyclingCans>},
    {"TotalVisitors_TooltipTitle", "IconTotalVisitors", &ReadStat<&CStatistics::visitors, &CVisitorCounts::entered>},
    {"WeekVisitors_TooltipTitle", "IconWeekVisitors", &ReadStat<&CStatistics::thisWeek, &CWeekCounts::visitorsEntered>},
    {"CurrentVisitors_TooltipTitle", "IconCurrentVisitors", &ReadStat<&CStatistics::visitors, &CVisitorCounts::inPark>},
    {"WeekSatisfaction_TooltipTitle", "IconSatisfaction",
     &ReadStat<&CStatistics::thisWeek, &CWeekCounts::satisfactionPercent>},
    {"WeekRecycling_TooltipTitle", "IconRecycling", &ReadStat<&CStatistics::thisWeek, &CWeekCounts::recyclingPercent>},
    {"TrashComplaint_TooltipTitle", "IconTrashComplaint",
     &ReadStat<&CStatistics::thisWeek, &CWeekCounts::litterComplaints>},
    {"DeadPlantComplaint_TooltipTitle", "IconDeadPlantComplaint",
     &ReadStat<&CStatistics::thisWeek, &CWeekCounts::plantComplaints>},
    // The weekly criterion of the environmental preservation award: this
    // week's dead plants, as the certificate evaluation reads them.
    {"DeadPlants_TooltipTitle", "IconNumberDeadPlants", &ReadStat<&CStatistics::thisWeek, &CWeekCounts::deadPlants>},
};

// A certificate's card layout. `unlocked` holds the rows shown once IsUnlocked is true and
// `locked` those shown before that. A list ends at its first kNone or after four entries; slots
// after a kNone are zero-filled but never read.
struct Panel {
    const char* titleKey;
    const char* descriptionStem;  // "<stem>1" to "<stem>4"
    Kind unlocked[4];
    Kind locked[4];
    const char* watermark;
    // Certificates in the same group of three share this offset (-40, -125, -211, -300).
    int32_t frameY;  // the frame's offset from the watermark: (-294, frameY)
};

// Indexed by the same certificate index as overviewcerts, 0 to kCount - 1.
const Panel kPanels[overviewcerts::kCount] = {
    {"Gard_TooltipTitle",
     "CertGardText",
     {kFlowers, kTrees, kNone},
     {kFlowers, kNone},
     "gardening_certificate_watermark",
     -40},
    {"Flo_TooltipTitle",
     "AwardFloText",
     {kFlowerTypes, kNone},
     {kFlowersShop, kNone},
     "floriculture_award_watermark",
     -40},
    {"Bot_TooltipTitle",
     "AwardBotText",
     {kFlowerTypes, kTreeTypes, kBushTypes, kNone},
     {kFlowersShop, kTreesShop, kBushsShop, kNone},
     "botanic_award_watermark",
     -40},
    {"Land_TooltipTitle",
     "CertLandText",
     {kStatues, kFountains, kNone},
     {kRoadBlocks, kFlowers, kTrees, kBushes},
     "landscape_certificate_watermark",
     -125},
    {"GardAr_TooltipTitle",
     "AwardGardText",
     {kStatueTypes, kFountainTypes, kNone},
     {kStatuesShop, kNone},
     "garden_arts_award_watermark",
     -125},
    {"LandDes_TooltipTitle",
     "AwardLandText",
     {kBuildingTypes, kPlantTypes, kNone},
     {kBuildingsShop, kPlantsShop, kNone},
     "landscape_design_award_watermark",
     -125},
    {"Tour_TooltipTitle",
     "CertTourText",
     {kWeekVisitors, kNone},
     {kTotalVisitors, kNone},
     "tourism_certificate_watermark",
     -211},
    {"Pop_TooltipTitle",
     "AwardPopText",
     {kCurrentVisitors, kNone},
     {kTotalVisitors, kNone},
     "popularity_award_watermark",
     -211},
    {"Qua_TooltipTitle",
     "AwardQuaText",
     {kWeekSatisfaction, kNone},
     {kWeekSatisfaction, kNone},
     "quality_services_award_watermark",
     -211},
    {"Amb_TooltipTitle",
     "CertAmbText",
     {kWeekVisitors, kTrashComplaint, kDeadPlantComplaint, kNone},
     {kTrashCan, kTrashComplaint, kDeadPlantComplaint, kNone},
     "ambiental_certificate_watermark",
     -300},
    {"Rec_TooltipTitle",
     "AwardRecText",
     {kWeekRecycling, kNone},
     {kRecycleTrashCan, kNone},
     "recycling_award_watermark",
     -300},
    {"AmbPre_TooltipTitle",
     "AwardAmbText",
     {kDeadPlants, kNone},
     {kFlowers, kTrees, kBushes, kNone},
     "ambiental_preservation_award_watermark",
     -300},
};

// Same order as CToolTipMedalRow::m_shown, so index m names medal m when calling overviewcerts.
const char* const kMedalNames[3] = {"bronze", "silver", "gold"};
// Widget names in the overview's "MedalTooltip" group, in the same bronze, silver, gold order.
const char* const kMedalImages[3] = {"BronzeMedalSmallTooltip", "SilverMedalSmallTooltip", "GoldMedalSmallTooltip"};

// Row 1 sits at y and each further row 35 pixels lower. For example, row 3 of a title at y 176
// lands at 246.
TVec2 RowPosition(float x, float y, int32_t row) { return TVec2(x, y + 35.0f * float(row - 1)); }

}  // namespace

// Looks the name up in the overview's "ToolTipCert" group; a missing widget gives null, and the
// record is still staged.
TWindow* COverviewCertificateTips::CardWidget(const char* name) const { return FindIn(mOverview, "ToolTipCert", name); }

// The record stays in mTexts until AddCertificateTooltip moves the list into the manager's entry.
void COverviewCertificateTips::AddText(TWindow* widget, const TString& text, const TVec2& position) {
    auto record = std::make_unique<CToolTipLine>();
    record->m_widget = widget;
    record->m_text = text;
    record->m_position = position;
    mTexts.push_back(std::move(record));
}

// A row's widget "<stem>1" to "<stem>4"; none for another row.
#define ROW_WIDGET(stem, row) ((row) >= 1 && (row) <= 4 ? CardWidget(TString::Format(stem "%d", row).CStr()) : nullptr)

void COverviewCertificateTips::AddTooltipTitle(const TString& text, const TVec2& position) {
    AddText(CardWidget("ToolTipTitleText"), text, position);
}

void COverviewCertificateTips::AddTooltipDescription(int32_t index, const CToolTipMedalRow* medals, const TString& t1,
                                                     const TString& t2, const TString& t3, const TString& t4,
                                                     const TString& t5, const TVec2& position) {
    const TString* texts[] = {&t2, &t3, &t4, &t5};
    // A locked card shows t1. An unlocked one shows the text for the medals won: none gives t2,
    // bronze t3, silver t4, and gold t5, which FillPanel passes empty.
    const TString& text = overviewcerts::IsUnlocked(index) ? *texts[MedalsWon(medals)] : t1;
    AddText(CardWidget("ToolTipDescText"), text, position);
}

// A row outside 1 to 4 gets a record with no widget.
void COverviewCertificateTips::AddTooltipRowTitle(const TString& text, int32_t row, const TVec2& position) {
    AddText(ROW_WIDGET("ToolTipStaTitletext", row), text, position);
}

// Icons come from "IconGroup", the same widgets the main window hides at start; the record keeps
// the image and where the tooltip places it.
void COverviewCertificateTips::AddTooltipIcon(const TString& name, const TVec2& position) {
    auto record = std::make_unique<CToolTipPicture>();
    record->m_widget = AsImage(FindIn(mOverview, "IconGroup", name));
    record->m_position = position;
    mIcons.push_back(std::move(record));
}

void COverviewCertificateTips::AddTooltipCurrentValue(int32_t value, int32_t row, const TVec2& position) {
    AddText(ROW_WIDGET("ToolTipCurrStatext", row), TString::Format("%d", value), position);
}

void COverviewCertificateTips::AddTooltipSeparator(int32_t row, const TVec2& position) {
    AddText(ROW_WIDGET("ToolTipBarText", row), "/", position);
}

void COverviewCertificateTips::AddTooltipTarget(int32_t index, const CToolTipMedalRow* medals, int32_t row,
                                                const TVec2& position) {
    // Row 1 is criterion 0.
    const int32_t criterion = row - 1;
    int32_t target = 0;
    // A locked card shows the unlock requirement. An unlocked one shows the threshold of the next
    // medal: none won gives bronze, bronze gives silver, silver gives gold, and with gold won
    // min(3, 2) keeps gold.
    if (!overviewcerts::IsUnlocked(index))
        target = overviewcerts::GetUnlockRequirement(index, criterion);
    else
        target = overviewcerts::GetMedalThreshold(index, kMedalNames[std::min(MedalsWon(medals), 2)], criterion);
    AddText(ROW_WIDGET("ToolTipTotalStatText", row), TString::Format("%d", target), position);
}

#undef ROW_WIDGET

// The line is the label, then the reward number, then ".". A locked card reads the "empty" reward;
// an unlocked one reads the next medal's reward (one medal won gives "silver"). With all three won
// only the label and "." remain.
void COverviewCertificateTips::AddTooltipReward(int32_t index, const CToolTipMedalRow* medals, const TVec2& position) {
    TString line = Label("RewardBeforeText1");
    const int32_t won = MedalsWon(medals);
    if (!overviewcerts::IsUnlocked(index))
        line += TString::Format("%d", overviewcerts::GetReward(index, "empty"));
    else if (won < 3)
        line += TString::Format("%d", overviewcerts::GetReward(index, kMedalNames[won]));
    line += ".";
    AddText(CardWidget("ToolTipRewardText"), line, position);
}

// Appends in display order: title, description, then per row its title, icon, value, "/" and
// target, then the reward. An index outside 0 to 11 stages nothing.
void COverviewCertificateTips::FillPanel(int32_t index, const CToolTipMedalRow* medals) {
    if (index < 0 || index >= overviewcerts::kCount) return;
    const Panel& panel = kPanels[index];
    // The title's box (256 wide) is centred on the 280-pixel card.
    AddTooltipTitle(Label(panel.titleKey), TVec2(12, 4));
    TString texts[4];
    // Loads "<stem>1" to "<stem>4"; stem 1 is the locked text, and stems 2 to 4 are the unlocked
    // texts for zero, one and two medals.
    for (int32_t i = 0; i < 4; ++i) texts[i] = Label(TString::Format("%s%d", panel.descriptionStem, i + 1).CStr());
    AddTooltipDescription(index, medals, texts[0], texts[1], texts[2], texts[3], TString(), TVec2(24, 103));
    const Kind* rows = overviewcerts::IsUnlocked(index) ? panel.unlocked : panel.locked;
    // Values are read now, so the card keeps the counts of the moment it was built.
    const CStatistics& stats = CStatistics::Instance();
    // Stops at the first kNone or after the fourth row, so a four-entry list without kNone, like
    // the landscape certificate's locked rows, shows all four.
    for (int32_t r = 1; r <= 4 && rows[r - 1] != kNone; ++r) {
        const RowKind& kind = kKinds[rows[r - 1]];
        AddTooltipRowTitle(Label(kind.titleKey), r, RowPosition(24, 176, r));
        AddTooltipIcon(kind.icon, RowPosition(147, 169, r));
        // Columns per row: title at x 24, icon at 147, value at 174, "/" at 201, target at 209;
        // the icon sits 10 pixels higher than the text.
        AddTooltipCurrentValue(kind.value(stats), r, RowPosition(174, 179, r));
        AddTooltipSeparator(r, RowPosition(201, 179, r));
        AddTooltipTarget(index, medals, r, RowPosition(209, 179, r));
    }
    // Once gold is won there is no next reward, so the line is left out.
    if (MedalsWon(medals) < 3) AddTooltipReward(index, medals, TVec2(24, 331));
}

void COverviewCertificateTips::AddCertificateTooltip(int32_t index, CToolTipManager* manager) {
    // A medal record is built even for an out-of-range index; its flags then stay false and
    // ClearStaging drops it.
    auto medals = std::make_unique<CToolTipMedalRow>();
    for (int32_t m = 0; m < 3; ++m) {
        medals->m_windows[m] = FindIn(mOverview, "MedalTooltip", kMedalImages[m]);
        medals->m_shown[m] =
            index >= 0 && index < overviewcerts::kCount && overviewcerts::IsMedalDone(index, kMedalNames[m]);
    }
    // The raw pointer stays valid after the move, because moving the unique_ptr into mMedals and
    // then into the entry never moves the record itself.
    const CToolTipMedalRow* record = medals.get();
    mMedals.push_back(std::move(medals));
    TImage* watermark =
        index >= 0 && index < overviewcerts::kCount ? AsImage(Find(mOverview, kPanels[index].watermark)) : nullptr;
    // An index outside the twelve, or a watermark that is not an image,
    // registers nothing.
    if (watermark && manager) {
        // FillPanel must run before AddEntry, since AddEntry takes the staged lists with it.
        FillPanel(index, record);
        manager->AddEntry(std::move(mMedals), std::move(mTexts), std::move(mIcons), "", "", watermark,
                          Find(mOverview, "ToolTipCert"), 2, TVec2(-294, float(kPanels[index].frameY)), TVec2(-20, 25),
                          nullptr, Find(mOverview, "ToolTipArrow"));
    }
    // Clears both paths: after a registration it empties the moved-from lists, and after a skip it
    // drops the unused medal record.
    ClearStaging();
}

void COverviewCertificateTips::ClearStaging() {
    mTexts.clear();
    mIcons.clear();
    mMedals.clear();
}
