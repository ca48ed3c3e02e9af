// Visitors at a kiosk and waiting to be served: one service slot for every
// kiosk of the garden, a sale paid once when the action turns Buy, a kiosk
// taken away while a visitor stands at it, a called visitor who waits.
#include <algorithm>

#include "game/world/items/CItem.h"
#include "tests/game/inhabitants/visitors/VisitorsFixture.h"
#include "tests/game/world/fakes/TestItem.h"

namespace {

using visitorstest::VisitorsFixture;
using worldtest::ScriptedGardenTime;
using worldtest::TestItem;

class UseTest : public VisitorsFixture {
protected:
    UseTest() {
        time.Install();
        for (int32_t& t : values.totalTime) t = 60000;
        values.wishTimeNotTiredNotCurious = 800;
        values.wishTimeUseItemNotTired = {2500, 4000};
        values.needsTimeSearchAgain = {8000, 16000};
        values.initDropGarbageTime = 12000;
    }
    ~UseTest() override {
        for (auto& v : visitors) {
            if (v->state) v->state->Exit(v.get(), nullptr);
            v->wishes.target = nullptr;
        }
    }
    // A visitor with a need standing at the kiosk it came for.
    CNpc* AtKiosk(int32_t need, CNpcCandidate* kiosk) {
        time.Push({0, 0, 0});  // the visitor's temperament, speed and look
        visitors.push_back(
            std::make_unique<CNpc>(CNpc::kWoman, 0, 2.0f, 1.0f, 0, int32_t(visitors.size()) + 1, values));
        CNpc* v = visitors.back().get();
        v->wishes.need = need;
        v->wishes.wishMode = CNpc::kUsingItem;
        v->wishes.target = kiosk;
        v->wishes.actionPlanned = true;  // as the manager's plan left it
        v->timers.stayDeadline = 100000;
        v->ChangeState(CActionUse::Instance());
        return v;
    }
    int32_t Sales(const std::string& good) const {
        return int32_t(std::count(hud.calls.begin(), hud.calls.end(), "ShowSaleDollar(" + good + ")"));
    }

    ScriptedGardenTime time;
    CNpcValues values;
    std::vector<std::unique_ptr<CNpc>> visitors;
};

TEST_F(UseTest, TwoKiosksShareOneServiceSlotAndEachSaleIsPaidOnceTwoSecondsAfterTheSlot) {
    TestItem lemonadeKiosk(CItem::kBuilding, 33, 61), hotDogKiosk(CItem::kBuilding, 33, 60);
    CNpcCandidate lemonade{&lemonadeKiosk, TVec2(10, 10), 0, 0, true};
    CNpcCandidate hotDog{&hotDogKiosk, TVec2(30, 10), 0, 0, true};
    time.clock = 1000;
    CNpc* thirsty = AtKiosk(CNpc::kThirsty, &lemonade);
    CNpc* hungry = AtKiosk(CNpc::kHungry, &hotDog);
    // The next need roll of each, in turn.
    time.Push({8000, 8000});

    int32_t soldAt[2] = {-1, -1}, leftAt[2] = {-1, -1};
    for (; time.clock <= 20000; time.clock += 100) {
        CNpc* pair[2] = {thirsty, hungry};
        for (int32_t i = 0; i < 2; ++i) {
            CNpc* v = pair[i];
            if (v->state != CActionUse::Instance()) continue;
            const bool running = v->state->Execute(grid, v, nullptr);
            if (soldAt[i] < 0 && Sales(i == 0 ? "lemonade" : "hotdog") > 0) soldAt[i] = time.clock;
            if (v->state != CActionUse::Instance()) leftAt[i] = time.clock;
            if (i == 1 && leftAt[0] < 0) {
                EXPECT_FALSE(running) << "the hungry visitor waits for the slot at " << time.clock;
                EXPECT_EQ(v->look.action, CNpc::kStand);
            }
        }
    }
    EXPECT_EQ(Sales("lemonade"), 1);
    EXPECT_EQ(Sales("hotdog"), 1);
    EXPECT_EQ(soldAt[0], 3000);
    EXPECT_GT(leftAt[0], soldAt[0]);
    EXPECT_EQ(soldAt[1], leftAt[0] + 2000) << "the second kiosk serves once the first visitor left";
    EXPECT_GT(leftAt[1], soldAt[1]);
    for (CNpc* v : {thirsty, hungry}) {
        EXPECT_EQ(v->state, CActionVisit::Instance());
        EXPECT_EQ(v->wishes.wishMode, CNpc::kSearchingTrashCan);
        EXPECT_TRUE(v->service.carriesLitter);
        EXPECT_EQ(v->timers.stayDeadline, 105000);
        EXPECT_EQ(v->wishes.need, CNpc::kNoNeed);
    }
    EXPECT_EQ(thirsty->service.litterCategory, 51);
    EXPECT_EQ(hungry->service.litterCategory, 50);
    EXPECT_EQ(lemonadeKiosk.useStateA, 3);
}

// A stay deadline at an end of the range (a loaded one is held to it) stays
// there: a use done adds 5 s, a wait period over takes 5 s.
TEST_F(UseTest, AStayAtTheEndOfTheRangeStaysThere) {
    TestItem kiosk(CItem::kBuilding, 33, 61);
    CNpcCandidate lemonade{&kiosk, TVec2(10, 10), 0, 0, true};
    time.clock = 1000;
    CNpc* served = AtKiosk(CNpc::kThirsty, &lemonade);
    served->timers.stayDeadline = INT32_MAX - 1000;
    time.Push({8000});  // the next need roll
    for (; time.clock <= 20000 && served->state == CActionUse::Instance(); time.clock += 100)
        served->state->Execute(grid, served, nullptr);
    EXPECT_EQ(served->state, CActionVisit::Instance());
    EXPECT_EQ(served->timers.stayDeadline, INT32_MAX) << "a use done";

    CNpc* waiting = AtKiosk(CNpc::kThirsty, nullptr);
    waiting->ChangeState(CActionWaitNPC::Instance());
    waiting->timers.needGiveUpDeadline = INT32_MAX;
    waiting->timers.waitPeriodArmed = true;
    waiting->timers.wishDeadline = 0;
    waiting->timers.stayDeadline = INT32_MIN + 1000;
    waiting->state->Execute(grid, waiting, nullptr);
    EXPECT_EQ(waiting->timers.stayDeadline, INT32_MIN) << "a wait period over";
}

TEST_F(UseTest, AVisitorWhoseKioskIsTakenAwayLeavesOnceWithoutPayingAndFreesTheSlot) {
    TestItem kiosk(CItem::kBuilding, 33, 61);
    CNpcCandidate lemonade{&kiosk, TVec2(10, 10), 0, 0, true};
    time.clock = 1000;
    CNpc* first = AtKiosk(CNpc::kThirsty, &lemonade);
    CNpc* second = AtKiosk(CNpc::kThirsty, &lemonade);
    EXPECT_TRUE(first->state->Execute(grid, first, nullptr));
    EXPECT_FALSE(second->state->Execute(grid, second, nullptr));

    time.clock = 1500;
    lemonade.item = nullptr;  // the gardener lifted the kiosk away
    time.Push({8000});        // the next need roll
    EXPECT_TRUE(first->state->Execute(grid, first, nullptr));
    EXPECT_EQ(first->state, CActionVisit::Instance());
    EXPECT_EQ(first->wishes.wishMode, CNpc::kWandering);
    EXPECT_EQ(first->timers.stayDeadline, 1500 + 60000) << "a fresh stay, not the 5 s of a visit done";
    EXPECT_FALSE(first->service.carriesLitter);
    EXPECT_EQ(first->wishes.need, CNpc::kNoNeed);
    EXPECT_EQ(first->wishes.target, nullptr);
    EXPECT_EQ(Sales("lemonade"), 0);

    // The slot is free again for the other visitor (whose kiosk went too).
    time.Push({8000});
    second->state->Execute(grid, second, nullptr);
    EXPECT_EQ(second->state, CActionVisit::Instance());
    EXPECT_EQ(CActionUse::Instance()->servedVisitor, nullptr);
}

TEST_F(UseTest, ACalledVisitorWaitsWithoutLimitUntilNoLongerCalled) {
    time.clock = 1000;
    CNpc* v = AtKiosk(CNpc::kThirsty, nullptr);
    v->ChangeState(CActionWaitNPC::Instance());
    v->wishes.wishMode = CNpc::kCalledForService;
    v->service.calledForService = true;
    v->timers.needGiveUpDeadline = 2000;
    for (time.clock = 1000; time.clock <= 30 * 60000; time.clock += 60000) {
        EXPECT_FALSE(v->state->Execute(grid, v, nullptr));
        ASSERT_EQ(v->state, CActionWaitNPC::Instance()) << time.clock;
        EXPECT_EQ(v->look.action, CNpc::kStand);
    }
    EXPECT_EQ(v->timers.stayDeadline, 100000) << "waiting while called costs no stay";
    v->service.calledForService = false;
    v->state->Execute(grid, v, nullptr);
    EXPECT_EQ(v->state, CActionVisit::Instance());
    EXPECT_EQ(v->wishes.wishMode, CNpc::kSearchingNeed);
}

}  // namespace
