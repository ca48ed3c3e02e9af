// The interface values: the reading rule, the key list, the price tables and
// the free-item schedules, and the controller built from the shipped file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/foundation/TLog.h"
#include "game/interface/values/CGuiActionValues.h"
#include "game/world/values/CValuesFile.h"
#include "tests/game/interface/HudFixture.h"
#include "tests/harness/TestHarness.h"

namespace {

// Each test writes its log into the test folder and closes it afterwards, so LogText reads only
// what that test produced.
class GuiValuesTest : public ::testing::Test {
protected:
    void SetUp() override { InitLog(testharness::TestDir().c_str()); }
    void TearDown() override { InitLog(nullptr); }

    // Writes the Lua text to values.lua in the test folder and reads it back through CValuesFile.
    // A failed write is reported, but the read still runs.
    static CGuiActionValues Read(const std::string& text) {
        const std::string path = testharness::TestDir() + "/values.lua";
        EXPECT_TRUE(testharness::WriteFile(path, text));
        return CGuiActionValues::Read(CValuesFile("::" + path));
    }
    static std::string LogText() { return testharness::ReadFile(GetLogPath().CStr()); }
};

// Numbers truncate toward zero (1500.9 gives 1500, -20.5 gives -20). A string reads 0 and is
// logged, nil reads 0 silently, and 1e12 clamps to INT32_MAX and is logged. wellPrice stays 7 each
// time, so one bad key does not spoil its neighbours.
TEST_F(GuiValuesTest, NumbersFollowTheGardenRule) {
    struct Case {
        const char* value;
        int32_t money;
        bool logged;
    };
    const Case cases[] = {
        {"1500.9", 1500, false}, {"-20.5", -20, false}, {"'12'", 0, true},
        {"'x'", 0, true},        {"nil", 0, false},     {"1e12", INT32_MAX, true},
    };
    for (const Case& c : cases) {
        // The log is started again for every case, because the check below searches the whole log
        // text for the key name.
        InitLog(testharness::TestDir().c_str());
        const CGuiActionValues v = Read(std::string("GUIActionManager = { Prices = { initMoney = ") + c.value +
                                        ", wellPrice = 7 }, Messages = {}, Certificates = {}, FreeItems = {} }");
        EXPECT_EQ(v.initMoney, c.money) << c.value;
        EXPECT_EQ(v.wellPrice, 7) << c.value;
        EXPECT_EQ(LogText().find("initMoney") != std::string::npos, c.logged) << c.value;
    }
}

// A missing Prices table leaves all its keys at zero while Messages is still read. The table's
// name must appear in the log just once, however many keys it lacks.
TEST_F(GuiValuesTest, AMissingTableReadsZeroAndIsLoggedOnce) {
    const CGuiActionValues v = Read("GUIActionManager = { Messages = { InitMsgOpenTime = 4000 } }");
    EXPECT_EQ(v.initMoney, 0);
    EXPECT_EQ(v.shovelPrice, 0);
    EXPECT_EQ(v.InitMsgOpenTime, 4000);
    const std::string log = LogText();
    const size_t first = log.find("Prices");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("Prices", first + 1), std::string::npos) << "logged more than once:\n" << log;
}

// Sale names match whole: tshirtKioskPrice is set, yet "tshirt" is found by neither lookup, while
// "shirt" gives initPriceShirt's 10 at index 4 of the five entries.
TEST_F(GuiValuesTest, SalePriceLookups) {
    const CGuiActionValues v =
        Read("GUIActionManager = { Prices = { shovelPrice = 20, tshirtKioskPrice = 500, initPriceShirt = 10 } }");
    const auto sales = v.SalePrices();
    ASSERT_EQ(sales.size(), 5u);
    EXPECT_EQ(FindNamedValue(sales, "tshirt"), -1);
    EXPECT_EQ(FindNamedValue(sales, "shirt"), 10);
    EXPECT_EQ(FindNamedIndex(sales, "shirt"), 4);
    EXPECT_EQ(FindNamedIndex(sales, "tshirt"), -1);
}

std::vector<int32_t> Ids(const std::vector<CFreeItemRecord>& list) {
    std::vector<int32_t> ids;
    for (const CFreeItemRecord& r : list) ids.push_back(r.m_itemId);
    return ids;
}

// Three items get distinct limits and sixteen get 100. The sort puts 10, 30 and 50 first (ids 1,
// 3, 0), then the ties at 100 in their building order.
TEST_F(GuiValuesTest, FreeItemsSortStablyByLimit) {
    // Expected orders: Python's sorted(list, key=limit) of the building order.
    const CGuiActionValues v = Read(
        "local f = { SeedBush_ID = 50, SeedNarcissus_ID = 10, StatueBear_ID = 30 }\n"
        "for _, k in ipairs({'TreePalm_ID','SeedTulip_ID','BigFountain_ID','TreeJacaranda_ID','SeedLupin_ID',\n"
        "  'SmallFountain_ID','SeedBushFern_ID','TreeCedar_ID','SeedLily_ID','SeedBushHosta_ID','StatueLion_ID',\n"
        "  'SeedSunflower_ID','TreeRed_ID','SeedRose_ID','Seedantedeschia_ID','StatuePeasant_ID'}) do f[k] = 100 end\n"
        "f.Toy_ID = -1\n"
        "GUIActionManager = { FreeItems = f }");
    const auto items = v.FreeItems();
    ASSERT_EQ(items.size(), 19u);
    EXPECT_EQ(items[0], (CFreeItemRecord{1, 10}));
    EXPECT_EQ(items[1], (CFreeItemRecord{3, 30}));
    EXPECT_EQ(items[2], (CFreeItemRecord{0, 50}));
    EXPECT_EQ(Ids(items), (std::vector<int32_t>{1, 3, 0, 2, 4, 18, 17, 5, 6, 7, 8, 9, 12, 10, 11, 13, 14, 15, 16}));
    EXPECT_EQ(Ids(v.FreeVisitorItems()), (std::vector<int32_t>{4, 0, 2, 3, 1}));
    // Every limit missing: the building order stays.
    EXPECT_EQ(Ids(Read("GUIActionManager = {}").FreeVisitorItems()), (std::vector<int32_t>{0, 2, 3, 4, 1}));
}

// Each data line holds file, path and key separated by whitespace; blank and '#' lines are
// skipped. The 266 keys from Keys() must match them one for one, in the same order.
TEST_F(GuiValuesTest, KeysAreTheListedOnesInReadingOrder) {
    std::ifstream in(testharness::DataDir() + "/interface/gui-action-values-keys.txt");
    std::vector<std::string> listed;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string file, path, key;
        fields >> file >> path >> key;
        listed.push_back(path + " " + key);
    }
    std::vector<std::string> code;
    for (const CGuiActionValues::Key& key : CGuiActionValues::Keys())
        code.push_back(std::string("GUIActionManager.") + key.table + " " + key.name);
    EXPECT_EQ(code.size(), 266u);
    EXPECT_EQ(code, listed);
}

// The first argument picks the certificate record (0 reads CertGarden_ keys, 11 reads
// AwardAmbPres_). "empty" maps to _Reward_Unlock. An unset key or an unknown medal name gives 0.
TEST_F(GuiValuesTest, RewardsByRecordAndName) {
    const CGuiActionValues v = Read(
        "GUIActionManager = { Certificates = { CertGarden_Reward_Unlock = 1, CertGarden_Reward_Gold = 4,"
        " AwardAmbPres_Reward_Silver = 33 } }");
    EXPECT_EQ(v.Reward(0, "empty"), 1);
    EXPECT_EQ(v.Reward(0, "gold"), 4);
    EXPECT_EQ(v.Reward(11, "silver"), 33);
    EXPECT_EQ(v.Reward(12, "gold"), 0);
    EXPECT_EQ(v.Reward(0, "platinum"), 0);
}

class ShippedValuesTest : public interfacetest::HudFixture {};

// Built from the shipped file, the purse starts positive and the shown money equals it. Every shop
// item is priced, and both free lists are built and sorted. The first medal needs a positive
// threshold, while the third has the empty statistic and counts as reached from the start.
TEST_F(ShippedValuesTest, ANewGardenBuildsItsControllerFromTheShippedFile) {
    CGUIActionManager* hud = CGUIActionManager::Instance();
    ASSERT_NE(hud, nullptr);
    EXPECT_GT(CPurse::Get().Money(), 0);
    EXPECT_EQ(hud->m_shownMoney, CPurse::Get().Money());
    for (const catalogue::Item& item : catalogue::ShopItems()) EXPECT_GT(CShopPrices::Get().Of(item), 0) << item.name;
    ASSERT_EQ(hud->m_freeItems.size(), 19u);
    EXPECT_EQ(hud->m_freeItems.front().m_itemId, 0);  // the bush seeds first
    ASSERT_EQ(hud->m_freeVisitorItems.size(), 5u);
    EXPECT_EQ(hud->m_freeVisitorItems.front().m_itemId, 0);  // the lemonade kiosk first
    EXPECT_GT(hud->mCertificates.GetReward(0, "empty"), 0);
    EXPECT_GT(hud->mCertificates.m_certificateRules[0].m_medals[0][0].m_threshold, 0);
    EXPECT_EQ(hud->mCertificates.m_certificateRules[0].m_medals[0][2].m_statisticId, kEmptyStatistic);
    EXPECT_EQ(hud->mCertificates.m_certificateRules[0].m_medals[0][2].m_reached, 1);
    EXPECT_EQ(hud->mCertificates.m_certificateRules[0].m_medals[0][0].m_reached, 0);
}

// When a save exists, the free lists start empty and are filled only by Restore calls, whose
// arguments are index, item id and limit. An index that skips ahead is dropped and logged.
TEST_F(ShippedValuesTest, ASavedGardenRestoresItsListsInSavedOrder) {
    garden->saveExists = true;
    CGUIActionManager* hud = CGUIActionManager::Instance();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->m_freeItems.empty());
    EXPECT_TRUE(hud->m_freeVisitorItems.empty());
    EXPECT_GT(hud->m_values.SeedBush_maxTime, 0);  // per-item keys read all the same
    hud->RestoreFreeItem(0, 7, 90);
    hud->RestoreFreeItem(1, 2, 10);
    hud->RestoreFreeItem(5, 4, 1);  // out of order: skipped, logged
    hud->RestoreFreeVisitorItem(0, 3, 4);
    EXPECT_EQ(hud->m_freeItems, (std::vector<CFreeItemRecord>{{7, 90}, {2, 10}}));
    EXPECT_EQ(hud->m_freeVisitorItems, (std::vector<CFreeItemRecord>{{3, 4}}));
    EXPECT_TRUE(LogHas("restored out of order"));
}

}  // namespace
