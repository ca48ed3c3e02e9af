// The values loader's reading rule, its tables and its once-per-process
// cache; the four garden value records against the key list of
// tests/data/garden-values-keys.txt and against the shipped files.
#include "game/world/values/CValuesFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/foundation/TLog.h"
#include "game/world/values/CBuildValues.h"
#include "game/world/values/CGameWindowValues.h"
#include "game/world/values/CPlantValues.h"
#include "game/world/values/CToolValues.h"
#include "tests/harness/TestHarness.h"

namespace {

// Each test's log goes into that test's own fresh folder, so LogText() holds only what this test
// has logged; TearDown calls InitLog with null.
class ValuesTest : public ::testing::Test {
protected:
    void SetUp() override { InitLog(testharness::TestDir().c_str()); }
    void TearDown() override { InitLog(nullptr); }

    static std::string LogText() { return testharness::ReadFile(GetLogPath().CStr()); }
    // Writes a values file in the test's folder; answers its engine name.
    static std::string Write(const std::string& name, const std::string& text) {
        const std::string path = testharness::TestDir() + "/" + name;
        EXPECT_TRUE(testharness::WriteFile(path, text));
        // The leading "::" is part of the engine name; tests strip it again with substr(2) to get
        // the plain path back, both to find it in the log and to rewrite the file.
        return "::" + path;
    }
    static std::string Shipped(const char* name) {
        // Resolved from tests/data two folders up, so it reads the asset scripts in the source
        // tree.
        return "::" + testharness::DataDir() + "/../../assets/scripts/values/" + name;
    }
};

// One rule for every number: truncate toward zero (2.9 to 2, -2.9 to -2, -0.5 to 0) and clamp to
// the int32 range. Values just inside the range (2147483647.9) clamp silently. Values past it
// (1e12), NaN, strings and booleans are logged, and the last three read 0. A missing key reads 0
// with no log.
TEST_F(ValuesTest, NumbersFollowOneRule) {
    const std::string file = Write("rule.lua",
                                   "T = { pos = 2.9, neg = -2.9, big = 1e12, small = -1e12, nan = 0/0,\n"
                                   "      text = '12', flag = true, top = 2147483647.9, low = -2147483648.9,\n"
                                   "      half = -0.5, plain = 7 }\n");
    CValuesFile values(file);
    ASSERT_TRUE(values.Ran());
    const CValuesTable t = values.Global("T");
    struct Case {
        const char* key;
        int32_t expected;
        bool logged;
    };
    const Case cases[] = {
        {"pos", 2, false},         {"neg", -2, false}, {"big", INT32_MAX, true}, {"small", INT32_MIN, true},
        {"nan", 0, true},          {"text", 0, true},  {"flag", 0, true},        {"top", INT32_MAX, false},
        {"low", INT32_MIN, false}, {"half", 0, false}, {"plain", 7, false},      {"missing", 0, false},
    };
    for (const Case& c : cases) {
        // The log length is taken before each read, so only the text that this one Int call added
        // is checked.
        const size_t before = LogText().size();
        EXPECT_EQ(t.Int(c.key), c.expected) << c.key;
        const std::string added = LogText().substr(before);
        if (c.logged) {
            // A logged read names the file path (without "::") and the dotted key path, e.g.
            // "T.big".
            EXPECT_NE(added.find(file.substr(2)), std::string::npos) << c.key << ": " << added;
            EXPECT_NE(added.find(std::string("T.") + c.key), std::string::npos) << c.key << ": " << added;
        } else {
            EXPECT_EQ(added, "") << c.key;
        }
    }
}

// Range swaps a reversed pair and logs both keys with their values. An ordered pair logs nothing.
TEST_F(ValuesTest, ReversedRangeIsSwappedAndLogged) {
    CValuesFile values(Write("range.lua", "T = { Broke = { maxA = 100, minA = 300, minB = 5, maxB = 9 } }\n"));
    const CValuesTable broke = values.Global("T").Table("Broke");
    EXPECT_EQ(broke.Range("minB", "maxB"), (CValuesRange{5, 9}));
    EXPECT_EQ(LogText(), "");
    EXPECT_EQ(broke.Range("minA", "maxA"), (CValuesRange{100, 300}));
    EXPECT_NE(LogText().find("T.Broke.minA (300) is above T.Broke.maxA (100)"), std::string::npos) << LogText();
}

TEST_F(ValuesTest, TablesByNameAndIndexAndMissingOnes) {
    CValuesFile values(Write("tables.lua",
                             "local hidden = { x = 1 }\n"
                             "W = { { a = 4 }, Sub = { Deep = { b = 5 } }, notTable = 3 }\n"
                             "count = 9\n"
                             "Loop = { x = 6 }\nLoop.self = Loop\nLoop.list = { Loop }\n"));
    const CValuesTable w = values.Global("W");
    EXPECT_EQ(w.TableAt(1).Int("a"), 4);
    EXPECT_EQ(w.Table("Sub").Table("Deep").Int("b"), 5);
    EXPECT_EQ(values.Global("Loop").Int("x"), 6) << "a table that holds itself is read once";
    EXPECT_EQ(LogText(), "");

    // A missing table (or a value that is not one) reads 0, logged once at
    // the first missing step of its path.
    EXPECT_EQ(w.Table("Gone").Table("Deeper").Int("a"), 0);
    EXPECT_EQ(w.Table("notTable").Int("a"), 0);
    EXPECT_EQ(w.TableAt(2).Int("a"), 0);
    EXPECT_EQ(values.Global("count").Int("a"), 0);
    const std::string log = LogText();
    // Each path is matched with its trailing space. "[2]" is past the one array entry of W, and
    // "count" is a global that is a number, not a table.
    for (const char* path : {"W.Gone ", "W.notTable ", "W.[2] ", "table count "})
        EXPECT_NE(log.find(path), std::string::npos) << path << "\n" << log;
    EXPECT_EQ(log.find("Deeper"), std::string::npos) << log;
    // The libraries of the script host are no values tables.
    EXPECT_FALSE(values.Global("string").Exists());
}

TEST_F(ValuesTest, BrokenOrMissingFileReadsWhatItSet) {
    // The error stops the script: A, set before it, stays readable, while B never exists, and
    // Ran() is false.
    CValuesFile broken(Write("broken.lua", "A = { x = 1 }\nerror('stop here')\nB = { y = 2 }\n"));
    EXPECT_FALSE(broken.Ran());
    EXPECT_EQ(broken.Global("A").Int("x"), 1);
    EXPECT_EQ(broken.Global("B").Int("y"), 0);

    CValuesFile missing("::" + testharness::TestDir() + "/none.lua");
    EXPECT_FALSE(missing.Ran());
    EXPECT_EQ(missing.Global("A").Int("x"), 0);
    EXPECT_NE(LogText().find("none.lua is missing"), std::string::npos) << LogText();
}

// Get caches by engine name for the whole process: rewriting the file after the first Get changes
// nothing, and both calls answer the same object.
TEST_F(ValuesTest, EachFileIsReadOncePerProcess) {
    const std::string file = Write("once.lua", "runs = (runs or 0) + 1\nA = { x = 1 }\n");
    const CValuesFile& first = CValuesFile::Get(file);
    EXPECT_EQ(first.Global("A").Int("x"), 1);
    testharness::WriteFile(file.substr(2), "A = { x = 2 }\n");
    const CValuesFile& second = CValuesFile::Get(file);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.Global("A").Int("x"), 1);
}

// ---------------------------------------------------------------- the records

struct Key {
    // minOf names the key that is the upper end of the range this key opens; it is empty for keys
    // that are not a lower end.
    std::string file, path, key, minOf;
    int32_t value = 0;
};

// The key list, each key given a distinct value, the lower end of every
// range below its upper end.
std::vector<Key> KeyList() {
    std::ifstream in(testharness::DataDir() + "/garden-values-keys.txt");
    std::vector<Key> keys;
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with '#' are skipped and take no index.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Key k;
        words >> k.file >> k.path >> k.key;
        for (std::string tag; words >> tag;)
            if (tag.rfind("min:", 0) == 0) k.minOf = tag.substr(4);
        // Values are distinct and never 0, so Slots dropping zero words never drops a key; the
        // third key (index 2) gets 1014.
        k.value = 1000 + int32_t(keys.size()) * 7;
        keys.push_back(k);
    }
    // Any min key that got the larger value trades with its max partner. With max at index 0
    // (1000) and min at index 1 (1007), min becomes 1000 and max 1007. Swaps keep the values
    // distinct.
    for (Key& k : keys) {
        if (k.minOf.empty()) continue;
        for (Key& max : keys)
            if (max.file == k.file && max.path == k.path && max.key == k.minOf && max.value < k.value)
                std::swap(max.value, k.value);
    }
    return keys;
}

// Lua that sets every key of one file from the list.
std::string LuaFor(const std::vector<Key>& keys, const std::string& file) {
    std::ostringstream lua;
    std::set<std::string> made;
    for (const Key& k : keys) {
        if (k.file != file) continue;
        std::string expr;
        std::istringstream parts(k.path);
        for (std::string part; std::getline(parts, part, '.');) {
            // All-digit parts become array indices: "Items.Plants.3" builds Items.Plants[3].
            const bool index = part.find_first_not_of("0123456789") == std::string::npos;
            expr = expr.empty() ? part : expr + (index ? "[" + part + "]" : "." + part);
            // Each prefix table is created once, before the first key under it, guarded so that it
            // never replaces an existing table.
            if (made.insert(expr).second) lua << "if not " << expr << " then " << expr << " = {} end\n";
        }
        lua << expr << "." << k.key << " = " << k.value << "\n";
    }
    return lua.str();
}

template <class R>
std::multiset<int32_t> Slots(const R& record) {
    // The record is read as a flat array of int32 words, so it must be plain data whose size is a
    // multiple of 4 bytes.
    static_assert(std::is_trivially_copyable_v<R> && sizeof(R) % sizeof(int32_t) == 0);
    std::vector<int32_t> words(sizeof(R) / sizeof(int32_t));
    std::memcpy(words.data(), &record, sizeof(R));
    // With distinct key values, equal multisets mean every listed key sits in exactly one slot and
    // no slot holds anything else; a key read twice would appear twice.
    std::multiset<int32_t> set(words.begin(), words.end());
    set.erase(0);  // slots no key fills (bushes' extra stage, ...)
    return set;
}

std::multiset<int32_t> ValuesUnder(const std::vector<Key>& keys, const std::string& file, const std::string& path) {
    std::multiset<int32_t> set;
    for (const Key& k : keys)
        if (k.file == file && k.path.rfind(path, 0) == 0) set.insert(k.value);
    return set;
}

// Looks up by key name alone across all files, and answers the first match.
int32_t ValueOf(const std::vector<Key>& keys, const std::string& key) {
    for (const Key& k : keys)
        if (k.key == key) return k.value;
    ADD_FAILURE() << key << " is not in the key list";
    return -1;
}

TEST_F(ValuesTest, RecordsReadEveryListedKeyIntoASlotOfItsOwn) {
    const std::vector<Key> keys = KeyList();
    // 753 keys in all: the four records' key counts added up.
    ASSERT_EQ(keys.size(), 15u + 104u + 619u + 15u);
    CValuesFile window(Write("gameWindowValues.lua", LuaFor(keys, "gameWindowValues.lua")));
    CValuesFile items(Write("itemValues.lua", LuaFor(keys, "itemValues.lua")));
    ASSERT_TRUE(window.Ran() && items.Ran());

    const CGameWindowValues w = CGameWindowValues::Read(window);
    const CBuildValues b = CBuildValues::Read(items);
    const CPlantValues p = CPlantValues::Read(items);
    const CToolValues t = CToolValues::Read(items);
    // KeyList gave every lower end the smaller value, so an empty log means no Range call swapped
    // a pair.
    EXPECT_EQ(LogText(), "") << "no range read the wrong way round";

    EXPECT_EQ(Slots(w), ValuesUnder(keys, "gameWindowValues.lua", "GameWindow"));
    EXPECT_EQ(Slots(b), ValuesUnder(keys, "itemValues.lua", "Items.Builds"));
    EXPECT_EQ(Slots(p), ValuesUnder(keys, "itemValues.lua", "Items.Plants"));
    EXPECT_EQ(Slots(t), ValuesUnder(keys, "itemValues.lua", "Items.Tools"));

    // A few slots by name: the right key lands in the right place.
    EXPECT_EQ(w.timeToSave, ValueOf(keys, "timeToSave"));
    EXPECT_EQ(w.birdInterval.max, ValueOf(keys, "maxBirdInterval"));
    EXPECT_EQ(b.breakTime[CBuildValues::kLionStatue][2].max, ValueOf(keys, "weight3_MaxTimeToBroke_LionStatue"));
    EXPECT_EQ(b.breakTime[CBuildValues::kLionStatue][2].min, ValueOf(keys, "weight3_MinTimeToBroke_LionStatue"));
    EXPECT_EQ(b.quietTime[CBuildValues::kBigFountain].min, ValueOf(keys, "minTimeWithoutVisitors_BigFountain"));
    EXPECT_EQ(b.bands[4].weight, ValueOf(keys, "Interaction5_weight"));
    const int32_t maple = CPlantValues::KindIndex(93);
    EXPECT_STREQ(CPlantValues::KindPrefix(maple), "TreeMaple");
    EXPECT_EQ(p.grow[maple][3].max, ValueOf(keys, "TreeMaple_maxTimeToGrowStage4"));
    EXPECT_EQ(p.die[CPlantValues::KindIndex(87)][CPlantValues::kExtraStage].min,
              ValueOf(keys, "FlowerLily_minTimeToDieStageEx"));
    EXPECT_EQ(p.needWater[CPlantValues::KindIndex(101)][0].min, ValueOf(keys, "BushFern_minTimeNeedWaterStage1"));
    EXPECT_EQ(p.extraAttractiveWeight[4], ValueOf(keys, "TreeCedar_Extra_AtractiveWeight"));
    EXPECT_EQ(p.treeBands[7].trees.min, ValueOf(keys, "Limit8_minTrees"));
    EXPECT_EQ(p.treeBands[7].extraStageCap, ValueOf(keys, "MaxTreesBonusStage_8"));
    EXPECT_EQ(t.seedFlower[4], ValueOf(keys, "maxQtyUse_SeedFlowerSunFlower"));
}

TEST_F(ValuesTest, ShippedFilesReadCleanAndKeepTheGardenGentle) {
    const CGameWindowValues w = CGameWindowValues::Read(CValuesFile(Shipped("gameWindowValues.lua")));
    const CValuesFile items(Shipped("itemValues.lua"));
    const CBuildValues b = CBuildValues::Read(items);
    const CPlantValues p = CPlantValues::Read(items);
    ASSERT_TRUE(items.Ran());
    // An empty log means the shipped files hold no bad number and no reversed range.
    EXPECT_EQ(LogText(), "");

    EXPECT_GT(w.timeEndWeek, 0);
    EXPECT_GT(w.timeToSave, 0);
    // The timers the plants consult: daisies for flowers, elms for trees.
    auto growth = [&](int32_t id, bool longest) {
        int32_t sum = 0;
        for (int s = 0; s < 4; ++s) {
            const CValuesRange& r = p.grow[CPlantValues::KindIndex(id)][s];
            sum += longest ? r.max : r.min;
        }
        return sum;
    };
    EXPECT_GE(growth(80, false), 2 * 60000) << "a daisy opens after 2 to 4 minutes";
    EXPECT_LE(growth(80, true), 4 * 60000);
    EXPECT_GE(growth(90, false), 8 * 60000) << "a tree is full-grown after 8 to 12 minutes";
    EXPECT_LE(growth(90, true), 12 * 60000);
    for (int32_t id : {80, 90, 100}) {
        const int32_t kind = CPlantValues::KindIndex(id);
        EXPECT_GE(p.needWater[kind][0].min, 5 * 60000) << id << " wants water every 5 to 7 minutes";
        EXPECT_LE(p.needWater[kind][0].max, 7 * 60000) << id;
        // Six steps of the death timer (stage 1 pair) kill a thirsty plant,
        // 8 to 10 minutes after it asked for water.
        EXPECT_GE(6 * p.die[kind][0].min, 8 * 60000) << id;
        EXPECT_LE(6 * p.die[kind][0].max, 10 * 60000) << id;
    }
    // A busy statue gets dirty (three wear steps at the busiest weight)
    // within 10 to 15 minutes on average.
    const int32_t bear = CBuildValues::kBearStatue;
    // The mean step at the busiest weight, index 4, times three steps, divided by breakChance read
    // as a percent. A 150000 ms step at 50 gives 3 × 150000 × 100 / 50 = 900000, exactly 15
    // minutes.
    const double step = (b.breakTime[bear][4].min + b.breakTime[bear][4].max) / 2.0;
    const double dirty = 3 * step * 100.0 / b.breakChance[bear];
    EXPECT_GE(dirty, 10 * 60000.0);
    EXPECT_LE(dirty, 15 * 60000.0);
}

}  // namespace
