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

TEST(SaveFile, ValuesOnlyOutOfRangeAreBroughtIntoIt) {
    CSaveFile f = savetest::SampleFile();
    f.statistics[0] = INT32_MAX;  // the week
    f.statistics[1] = INT32_MIN;
    f.items[2].tool.quantity = -3;
    f.player.quantity = -1;
    f.npcs[0].stayDeadline = INT32_MAX;
    f.npcs[1].stayDeadline = f.scene.gameClock + 200000;  // a long stay, kept
    std::vector<std::string> notes;
    save::ClampValues(&f, &notes);
    EXPECT_EQ(1000000000, f.statistics[0]);
    EXPECT_EQ(-1000000000, f.statistics[1]);
    EXPECT_EQ(0, f.items[2].tool.quantity);
    EXPECT_EQ(0, f.player.quantity);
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
