// Certificate records: a fresh controller's accessors, the unlock
// requirements, the week-streak restart and the weekly check.
#include "tests/game/interface/certificates/CertificatesFixture.h"

namespace {

using certtest::CertificatesFixture;

// Adds nothing to the certificates fixture; it only gives these tests their own group name.
class Rules : public CertificatesFixture {};

// Criterion 0 of every medal of every record starts unreached, so no medal counts as reached, done
// or awarded. Gardening's gold criterion 2 is the exception the test pins: its threshold is -1
// (empty), and an empty criterion reads as reached.
TEST_F(Rules, AFreshControllerHasNothingWonAndItsEmptyCriteriaReached) {
    for (int32_t k = 0; k < kCertificateCount; ++k) {
        EXPECT_FALSE(hud->mCertificates.m_certificateStatus[k].m_unlocked) << k;
        for (const char* medal : {kMedalBronze, kMedalSilver, kMedalGold}) {
            EXPECT_FALSE(hud->mCertificates.AreMedalCriteriaReached(k, medal)) << k << medal;
            EXPECT_FALSE(hud->mCertificates.IsMedalDone(k, medal)) << k << medal;
            EXPECT_FALSE(hud->mCertificates.IsMedalAwarded(k, medal)) << k << medal;
            EXPECT_FALSE(hud->mCertificates.IsCriterionReached(k, medal, 0)) << k << medal;
        }
    }
    EXPECT_TRUE(hud->mCertificates.IsCriterionReached(0, kMedalGold, 2));   // Gardening: two criteria
    EXPECT_EQ(hud->mCertificates.GetMedalThreshold(0, kMedalGold, 2), -1);  // empty
    // Clearing a medal's criteria keeps its empty ones reached.
    hud->mCertificates.SetMedalCriteriaReached(1, kMedalBronze, true);
    // Clearing bronze for record 1 resets its real criteria but must not clear criterion 1, which
    // stays reached because it is empty.
    hud->mCertificates.SetMedalCriteriaReached(1, kMedalBronze, false);
    EXPECT_TRUE(hud->mCertificates.IsCriterionReached(1, kMedalBronze, 1));
    // Setting only criterion 0 makes record 1's whole bronze medal reached, so the rest of its
    // bronze criteria count as empty here.
    hud->mCertificates.SetCriterionReached(1, kMedalBronze, 0, true);
    EXPECT_TRUE(hud->mCertificates.AreMedalCriteriaReached(1, kMedalBronze));
}

// Record 12 lies past the last record (the loop above stops below kCertificateCount), "tin" is no
// medal name, criterion 3 is past the three slots, and -1 and a null medal name are also invalid.
// Each one yields false or 0, except GetCriterionValue, which yields -1.
TEST_F(Rules, BadIndicesAndNamesAnswerZero) {
    EXPECT_FALSE(hud->mCertificates.IsCriterionReached(12, kMedalBronze, 0));
    EXPECT_FALSE(hud->mCertificates.IsCriterionReached(0, "tin", 2));
    EXPECT_FALSE(hud->mCertificates.IsCriterionReached(0, kMedalBronze, 3));
    EXPECT_EQ(hud->mCertificates.GetMedalThreshold(-1, kMedalBronze, 0), 0);
    EXPECT_EQ(hud->mCertificates.GetMedalThreshold(0, nullptr, 0), 0);
    EXPECT_EQ(hud->mCertificates.GetCriterionValue(12, 0), -1.0f);
    EXPECT_FALSE(hud->mMessages.CheckWeeklyCriterion(99, 0, 1));
    // A null record must be ignored; the test passes as long as this call returns.
    hud->mMessages.RestartWeekCount(nullptr);
}

// Criterion values are read from the statistics when asked for, not stored.
TEST_F(Rules, CriterionValuesAreTheStatisticsOfTheMoment) {
    stats.visitors.inPark = 17;
    stats.plants.dead = 40;
    stats.thisWeek.deadPlants = 3;
    // Record 7's criterion 0 reads the visitors now in the park (17); its criterion 1 is unused
    // and gives -1.
    EXPECT_EQ(hud->mCertificates.GetCriterionValue(7, 0), 17.0f);
    EXPECT_EQ(hud->mCertificates.GetCriterionValue(7, 1), -1.0f);
    // The preservation award counts this week's dead plants.
    EXPECT_EQ(hud->mCertificates.GetCriterionValue(11, 0), 3.0f);
}

// Each case is (record, requirement index, expected). Both requirement 2 and requirement 0 of
// record 1 give the flower-seed value 5. Record 3's requirement 3 gives the bushes value 9, and
// record 0's requirement 1 gives the trees value 4. An unset requirement, record 12, record -1 and
// requirement 4 all give 0.
TEST_F(Rules, UnlockRequirements) {
    CGuiActionValues& v = hud->m_values;
    v.AwardFloric_MaxFlowerSeedsShop_UnLock = 5;
    v.CertLand_MaxBushes_Unlock = 9;
    v.CertGarden_MaxTrees_UnLock = 4;
    struct Case {
        int32_t k, r, expected;
    };
    for (const Case& c : {Case{1, 2, 5}, Case{1, 0, 5}, Case{3, 3, 9}, Case{0, 1, 4}, Case{0, 2, 0}, Case{12, 0, 0},
                          Case{0, 4, 0}, Case{-1, 0, 0}})
        EXPECT_EQ(hud->mCertificates.GetUnlockRequirement(c.k, c.r), c.expected) << c.k << "," << c.r;
}

// Record 10 at stage 2 restarts its trigger 1 from the current week plus the silver week counter.
// This only happens once certificate 9 is unlocked: before that, trigger 1 stays at 4, and after
// it, 7 + 3 = 10.
TEST_F(Rules, AWeekRestartWaitsForTheParentCertificateAndCountsFromThisWeek) {
    hud->m_values.AwardRecycle_WeekCounter_Silver = 3;
    CMessageRecord r;
    r.m_messageId = 10;
    r.m_stage = 2;
    r.m_triggerLimit[1] = 4;
    stats.week = 7;
    hud->mMessages.m_rearmReason = 45;
    hud->mMessages.RestartWeekCount(&r);
    EXPECT_EQ(r.m_triggerLimit[1], 4);  // the Environmental certificate is missing
    hud->mCertificates.m_certificateStatus[9].m_unlocked = 1;
    hud->mMessages.RestartWeekCount(&r);
    EXPECT_EQ(r.m_triggerLimit[1], 10);
    // The environmental certificate's own streak is trigger 4, in every stage.
    hud->m_values.CertAmbitental_WeekCounter_UnLock = 2;
    CMessageRecord amb;
    amb.m_messageId = 3;
    hud->mMessages.RestartWeekCount(&amb);
    EXPECT_EQ(amb.m_triggerLimit[3], 9);
}

TEST_F(Rules, TheWeeklyCheckRestartsOnlyForAMissedCondition) {
    hud->m_values.CertAmbitental_WeekCounter_Bronze = 4;
    // Registering creates the records, so Record(3) can be found.
    hud->mMessages.RegisterUnlockMessages();
    CMessageRecord& amb = *Record(3);
    amb.m_stage = 1;
    // Filling the window at stage 1 gives the record its bronze criteria and a list position,
    // which CheckWeeklyCriterion takes as its first argument.
    hud->mMessages.FillMessageWindow(&amb);  // bronze: visitors >=, complaints <=, week 4
    const int32_t position = amb.m_position;
    struct Case {
        int32_t criterion;
        int32_t visitors, litter, plants;
        bool restarts;
    };
    // Limits for the three weekly criteria: at least 10 visitors, and at most 2 litter and 2 plant
    // complaints.
    amb.m_triggerLimit[0] = 10;
    amb.m_triggerLimit[1] = 2;
    amb.m_triggerLimit[2] = 2;
    const Case cases[] = {
        {1, 9, 0, 0, true}, {1, 10, 0, 0, false}, {2, 10, 3, 0, true}, {2, 10, 2, 0, false}, {3, 10, 0, 3, true},
    };
    // Each case starts at week 5 with trigger 3 set to 100. A missed condition restarts the streak
    // at 5 + 4 = 9, and a met one leaves 100. The check itself returns false either way. Criterion
    // 1 misses at 9 visitors and holds at 10; criteria 2 and 3 miss at 3 complaints and hold at 2.
    for (const Case& c : cases) {
        stats.week = 5;
        amb.m_triggerLimit[3] = 100;
        stats.lastWeek.visitorsEntered = c.visitors;
        stats.lastWeek.litterComplaints = c.litter;
        stats.lastWeek.plantComplaints = c.plants;
        EXPECT_FALSE(hud->mMessages.CheckWeeklyCriterion(position, 0, c.criterion));
        EXPECT_EQ(amb.m_triggerLimit[3], c.restarts ? 9 : 100) << c.criterion << " " << c.visitors;
    }
}

}  // namespace
