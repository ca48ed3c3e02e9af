// The visitor record: its values reader, its construction and its timers.
#include <cmath>

#include "tests/game/inhabitants/visitors/VisitorsFixture.h"

namespace {

using visitorstest::VisitorsFixture;
using worldtest::ScriptedGardenTime;

class NpcTest : public VisitorsFixture {
protected:
    // Every roll the visitor takes comes from the queue pushed by the test.
    NpcTest() { time.Install(); }
    // A visitor built with scripted rolls: temperament, speed roll, then the
    // outside wish time.
    std::unique_ptr<CNpc> Make(int32_t type, int32_t side, int32_t temperament, int32_t speedRoll,
                               const CNpcValues& values) {
        // The three rolls are queued in the order the constructor takes them. The outside wish
        // roll is the range's minimum, so the wish deadline is now + 100, for example 1000 + 100 =
        // 1100.
        time.Push({temperament, speedRoll, values.wishTimeEnter.min});
        return std::make_unique<CNpc>(type, 0, 2.0f, 1.0f, side, 7, values);
    }
    // Distinct values for every key the tests read.
    static CNpcValues Values() {
        CNpcValues v;
        for (int32_t c = 0; c < 3; ++c)
            for (int32_t t = 0; t < 4; ++t) v.speed[c][t] = 0.01f * float(10 * (c + 1) + t);
        // The stay for temperament i is 1000(i + 1), so temperament 2 stays 3000 ms.
        for (int32_t i = 0; i < 5; ++i) v.totalTime[i] = 1000 * (i + 1);
        // No two ranges or times share a value, so each deadline shows which key produced it.
        v.wishTimeEnter = {100, 200};
        v.wishTimeContemple = {300, 400};
        v.wishTimeNotContemple = {500, 600};
        v.wishTimeClaim = {700, 800};
        v.wishTimeNotClaim = {900, 1000};
        v.wishTimeSpendMoneyCurious = 1100;
        v.wishTimeSpendMoneyNotCurious = 1200;
        v.wishTimeDecreaseInGarden = 1300;
        v.wishTimeNotTiredCurious = 1400;
        v.wishTimeNotTiredNotCurious = 1500;
        v.wishTimeUseItemNotTired = {1600, 1700};
        v.wishTimeUseItemTired = {1800, 1900};
        return v;
    }
    ScriptedGardenTime time;
};

TEST_F(NpcTest, TheReaderTakesEveryKeyAndTheLoadersRule) {
    const CNpcValues v = visitorstest::LoadValuesText<CNpcValues>(
        "Npcs = { Speed = { speed1_boy = 0.25, speed3_oldman = 0.125 },\n"
        "  TotalTime = { totalTime_Calm = 90000.9, initShowMoneyTime = 'soon' },\n"
        "  Wish = { minWishTime_Enter = 8000, mmaxWishTime_Enter = 3000 },\n"
        "  WishProb = { wishNeeds = 25 } }\n");
    // speed1_boy fills the girl's column of class 0.
    EXPECT_FLOAT_EQ(v.speed[0][CNpc::kGirl], 0.25f) << "girls walk at the boy speeds";
    EXPECT_FLOAT_EQ(v.speed[2][CNpc::kOldMan], 0.125f);
    EXPECT_EQ(v.totalTime[CNpc::kCalm], 90000) << "truncated";
    EXPECT_EQ(v.initShowMoneyTime, 0) << "not a number reads 0";
    // The key is spelled mmaxWishTime_Enter. Its 3000 and the minimum of 8000 are reversed, so the
    // reader stores them as 3000 to 8000.
    EXPECT_EQ(v.wishTimeEnter, (CValuesRange{3000, 8000})) << "a reversed pair is swapped";
    EXPECT_EQ(v.wishNeeds, 25);
    EXPECT_EQ(v.wishComplaint, 0) << "a missing key reads 0";

    // A file that does not exist gives all-zero values rather than failing.
    const CNpcValues none = CNpcValues::Load("scripts/values/nosuchfile.lua");
    EXPECT_EQ(none.totalTime[0], 0);
}

TEST_F(NpcTest, ConstructionPlacesDrawsAndTakesItsTypesSpeed) {
    const CNpcValues values = Values();
    const struct {
        int32_t type, side, speedRoll, speedClass;
        TVec2 position;
    } cases[] = {
        {CNpc::kMan, 0, 0, 0, TVec2(2 * 40 + 15 - 40, 60)},     {CNpc::kWoman, 1, 49, 0, TVec2(2 * 40 + 15 + 40, 60)},
        {CNpc::kOldMan, 2, 50, 1, TVec2(2 * 40 + 15, 60 + 40)}, {CNpc::kGirl, 3, 69, 1, TVec2(2 * 40 + 15 + 65, 60)},
        {CNpc::kGirl, 0, 70, 2, TVec2(2 * 40 + 15 - 40, 60)},   {CNpc::kOldMan, 0, 100, 2, TVec2(2 * 40 + 15 - 40, 60)},
    };
    for (const auto& c : cases) {
        time.clock = 1000;
        auto v = Make(c.type, c.side, 3, c.speedRoll, values);
        EXPECT_EQ(v->position, c.position) << c.type << "/" << c.side;
        // The speed roll picks the class: 0 and 49 give class 0, 50 and 69 give class 1, and 70
        // and 100 give class 2.
        EXPECT_FLOAT_EQ(v->walk.speed, values.speed[c.speedClass][c.type]) << c.type << " roll " << c.speedRoll;
        EXPECT_EQ(v->temperament, 3);
        EXPECT_EQ(v->timers.wishDeadline, 1100) << "outside wish time from now";
        EXPECT_EQ(v->wishes.wishMode, CNpc::kOutside);
        EXPECT_EQ(v->wishes.need, CNpc::kNoNeed);
        EXPECT_EQ(v->service.litterCategory, 51);
        EXPECT_EQ(v->service.seat, 3);
        EXPECT_EQ(v->walk.zone, -1);
        EXPECT_EQ(v->walk.path.moverWords[3], 7000);
        EXPECT_EQ(v->look.bodySprite, nullptr) << "no body before its release";
        // All balloons exist from construction, even though the body is made only at release.
        for (int32_t b = 0; b < CNpc::kBalloonCount; ++b) ASSERT_NE(v->look.balloons[b], nullptr);
        EXPECT_EQ(v->look.balloons[6]->GetName(), "Balloon");
    }
    // Every visitor used exactly its three queued rolls.
    EXPECT_TRUE(time.rolls.empty());
}

TEST_F(NpcTest, WishDeadlineByModeActionNeedAndState) {
    const CNpcValues values = Values();
    auto v = Make(CNpc::kMan, 0, 0, 0, values);
    CNpcCandidate target;
    enum StateKind { kNone, kUse, kMove };
    const struct {
        int32_t mode, action, need, expression;
        bool planned, hasTarget;
        StateKind state;
        int32_t roll;      // -1: no roll
        // Expected values are offsets from the clock of 10000. A value of -1 means the 4242
        // written before each case must survive.
        int32_t expected;  // from now = 10000; -1: unchanged
    } cases[] = {
        {CNpc::kContemplating, CNpc::kContemplate, CNpc::kNoNeed, 0, false, true, kNone, -1, 3000},
        {CNpc::kUsingItem, CNpc::kStand, CNpc::kTired, 0, false, true, kUse, -1, 3000},
        {CNpc::kOutside, CNpc::kStand, CNpc::kNoNeed, 0, false, false, kNone, 150, 150},
        {CNpc::kContemplating, CNpc::kContemplate, CNpc::kNoNeed, 0, true, true, kNone, 350, 350},
        {CNpc::kContemplating, CNpc::kIdle, CNpc::kNoNeed, 0, true, true, kNone, 550, 550},
        {CNpc::kComplaining, CNpc::kComplain, CNpc::kNoNeed, 0, true, true, kNone, 750, 750},
        {CNpc::kComplaining, CNpc::kIdle, CNpc::kNoNeed, 0, true, true, kNone, 950, 950},
        {CNpc::kComplaining, CNpc::kComplain, CNpc::kHungry, 0, true, true, kNone, -1, -1},
        {CNpc::kSpendingMoney, CNpc::kStand, CNpc::kNoNeed, CNpc::kExclamation, true, true, kNone, -1, 1100},
        {CNpc::kSpendingMoney, CNpc::kStand, CNpc::kNoNeed, 0, true, true, kNone, -1, 1200},
        {CNpc::kUsingItem, CNpc::kBuy, CNpc::kHungry, 0, true, false, kUse, -1, 3000},
        {CNpc::kUsingItem, CNpc::kStand, CNpc::kHungry, 0, true, false, kUse, -1, 0},
        {CNpc::kUsingItem, CNpc::kStand, CNpc::kHungry, CNpc::kExclamation, true, true, kUse, -1, 1400},
        {CNpc::kUsingItem, CNpc::kStand, CNpc::kHungry, 0, true, true, kUse, -1, 1500},
        {CNpc::kUsingItem, CNpc::kBuy, CNpc::kToy, 0, true, true, kUse, 1650, 1650},
        {CNpc::kUsingItem, CNpc::kSit, CNpc::kTired, 0, true, true, kUse, 1850, 1850},
        {CNpc::kUsingItem, CNpc::kSit, CNpc::kNoNeed, 0, true, true, kUse, -1, -1},
        {CNpc::kSearchingNeed, CNpc::kWalk, CNpc::kThirsty, 0, true, false, kMove, -1, 1300},
        {CNpc::kSearchingNeed, CNpc::kWalk, CNpc::kThirsty, 0, true, false, kNone, -1, -1},
        {CNpc::kLeaving, CNpc::kStand, CNpc::kNoNeed, 0, true, false, kNone, -1, -1},
        {CNpc::kWandering, CNpc::kStand, CNpc::kNoNeed, 0, true, false, kNone, -1, -1},
    };
    for (const auto& c : cases) {
        time.clock = 10000;
        v->timers.wishDeadline = 4242;
        v->wishes.wishMode = c.mode;
        v->look.action = c.action;
        v->wishes.need = c.need;
        v->look.expression = c.expression;
        v->wishes.actionPlanned = c.planned;
        v->wishes.target = c.hasTarget ? &target : nullptr;
        // The state is one of two singletons or null, as each case asks.
        v->state = c.state == kUse ? static_cast<CNState*>(CActionUse::Instance())
                                   : (c.state == kMove ? static_cast<CNState*>(CActionMoveNPC::Instance()) : nullptr);
        if (c.roll >= 0) time.Push({c.roll});
        v->SetWishDeadline();
        EXPECT_EQ(v->timers.wishDeadline, c.expected < 0 ? 4242 : 10000 + c.expected)
            << "mode " << c.mode << " action " << c.action << " need " << c.need;
    }
    // The stack target and the state are cleared before the visitor outlives them.
    v->wishes.target = nullptr;
    v->state = nullptr;
    // No case took a roll it was not given.
    EXPECT_TRUE(time.rolls.empty());
}

TEST_F(NpcTest, StayTimeByTemperamentAndThePurchase) {
    const CNpcValues values = Values();
    for (int32_t temperament = 0; temperament < 5; ++temperament) {
        auto v = Make(CNpc::kWoman, 0, temperament, 0, values);
        time.clock = 500;
        v->StartStayTimer();
        // The stay is now plus the temperament's total time, for example 500 + 3000 = 3500 for
        // temperament 2.
        EXPECT_EQ(v->timers.stayDeadline, 500 + values.totalTime[temperament]);
        // Near the end of the 32-bit clock a deadline holds at the end
        // rather than wrap to a time long past.
        time.clock = INT32_MAX - 1000;
        v->StartStayTimer();
        // The fixed 3000 ms of an unplanned reaction would pass INT32_MAX from this clock, so it
        // holds at INT32_MAX too.
        v->wishes.wishMode = CNpc::kContemplating;  // a reaction's fixed 3 s
        v->wishes.actionPlanned = false;
        v->SetWishDeadline();
        EXPECT_EQ(v->timers.stayDeadline, INT32_MAX);
        EXPECT_EQ(v->timers.wishDeadline, INT32_MAX);
        // The mode returns to outside so the next temperament's visitor starts from the same
        // state.
        v->wishes.wishMode = CNpc::kOutside;
    }
    // The purchase at a kiosk: the chance at the good's price against a roll.
    CNPCActionManager* manager = Manager();
    manager->values.wishToBuy[0] = 40;  // band of a bare garden
    hud.salePrices["lemonade"] = 4;     // 20 %: the base chance
    // At price 4 the chance stays at the band's 40. A roll of 40 buys and 41 does not, so a roll
    // equal to the chance still buys.
    time.Push({40, 41});
    EXPECT_TRUE(manager->BuysAtKiosk(CNpc::kThirsty));
    EXPECT_FALSE(manager->BuysAtKiosk(CNpc::kThirsty));
    hud.salePrices["toy"] = 16;  // 80 %: 40 - 20 - 13
    // At price 16 the chance falls to 7, so a roll of 7 buys and 8 does not.
    time.Push({7, 8});
    EXPECT_TRUE(manager->BuysAtKiosk(CNpc::kToy));
    EXPECT_FALSE(manager->BuysAtKiosk(CNpc::kToy));
}

}  // namespace
