// The save file's bytes: the marker reader, the layout's fixed sizes, the
// writer's refusal of texts that could not be read back, and the parser's
// refusal of every kind of damage.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "SampleFile.h"
#include "engine/foundation/TByteReader.h"
#include "game/world/save/CSaveFile.h"

using save::CSaveFile;

namespace {

std::vector<uint8_t> Bytes(const CSaveFile& f) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(save::WriteSaveFile(f, &bytes, &error)) << error;
    return bytes;
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

size_t Find(const std::vector<uint8_t>& bytes, const std::string& text, size_t from = 0) {
    auto it = std::search(bytes.begin() + long(from), bytes.end(), text.begin(), text.end());
    return it == bytes.end() ? std::string::npos : size_t(it - bytes.begin());
}

}  // namespace

TEST(SaveMarker, ReadsUpToTheStarWithinOneHundredBytes) {
    struct Case {
        std::string bytes;
        std::string text;
        size_t consumed;
    } cases[] = {
        {"FileBegin*rest", "FileBegin", 10},
        {"*", "", 1},
        {std::string(99, 'a') + "*", std::string(99, 'a'), 100},
        {std::string(100, 'a') + "*", "", 100},  // no star within 100 bytes
        {"Scene", "", 5},                        // the end of the data
        {"", "", 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = Bytes(c.bytes);
        TByteReader in(bytes);
        TString text = save::ReadSaveMarker(in);
        EXPECT_EQ(c.text, std::string(text.CStr())) << c.bytes.substr(0, 20);
        EXPECT_EQ(c.consumed, in.Position()) << c.bytes.substr(0, 20);
    }
}

TEST(SaveFile, LayoutSizes) {
    CSaveFile f = savetest::SampleFile();
    std::vector<uint8_t> bytes = Bytes(f);
    // FileBegin*, SceneBegin*, GameWindowBegin* and the tutorial flag 0.
    ASSERT_GT(bytes.size(), 38u);
    EXPECT_EQ("FileBegin*SceneBegin*GameWindowBegin*", std::string(bytes.begin(), bytes.begin() + 37));
    EXPECT_EQ(0, bytes[37]);
    EXPECT_EQ(bytes.size() - 8, Find(bytes, "FileEnd*"));
    // The map panel with no message and empty free-item lists is 118 bytes.
    f.hud.messages.clear();
    f.hud.freeItems.clear();
    f.hud.freeVisitorItems.clear();
    bytes = Bytes(f);
    size_t begin = Find(bytes, "MapGUIbegin*") + 12;
    EXPECT_EQ(118u, Find(bytes, "MapGUIend*") - begin);
    // The statistics block is 297 bytes, the overview block 140.
    begin = Find(bytes, "StatisticsBegin*") + 16;
    EXPECT_EQ(297u, Find(bytes, "StatisticsEnd*") - begin);
    begin = Find(bytes, "OverviewMainBegin*") + 18;
    EXPECT_EQ(140u, Find(bytes, "OverviewMainEnd*") - begin);
}

TEST(SaveFile, ParsesWhatItWrote) {
    const CSaveFile f = savetest::SampleFile();
    const std::vector<uint8_t> bytes = Bytes(f);
    CSaveFile back;
    std::string error;
    ASSERT_TRUE(save::ParseSaveFile(bytes.data(), bytes.size(), &back, &error)) << error;
    EXPECT_EQ(bytes, Bytes(back));
    EXPECT_EQ(5u, back.items.size());
    EXPECT_TRUE(back.items[4].upperLayer);
    EXPECT_EQ(2, back.npcs.size());
    EXPECT_EQ(17, back.npcs[1].id);
    EXPECT_EQ(2500, back.hud.money);
}

TEST(SaveFile, WhatAGardenHoldsNearItsEdgesIsFine) {
    CSaveFile f = savetest::SampleFile();
    f.items.push_back(savetest::Record(3, 30, 41, 69, 60, "anim/fountain_dolphin", 360));
    f.items.push_back(savetest::Record(3, 31, 51, 74, 66, "anim/road", 360));  // the fountain's cell
    f.npcs[0].x = -100;  // a leaving visitor on the street beside the garden
    const std::vector<uint8_t> bytes = Bytes(f);
    CSaveFile back;
    std::string error;
    EXPECT_TRUE(save::ParseSaveFile(bytes.data(), bytes.size(), &back, &error)) << error;
}

TEST(SaveFile, OptionalGroupsMayBeAbsent) {
    CSaveFile f = savetest::SampleFile();
    f.items.clear();
    f.npcs.clear();
    f.player.carrying = false;
    f.hud.messages.clear();
    std::vector<uint8_t> bytes = Bytes(f);
    EXPECT_EQ(std::string::npos, Find(bytes, "ItemsBegin*"));
    EXPECT_EQ(std::string::npos, Find(bytes, "NpcBegin*"));
    // Empty hands: "Player*", the byte 0, the animation, the position.
    size_t player = Find(bytes, "Player*");
    EXPECT_EQ(0, bytes[player + 7]);
    EXPECT_EQ(player + 8, Find(bytes, "Idle*"));
    // The four visitor-manager values are followed by "CharsEnd*".
    EXPECT_EQ(player + 8 + 5 + 8 + 16, Find(bytes, "CharsEnd*"));
    CSaveFile back;
    std::string error;
    EXPECT_TRUE(save::ParseSaveFile(bytes.data(), bytes.size(), &back, &error)) << error;
}

TEST(SaveFile, TextsThatCouldNotBeReadBackRefuseTheSave) {
    for (const char* bad : {"Walk*ing", "x"}) {
        CSaveFile f = savetest::SampleFile();
        f.player.animation = bad[0] == 'x' ? TString(std::string(100, 'a').c_str()) : TString(bad);
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(save::WriteSaveFile(f, &bytes, &error)) << bad;
        EXPECT_TRUE(bytes.empty());
        EXPECT_NE(std::string::npos, error.find("could not be read back"));
    }
}

TEST(SaveFile, DamagedFilesAreRefused) {
    using Change = std::function<void(CSaveFile&)>;
    struct Case {
        const char* what;
        Change change;
    } cases[] = {
        {"19 queued messages", [](CSaveFile& f) { f.hud.messages.resize(19); }},
        {"1000 free items", [](CSaveFile& f) { f.hud.freeItems.resize(1000); }},
        {"6 free visitor items", [](CSaveFile& f) { f.hud.freeVisitorItems.resize(6); }},
        {"message id 18", [](CSaveFile& f) { f.hud.messages[0].messageId = 18; }},
        {"column 80", [](CSaveFile& f) { f.items[0].x = 80; }},
        {"row -1", [](CSaveFile& f) { f.items[1].y = -1; }},
        {"linked cell 80", [](CSaveFile& f) { f.items[2].linkedX = 80; }},
        {"linked cell -2", [](CSaveFile& f) { f.items[2].linkedY = -2; }},
        {"unknown kind", [](CSaveFile& f) { f.items[4].id = 57; }},
        {"unknown size value", [](CSaveFile& f) { f.items[4].first[3] = 41; }},
        {"size 360 at the edge",
         [](CSaveFile& f) { f.items[4] = savetest::Record(3, 30, 41, 75, 40, "anim/fountain_dolphin", 360); }},
        {"a building past the edge",
         [](CSaveFile& f) {
             f.items[4].x = 79;  // the well is 2 x 2
         }},
        {"a path as asset name", [](CSaveFile& f) { f.items[2].animationName = "../../../etc/passwd"; }},
        {"another kind's asset", [](CSaveFile& f) { f.items[4].animationName = "anim/statue_bear"; }},
        {"an animation that is no plain word", [](CSaveFile& f) { f.items[1].currentAnimation = "a/b"; }},
        {"a gardener outside the world", [](CSaveFile& f) { f.player.x = 1801; }},
        {"a visitor outside the world", [](CSaveFile& f) { f.npcs[0].y = -201; }},
        {"temperament 5", [](CSaveFile& f) { f.npcs[1].temperament = 5; }},
        {"a carried plant", [](CSaveFile& f) { f.player.classCode = 2; }},
        {"spawn level 2", [](CSaveFile& f) { f.visitors.spawnLevel = 2; }},
        {"level step 4", [](CSaveFile& f) { f.visitors.levelStep = 4; }},
        {"level step -2", [](CSaveFile& f) { f.visitors.levelStep = -2; }},
        {"fill state 4", [](CSaveFile& f) { f.items[2].state = 4; }},
        {"guest kind 8", [](CSaveFile& f) { f.items[1].plant.guestKind = 8; }},
        {"message stage count -1", [](CSaveFile& f) { f.hud.messages[0].criteriaCount = -1; }},
        {"message stage count 2^31-1", [](CSaveFile& f) { f.hud.messages[0].criteriaCount = INT32_MAX; }},
        {"message stage -1", [](CSaveFile& f) { f.hud.messages[1].criteriaMet = -1; }},
        {"message stage past its count", [](CSaveFile& f) { f.hud.messages[1].criteriaMet = 5; }},
        {"a fixed-scenery record twice",
         [](CSaveFile& f) {
             f.items.push_back(savetest::Record(3, 32, 51, 22, 4, "anim/road", 40));
             f.items.push_back(f.items.back());
         }},
        {"20,000 copies of a fixed-scenery record",
         [](CSaveFile& f) { f.items.resize(20000, savetest::Record(3, 32, 51, 22, 4, "anim/road", 40)); }},
        {"two records outside the saved area",
         [](CSaveFile& f) {
             f.items[0].x = 76;  // one may be the item in the HUD's hand
             f.items[2].y = 2;
         }},
        {"more item records than cells and layers",
         [](CSaveFile& f) { f.items.resize(size_t(save::kMaxItemRecords) + 1, f.items[2]); }},
    };
    for (const Case& c : cases) {
        CSaveFile f = savetest::SampleFile();
        c.change(f);
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(save::WriteSaveFile(f, &bytes, &error)) << c.what;
        CSaveFile back;
        EXPECT_FALSE(save::ParseSaveFile(bytes.data(), bytes.size(), &back, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(back.items.empty()) << c.what << ": nothing half-read";
    }
}

// A building's footprint over a tool's cell: tools lie on free ground, holes,
// roads and high grass, never on another tool, and a building goes only where
// no tool lies, so only roads, the fixed scenery and the item in the HUD's
// hand (the last record, saved at the cell it came from) share cells with
// tools among buildings and tools.
TEST(SaveFile, AnItemOverAToolsCellIsRefusedUnlessTheGameMakesIt) {
    using savetest::Record;
    struct Building {
        int32_t category, id;
        const char* asset;
        int32_t size;
    };
    const Building bench{31, 52, "anim/bench", 80}, bear{30, 47, "anim/statue_bear", 40},
        lion{30, 48, "anim/statue_lion", 40}, peasant{30, 49, "anim/statue_peasant", 40},
        small{30, 40, "anim/fountain_small", 160}, big{30, 41, "anim/fountain_dolphin", 360},
        irrigation{31, 55, "anim/irrigation_a", 40}, well{31, 56, "anim/well", 40},
        hotdog{33, 60, "anim/store_hot_dog", 80}, lemonade{33, 61, "anim/store_lemonade", 80},
        tshirt{33, 62, "anim/store_t_shirt", 80}, toy{33, 63, "anim/store_toy", 80},
        trash{31, 53, "anim/trash_normal", 20}, recycling{31, 54, "anim/trash_recicle", 20},
        road{31, 51, "anim/road", 40}, fixedRoad{32, 51, "anim/road", 40};
    struct Case {
        const char* what;
        Building building;
        int32_t dx, dy;     // the tool's cell from the building's anchor
        bool toolFirst;     // the tool's record before the building's
        bool buildingLast;  // the building's record last, as the hand's item
        bool loads;
    } cases[] = {
        {"a bench over a tool at its anchor", bench, 0, 0, false, false, false},
        {"a bench over a tool at its far corner", bench, 3, 1, false, false, false},
        {"a bear statue", bear, 1, 1, false, false, false},
        {"a lion statue", lion, 1, 0, false, false, false},
        {"a peasant statue", peasant, 0, 1, false, false, false},
        {"a small fountain", small, 3, 3, false, false, false},
        {"a big fountain at its far corner", big, 7, 7, false, false, false},
        {"a big fountain inside", big, 4, 2, false, false, false},
        {"an irrigation", irrigation, 1, 1, false, false, false},
        {"a well", well, 0, 0, false, false, false},
        {"a hot-dog stand", hotdog, 2, 1, false, false, false},
        {"a lemonade stand", lemonade, 3, 0, false, false, false},
        {"a t-shirt stand", tshirt, 0, 1, false, false, false},
        {"a toy stand", toy, 1, 1, false, false, false},
        {"a trash can", trash, 0, 0, false, false, false},
        {"a recycling can", recycling, 0, 0, false, false, false},
        {"the tool's record first", bench, 1, 0, true, false, false},
        {"the tool's record first, a fountain", big, 0, 7, true, false, false},
        // What the game makes.
        {"a tool on a road's anchor", road, 0, 0, false, false, true},
        {"a tool on a road's other cell", road, 1, 1, true, false, true},
        {"a tool on an entrance road", fixedRoad, 1, 1, false, false, true},
        {"a tool right of a bench", bench, 4, 0, false, false, true},
        {"a tool below a bench", bench, 0, 2, false, false, true},
        {"a tool beside a big fountain", big, 8, 7, false, false, true},
        {"the hand's bench over a tool dropped since", bench, 1, 1, false, true, true},
        {"the hand's fountain over a tool dropped since", big, 5, 6, true, true, true},
    };
    for (const Case& c : cases) {
        CSaveFile f = savetest::SampleFile();
        const int32_t x = c.building.id == 51 && c.building.category == 32 ? 22 : 40;
        const int32_t y = c.building.category == 32 ? 8 : 40;
        save::CItemRecord tool = f.items[2];
        tool.x = x + c.dx;
        tool.y = y + c.dy;
        tool.upperLayer = c.dx == 0 && c.dy == 0;  // over the anchor's ground item
        const save::CItemRecord building =
            Record(3, c.building.category, c.building.id, x, y, c.building.asset, c.building.size);
        if (c.toolFirst) f.items.push_back(tool);
        f.items.push_back(building);
        if (!c.toolFirst) f.items.push_back(tool);
        if (c.buildingLast) {
            f.items.erase(f.items.end() - (c.toolFirst ? 1 : 2));
            f.items.push_back(building);
        } else {
            f.items.push_back(Record(5, 50, 0, 70, 70, "anim/trash_paper", 20));  // a last record of its own
        }
        const std::vector<uint8_t> bytes = Bytes(f);
        CSaveFile back;
        std::string error;
        EXPECT_EQ(c.loads, save::ParseSaveFile(bytes.data(), bytes.size(), &back, &error)) << c.what << ": " << error;
        if (!c.loads) {
            EXPECT_NE(std::string::npos, error.find("a building over a tool's cell")) << c.what;
        }
    }
    // Other items over a tool's cell, all made by the game: a hole the tool
    // was dropped in, high grass, litter a visitor dropped beside it, the
    // tile below a grown flower.
    CSaveFile f = savetest::SampleFile();
    auto toolAt = [&f](int32_t x, int32_t y) {
        f.items.push_back(f.items[2]);
        f.items.back().x = x;
        f.items.back().y = y;
    };
    f.items.push_back(Record(4, 200, 0, 50, 50, "anim/hole", 40));
    toolAt(51, 51);
    f.items.push_back(Record(2, 23, 111, 54, 50, "anim/grass_high", 40));
    toolAt(55, 50);
    f.items.push_back(Record(5, 50, 0, 58, 50, "anim/trash_paper", 20));
    toolAt(58, 50);
    f.items.back().upperLayer = true;
    toolAt(10, 12);  // the sample's flower stands at (10, 10)
    f.items.push_back(Record(5, 50, 0, 70, 70, "anim/trash_paper", 20));
    std::vector<uint8_t> bytes = Bytes(f);
    CSaveFile back;
    std::string error;
    EXPECT_TRUE(save::ParseSaveFile(bytes.data(), bytes.size(), &back, &error)) << error;
    // A tool over another tool: only the hand's, last, over one the gardener
    // put down since it was lifted.
    f = savetest::SampleFile();
    toolAt(60, 60);
    toolAt(60, 60);
    f.items.back().upperLayer = true;
    bytes = Bytes(f);
    EXPECT_TRUE(save::ParseSaveFile(bytes.data(), bytes.size(), &back, &error)) << error;
    f.items.push_back(Record(5, 50, 0, 70, 70, "anim/trash_paper", 20));
    bytes = Bytes(f);
    EXPECT_FALSE(save::ParseSaveFile(bytes.data(), bytes.size(), &back, &error));
    EXPECT_NE(std::string::npos, error.find("a tool over another tool's cell")) << error;
}

TEST(SaveFile, ValuesOnlyOutOfRangeAreBroughtIntoIt) {
    CSaveFile f = savetest::SampleFile();
    f.statistics[0] = INT32_MAX;  // the week
    f.statistics[1] = INT32_MIN;
    f.items[2].tool.quantity = -3;
    f.player.tool.quantity = -1;
    f.npcs[0].stayDeadline = INT32_MAX;
    f.npcs[1].stayDeadline = f.scene.gameClock + 200000;  // a long stay, kept
    std::vector<std::string> notes;
    save::ClampValues(&f, &notes);
    EXPECT_EQ(1000000000, f.statistics[0]);
    EXPECT_EQ(-1000000000, f.statistics[1]);
    EXPECT_EQ(0, f.items[2].tool.quantity);
    EXPECT_EQ(0, f.player.tool.quantity);
    EXPECT_EQ(f.scene.gameClock + 3600000, f.npcs[0].stayDeadline);
    EXPECT_EQ(f.scene.gameClock + 200000, f.npcs[1].stayDeadline);
    EXPECT_EQ(5u, notes.size());
    // A file in range is left as it is.
    const CSaveFile sample = savetest::SampleFile();
    f = sample;
    notes.clear();
    save::ClampValues(&f, &notes);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(Bytes(sample), Bytes(f));
}

TEST(SaveFile, AClockPastTheRebaseMovesBackWithItsDeadlines) {
    CSaveFile f = savetest::SampleFile();
    const int32_t clock = INT32_MAX - 20000;
    f.scene.gameClock = clock;
    f.scene.weekEndTime = clock + 5000;
    f.items[1].plant.growDeadline = 0;  // none
    f.items[1].plant.waterDeadline = clock + 100;
    f.items[1].plant.dieDeadline = 500;  // due long ago
    f.items[4].building.breakDeadline = clock + 7;
    f.npcs[0].stayDeadline = clock + 15000;
    const CSaveFile kept = f;
    const int32_t shift = save::RebaseClock(&f);
    EXPECT_EQ(1 << 30, shift);
    EXPECT_EQ(clock - shift, f.scene.gameClock);
    EXPECT_EQ(clock - shift + 5000, f.scene.weekEndTime);
    EXPECT_EQ(0, f.items[1].plant.growDeadline);
    EXPECT_EQ(clock - shift + 100, f.items[1].plant.waterDeadline);
    EXPECT_EQ(1, f.items[1].plant.dieDeadline);
    EXPECT_EQ(clock - shift + 7, f.items[4].building.breakDeadline);
    EXPECT_EQ(clock - shift + 15000, f.npcs[0].stayDeadline);
    // A clock below the rebase is left alone.
    f = savetest::SampleFile();
    EXPECT_EQ(0, save::RebaseClock(&f));
    EXPECT_EQ(Bytes(savetest::SampleFile()), Bytes(f));
    // Whatever the clock, what the game writes reads back.
    std::string error;
    const std::vector<uint8_t> bytes = Bytes(kept);
    CSaveFile back;
    EXPECT_TRUE(save::ParseSaveFile(bytes.data(), bytes.size(), &back, &error)) << error;
}

TEST(SaveFile, DamagedBytesAreRefused) {
    const std::vector<uint8_t> good = Bytes(savetest::SampleFile());
    std::vector<std::vector<uint8_t>> damaged;
    // Cut at every marker, and one byte short of the end.
    const char* markers[] = {
        "SceneBegin*",        "GameWindowEnd*",   "ItemsBegin*",     "Items*",         "ItemFirst*",   "ItemExtra*",
        "ItemsEnd*",          "CharsBegin*",      "Player*",         "NpcBegin*",      "Npc*",         "NpcEnd*",
        "CharsEnd*",          "SceneEnd*",        "InterfaceBegin*", "StatisticsEnd*", "MapGUIbegin*", "MapGUIend*",
        "OverviewMainBegin*", "OverviewMainEnd*", "InterfaceEnd*",   "FileEnd*"};
    for (const char* marker : markers) {
        size_t at = Find(good, marker);
        ASSERT_NE(std::string::npos, at) << marker;
        damaged.emplace_back(good.begin(), good.begin() + long(at));
    }
    damaged.emplace_back(good.begin(), good.end() - 1);
    // A byte too many.
    damaged.push_back(good);
    damaged.back().push_back(0);
    // The kind text against the class code ("Tools*" as "Plant*").
    damaged.push_back(good);
    size_t tools = Find(good, "Tools*");
    std::memcpy(damaged.back().data() + tools, "Plant*", 6);
    // A flag that is neither 0 nor 1 (the tutorial flag).
    damaged.push_back(good);
    damaged.back()[37] = 2;
    // A zero byte inside a text and inside a marker (the text would read
    // back shorter than the bytes it took).
    for (const char* word : {"DoAnim*", "Items*"}) {
        damaged.push_back(good);
        damaged.back()[Find(good, word) + 2] = 0;
    }
    // A wrong first marker.
    damaged.push_back(good);
    damaged.back()[0] = 'f';
    for (size_t i = 0; i < damaged.size(); ++i) {
        CSaveFile back;
        std::string error;
        EXPECT_FALSE(save::ParseSaveFile(damaged[i].data(), damaged[i].size(), &back, &error)) << "case " << i;
    }
}

// The needs that arose follow "FileEnd*" as a trailer ("NeedsArisen*" and an
// i32): a file without it is read as before, one with it whole is read and
// written back the same, and any other bytes after the end refuse the file.
TEST(SaveFile, OnlyTheNeedsTrailerWholeMayFollowTheEnd) {
    const std::vector<uint8_t> old = Bytes(savetest::SampleFile());
    auto after = [&old](const std::string& tail) {
        std::vector<uint8_t> bytes = old;
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    const std::string twelve("\x0c\0\0\0", 4);
    const struct {
        const char* what;
        std::string tail;
        bool loads;
        const char* reason;  // of a refusal
    } cases[] = {
        {"no trailer (an older file)", "", true, ""},
        {"the trailer", "NeedsArisen*" + twelve, true, ""},
        {"the trailer's integer cut short", "NeedsArisen*" + twelve.substr(0, 2), false, "the file ends early"},
        {"the trailer's marker alone", "NeedsArisen*", false, "the file ends early"},
        {"the trailer's marker cut short", "NeedsAri", false, "bytes after the end"},
        {"another marker", "NeedsUnmet*" + twelve, false, "bytes after the end"},
        {"a zero byte", std::string(1, '\0'), false, "bytes after the end"},
        {"a byte after the trailer", "NeedsArisen*" + twelve + "x", false, "bytes after the end"},
        {"the trailer twice", "NeedsArisen*" + twelve + "NeedsArisen*" + twelve, false, "bytes after the end"},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = after(c.tail);
        CSaveFile back;
        std::string error;
        EXPECT_EQ(c.loads, save::ParseSaveFile(bytes.data(), bytes.size(), &back, &error)) << c.what << ": " << error;
        if (c.loads) {
            EXPECT_EQ(c.tail.empty(), !back.needsArisen.has_value()) << c.what;
            EXPECT_EQ(c.tail.empty() ? 0 : 12, back.needsArisen.value_or(0)) << c.what;
            EXPECT_EQ(bytes, Bytes(back)) << c.what << ": written back the same";
        } else {
            EXPECT_NE(std::string::npos, error.find(c.reason)) << c.what << ": " << error;
            EXPECT_TRUE(back.items.empty()) << c.what << ": nothing half-read";
        }
    }
}

// The needs that arose are never fewer than the needs left unmet (nor than
// 0): a value out of range is brought into it, with a line.
TEST(SaveFile, TheNeedsThatAroseAreBroughtIntoRange) {
    const struct {
        int32_t unmet, arisen, kept;
    } cases[] = {
        {5, 12, 12}, {5, 5, 5}, {5, 2, 5}, {0, -3, 0}, {-4, -3, 0}, {5, INT32_MAX, 1000000000}, {5, INT32_MIN, 5},
    };
    for (const auto& c : cases) {
        CSaveFile f = savetest::SampleFile();
        f.statistics[save::kNeedsUnmetStatistic] = c.unmet;
        f.needsArisen = c.arisen;
        std::vector<std::string> notes;
        save::ClampValues(&f, &notes);
        ASSERT_TRUE(f.needsArisen.has_value());
        EXPECT_EQ(c.kept, *f.needsArisen) << c.unmet << " unmet, " << c.arisen << " arisen";
        EXPECT_EQ(c.kept == c.arisen ? 0u : 1u, notes.size()) << c.unmet << " unmet, " << c.arisen << " arisen";
    }
    CSaveFile f = savetest::SampleFile();
    std::vector<std::string> notes;
    save::ClampValues(&f, &notes);
    EXPECT_FALSE(f.needsArisen.has_value()) << "an older file stays without them";
}
