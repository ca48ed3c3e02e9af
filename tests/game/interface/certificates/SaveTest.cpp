// The messages a save keeps: a finished garden reloads paying nothing
// twice, a chain in the middle announces its next item, and a save made on
// leaving the garden advances the message on screen without its window.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/foundation/TFile.h"
#include "game/interface/hud/CGuiHudLink.h"
#include "game/world/save/CSaveGame.h"
#include "tests/game/interface/certificates/CertificatesFixture.h"

namespace {

using certtest::CertificatesFixture;

// Fixture for in-memory round trips: the values are taken from one controller and handed to a new
// one, with no save file involved.
class MessageSave : public CertificatesFixture {
protected:
    // The save's values, then a fresh controller for the reload.
    CHudSaveValues SaveAndReopen() {
        // Taken before Shutdown, because the controller that holds them is torn down; hud is then
        // reassigned so later calls reach the new controller and not the old pointer.
        const CHudSaveValues saved = hud->GetSaveValues();
        CGUIActionManager::Shutdown();
        hud = CGUIActionManager::Instance();
        // Binding comes before SetSaveValues because binding resets the catalogue slots to the
        // start assortment, as the binding tests show; the other order would wipe the loaded
        // unlocked and seen flags.
        hud->BindWidgets();
        hud->SetSaveValues(saved);
        return saved;
    }
};

// With every message gone, the round trip must not bring any back, must keep the money, and must
// not open a message even after a long wait.
TEST_F(MessageSave, AFinishedGardenReloadsWithNoMessageAndItsMoney) {
    hud->mMessages.RegisterUnlockMessages();
    while (!hud->mMessages.m_messages.empty()) hud->mMessages.RemoveMessage(hud->mMessages.m_messages.back().get());
    CPurse::Get().Set(12345);
    const CHudSaveValues saved = SaveAndReopen();
    EXPECT_TRUE(saved.messages.empty());
    // Registering again after the reload is what a new garden does, so the saved state alone must
    // stop the unlock messages from being added a second time.
    hud->mMessages.RegisterUnlockMessages();
    EXPECT_TRUE(hud->mMessages.m_messages.empty());
    EXPECT_EQ(CPurse::Get().Money(), 12345);
    // A jump of 100000 makes any timed message due, so an empty result shows that nothing is
    // waiting and not that it is too early.
    time.clock += 100000;
    hud->mMessages.EvaluateCertificates();
    EXPECT_EQ(hud->mMessages.m_messageShowing, 0);
}

// Three chain records at different stages must come back pointing at the next catalogue item of
// their chain, and the count must match the four kept records.
TEST_F(MessageSave, AChainInTheMiddleAnnouncesItsNextItem) {
    hud->mMessages.RegisterUnlockMessages();
    Keep({0, 13, 16, 17});
    hud->m_freeItems = {{3, 10}, {7, 20}};
    hud->m_freeVisitorItems = {{2, 5}};
    // The stages differ so that the reload must use each record's own stage to choose its slot.
    Record(13)->m_stage = 2;
    Record(16)->m_stage = 1;
    Record(17)->m_stage = 1;
    hud->mShop.FindCatalogueSlot("lemonade")->m_seen = 1;
    SaveAndReopen();
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 13, 16, 17}));
    EXPECT_EQ(Record(13)->m_slot, hud->mShop.FindCatalogueSlot("bearstatue"));
    EXPECT_EQ(Record(16)->m_slot, hud->mShop.FindCatalogueSlot("hotdog"));
    EXPECT_EQ(Record(17)->m_slot, hud->mShop.FindCatalogueSlot("trashcan"));
    EXPECT_EQ(hud->mMessages.m_lemonadePlaced, 1);  // from the lemonade kiosk's slot
    // Four, one for each id passed to Keep.
    EXPECT_EQ(hud->mMessages.m_messageCount, 4);
}

// A save on leaving must move a showing certificate message on to its next stage without opening
// its window, which the clock staying unpaused shows; an autosave must do the same.
TEST_F(MessageSave, LeavingAdvancesACertificateMessageWithoutItsWindow) {
    hud->mMessages.RegisterUnlockMessages();
    Keep({0});
    // With both limits at zero, the first evaluation finds the message's triggers met and shows
    // it.
    Record(0)->m_triggerLimit[0] = Record(0)->m_triggerLimit[1] = 0;
    time.clock = 5000;
    hud->mMessages.EvaluateCertificates();
    ASSERT_EQ(hud->mMessages.m_messageShowing, 1);
    // With autosave off, the save counts as the one made on leaving.
    garden->clock.autosaveOn = false;
    const CHudSaveValues saved = hud->GetSaveValues();
    ASSERT_EQ(saved.messages.size(), 1u);
    // The message showing is written as already past its current stage.
    EXPECT_EQ(saved.messages[0].criteriaMet, 1);  // written in its next stage
    EXPECT_FALSE(garden->clock.paused);
    // An autosave advances it the same way: the diploma does not open by
    // itself in the middle of the game.
    garden->clock.autosaveOn = true;
    Record(0)->m_triggerLimit[0] = Record(0)->m_triggerLimit[1] = 0;
    // Both values are cleared so the evaluation is not held back by the earlier message still
    // counting as shown or by the wait set after a message closes.
    hud->mMessages.m_messageShowing = 0;
    hud->mMessages.m_nextMessageTime = 0;
    hud->mMessages.EvaluateCertificates();
    ASSERT_EQ(hud->mMessages.m_messageShowing, 1);
    // The returned values are not needed; the check is that saving leaves the clock running.
    hud->GetSaveValues();
    EXPECT_FALSE(garden->clock.paused);
}

// The certificates and messages through the garden's save file, decoded by
// the save's independent Python reader and compared with what the
// controller held; then a new controller loads the file.
class MessageSaveFile : public CertificatesFixture {
protected:
    // The save is written under the test folder: data folders point at its user and common
    // subfolders, the HUD link is installed for the save code, and the "user:" name resolves into
    // the user folder.
    void SetUp() override {
        CertificatesFixture::SetUp();
        std::filesystem::create_directories(testharness::TestDir() + "/user");
        SetDataFolders((testharness::TestDir() + "/user").c_str(), (testharness::TestDir() + "/common").c_str(),
                       TString());
        CHudLink::Set(&link);
        garden->saveFileName = "user:certificates.sav";
    }
    void TearDown() override {
        // Cleared before the fixture's link member is destroyed, so no dangling pointer outlives
        // the test.
        CHudLink::Set(nullptr);
        // The file system remembers where a written name went.
        GetFileAliasMap().erase("user:certificates.sav");
        SetDataFolders(TString(), TString(), TString());
        CertificatesFixture::TearDown();
    }
    // What the controller holds, in the reader's expected-file lines.
    std::string Expected() const {
        // Formats one line as the key and its values separated by spaces, e.g. line("money",
        // {1360, 1360}) gives "money 1360 1360\n".
        auto line = [](const char* key, std::initializer_list<int32_t> values) {
            std::string text = key;
            for (int32_t v : values) text += " " + std::to_string(v);
            return text + "\n";
        };
        // Lines follow in this order: money, bronze, suppress, then one line per message, then
        // free items, then one per certificate.
        std::string text =
            line("money", {CPurse::Get().Money(), hud->m_shownMoney}) +
            line("bronze", {hud->mCertificates.m_bronzeAwards}) +
            line("suppress", {hud->mMessages.m_suppressItemMessages, hud->mMessages.m_suppressCertMessages});
        for (const auto& m : hud->mMessages.m_messages) {
            // Week is the limit of the last trigger whose value counts weeks, or 0 when no trigger
            // does.
            int32_t week = 0;
            for (int32_t n = 0; n < CMessageRecord::kTriggers; ++n)
                if (m->m_triggerValue[n].IsWeek()) week = m->m_triggerLimit[n];
            text += line("message", {m->m_stage, m->m_messageId, m->m_kind, m->m_stageCount, week});
        }
        // The leading 0 or 1 tells the garden's free items from the visitors' in the one "free"
        // key.
        for (const CFreeItemRecord& r : hud->m_freeItems) text += line("free", {0, r.m_itemId, r.m_limit});
        for (const CFreeItemRecord& r : hud->m_freeVisitorItems) text += line("free", {1, r.m_itemId, r.m_limit});
        // Each certificate line holds its index, its unlocked flag, then three flags per medal
        // from bronze to gold: criteria reached, done, awarded.
        for (int32_t k = 0; k < kCertificateCount; ++k) {
            std::string flags = "certificate " + std::to_string(k) + " " +
                                std::to_string(hud->mCertificates.m_certificateStatus[k].m_unlocked);
            for (const char* medal : {kMedalBronze, kMedalSilver, kMedalGold})
                flags += " " + std::to_string(hud->mCertificates.AreMedalCriteriaReached(k, medal)) + " " +
                         std::to_string(hud->mCertificates.IsMedalDone(k, medal)) + " " +
                         std::to_string(hud->mCertificates.IsMedalAwarded(k, medal));
            text += flags + "\n";
        }
        return text;
    }
    void SaveAndCompareWithReader() {
        // A message on screen would be written in its next stage, as the leaving test shows, and
        // the expected text would no longer match the file.
        ASSERT_EQ(hud->mMessages.m_messageShowing, 0) << "the test saves between messages";
        // Built before SaveGame so it records the controller's state at the moment the save began.
        const std::string expected = Expected();
        ASSERT_TRUE(save::SaveGame(*garden));
        const std::string expectedPath = testharness::TestDir() + "/certificates-expected.txt";
        ASSERT_TRUE(testharness::WriteFile(expectedPath, expected));
        // The check comes after the save and the expected file, so a machine without python3 still
        // exercises SaveGame before skipping.
        if (std::system("python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "python3 is not installed";
        const std::string command = "python3 " + testharness::DataDir() +
                                    "/../game/interface/certificates/read_certificates.py " + testharness::TestDir() +
                                    "/user/certificates.sav " + expectedPath;
        // On failure, the command and expected text are printed so the run can be repeated by
        // hand.
        EXPECT_EQ(0, std::system(command.c_str())) << command << "\n" << expected;
    }
    // A new controller loads the garden and registers what a new garden would.
    void Reload() {
        // Unlike SaveAndReopen, the values come from the file through LoadGame; statistics are
        // reset first so the reloaded garden's figures come only from the load.
        CGUIActionManager::Shutdown();
        hud = CGUIActionManager::Instance();
        hud->BindWidgets();
        CStatistics::Instance().Reset();
        save::LoadGame(*garden);
        // Registered after the load, as in SaveAndReopen, so the loaded state decides which
        // messages come back.
        hud->mMessages.RegisterUnlockMessages();
    }
    CGuiHudLink link;
};

TEST_F(MessageSaveFile, AGardenInTheMiddleOfItsCertificatesAndChains) {
    CGuiActionValues& v = hud->m_values;
    // Flowers 10 and trees 1 unlock gardening, 20 and 3 give bronze, 40 and 6 give silver; the
    // figures set below fall between bronze and silver.
    v.CertGarden_MaxFlowers_UnLock = 10;
    v.CertGarden_MaxTrees_UnLock = 1;
    v.CertGarden_MaxFlowers_Bronze = 20;
    v.CertGarden_MaxTrees_Bronze = 3;
    v.CertGarden_MaxFlowers_Silver = 40;
    v.CertGarden_MaxTrees_Silver = 6;
    v.CertTourism_VisitorsTotal_UnLock = 30;
    v.CertTourism_WeekCounter_Bronze = 2;
    v.SeedBush_maxAtract = 5;
    v.SeedBush_maxTime = 0;
    v.Lemonade_maxVisitors = 30;
    v.Bench_maxVisitors = 500;
    for (int32_t k = 0; k < kCertificateCount; ++k)
        for (const char* step : {"empty", kMedalBronze, kMedalSilver, kMedalGold})
            hud->mCertificates.SetReward(k, 100 + 10 * k, step);
    hud->mMessages.RegisterUnlockMessages();
    Keep({0, 2, 13, 16});
    CPurse::Get().Set(1000);
    stats.week = 3;
    stats.plants.flowers = 25;  // past the unlock and bronze, short of silver
    stats.plants.trees = 4;
    stats.visitors.entered = 40;
    CVisitorSaveValues wish;
    wish.totalWish = 50;
    visitors.SetSaveValues(wish);
    // Ten rounds let the kept messages advance to the stages asserted below.
    for (int32_t i = 0; i < 10; ++i) ShowAndClose();
    // The gardening certificate in silver's stage, tourism waiting for its
    // weeks, the seed bush and the lemonade announced.
    ASSERT_EQ(Ids(), (std::vector<int32_t>{0, 2, 13, 16}));
    ASSERT_EQ(Record(0)->m_stage, 2);
    ASSERT_EQ(Record(2)->m_stage, 1);
    ASSERT_EQ(Record(13)->m_stage, 1);
    ASSERT_EQ(Record(16)->m_stage, 1);
    ASSERT_EQ(hud->mCertificates.m_bronzeAwards, 1);
    // 1360 in all: 100 and 100 for certificate 0, and 160, which by the reward formula is
    // certificate 6.
    EXPECT_EQ(CPurse::Get().Money(), 1000 + 100 + 100 + 160);  // gardening's unlock and bronze, tourism's unlock
    SaveAndCompareWithReader();

    // Copied before the reload so the loaded list can be compared with what was saved.
    const std::vector<CFreeItemRecord> freeItems = hud->m_freeItems;
    Reload();
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 2, 13, 16}));
    // The same 1360: reloading paid no reward again.
    EXPECT_EQ(CPurse::Get().Money(), 1360);
    EXPECT_EQ(hud->mCertificates.m_bronzeAwards, 1);
    EXPECT_TRUE(hud->mCertificates.m_certificateStatus[0].m_unlocked);
    EXPECT_TRUE(hud->mCertificates.IsMedalAwarded(0, kMedalBronze));
    EXPECT_FALSE(hud->mCertificates.IsMedalAwarded(0, kMedalSilver));
    EXPECT_EQ(Record(0)->m_iconWindow, Widget("MedalGroup", "SilverMedalSmall"));
    // 40 is CertGarden_MaxFlowers_Silver, the target of the silver stage the record is in.
    EXPECT_EQ(Record(0)->m_triggerLimit[0], 40);
    EXPECT_EQ(Record(2)->m_triggerLimit[1], 5) << "the streak saved, not restarted";
    EXPECT_EQ(hud->m_freeItems, freeItems);
    ASSERT_FALSE(freeItems.empty());
    EXPECT_EQ(Record(13)->m_itemId, freeItems.front().m_itemId) << "the chain announces its next item";
    EXPECT_EQ(Record(16)->m_slot, hud->mShop.FindCatalogueSlot("bench"));
}

// The file version of the finished-garden case: every certificate unlocked and gold awarded for
// certificate 0; after the reload no message appears and no reward is paid, even after a long
// wait.
TEST_F(MessageSaveFile, AFinishedGardenReloadsPayingNothingTwice) {
    hud->mMessages.RegisterUnlockMessages();
    for (int32_t k = 0; k < kCertificateCount; ++k) hud->mCertificates.m_certificateStatus[k].m_unlocked = 1;
    hud->mCertificates.SetMedalCriteriaReached(0, kMedalGold, true);
    hud->mCertificates.SetMedalDone(0, kMedalGold, true);
    hud->mCertificates.SetMedalAwarded(0, kMedalGold, true);
    while (!hud->mMessages.m_messages.empty()) hud->mMessages.RemoveMessage(hud->mMessages.m_messages.back().get());
    CPurse::Get().Set(12345);
    SaveAndCompareWithReader();

    Reload();
    EXPECT_TRUE(hud->mMessages.m_messages.empty());
    EXPECT_EQ(CPurse::Get().Money(), 12345);
    EXPECT_TRUE(hud->mCertificates.IsMedalAwarded(0, kMedalGold));
    time.clock += 100000;
    hud->mMessages.EvaluateCertificates();
    EXPECT_EQ(hud->mMessages.m_messageShowing, 0);
    EXPECT_EQ(CPurse::Get().Money(), 12345);
}

// The game never saves a negative amount: such a field is damaged, and the
// garden reloads with nothing, saying so in the log.
TEST_F(MessageSave, NegativeSavedMoneyLoadsAsNothingWithALogLine) {
    // Starts from real save values so only the two money fields are damaged.
    CHudSaveValues saved = hud->GetSaveValues();
    saved.money = INT32_MIN;
    saved.moneyShown = -1;
    hud->SetSaveValues(saved);
    EXPECT_EQ(CPurse::Get().Money(), 0);
    EXPECT_EQ(hud->m_shownMoney, 0);
    // The money appears in the log as a signed decimal, so INT32_MIN prints as -2147483648.
    EXPECT_NE(testharness::ReadFile(GetLogPath().CStr()).find("saved money -2147483648 (shown -1) is below 0"),
              std::string::npos);
}

}  // namespace
