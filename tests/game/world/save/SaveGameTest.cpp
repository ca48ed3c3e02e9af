// Saving and loading a garden: the new garden, save -> load -> save giving
// the same bytes, the visitors, the gardener and the hand's item, the
// interface values, damaged files kept aside, and a failed write that
// keeps the old file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "SaveFixture.h"
#include "game/shell/QuelSprite.h"
#include "game/world/commands/CHand.h"
#include "game/world/grid/CPlayerActionManager.h"
#include "game/world/items/CItemBuild.h"
#include "game/world/items/CItemHole.h"
#include "game/world/items/CItemPlant.h"
#include "game/world/items/CItemTool.h"
#include "game/world/save/CSaveFile.h"
#include "game/world/save/CSaveGame.h"
#include "game/world/screen/CGardenTime.h"
#include "game/world/stats/CStatistics.h"

using savetest::SaveFixture;

namespace {

// Where two files first differ, with the bytes around it.
std::string FirstDifference(const std::string& a, const std::string& b) {
    // Scans both strings together until a byte differs or either one ends, so i becomes the first
    // differing offset, or the shorter length when one string is a prefix of the other.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    // The strings are equal only when both ended at the same point, so a shorter prefix still
    // reports a difference at its own length.
    if (i == a.size() && i == b.size()) return "identical";
    // The window starts 60 bytes before the difference and is clamped at 0. A difference at byte
    // 100 shows bytes 40 to 119, and one at byte 30 shows bytes 0 to 49.
    size_t from = i > 60 ? i - 60 : 0;
    auto show = [&](const std::string& s) {
        std::string out;
        // Each side is cut at its own length, and any byte outside printable ASCII 32 to 126
        // becomes '.', so binary fields do not garble the failure message.
        for (size_t k = from; k < std::min(s.size(), i + 20); ++k) out += (s[k] >= 32 && s[k] < 127) ? s[k] : '.';
        return out;
    };
    // Gives the offset and both sizes, then puts each window on its own indented line so the two
    // can be read one above the other.
    return "byte " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" + std::to_string(b.size()) + "\n  " +
           show(a) + "\n  " + show(b);
}

// The fields a load does not give back as they were saved: the occupant
// record's class, category and id and the reservations (skipped by the
// reader), the use states, the building's skipped fields, and the shape
// codes that the reader clears for the neighbour-shape refresh to set again.
std::string Normalized(const std::string& bytes) {
    // Round-trips the bytes through the parser and the writer, so the comparison sees only what
    // the cleared fields leave. A parse failure is reported with the parser's error, but the
    // rewrite of whatever was parsed is still returned.
    save::CSaveFile f;
    std::string error;
    EXPECT_TRUE(save::ParseSaveFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &f, &error)) << error;
    for (save::CItemRecord& r : f.items) {
        // first[0..2] hold the occupant record's class, category and id.
        r.first[0] = r.first[1] = r.first[2] = 0;
        r.useStateA = r.useStateB = 0;
        r.reservedFlag = false;
        r.reservations = 0;
        // Shape codes are zeroed only when set, and kNoShape is kept, so a record that had no
        // shape still differs from one that had.
        if (r.shapeCode != CItem::kNoShape) r.shapeCode = 0;
        if (r.lastShapeCode != CItem::kNoShape) r.lastShapeCode = 0;
        save::CBuildingTail& b = r.building;
        b.irrigationAnimation = b.vendorAnimation = b.smokeAnimation = TString();
        b.reserved2 = b.irrigationDeadline = b.reserved5 = 0;
        b.irrigationIdle = b.irrigationRunning = b.irrigationFirstArm = b.reserved4 = b.occupied = false;
        b.firstRefreshPending = b.inUse = false;
    }
    // The writer's result is not checked here, so a failed write yields whatever bytes it
    // produced.
    std::vector<uint8_t> out;
    save::WriteSaveFile(f, &out, &error);
    return std::string(out.begin(), out.end());
}

}  // namespace

// Python's reader of the byte tables, run over the files the tests write.
void CheckWithPythonReader(const std::string& path) {
    // The reader sits beside the test sources, one folder above the data folder.
    const std::string reader = testharness::DataDir() + "/../game/world/save/read_save.py";
    // Probes for an interpreter first, so a machine without python3 skips the check instead of
    // failing it.
    if (std::system("python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "python3 is not installed";
    const std::string command = "python3 " + reader + " " + path;
    // The reader's exit status is the verdict: any nonzero status fails, and the command is
    // printed so it can be rerun by hand.
    EXPECT_EQ(0, std::system(command.c_str())) << command;
}

class SaveGameTest : public SaveFixture {
protected:
    // Saves the live garden, opens an empty one, loads it and saves again. It returns the first
    // file's bytes, while SavedBytes() afterwards reads the second file.
    std::string SaveLoadSave() {
        EXPECT_TRUE(save::SaveGame(*garden));
        const std::string first = SavedBytes();
        // OpenGarden drops the live garden, so the load builds everything from the file rather
        // than over items already placed.
        OpenGarden();
        save::LoadGame(*garden);
        EXPECT_TRUE(save::SaveGame(*garden));
        return first;
    }
};

TEST_F(SaveGameTest, WithoutAFileANewGardenHasTheSixItems) {
    // With no save file, GetSaveGame reports false before any load.
    EXPECT_FALSE(save::GetSaveGame(*garden));
    save::LoadGame(*garden);
    struct Expected {
        int32_t x, y, classCode, category;
    } items[] = {{14, 16, 1, 11}, {16, 18, 1, 19}, {18, 18, 1, 12}, {20, 17, 1, 14}, {17, 25, 1, 12}, {8, 20, 3, 31}};
    for (const Expected& e : items) {
        CItem* item = Ground(e.x, e.y);
        ASSERT_NE(nullptr, item) << e.x << "," << e.y;
        EXPECT_EQ(e.classCode, item->classCode);
        EXPECT_EQ(e.category, item->category);
    }
    EXPECT_EQ(56, Ground(8, 20)->id);
    EXPECT_EQ(25, Ground(18, 18)->id);
    // The count of tools the new garden lists as lying on the ground.
    EXPECT_EQ(5u, garden->grid.groundTools.size());
    // Loading a new garden writes no file; only SaveGame does, and after it both GetSaveGame and
    // saveExists turn true.
    EXPECT_FALSE(save::GetSaveGame(*garden)) << "a new garden answers false until its first save";
    EXPECT_TRUE(save::SaveGame(*garden));
    EXPECT_TRUE(save::GetSaveGame(*garden));
    EXPECT_TRUE(garden->saveExists);
}

TEST_F(SaveGameTest, EachSaveIsNamedInTheLogWithItsSizeAndGardenTime) {
    save::NewGarden(*garden);
    // A clock of 754000 must appear in the log as 12:34.
    garden->clock.gameClock = 754000;
    ASSERT_TRUE(save::SaveGame(*garden));
    // The expected line names the resolved, lower-cased path and the size of the file just
    // written, so the log is checked against the disk.
    const std::string line =
        "Save: " + SavePath() + " written, " + std::to_string(SavedBytes().size()) + " bytes, at 12:34 garden time";
    EXPECT_NE(std::string::npos, LogText().find(line)) << LogText();
}

TEST_F(SaveGameTest, SaveLoadSaveGivesTheSameBytes) {
    // The rich garden holds plant stages, holes, building tails and an upper-layer tool, so the
    // round trip exercises each kind of record.
    BuildRichGarden();
    const std::string first = SaveLoadSave();
    // Both files pass through Normalized, which clears the fields a load rebuilds. Any other
    // differing byte points to a field the reader lost or changed.
    EXPECT_TRUE(Normalized(first) == Normalized(SavedBytes()))
        << FirstDifference(Normalized(first), Normalized(SavedBytes()));
    // Runs after the second save, so the Python reader sees a file written from a loaded garden.
    CheckWithPythonReader(SavePath());
    // What came back.
    EXPECT_EQ(90000, garden->clock.gameClock);
    EXPECT_EQ(180000, garden->clock.weekEndTime);
    auto* tree = dynamic_cast<CItemPlant*>(Ground(40, 20));
    ASSERT_NE(nullptr, tree);
    EXPECT_EQ(5, tree->stage);
    // A loaded stage-5 tree is put back in grownTrees as well as in its cell.
    EXPECT_NE(garden->grid.grownTrees.end(),
              std::find(garden->grid.grownTrees.begin(), garden->grid.grownTrees.end(), tree));
    auto* flower = dynamic_cast<CItemPlant*>(Ground(40, 10));
    ASSERT_NE(nullptr, flower);
    // 100040 is 100000 + x for the first flower, which was placed at x 40.
    EXPECT_EQ(100040, flower->growDeadline);
    // The hole at (22, 16) had its sprite set to "hole_72" before the save, and it still loads as
    // a hole.
    ASSERT_NE(nullptr, Ground(22, 16)) << "a dug hole stays, whatever look it has";
    EXPECT_EQ(CItem::kHole, Ground(22, 16)->classCode);
    EXPECT_TRUE(dynamic_cast<CItemHole*>(Ground(24, 16))->big);
    ASSERT_NE(nullptr, Upper(26, 16));
    EXPECT_EQ(15, Upper(26, 16)->category);
    EXPECT_TRUE(dynamic_cast<CItemBuild*>(Ground(60, 40))->broken);
    // Loading a broken road also writes its path cost of 2 into the path manager's grid at (60,
    // 40).
    EXPECT_EQ(2, CPathManager::GetGridValue(60, 40, 1)) << "a broken road's path cost";
}

TEST_F(SaveGameTest, TheHandsItemComesBackWhereItWas) {
    save::NewGarden(*garden);
    Place(30, 20, 2, 20, 80);
    struct Case {
        int32_t x, y;
        bool upper;
    } cases[] = {{30, 20, true}, {33, 28, false}};  // over a flower; over free ground
    for (const Case& c : cases) {
        auto* tool = new CItemTool(15, 0);
        CHand& hand = CHand::Get();
        // "squeege" is passed as it stands. The tool then set as the hand's item is what the save
        // records.
        hand.Take("squeege", 20, -1);
        hand.item = tool;
        hand.cell = TVec2(float(c.x), float(c.y));
        EXPECT_TRUE(save::SaveGame(*garden));
        // The tool is deleted and the hand reset right after the save, so only the file can bring
        // the item back.
        delete tool;
        hand.Reset();
        // Plant hooks are reset and installed again, as the fixture's destructor and constructor
        // do, so each round starts with the same hooks.
        CPlantHooks::Get() = CPlantHooks();
        CItemPlant::InstallHooks();
        OpenGarden();
        save::LoadGame(*garden);
        CItem* back = c.upper ? Upper(c.x, c.y) : Ground(c.x, c.y);
        ASSERT_NE(nullptr, back) << c.x;
        EXPECT_EQ(15, back->category);
        if (c.upper) {
            // The flower under the dropped tool keeps category 20 instead of taking the tool's
            // fields.
            EXPECT_EQ(20, Ground(c.x, c.y)->category) << "the flower keeps its own fields";
        }
        // Rebuilds the starting state for the next case: a new garden with the flower at (30, 20).
        OpenGarden();
        save::NewGarden(*garden);
        Place(30, 20, 2, 20, 80);
    }
}

TEST_F(SaveGameTest, TheGardenerComesBackWithWhatHeCarried) {
    save::NewGarden(*garden);
    // The defaults give quantity 3 of capacity 5, fill state 1 and "walk_down", which the checks
    // below expect back.
    GiveGardenerACan(TVec2(412.7f, 305.2f));
    EXPECT_TRUE(save::SaveGame(*garden));
    CheckWithPythonReader(SavePath());
    OpenGarden();
    save::LoadGame(*garden);
    // The load puts a freshly made tool into gardenerLink.carried, and the fixture's CloseGarden
    // deletes it.
    auto* back = dynamic_cast<CItemTool*>(gardenerLink.carried);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(19, back->category);
    EXPECT_EQ(3, back->quantity);
    EXPECT_EQ(5, back->capacity);
    EXPECT_EQ(garden->grid.groundTools.end(),
              std::find(garden->grid.groundTools.begin(), garden->grid.groundTools.end(), back));
    // The carried tool is made in cell (0, 0) and taken out again, so the corner's layer 0 stays
    // empty.
    EXPECT_EQ(nullptr, garden->grid.GetCell(0, 0)->GetItem(0));
    EXPECT_EQ(TString("walk_down"), gardenerLink.animation);
    // The saved position 412.7, 305.2 comes back as 412, 305, so the fractions are not kept.
    EXPECT_EQ(TVec2(412, 305), gardenerLink.position);
}

TEST_F(SaveGameTest, TheCarriedToolComesBackWhileTheCornerCellHoldsAnItem) {
    // The carried tool is made in cell (0, 0) and taken out of it: what the
    // cell holds stays, and the tool is only in the gardener's hands. (The
    // file keeps no item there: the item is the live garden's.)
    save::NewGarden(*garden);
    // gardenerLink owns this tool, and CloseGarden deletes it when the garden is reopened.
    gardenerLink.carried = new CItemTool(19, 0);
    EXPECT_TRUE(save::SaveGame(*garden));
    OpenGarden();
    // Placed after OpenGarden and before LoadGame, so the flower is already in (0, 0) when the
    // load makes the carried tool there.
    CItem* flower = Place(0, 0, 2, 20, 80);
    ASSERT_NE(nullptr, flower);
    save::LoadGame(*garden);
    auto* back = dynamic_cast<CItemTool*>(gardenerLink.carried);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(19, back->category);
    EXPECT_EQ(flower, Ground(0, 0));
    // Layer 0 of the cell still reports the flower, so taking the tool out did not clear the
    // cell's existing entry.
    EXPECT_EQ(flower, garden->grid.GetCell(0, 0)->GetItem(0));
    // Layers 0 to 2 are all checked, so no layer of the corner cell holds the tool.
    for (int32_t layer = 0; layer <= 2; ++layer) EXPECT_NE(back, garden->grid.GetCell(0, 0)->GetItem(layer)) << layer;
    EXPECT_EQ(garden->grid.groundTools.end(),
              std::find(garden->grid.groundTools.begin(), garden->grid.groundTools.end(), back));
}

TEST_F(SaveGameTest, VisitorsComeBackByIdAndNoLiveVisitorMoves) {
    // Makes visitors 1 to 48. SaveVisitors hands over only those whose wishMode is neither 0 nor
    // 1.
    visitors.CreateInitialVisitors();
    CVisitorRecord& seated = visitors.At(3);
    seated.wishMode = 3;
    seated.actionCode = 5;
    seated.position = TVec2(205, 133);  // cell (10, 6)
    seated.temperament = 2;
    CVisitorRecord& leaving = visitors.At(9);
    leaving.wishMode = 2;
    leaving.stayDeadline = 77000;
    leaving.happiness = -4;
    leaving.position = TVec2(500, 600);
    // VisitorPool::SaveVisitors filters out wishMode 1, so visitor 10 leaves no record.
    visitors.At(10).wishMode = 1;  // walking in: not saved
    visitors.saveValues.totalWish = 55;
    visitors.saveValues.spawnLevel = 1;
    visitors.saveValues.levelSteps[1] = 3;
    visitors.saveValues.spawnCount = 21;
    EXPECT_TRUE(save::SaveGame(*garden));
    // The file keeps a different position for visitor 3 than its live one, yet the live record
    // still holds (205, 133).
    EXPECT_EQ(TVec2(205, 133), visitors.At(3).position) << "saving moves no live visitor";
    CheckWithPythonReader(SavePath());

    save::CSaveFile file;
    const std::string bytes = SavedBytes();
    ASSERT_TRUE(save::ParseSaveFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &file, nullptr));
    // Two records are kept, for visitors 3 and 9, with wishMode 3 and 2.
    ASSERT_EQ(2u, file.npcs.size());
    // The file holds (210, 150) for visitor 3, not its live (205, 133).
    EXPECT_EQ(210, file.npcs[0].x);  // the centre of cell (10, 7)
    EXPECT_EQ(150, file.npcs[0].y);

    OpenGarden();
    // Spawn values are cleared, so every value seen after the load comes from the file.
    visitors.saveValues = CVisitorSaveValues();
    save::LoadGame(*garden);
    // The load leaves the pool at 48 visitors.
    ASSERT_EQ(48u, visitors.pool.size());
    EXPECT_EQ(TVec2(210, 150), visitors.At(3).position);
    // The action code is not restored, so the seated visitor comes back with 0 while its
    // temperament stays.
    EXPECT_EQ(0, visitors.At(3).actionCode);
    EXPECT_EQ(2, visitors.At(3).temperament);
    // Visitor 9 was saved with wishMode 2 and comes back with 3, yet it keeps its stay deadline
    // and happiness.
    EXPECT_EQ(3, visitors.At(9).wishMode) << "a leaving visitor wanders again";
    EXPECT_EQ(77000, visitors.At(9).stayDeadline) << "the saved stay deadline holds";
    EXPECT_EQ(-4, visitors.At(9).happiness);
    // Visitor 10 had no record, so it comes back with wishMode 0.
    EXPECT_EQ(0, visitors.At(10).wishMode);
    EXPECT_EQ(55, visitors.saveValues.totalWish);
    // The saved spawnLevel, levelSteps[1] and spawnCount load into the catch-up fields as level 1,
    // step 3 and count 21. spawnLevel itself stays at its cleared 0.
    EXPECT_EQ(1, visitors.saveValues.catchUpLevel);
    EXPECT_EQ(3, visitors.saveValues.catchUpStep);
    EXPECT_EQ(21, visitors.saveValues.catchUpCount);
    EXPECT_EQ(0, visitors.saveValues.spawnLevel) << "the live spawn values stay";
}

// Before a group's first release its counter is -1: a garden saved then
// (early on, the gardener mid-watering) loads, and the counter comes back.
TEST_F(SaveGameTest, AGardenSavedBeforeTheFirstVisitorsLoads) {
    // A levelSteps[0] of -1 is the counter before a group's first release; 0 and 3 are values
    // after it.
    for (int32_t step : {-1, 0, 3}) {
        // A new garden is laid out on an empty one, as LoadGame does: never
        // over the garden loaded in the round before.
        OpenGarden();
        save::NewGarden(*garden);
        GiveGardenerACan(TVec2(460, 330), 2, 2, "StandWatering");
        // Cleared before setting, so values from the previous round do not reach the file.
        visitors.saveValues = CVisitorSaveValues();
        visitors.saveValues.totalWish = 25;
        visitors.saveValues.levelSteps[0] = step;
        ASSERT_TRUE(save::SaveGame(*garden));
        OpenGarden();
        // Cleared again before the load, so catchUpStep and totalWish can come only from the file.
        visitors.saveValues = CVisitorSaveValues();
        save::LoadGame(*garden);
        EXPECT_TRUE(save::GetSaveGame(*garden)) << step << ": the file is loaded, not kept aside";
        // The log grows over all rounds, so a damaged line from one round also fails every round
        // after it.
        EXPECT_EQ(std::string::npos, LogText().find("is damaged")) << step;
        // levelSteps[0] comes back as catchUpStep, -1 included.
        EXPECT_EQ(step, visitors.saveValues.catchUpStep);
        EXPECT_EQ(25, visitors.saveValues.totalWish);
        EXPECT_EQ(TString("StandWatering"), gardenerLink.animation);
        ASSERT_NE(nullptr, dynamic_cast<CItemTool*>(gardenerLink.carried)) << step;
        EXPECT_EQ(2, dynamic_cast<CItemTool*>(gardenerLink.carried)->quantity);
    }
}

TEST_F(SaveGameTest, InterfaceValuesComeBack) {
    // A negative amount of money must survive the round trip unchanged.
    hud.saveValues.money = -5;
    hud.saveValues.stores[0] = true;
    // One message with messageId 13. Its other values are only carried through.
    hud.saveValues.messages.push_back(CHudSavedMessage{1, 13, 2, 3, 4});
    // Statistics come from a single shared instance, which the save reads and the load writes.
    CStatistics& stats = CStatistics::Instance();
    stats.week = 6;
    stats.score = 99;
    stats.visitors.needsArisen = 12;
    stats.visitors.needsUnmet = 5;
    EXPECT_TRUE(save::SaveGame(*garden));
    OpenGarden();
    // The HUD values and the visitor link's call log are cleared, so what follows is only what the
    // load set and called.
    hud.saveValues = CHudSaveValues();
    visitors.calls.clear();
    save::LoadGame(*garden);
    EXPECT_EQ(6, stats.week);
    EXPECT_EQ(99, stats.score);
    EXPECT_EQ(12, stats.visitors.needsArisen) << "the file's trailer";
    EXPECT_EQ(5, stats.visitors.needsUnmet);
    // With the needs that arose taken from the file's trailer, no unmet needs are set apart in
    // needsUnmetLoaded.
    EXPECT_EQ(0, stats.visitors.needsUnmetLoaded) << "the needs that arose are whole: none set apart";
    EXPECT_EQ(-5, hud.saveValues.money) << "the HUD's own set clamps it";
    ASSERT_EQ(1u, hud.saveValues.messages.size());
    EXPECT_EQ(13, hud.saveValues.messages[0].messageId);
    // The load asks the visitor link to select its needs row, and the fake records that call by
    // name.
    EXPECT_NE(visitors.calls.end(), std::find(visitors.calls.begin(), visitors.calls.end(), "SelectNeedsRow"));
}

// A file written before the needs that arose were kept ends at "FileEnd*":
// it loads, the needs that arose count from the load with its unmet needs
// set apart. Saved again before a need arises, it stays without the
// trailer; once one has, the trailer counts the loaded unmet needs too.
TEST_F(SaveGameTest, AFileWithoutTheNeedsThatAroseLoadsAndCountsThemFromTheLoad) {
    CStatistics& stats = CStatistics::Instance();
    stats.visitors.needsArisen = 12;
    stats.visitors.needsUnmet = 5;
    ASSERT_TRUE(save::SaveGame(*garden));
    std::string bytes = SavedBytes();
    save::CSaveFile file;
    ASSERT_TRUE(save::ParseSaveFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &file, nullptr));
    // The unmet needs are kept among the statistics, apart from the trailer.
    EXPECT_EQ(5, file.statistics[save::kNeedsUnmetStatistic]);
    ASSERT_TRUE(file.needsArisen.has_value()) << "every save keeps them";
    EXPECT_EQ(12, *file.needsArisen);
    const size_t end = bytes.rfind("FileEnd*");
    // "FileEnd*" is 8 bytes and the trailer after it is 16, so the marker starts 24 bytes before
    // the end of the file.
    ASSERT_EQ(bytes.size() - 8 - 16, end) << "the trailer: a marker of 12 bytes and an i32";
    CheckWithPythonReader(SavePath());
    // Cutting right after "FileEnd*" drops the trailer and leaves the file an older game wrote.
    bytes.resize(end + 8);  // as an older game wrote it
    ASSERT_TRUE(testharness::WriteFile(SavePath(), bytes));
    // The Python reader must accept the file without its trailer too.
    CheckWithPythonReader(SavePath());
    OpenGarden();
    // Reset, so the needs that arose can only come from the file, and this file has none.
    stats.Reset();
    save::LoadGame(*garden);
    EXPECT_TRUE(garden->saveExists) << "loaded, not kept aside";
    EXPECT_EQ(0, stats.visitors.needsArisen);
    EXPECT_EQ(5, stats.visitors.needsUnmet);
    // With no trailer, the 5 unmet needs are set apart and the count of needs that arose restarts
    // at 0.
    EXPECT_EQ(5, stats.visitors.needsUnmetLoaded) << "set apart, as the needs that arose count from the load";
    ASSERT_TRUE(save::SaveGame(*garden));
    // A save with no need arisen since the load writes the same length as the cut file, which
    // means it has no trailer.
    EXPECT_EQ(bytes.size(), SavedBytes().size()) << "saved without the trailer";
    stats.OnNeedArisen();
    ASSERT_TRUE(save::SaveGame(*garden));
    bytes = SavedBytes();
    ASSERT_TRUE(save::ParseSaveFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &file, nullptr));
    // After one new need the trailer holds 6: that 1 plus the 5 unmet needs set apart at the load.
    EXPECT_EQ(6, file.needsArisen.value_or(-1)) << "1 since the load and the 5 unmet it brought";
}

TEST_F(SaveGameTest, ADamagedFileIsKeptAsideAndANewGardenStarts) {
    save::NewGarden(*garden);
    ASSERT_TRUE(save::SaveGame(*garden));
    const std::string good = SavedBytes();
    // Two damaged forms: the good file cut just before its "CharsBegin*" marker, and the good file
    // with its first 10 bytes replaced by a different 6-byte prefix.
    const std::string damaged[] = {good.substr(0, good.find("CharsBegin*")), "Hello*" + good.substr(10)};
    int32_t n = 0;
    for (const std::string& bytes : damaged) {
        // Each damaged form is written in turn over the save path, which the previous round's load
        // left free by moving its file aside.
        ASSERT_TRUE(testharness::WriteFile(SavePath(), bytes));
        OpenGarden();
        save::LoadGame(*garden);
        EXPECT_FALSE(save::GetSaveGame(*garden)) << "the damaged file is out of the way";
        // The first file kept aside takes the suffix ".bad". Since that name is then taken, the
        // second takes ".bad1".
        const std::string aside = SavePath() + (n ? ".bad" + std::to_string(n) : std::string(".bad"));
        // The file kept aside must hold exactly the bytes that were written, damaged parts
        // included.
        EXPECT_TRUE(bytes == testharness::ReadFile(aside)) << "nothing lost";
        ASSERT_NE(nullptr, Ground(14, 16)) << "a new garden";
        EXPECT_EQ(11, Ground(14, 16)->category);
        // The player learns it when the garden opens, with the file's new name.
        EXPECT_EQ(garden->notice.label, TString("saverefused"));
        EXPECT_EQ(garden->notice.file, TString(aside.c_str()));
        ++n;
    }
    // The log names the save by its "user:" name, not by the resolved path.
    EXPECT_NE(std::string::npos, LogText().find(SaveName() + " is damaged"));
}

TEST_F(SaveGameTest, OnlyARegularFileOfAtMostTheLimitIsReadAsASave) {
    struct Case {
        const char* what;
        // make creates the pipe, folder or oversized file at the save path, and kind checks what
        // lies under ".bad" afterwards.
        std::function<void(const std::string&)> make;
        const char* logged;
        bool (*kind)(const std::filesystem::path&);
    } cases[] = {
        // A named pipe must not hold the game: nobody writes into it.
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(0, mkfifo(p.c_str(), 0600)); },
         "it is not a regular file", [](const std::filesystem::path& p) { return std::filesystem::is_fifo(p); }},
        {"a folder", [](const std::string& p) { std::filesystem::create_directories(p + "/inside"); },
         "a folder has its name", [](const std::filesystem::path& p) { return std::filesystem::is_directory(p); }},
        // One byte past the limit is too large, whatever the chunks read.
        {"one byte too many",
         [](const std::string& p) { testharness::WriteFile(p, std::string(size_t(save::kMaxFileBytes) + 1, 'x')); },
         "more than 16777216 bytes",
         [](const std::filesystem::path& p) { return std::filesystem::is_regular_file(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's ".bad", which may be a folder, so each case's aside can be
        // found under that plain name.
        std::filesystem::remove_all(SavePath() + ".bad");
        c.make(SavePath());
        OpenGarden();
        save::LoadGame(*garden);
        // Each case logs its own reason in parentheses right after "is damaged".
        EXPECT_NE(std::string::npos, LogText().find(SaveName() + " is damaged (" + c.logged + ")")) << LogText();
        // The entry is moved aside as it stands: a pipe stays a pipe and a folder stays a folder.
        EXPECT_TRUE(c.kind(SavePath() + ".bad")) << "kept aside as it was";
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
        EXPECT_EQ(garden->notice.label, TString("saverefused"));
        ASSERT_NE(nullptr, Ground(14, 16)) << "a new garden";
        // The move leaves the save path free, so the new garden can write there.
        EXPECT_TRUE(save::SaveGame(*garden)) << "the new garden saves";
        // Removes that save so the next case's make can create its entry at the same path.
        std::filesystem::remove(SavePath());
    }
}

TEST_F(SaveGameTest, AFailedSaveIsToldOncePerRunAndAgainWhenLeaving) {
    save::NewGarden(*garden);
    ASSERT_TRUE(save::SaveGame(*garden));
    const std::string before = SavedBytes();
    for (int run = 0; run < 2; ++run) {
        {
            // A limit of half the saved size makes the write of the same garden fail. The limit is
            // lifted when the block ends.
            testharness::FileSizeLimit limit(before.size() / 2);
            // Autosave reports the failure through the notice, with the reason "storagelimit".
            save::Autosave(*garden);
            EXPECT_EQ(garden->notice.label, TString("savefailed")) << run;
            EXPECT_EQ(garden->notice.reason, TString("storagelimit")) << "why: a file-size limit";
            // The notice is cleared so the second autosave shows whether it speaks again. Within
            // one run of failures it stays silent.
            garden->notice = CGameWindowState::Notice();
            save::Autosave(*garden);
            EXPECT_EQ(garden->notice.label, TString("")) << "once a run";
            // Leaving says it again.
            EXPECT_FALSE(save::SaveBeforeLeaving(*garden));
            EXPECT_EQ(garden->notice.label, TString("savefailedleaving"));
            EXPECT_EQ(garden->notice.reason, TString("storagelimit"));
            garden->notice = CGameWindowState::Notice();
        }
        // The failed writes left the earlier file in place, byte for byte.
        EXPECT_TRUE(before == SavedBytes()) << "the old file is kept";
        // A save that works ends the run: the next failure is told again.
        save::Autosave(*garden);
        EXPECT_EQ(garden->notice.label, TString(""));
        EXPECT_FALSE(garden->saveFailureTold);
    }
}

TEST_F(SaveGameTest, LeavingAGardenNeverSavedSaysAllOfItIsLost) {
    // A new garden whose every save fails has no earlier save to fall back
    // on: leaving must not speak of one.
    save::NewGarden(*garden);
    // A new garden has no file yet, so leaving has no older save to fall back on.
    ASSERT_FALSE(FileExists(save::SaveFileName(*garden).CStr()));
    {
        // 64 bytes is too small for this save, so the write fails.
        testharness::FileSizeLimit limit(64);
        EXPECT_FALSE(save::SaveBeforeLeaving(*garden));
    }
    // With no earlier file, the leaving notice is the "unsaved" one.
    EXPECT_EQ(garden->notice.label, TString("savefailedleavingunsaved"));
    EXPECT_EQ(garden->notice.reason, TString("storagelimit"));
    // The failed write must leave no partial file under the save's name.
    EXPECT_FALSE(FileExists(save::SaveFileName(*garden).CStr())) << "no half-written file";
}

TEST_F(SaveGameTest, ASecondRecordForOneLayerIsPassedOver) {
    save::NewGarden(*garden);
    ASSERT_TRUE(save::SaveGame(*garden));
    save::CSaveFile file;
    std::string bytes = SavedBytes();
    // The records are changed and written back with the game's own writer, so the only difference
    // is the added record.
    ASSERT_TRUE(save::ParseSaveFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &file, nullptr));
    save::CItemRecord shovel;
    // Takes the record with category 11; if several matched, the last one would be used.
    for (const save::CItemRecord& r : file.items)
        if (r.category == 11) shovel = r;
    // The copy keeps the shovel's position and layer, so it becomes a second record for the same
    // cell and layer.
    save::CItemRecord can = shovel;
    can.category = 19;
    // first[1] is the occupant record's category, set to the can's 19.
    can.first[1] = 19;
    can.animationName = "anim/watering";
    // Appended after the shovel's record, so the load meets the shovel first.
    file.items.push_back(can);  // a watering can over the shovel's record
    std::vector<uint8_t> out;
    ASSERT_TRUE(save::WriteSaveFile(file, &out, nullptr));
    ASSERT_TRUE(testharness::WriteFile(SavePath(), std::string(out.begin(), out.end())));
    OpenGarden();
    save::LoadGame(*garden);
    ASSERT_NE(nullptr, Ground(shovel.x, shovel.y));
    // The first record for the layer holds, and the can's record is passed over.
    EXPECT_EQ(11, Ground(shovel.x, shovel.y)->category);
    EXPECT_EQ(5u, garden->grid.groundTools.size()) << "no tool lost to a second record";
    // The cell's occupant category is still 11, so the skipped record did not write its occupant
    // fields either.
    EXPECT_EQ(11, garden->grid.GetCell(shovel.x, shovel.y)->occCategory) << "the record passed over wrote nothing";
}

// A file the game writes, changed by `change`, written over the player's.
void WriteChanged(const std::string& path, const std::string& bytes,
                  const std::function<void(save::CSaveFile&)>& change) {
    // Parses the game's own bytes, applies change to the records and writes them with the game's
    // writer, so only the changed fields differ from a real file.
    save::CSaveFile file;
    ASSERT_TRUE(save::ParseSaveFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &file, nullptr));
    change(file);
    std::vector<uint8_t> out;
    ASSERT_TRUE(save::WriteSaveFile(file, &out, nullptr));
    // Replaces whatever file the game saved at path.
    ASSERT_TRUE(testharness::WriteFile(path, std::string(out.begin(), out.end())));
}

TEST_F(SaveGameTest, AVisitorsStayIsBoundByTheSavedClockAndUnknownIdsChangeNothing) {
    save::NewGarden(*garden);
    // The saved clock of 500000 bounds each visitor's stay.
    garden->clock.gameClock = 500000;
    ASSERT_TRUE(save::SaveGame(*garden));
    WriteChanged(SavePath(), SavedBytes(), [](save::CSaveFile& f) {
        // The first inner value is the id, the fourth the stay deadline and the last the
        // happiness, as the checks below show. Visitor 3 asks for INT32_MAX, visitor 4 for 520000,
        // and id 49 lies outside the pool.
        f.npcs.push_back(save::CNpcRecord{{3, 2, 1, INT32_MAX, 0, 0, 5}, 400, 300});
        f.npcs.push_back(save::CNpcRecord{{4, 1, 0, 520000, 0, 0, 6}, 420, 300});
        f.npcs.push_back(save::CNpcRecord{{49, 4, 3, 530000, 0, 0, 99}, 700, 700});
    });
    OpenGarden();
    save::LoadGame(*garden);
    ASSERT_EQ(48u, visitors.pool.size());
    // The bound is the saved clock plus 3600000: 500000 + 3600000 = 4100000.
    EXPECT_EQ(500000 + 3600000, visitors.At(3).stayDeadline) << "at most an hour past the saved clock";
    // 520000 lies within that bound, so it is kept.
    EXPECT_EQ(520000, visitors.At(4).stayDeadline);
    // The log names the out-of-range deadline as it stood in the file.
    EXPECT_NE(std::string::npos, LogText().find("stay deadline 2147483647"));
    // The record of id 49 matches none of the 48 visitors: nobody takes its values.
    for (const auto& v : visitors.pool) {
        // No visitor may take id 49's happiness of 99 or its position (700, 700).
        EXPECT_NE(99, v->record.happiness) << v->record.id;
        EXPECT_NE(TVec2(700, 700), v->record.position) << v->record.id;
    }
}

TEST_F(SaveGameTest, AClockNearItsEndLoadsMovedBackAndSavesAgain) {
    // INT32_MAX - 20000 = 2147463647, near enough the end that the load moves the clock back.
    const int32_t clock = INT32_MAX - 20000;
    save::NewGarden(*garden);
    auto* plant = dynamic_cast<CItemPlant*>(Place(40, 10, 2, 20, 80));
    ASSERT_NE(nullptr, plant);
    plant->growDeadline = clock + 3000;
    garden->clock.gameClock = clock;
    // The week end and the plant's deadline are set relative to the clock, so the load must move
    // them by the same amount.
    garden->clock.weekEndTime = clock + 10000;
    ASSERT_TRUE(save::SaveGame(*garden));
    OpenGarden();
    save::LoadGame(*garden);
    EXPECT_TRUE(garden->saveExists) << "the garden came back";
    // The load moves the clock back by 1 << 30 = 1073741824, so 2147463647 becomes 1073721823.
    EXPECT_EQ(clock - (1 << 30), garden->clock.gameClock);
    EXPECT_EQ(clock - (1 << 30) + 10000, garden->clock.weekEndTime);
    plant = dynamic_cast<CItemPlant*>(Ground(40, 10));
    ASSERT_NE(nullptr, plant);
    // The plant's deadline moves too and stays 3000 ahead of the clock.
    EXPECT_EQ(clock - (1 << 30) + 3000, plant->growDeadline);
    // The clock at its end saves and loads too.
    garden->clock.gameClock = CGardenTime::kClockEnd;
    ASSERT_TRUE(save::SaveGame(*garden));
    OpenGarden();
    save::LoadGame(*garden);
    EXPECT_TRUE(garden->saveExists);
    EXPECT_EQ(CGardenTime::kClockEnd - (1 << 30), garden->clock.gameClock);
}

TEST_F(SaveGameTest, AFileThatCannotBeReadIsKeptAsideAndNeverSavedOver) {
    // A file whose first read fails with an I/O error, whoever runs the
    // test: a link to the process's memory, unmapped at offset 0.
    std::filesystem::create_symlink("/proc/self/mem", SavePath());
    // The save path is a symlink to /proc/self/mem, which opens but fails on its first read at
    // offset 0.
    OpenGarden();
    save::LoadGame(*garden);
    // A file that exists but cannot be read is logged differently from a damaged one.
    EXPECT_NE(std::string::npos, LogText().find(SaveName() + " exists but could not be read"));
    // The link itself is moved aside, not what it points to.
    EXPECT_TRUE(std::filesystem::is_symlink(SavePath() + ".bad")) << "kept aside as it was";
    ASSERT_NE(nullptr, Ground(14, 16)) << "a new garden";
    // After the move the path is free, so the new garden's save goes there and the link kept aside
    // remains.
    EXPECT_TRUE(save::SaveGame(*garden)) << "the new garden saves beside the one kept";
    EXPECT_TRUE(std::filesystem::is_symlink(SavePath() + ".bad"));

    // Where it cannot be moved aside either, no save replaces it.
    std::filesystem::remove(SavePath());
    // Puts the unreadable link back at the save path for the second half.
    std::filesystem::create_symlink("/proc/self/mem", SavePath());
    // Writes .bad1 to .bad999 while .bad still holds the first link, so none of these names is
    // free for a move aside.
    for (int32_t i = 1; i < 1000; ++i) testharness::WriteFile(SavePath() + ".bad" + std::to_string(i), "");
    OpenGarden();
    save::LoadGame(*garden);
    // With the unreadable file still at the path, the save refuses instead of writing over it.
    EXPECT_FALSE(save::SaveGame(*garden));
    EXPECT_TRUE(std::filesystem::is_symlink(SavePath())) << "still in its place, not replaced";
    EXPECT_NE(std::string::npos, LogText().find("could not be moved aside"));
    EXPECT_NE(std::string::npos, LogText().find("not saved over it"));
}

TEST_F(SaveGameTest, AFailedWriteKeepsTheOldFile) {
    save::NewGarden(*garden);
    ASSERT_TRUE(save::SaveGame(*garden));
    const std::string before = SavedBytes();
    Place(40, 40, 2, 20, 80);
    {
        // Half the earlier file's size is too small for this garden, which now holds one more
        // item, so the write fails.
        testharness::FileSizeLimit limit(before.size() / 2);
        EXPECT_FALSE(save::SaveGame(*garden));
    }
    // The failed write left the old file unchanged.
    EXPECT_TRUE(before == SavedBytes());
    // A text that could not be read back refuses the save too.
    gardenerLink.animation = TString(std::string(120, 'w').c_str());
    EXPECT_FALSE(save::SaveGame(*garden));
    EXPECT_TRUE(before == SavedBytes());
    // The log gives that reason.
    EXPECT_NE(std::string::npos, LogText().find("could not be read back"));
}

TEST_F(SaveGameTest, AnIrrigationSavedWhilePlayingComesBackInItsDropPhase) {
    save::NewGarden(*garden);
    garden->clock.gameClock = 50000;
    // The flower at (60, 60) is in the irrigation's range, so one irrigated plant is expected
    // after the load.
    Place(60, 60, 2, 20, 80);  // a flower in the irrigation's range
    // The building is placed at (62, 60). Update takes the row first, hence (60, 62) below.
    auto* irrigation = dynamic_cast<CItemBuild*>(Place(62, 60, 3, 31, 55));
    ASSERT_NE(nullptr, irrigation);
    // A freshly placed irrigation is running, and irrigationDeadline ends its first wait.
    ASSERT_TRUE(irrigation->irrigationRunning);
    // The first wait over: the play phase with its spray.
    garden->clock.gameClock = irrigation->irrigationDeadline + 1;
    irrigation->Update(60, 62, garden->grid.cells);
    ASSERT_EQ(TString("Irrigation_Play"), irrigation->sprite->GetAnimation());
    // Kept for comparison with the deadline saved in the record.
    const int32_t deadline = irrigation->irrigationDeadline;
    ASSERT_TRUE(save::SaveGame(*garden));

    save::CSaveFile f;
    std::string error;
    const std::string bytes = SavedBytes();
    ASSERT_TRUE(save::ParseSaveFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &f, &error)) << error;
    // Finds the irrigation's record among the items by its class and id.
    const auto record = std::find_if(f.items.begin(), f.items.end(), [](const save::CItemRecord& r) {
        return r.classCode == CItem::kBuilding && r.id == CItemBuild::kIrrigation;
    });
    ASSERT_NE(f.items.end(), record);
    // The record stores the drop look as the item's animation and keeps the play animation in the
    // building tail.
    EXPECT_EQ(TString("Irrigation_Drop"), record->currentAnimation) << "saved in its drop look";
    EXPECT_EQ(TString("Irrigation_Play"), record->building.irrigationAnimation) << "the spray as it plays";
    EXPECT_EQ(deadline, record->building.irrigationDeadline);
    EXPECT_TRUE(record->building.irrigationRunning);

    OpenGarden();
    save::LoadGame(*garden);
    auto* loaded = dynamic_cast<CItemBuild*>(Ground(62, 60));
    ASSERT_NE(nullptr, loaded);
    // Once loaded, it shows the drop animation again.
    EXPECT_EQ(TString("Irrigation_Drop"), loaded->sprite->GetAnimation());
    EXPECT_EQ(1, loaded->irrigatedPlants);
    // It starts again from its first wait: drop, then play after the wait.
    ASSERT_TRUE(loaded->irrigationRunning);
    // At exactly this deadline Update still leaves the drop look; one tick later it plays.
    const int32_t wait = loaded->irrigationDeadline;
    garden->clock.gameClock = wait;
    loaded->Update(60, 62, garden->grid.cells);
    EXPECT_EQ(TString("Irrigation_Drop"), loaded->sprite->GetAnimation());
    garden->clock.gameClock = wait + 1;
    loaded->Update(60, 62, garden->grid.cells);
    EXPECT_EQ(TString("Irrigation_Play"), loaded->sprite->GetAnimation());
    // The water sprite plays along with it.
    EXPECT_EQ(TString("Irrigation_Play"), loaded->irrigationWater->GetAnimation());
}

TEST_F(SaveGameTest, AHoleSavedInItsDigDigsOnWhenLoaded) {
    save::NewGarden(*garden);
    garden->clock.gameClock = 50000;
    // This hole keeps its default look.
    ASSERT_NE(nullptr, Place(22, 16, 4, 200, 0));
    auto* shaped = dynamic_cast<CItemHole*>(Place(30, 16, 4, 200, 0));
    ASSERT_NE(nullptr, shaped);
    // This hole gets the shaped look "hole_72", and the check below treats it as already dug.
    shaped->sprite->SetAnimation("hole_72");
    // Both holes have an update pending when saved.
    for (int32_t x : {22, 30}) Ground(x, 16)->updatePending = true;
    ASSERT_TRUE(save::SaveGame(*garden));
    OpenGarden();
    save::LoadGame(*garden);
    auto* digging = dynamic_cast<CItemHole*>(Ground(22, 16));
    auto* dug = dynamic_cast<CItemHole*>(Ground(30, 16));
    ASSERT_NE(nullptr, digging);
    ASSERT_NE(nullptr, dug);
    // The unshaped hole comes back as "holeSmall".
    EXPECT_EQ(TString("holeSmall"), digging->sprite->GetAnimation());
    // Update returns false while the dig lasts and true once it is over.
    EXPECT_FALSE(digging->Update(16, 22, garden->grid.cells)) << "the dig goes on";
    EXPECT_TRUE(dug->Update(16, 30, garden->grid.cells)) << "a hole with its shape has its dig behind it";
    // Moving the clock on by kDigTime ends the dig.
    garden->clock.gameClock += CItemHole::kDigTime;
    EXPECT_TRUE(digging->Update(16, 22, garden->grid.cells));
}

// A garden saved where a dig carried out after a planting was queued in its
// hole had written the hole's record over the plant's cells (the plant then
// took no order): loaded, every cell of the tree or daisy names it again.
TEST_F(SaveGameTest, APlantSavedOverItsHolesRecordNamesItselfWhenLoaded) {
    save::NewGarden(*garden);
    // A tree (category 21) at x 40 and a flower (category 20) at x 50, both at y 12.
    const struct { int32_t x, category, id; } plants[] = {{40, 21, 92}, {50, 20, 80}};
    // An occupant record of the hole class, written below over each plant's cells.
    const int32_t hole[4] = {CItem::kHole, 200, 0, 40};
    for (const auto& p : plants) {
        ASSERT_NE(nullptr, Place(p.x, 12, CItem::kPlant, p.category, p.id));
        // Each plant covers the 2 by 2 block from (x, 12) to (x + 1, 13), and every cell of it
        // gets the hole's record.
        for (int32_t x = p.x; x <= p.x + 1; ++x)
            for (int32_t y = 12; y <= 13; ++y) garden->grid.GetCell(x, y)->SetOccupant(hole);
    }
    ASSERT_TRUE(save::SaveGame(*garden));
    OpenGarden();
    save::LoadGame(*garden);
    for (const auto& p : plants) {
        ASSERT_NE(nullptr, Ground(p.x, 12));
        for (int32_t x = p.x; x <= p.x + 1; ++x)
            for (int32_t y = 12; y <= 13; ++y) {
                const CMapCell* cell = garden->grid.GetCell(x, y);
                // After the load, each of the four cells names the plant's class and category
                // again.
                EXPECT_EQ(cell->occClass, CItem::kPlant) << x << "," << y;
                EXPECT_EQ(cell->occCategory, p.category) << x << "," << y;
            }
    }
}

TEST_F(SaveGameTest, AThirstyPlantsCountdownGoesOnFromWhereItWasSaved) {
    save::NewGarden(*garden);
    garden->clock.gameClock = 50000;
    auto* flower = dynamic_cast<CItemPlant*>(Place(40, 10, 2, 20, 80));
    ASSERT_NE(nullptr, flower);
    // The balloon is placed and moved to step 3 before the plant is marked thirsty.
    flower->PlaceWaterBalloon();
    flower->balloonStep = 3;
    flower->ShowBalloonStep();
    flower->thirsty = true;
    flower->state = CItemPlant::kThirsty;
    flower->dieDeadline = 0;
    ASSERT_TRUE(save::SaveGame(*garden));
    OpenGarden();
    save::LoadGame(*garden);
    auto* loaded = dynamic_cast<CItemPlant*>(Ground(40, 10));
    ASSERT_NE(nullptr, loaded);
    // Step 3 shows "Balloon_ForthStage" after the load, so the step was kept.
    EXPECT_EQ(TString("Balloon_ForthStage"), loaded->waterBalloon->GetAnimation());
    loaded->Update(10, 40, garden->grid.cells);
    // One Update moves the balloon a step on, to "Balloon_EmptyStage", and WaterBalloonAnimation
    // reports the same.
    EXPECT_EQ(TString("Balloon_EmptyStage"), loaded->waterBalloon->GetAnimation()) << "one step on";
    EXPECT_EQ(TString("Balloon_EmptyStage"), loaded->WaterBalloonAnimation());
}

// A played garden's file with one field set to what the game never writes:
// each loads in range, with a line in the log saying what was changed.
TEST_F(SaveGameTest, ValuesTheGameNeverWritesLoadInRangeWithALine) {
    save::NewGarden(*garden);
    garden->clock.gameClock = 500000;
    // Sown as stage 2, which the "another's block" and "upper layer" cases check is kept.
    Place(40, 10, 2, 20, 80)->stage = 2;  // a sown flower
    ASSERT_TRUE(save::SaveGame(*garden));
    // Every case starts from these bytes, so each one changes a single field.
    const std::string played = SavedBytes();
    // A record of visitor 3 with stay deadline 520000 and happiness 5, used by the visitor cases.
    const save::CNpcRecord visitor{{3, 2, 1, 520000, 0, 0, 5}, 400, 300};
    // Returns the first plant record, or the first item when there is none.
    auto plant = [](save::CSaveFile& f) -> save::CItemRecord& {
        for (save::CItemRecord& r : f.items)
            if (r.classCode == CItem::kPlant) return r;
        return f.items.front();
    };
    // Returns the well's record, found by building class and id, or the first item when there is
    // none.
    auto building = [](save::CSaveFile& f) -> save::CItemRecord& {
        for (save::CItemRecord& r : f.items)
            if (r.classCode == CItem::kBuilding && r.id == CItemBuild::kWell) return r;
        return f.items.front();
    };
    // A second flower record, changed by `change`.
    auto anotherFlower = [plant](save::CSaveFile& f, int32_t x, int32_t y, bool upper) {
        save::CItemRecord r = plant(f);
        r.x = x;
        r.y = y;
        r.upperLayer = upper;
        r.stage = 1;
        f.items.push_back(r);
    };
    // Assigned inside the later checks and declared outside so those lambdas can capture it.
    CItemPlant* flower = nullptr;
    using Change = std::function<void(save::CSaveFile&)>;
    using Check = std::function<void()>;
    // Each case holds what it changes, the check after the load, and the log line expected.
    struct Case {
        const char* what;
        Change change;
        Check check;
        const char* line;
    } cases[] = {
        {"the pointer's x 2^31-1", [](save::CSaveFile& f) { f.scene.pointerX = INT32_MAX; },
         [&] { EXPECT_EQ(32767, garden->pointer.event[0]); }, "the pointer's x 2147483647 taken as 32767"},
        {"the pointer's y -2^31", [](save::CSaveFile& f) { f.scene.pointerY = INT32_MIN; },
         [&] { EXPECT_EQ(-32768, garden->pointer.event[1]); }, "the pointer's y -2147483648 taken as -32768"},
        {"a plant's attractiveness 2^31-1", [&](save::CSaveFile& f) { plant(f).attractiveness = INT32_MAX; },
         [&] {
             // An attractiveness of INT32_MAX loads as 100000.
             ASSERT_NE(nullptr, Ground(40, 10));
             EXPECT_EQ(100000, Ground(40, 10)->attractiveness);
         },
         "attractiveness 2147483647 taken as 100000"},
        {"a plant bonus count 2^31-1", [&](save::CSaveFile& f) { plant(f).plant.bonus.bonusFlowerCount = INT32_MAX; },
         [&] { EXPECT_EQ(1000000000, CItemPlant::Bonus().bonusFlowerCount); }, "a plant bonus count 2147483647"},
        {"a building's visitors 2^31-1", [&](save::CSaveFile& f) { building(f).building.interactions = INT32_MAX; },
         [&] {
             // The well is the new garden's building at (8, 20). Its visitor count of INT32_MAX
             // loads as 1000000000.
             auto* well = dynamic_cast<CItemBuild*>(Ground(8, 20));
             ASSERT_NE(nullptr, well);
             EXPECT_EQ(1000000000, well->interactions);
         },
         "a building's count of visitors 2147483647"},
        {"bronze medals 2^31-1", [](save::CSaveFile& f) { f.hud.bronzeAwards = INT32_MAX; },
         [&] { EXPECT_EQ(12, hud.saveValues.bronzeAwards); }, "the count of bronze medals 2147483647 taken as 12"},
        {"medal bytes 2 and 255",
         [](save::CSaveFile& f) {
             // Medal bytes 2 and 255 both load as 1, and the log counts 2 bytes changed.
             f.hud.certificates[3][2] = 2;
             f.hud.certificates[11][9] = 255;
         },
         [&] {
             EXPECT_EQ(1, hud.saveValues.certificates[3][2]);
             EXPECT_EQ(1, hud.saveValues.certificates[11][9]);
         },
         "2 medal bytes other than 0 or 1 taken as 1"},
        {"a visitor's happiness 2^31-1",
         [&](save::CSaveFile& f) {
             // A happiness of INT32_MAX loads as 1000000.
             f.npcs.push_back(visitor);
             f.npcs.back().happiness = INT32_MAX;
         },
         [&] { EXPECT_EQ(1000000, visitors.At(3).happiness); }, "a visitor's happiness 2147483647 taken as 1000000"},
        {"needs that arose fewer than those unmet",
         [](save::CSaveFile& f) {
             // The trailer's 2 needs that arose, fewer than the 6 unmet, is raised to 6, and
             // nothing is set apart.
             f.statistics[save::kNeedsUnmetStatistic] = 6;
             f.needsArisen = 2;
         },
         [&] {
             EXPECT_EQ(6, CStatistics::Instance().visitors.needsArisen);
             EXPECT_EQ(0, CStatistics::Instance().visitors.needsUnmetLoaded);
         },
         "the needs that arose 2 taken as 6"},
        {"a second record of a visitor",
         [&](save::CSaveFile& f) {
             // Two records of visitor 3; the second, with happiness 7, is passed over.
             f.npcs.push_back(visitor);
             f.npcs.push_back(visitor);
             f.npcs.back().happiness = 7;
         },
         [&] { EXPECT_EQ(5, visitors.At(3).happiness) << "the first record holds"; },
         "1 second visitor records of an id passed over"},
        {"1,000 visitor records",
         [&](save::CSaveFile& f) {
             // Ids 1 to 1000: the 48 in range load, and 1000 - 48 = 952 are passed over, starting
             // with id 49.
             for (int32_t id = 1; id <= 1000; ++id)
                 f.npcs.push_back(save::CNpcRecord{{id, 2, 1, 520000, 0, 0, 5}, 400, 300});
         },
         [&] {
             // Still 48 visitors, so no out-of-range record makes a new one.
             ASSERT_EQ(48u, visitors.pool.size());
             EXPECT_EQ(5, visitors.At(48).happiness);
         },
         "952 visitor records of an id outside 1-48 passed over (the first of id 49)"},
        {"a flower over the lake", [&](save::CSaveFile& f) { anotherFlower(f, 40, 30, false); },
         [&] {
             // The log calls (40, 30) the lake. Nothing is placed there, and the cell's occupant
             // class stays 0.
             EXPECT_EQ(nullptr, Ground(40, 30));
             EXPECT_EQ(0, garden->grid.GetCell(40, 30)->occClass);
         },
         "1 plant records over the lake passed over (the first at 40, 30)"},
        {"a flower over another's block", [&](save::CSaveFile& f) { anotherFlower(f, 41, 11, false); },
         [&] {
             // (41, 11) lies inside the 2 by 2 block of the flower at (40, 10), so the new record
             // is passed over.
             EXPECT_EQ(nullptr, Ground(41, 11));
             ASSERT_NE(nullptr, flower = dynamic_cast<CItemPlant*>(Ground(40, 10)));
             EXPECT_EQ(2, flower->stage) << "the first plant of the block stays";
         },
         "1 plant records over another plant passed over (the first at 41, 11)"},
        {"a flower in the upper layer", [&](save::CSaveFile& f) { anotherFlower(f, 40, 10, true); },
         [&] {
             // A plant record in the upper layer is passed over, leaving no plant above.
             EXPECT_EQ(nullptr, Upper(40, 10));
             ASSERT_NE(nullptr, flower = dynamic_cast<CItemPlant*>(Ground(40, 10)));
             EXPECT_EQ(2, flower->stage);
             // The flower appears once in the item list, and it is the grid's only plant.
             EXPECT_EQ(1, std::count(garden->grid.items.begin(), garden->grid.items.end(), flower));
             EXPECT_EQ(size_t(1), size_t(std::count_if(garden->grid.items.begin(), garden->grid.items.end(),
                                                       [](const CItem* i) { return i->classCode == CItem::kPlant; })));
         },
         "1 plant records in the upper layer passed over (the first at 40, 10)"},
    };
    for (const Case& c : cases) {
        // Each case rewrites the save from the same played bytes.
        WriteChanged(SavePath(), played, c.change);
        OpenGarden();
        // The pool, HUD values and plant bonus are cleared, so what each check reads was set by
        // this load.
        visitors.pool.clear();
        hud.saveValues = CHudSaveValues();
        CItemPlant::ResetBonus();
        // The log's current length. The expected line is searched only after it, so an earlier
        // case's line cannot match.
        const size_t logged = LogText().size();
        save::LoadGame(*garden);
        EXPECT_TRUE(garden->saveExists) << c.what << ": the garden loads";
        c.check();
        EXPECT_NE(std::string::npos, LogText().find(c.line, logged)) << c.what << "\n" << LogText().substr(logged);
        // Stops at the first failing case.
        if (HasFailure()) break;
    }
}

// A flower that died before the save has left the living flowers; loaded,
// it must not leave them a second time when it is dug up.
TEST_F(SaveGameTest, AFlowerSavedDeadIsNotTakenFromTheLivingFlowersAgain) {
    save::NewGarden(*garden);
    auto* flower = dynamic_cast<CItemPlant*>(Place(40, 10, 2, 20, 80));
    ASSERT_NE(nullptr, flower);
    // Stage 5 and dead: a flower that died before the save.
    flower->stage = 5;
    flower->dead = true;
    ASSERT_TRUE(save::SaveGame(*garden));
    OpenGarden();
    save::LoadGame(*garden);
    auto* loaded = dynamic_cast<CItemPlant*>(Ground(40, 10));
    ASSERT_NE(nullptr, loaded);
    EXPECT_TRUE(loaded->dead);
    // deathSettled records that the flower has already left the living flowers, so digging it up
    // does not take it out again.
    EXPECT_TRUE(loaded->deathSettled) << "a dig would take it out of the living flowers again";
}
