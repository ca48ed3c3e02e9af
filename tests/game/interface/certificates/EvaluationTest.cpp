// The evaluation of the unlock messages over scripted statistics: week
// streaks, at-most triggers, item delays, what a shown stage grants.
#include "tests/game/interface/certificates/CertificatesFixture.h"

namespace {

using certtest::CertificatesFixture;

// Setup for the evaluation tests. Gardening unlocks at 5 flowers and 2 trees and pays 300. The
// environmental certificate unlocks at 2 trash cans, at most 1 litter and 1 plant complaint, and a
// 3-week streak. Floriculture needs 1 flower seed. The lemonade delay is 500 ticks and a
// certificate message stays open 4000.
class Evaluation : public CertificatesFixture {
protected:
    void SetUp() override {
        CertificatesFixture::SetUp();
        CGuiActionValues& v = hud->m_values;
        v.CertGarden_MaxFlowers_UnLock = 5;
        v.CertGarden_MaxTrees_UnLock = 2;
        v.CertGarden_Reward_Unlock = 300;
        v.CertGarden_MaxFlowers_Bronze = 10;
        v.CertGarden_MaxTrees_Bronze = 3;
        v.CertAmbitental_MaxTrashCans_UnLock = 2;
        v.CertAmbitental_WeekTrashComplaints_UnLock = 1;
        v.CertAmbitental_WeekDeadPlantsComplaints_UnLock = 1;
        v.CertAmbitental_WeekCounter_UnLock = 3;
        v.AwardFloric_MaxFlowerSeedsShop_UnLock = 1;
        v.GarbageBag_maxTime = 500;
        v.InitCertMsgTime = 4000;
        v.InitFreeItemMsgTime = 3000;
        v.InitMsgOpenTime = 1000;
        for (int32_t k = 0; k < kCertificateCount; ++k) hud->mCertificates.SetReward(k, v.Reward(k, "empty"), "empty");
        // The week is set before registering because streaks count from the week they are set up
        // in: the environmental streak is due at 2 + 3 = 5.
        stats.week = 2;
        hud->mMessages.RegisterUnlockMessages();
    }
};

// Two quiet week ends (weeks 3 and 4) are not enough; the record is queued only when week 5 is
// reached.
TEST_F(Evaluation, AWeekStreakEndsAtItsWeekOnlyWhenEveryWeekEndHeld) {
    Keep({3});
    stats.buildings.trashCans = 2;  // streak set up in week 2: due in week 5
    ASSERT_EQ(Record(3)->m_triggerLimit[3], 5);
    EndWeek();  // week 3, no complaints
    EndWeek();  // week 4
    EXPECT_FALSE(Queued(3));
    EndWeek();  // week 5
    EXPECT_TRUE(Queued(3));
}

TEST_F(Evaluation, ABadWeekRestartsTheStreakFromThatWeek) {
    Keep({3});
    stats.buildings.trashCans = 2;
    EndWeek();                            // week 3
    // These complaints move to last week's figures when the week rolls over. That makes week 4
    // fail the at-most-1 limit and restart the streak at 4 + 3 = 7.
    stats.thisWeek.litterComplaints = 2;  // too many litter complaints this week
    EndWeek();                            // week 4: restart, due in week 7
    EXPECT_EQ(Record(3)->m_triggerLimit[3], 7);
    EndWeek();  // 5
    EndWeek();  // 6
    EXPECT_FALSE(Queued(3));
    EndWeek();  // 7
    EXPECT_TRUE(Queued(3));
}

// Exactly one complaint of each kind, at the due week 5, still meets the at-most-1 triggers.
TEST_F(Evaluation, AtMostTriggersAcceptTheirLimit) {
    Keep({3});
    stats.buildings.trashCans = 2;
    stats.week = 5;
    stats.lastWeek.litterComplaints = 1;
    stats.lastWeek.plantComplaints = 1;
    hud->mMessages.EvaluateCertificates();
    EXPECT_TRUE(Queued(3));
}

// When the due week arrives with no trash cans, the streak is not kept waiting: it restarts at 5 +
// 3 = 8.
TEST_F(Evaluation, AStreakThatRanOutWhileAConditionFailsStartsAgain) {
    Keep({3});
    stats.week = 5;  // due, but no trash cans yet
    hud->mMessages.EvaluateCertificates();
    EXPECT_FALSE(Queued(3));
    EXPECT_EQ(Record(3)->m_triggerLimit[3], 8);
}

// The delay begins at the first evaluation that sees the lemonade flag: 2000 + 500 = 2500. At
// exactly 2500 the record is not queued; it is queued only once the clock is past 2500.
TEST_F(Evaluation, AnItemDelayCountsFromTheFirstUpdateItsFlagHeldAndIsStrict) {
    Keep({17});
    hud->mMessages.m_lemonadePlaced = 1;
    time.clock = 2000;
    hud->mMessages.EvaluateCertificates();  // delay ends at 2500
    EXPECT_EQ(Record(17)->m_triggerLimit[1], 2500);
    time.clock = 2500;
    hud->mMessages.EvaluateCertificates();
    EXPECT_FALSE(Queued(17));
    time.clock = 2501;
    hud->mMessages.EvaluateCertificates();
    EXPECT_TRUE(Queued(17));
}

// The floriculture award (record 4) already has its 5 seeds but stays unqueued until the gardening
// certificate (record 0) is won. Once 5 flowers and 2 trees are met, the message shows at once and
// pays 300. It closes at 5000 + 4000 = 9000 and advances the record to stage 1. Only the next
// evaluation queues record 4.
TEST_F(Evaluation, ObtainingACertificatePaysItAndOpensItsAwards) {
    Keep({0, 4});
    const int32_t money = CPurse::Get().Money();
    stats.shop.flowerSeeds = 5;  // the Floriculture award waits for the certificate
    hud->mMessages.EvaluateCertificates();
    EXPECT_FALSE(Queued(4));
    stats.plants.flowers = 5;
    stats.plants.trees = 2;
    time.clock = 5000;
    hud->mMessages.EvaluateCertificates();
    ASSERT_EQ(hud->mMessages.m_currentMessage, Record(0));
    EXPECT_EQ(CPurse::Get().Money(), money + 300);
    EXPECT_TRUE(hud->mCertificates.m_certificateStatus[0].m_unlocked);
    EXPECT_TRUE(CPurse::Get().IsCounting());
    EXPECT_EQ(hud->mMessages.m_noticeEffectsOn, 1);
    EXPECT_EQ(hud->mMessages.m_messageCloseTime, 9000);
    EXPECT_EQ(Record(0)->m_stage, 1);
    hud->mMessages.EvaluateCertificates();
    EXPECT_TRUE(Queued(4));
}

TEST_F(Evaluation, AMedalSetsItsFlagsAndOnlyBronzeCounts) {
    Keep({0});
    hud->mCertificates.m_certificateStatus[0].m_unlocked = 1;
    CMessageRecord& gardening = *Record(0);
    // Each stage is filled, has its triggers 0 and 1 zeroed so they count as met, and is shown and
    // closed, one medal per pass.
    for (int32_t stage = 1; stage <= 3; ++stage) {
        gardening.m_stage = stage;
        hud->mMessages.FillMessageWindow(&gardening);
        gardening.m_triggerLimit[0] = gardening.m_triggerLimit[1] = 0;
        ShowAndClose();
    }
    // Three medals are shown but only bronze adds to the bronze count, while every medal gets all
    // three flags.
    EXPECT_EQ(hud->mCertificates.m_bronzeAwards, 1);
    for (const char* medal : {kMedalBronze, kMedalSilver, kMedalGold}) {
        EXPECT_TRUE(hud->mCertificates.AreMedalCriteriaReached(0, medal)) << medal;
        EXPECT_TRUE(hud->mCertificates.IsMedalDone(0, medal)) << medal;
        EXPECT_TRUE(hud->mCertificates.IsMedalAwarded(0, medal)) << medal;
    }
    EXPECT_EQ(Record(0), nullptr);  // gold closed: the record is gone
}

TEST_F(Evaluation, ShownItemsCountTheirShopKinds) {
    struct Case {
        int32_t message, itemId;
        const char* slot;
        int32_t plants, flowerSeeds, decos, statues;
    };
    const Case cases[] = {
        {13, 14, "seedrose", 1, 1, 0, 0},
        {13, 10, "lionstatue", 0, 0, 1, 1},
        {13, 6, "smallfountain", 0, 0, 1, 0},
        {16, 1, "bench", 0, 0, 0, 0},
    };
    // Each case starts from reset statistics and an empty message list, with one free item in both
    // lists. Trigger 1 is set far in the past and m_firstMet is set so that the show fires. The
    // case then compares the shop-kind counters before and after. Seeds count as plant goods and
    // flower seeds, the lion statue as a decoration and a statue, the fountain as a decoration
    // only, and the bench as none of them.
    for (const Case& c : cases) {
        stats.Reset();
        hud->mMessages.ClearMessages();
        hud->m_freeItems = {{c.itemId, 0}};
        hud->m_freeVisitorItems = {{c.itemId, 0}};
        hud->mMessages.RestoreMessage(0, c.message, 0, 1, MessageStageCount(c.message), 0);
        CMessageRecord& r = *hud->mMessages.m_messages.front();
        ASSERT_NE(r.m_slot, nullptr) << c.slot;
        EXPECT_EQ(r.m_slot->GetName(), TString(c.slot));
        r.m_triggerLimit[0] = 0;
        r.m_triggerLimit[1] = -100000;
        r.m_firstMet = 1;
        const CStatistics before = stats;
        visitors.calls.clear();
        ShowAndClose();
        EXPECT_EQ(stats.shop.plantGoods - before.shop.plantGoods, c.plants) << c.slot;
        EXPECT_EQ(stats.shop.flowerSeeds - before.shop.flowerSeeds, c.flowerSeeds) << c.slot;
        EXPECT_EQ(stats.shop.decorations - before.shop.decorations, c.decos) << c.slot;
        EXPECT_EQ(stats.shop.statues - before.shop.statues, c.statues) << c.slot;
        EXPECT_TRUE(hud->mShop.FindCatalogueSlot(c.slot)->m_unlocked) << c.slot;
        // The announced item left its list.
        EXPECT_TRUE((c.message == 13 ? hud->m_freeItems : hud->m_freeVisitorItems).empty()) << c.slot;
        const bool needs =
            std::find(visitors.calls.begin(), visitors.calls.end(), "SelectNeedsRow") != visitors.calls.end();
        // Only message 16 takes from the visitor list, and only it asks the visitor link to select
        // the needs row.
        EXPECT_EQ(needs, c.message == 16) << c.slot;
    }
    EXPECT_EQ(hud->m_kioskAvailable[0], 0);  // the bench is no kiosk
}

// With items 3, 0 and 7 listed, the show removes the entry for item 0 from the middle, and 3 and 7
// keep their order. The record's next slot is item 3's.
TEST_F(Evaluation, TheFirstItemOfAListLeavesItWhereverItStands) {
    Keep({13});
    hud->m_freeItems = {{3, 0}, {0, 5}, {7, 9}};
    CMessageRecord& bushes = *Record(13);
    bushes.m_triggerLimit[0] = -1;
    bushes.m_triggerLimit[1] = -100000;
    bushes.m_firstMet = 1;
    ShowAndClose();
    ASSERT_EQ(hud->m_freeItems.size(), 2u);
    EXPECT_EQ(hud->m_freeItems[0].m_itemId, 3);
    EXPECT_EQ(hud->m_freeItems[1].m_itemId, 7);
    EXPECT_EQ(Record(13)->m_slot->GetName(), TString("bearstatue"));  // the next stage: item 3
}

}  // namespace
