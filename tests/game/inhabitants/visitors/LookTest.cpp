// How a visitor looks: body animations by action and facing, the balloon
// rule over time, and the draw order with each sprite's blend.
#include <map>

#include "engine/media/TAnimatedSprite.h"
#include "engine/media/TSprite.h"
#include "tests/game/inhabitants/visitors/VisitorsFixture.h"
#include "tests/game/world/fakes/TestItem.h"

namespace {

using visitorstest::VisitorsFixture;
using worldtest::ScriptedGardenTime;

// A sprite that logs its draws with the blend mode and alpha it is drawn
// with, and keeps the animation it is told to play.
class RecordingSprite : public Quel::AnimatedSprite {
public:
    RecordingSprite(const std::string& name, std::vector<std::string>* log)
        : Quel::AnimatedSprite(TAnimatedSprite::Create(0)), mLog(log), mLabel(name) {}
    void Draw() override {
        const TDrawSpec& spec = GetEngineSprite()->GetSpec();
        mLog->push_back(mLabel + " blend " + std::to_string(spec.blendMode) + " alpha " +
                        std::to_string(int(spec.alpha * 100)));
    }
    void SetAnimation(TString name) override { mAnimation = name; }
    TString GetAnimation() override { return mAnimation; }
    bool IsFinished() override { return finished; }
    bool finished = false;

private:
    std::vector<std::string>* mLog;
    std::string mLabel;
    TString mAnimation = "DoAnim";
};

class LookTest : public VisitorsFixture {
protected:
    LookTest() {
        time.Install();
        values.exprTimeAngerHappy = 2500;
        values.exprTimeNeeding = {3000, 3000};
        time.Push({0, 0, 0});
        visitor = std::make_unique<CNpc>(CNpc::kGirl, 0, 2.0f, 1.0f, 0, 1, values);
        visitor->CreateBody();
    }
    ~LookTest() override { visitor->wishes.target = nullptr; }
    // The name of the balloon shown, "" for none.
    std::string Balloon() const {
        for (int32_t b = 0; b < CNpc::kBalloonCount; ++b)
            if (visitor->look.balloon == visitor->look.balloons[b]) return CNpc::BalloonAsset(b);
        return "";
    }
    ScriptedGardenTime time;
    CNpcValues values;
    std::unique_ptr<CNpc> visitor;
};

TEST_F(LookTest, AnimationNamesByActionAndFacing) {
    const struct {
        int32_t action;
        bool standing;
        const char* names[4];  // Back, Front, Right, Left
    } cases[] = {
        {CNpc::kStand, false, {"StandBack", "StandFront", "StandRight", "StandLeft"}},
        {CNpc::kIdle, false, {"StandBack", "StandFront", "StandRight", "StandLeft"}},
        {CNpc::kWalk, false, {"WalkUp", "WalkDown", "WalkRight", "WalkLeft"}},
        {CNpc::kContemplate, false, {"ContempleBack", "ContempleFront", "ContempleRight", "ContempleLeft"}},
        {CNpc::kComplain, false, {"ContempleBack", "ContempleFront", "ContempleRight", "ContempleLeft"}},
        {CNpc::kComplain, true, {"StandBack", "StandFront", "StandRight", "StandLeft"}},
        {CNpc::kSit, false, {"SitBack", "SitFront", "SitRight", "SitLeft"}},
        {CNpc::kBuy, false, {"DropGarbageBack", "DropGarbageFront", "DropGarbageRight", "DropGarbageLeft"}},
        {CNpc::kDropLitter, true, {"DropGarbageBack", "DropGarbageFront", "DropGarbageRight", "DropGarbageLeft"}},
        {4, false, {"", "", "", ""}},
    };
    for (const auto& c : cases)
        for (int32_t facing = 0; facing < 4; ++facing)
            EXPECT_EQ(CNpc::AnimationName(c.action, facing, c.standing), c.names[facing]) << c.action;
    EXPECT_STREQ(CNpc::BodyAsset(CNpc::kOldMan, 1), "anim/old_man_vonu");
    EXPECT_STREQ(CNpc::BodyAsset(CNpc::kGirl, 0), "anim/girl_a");
    EXPECT_EQ(CNpc::BodyAsset(4, 0), nullptr);
}

TEST_F(LookTest, EachNeedShowsItsBalloonItsAngerAndBuysItsGood) {
    const struct {
        int32_t need;
        const char* balloon;
        const char* anger;
        const char* good;  // null: no kiosk serves it
    } cases[] = {
        {CNpc::kHungry, "anim/balloon_hot_dog", "anim/balloon_anger_hot_dog", "hotdog"},
        {CNpc::kTired, "anim/balloon_bench", "anim/balloon_anger_bench", nullptr},
        {CNpc::kThirsty, "anim/balloon_lemonade", "anim/balloon_anger_lemonade", "lemonade"},
        {CNpc::kTShirt, "anim/balloon_t-shirt", "anim/balloon_anger_t-shirt", "shirt"},
        {CNpc::kToy, "anim/balloon_toy", "anim/balloon_anger_toy", "toy"},
        {CNpc::kNoNeed, "", "anim/balloon_anger", nullptr},
    };
    for (const auto& c : cases) {
        visitor->wishes.need = c.need;
        visitor->wishes.wishMode = CNpc::kSearchingNeed;
        visitor->look.expression = CNpc::kNoExpression;
        visitor->look.balloon = nullptr;
        time.Push({3000});  // the needing expression's time
        visitor->UpdateBalloon();
        EXPECT_EQ(Balloon(), c.balloon) << c.need;
        visitor->wishes.wishMode = CNpc::kComplaining;
        visitor->look.expression = CNpc::kExclamation;
        visitor->look.action = CNpc::kIdle;
        visitor->look.reactStanding = true;
        visitor->UpdateBalloon();
        EXPECT_EQ(Balloon(), c.anger) << c.need;
        EXPECT_STREQ(CNpc::KioskGood(c.need), c.good) << c.need;
    }
}

TEST_F(LookTest, AnUnmetNeedsComplaintShowsItsAngerThenPlainAngerThenNothing) {
    visitor->wishes.wishMode = CNpc::kComplaining;
    visitor->wishes.need = CNpc::kHungry;
    visitor->look.expression = CNpc::kExclamation;
    visitor->look.action = CNpc::kIdle;
    time.clock = 1000;
    EXPECT_TRUE(visitor->UpdateBalloon());
    EXPECT_EQ(Balloon(), "anim/balloon_anger_hot_dog");
    EXPECT_EQ(visitor->look.expression, CNpc::kAngry);
    time.clock = 3499;
    EXPECT_TRUE(visitor->UpdateBalloon());
    EXPECT_EQ(Balloon(), "anim/balloon_anger_hot_dog");
    time.clock = 3500;
    EXPECT_TRUE(visitor->UpdateBalloon());
    EXPECT_EQ(Balloon(), "anim/balloon_anger");
    time.clock = 6000;
    EXPECT_FALSE(visitor->UpdateBalloon());
    EXPECT_EQ(Balloon(), "");
    EXPECT_EQ(visitor->look.expression, CNpc::kNoExpression);
}

TEST_F(LookTest, BalloonRulesInTurn) {
    worldtest::TestItem road(CItem::kBuilding, 31, CMapCell::kRoadId);
    CNpcCandidate target{&road, TVec2(3, 3), 0, 0, true};
    const struct {
        const char* what;
        int32_t mode, need, expression, action;
        bool reactStanding, planned, attempted, hasTarget;
        bool result;
        const char* balloon;
        int32_t expressionAfter;
    } cases[] = {
        {"a leaver gets none", CNpc::kLeaving, CNpc::kNoNeed, 0, CNpc::kWalk, false, false, false, false, false, "", 0},
        {"a need search shows its need", CNpc::kSearchingNeed, CNpc::kThirsty, 0, CNpc::kWalk, false, false, false,
         false, true, "anim/balloon_lemonade", 0},
        {"a planned use turns curious", CNpc::kUsingItem, CNpc::kToy, 0, CNpc::kWalk, false, true, true, true, true,
         "anim/balloon_exclamation", CNpc::kExclamation},
        {"an admiration starts curious", CNpc::kContemplating, CNpc::kNoNeed, 0, CNpc::kWalk, false, false, false, true,
         true, "anim/balloon_exclamation", CNpc::kExclamation},
        {"a reaction decided standing: plain anger", CNpc::kComplaining, CNpc::kNoNeed, CNpc::kExclamation, CNpc::kIdle,
         true, true, false, true, true, "anim/balloon_anger", CNpc::kAngry},
        {"a complaint about a road", CNpc::kComplaining, CNpc::kNoNeed, CNpc::kExclamation, CNpc::kIdle, false, true,
         false, true, true, "anim/balloon_anger_road", CNpc::kAngry},
        {"an admiration ends happy", CNpc::kContemplating, CNpc::kNoNeed, CNpc::kExclamation, CNpc::kIdle, false, true,
         false, true, true, "anim/balloon_happy", CNpc::kHappy},
        {"a wanderer's curiosity ends", CNpc::kWandering, CNpc::kNoNeed, CNpc::kExclamation, CNpc::kIdle, false, false,
         false, false, false, "", 0},
    };
    for (const auto& c : cases) {
        visitor->wishes.wishMode = c.mode;
        visitor->wishes.need = c.need;
        visitor->look.expression = c.expression;
        visitor->look.action = c.action;
        visitor->look.reactStanding = c.reactStanding;
        visitor->wishes.actionPlanned = c.planned;
        visitor->wishes.planAttempted = c.attempted;
        visitor->wishes.target = c.hasTarget ? &target : nullptr;
        visitor->look.balloon = nullptr;
        visitor->timers.expressionDeadline = 0;
        time.clock = 100;
        if (c.mode == CNpc::kSearchingNeed) time.Push({3000});
        EXPECT_EQ(visitor->UpdateBalloon(), c.result) << c.what;
        EXPECT_EQ(Balloon(), c.balloon) << c.what;
        EXPECT_EQ(visitor->look.expression, c.expressionAfter) << c.what;
    }
    // A leaver keeps its happy balloon until it runs out.
    visitor->wishes.wishMode = CNpc::kLeaving;
    visitor->look.expression = CNpc::kHappy;
    visitor->ShowBalloon(CNpc::kBalloonHappy);
    visitor->timers.expressionDeadline = 500;
    EXPECT_TRUE(visitor->UpdateBalloon());
    time.clock = 500;
    EXPECT_FALSE(visitor->UpdateBalloon());
    EXPECT_TRUE(time.rolls.empty());
}

TEST_F(LookTest, DrawOrderAndBlend) {
    std::vector<std::string> log;
    delete visitor->look.bodySprite;
    delete visitor->look.highlightSprite;
    delete visitor->look.moneySprite;
    visitor->look.bodySprite = new RecordingSprite("body", &log);
    auto* highlight = new RecordingSprite("highlight", &log);
    visitor->look.highlightSprite = highlight;
    auto* money = new RecordingSprite("money", &log);
    visitor->look.moneySprite = money;
    delete visitor->look.balloons[CNpc::kBalloonHappy];
    visitor->look.balloons[CNpc::kBalloonHappy] = new RecordingSprite("balloon", &log);
    visitor->ShowBalloon(CNpc::kBalloonHappy);
    visitor->look.balloon->GetEngineSprite()->GetSpec().blendMode = 2;

    // Not served, no sale: body and balloon.
    visitor->Draw();
    EXPECT_EQ(log, (std::vector<std::string>{"body blend -1 alpha 100", "balloon blend 0 alpha 100"}));
    // Served, during a sale: the highlight added over the body, the coin last.
    log.clear();
    garden->grid.visitorTarget = visitor.get();
    money->SetAnimation("Dollar");
    visitor->Draw();
    EXPECT_EQ(log, (std::vector<std::string>{"body blend -1 alpha 100", "highlight blend 2 alpha 25",
                                             "balloon blend 0 alpha 100", "money blend -1 alpha 100"}));
    EXPECT_EQ(highlight->GetColor().w, 1.0f);
    // The coin's rise over: the coin is gone.
    log.clear();
    garden->grid.visitorTarget = nullptr;
    visitor->ClearBalloon();
    money->finished = true;
    visitor->Draw();
    EXPECT_EQ(log, (std::vector<std::string>{"body blend -1 alpha 100"}));
    EXPECT_EQ(visitor->look.moneySprite, nullptr);
}

TEST_F(LookTest, TheSaleShowsTheCoinAndCountsTheGood) {
    visitor->SetBodyPosition(TVec2(300, 400));
    visitor->look.action = CNpc::kStand;
    visitor->ShowSaleDollar();
    visitor->look.action = CNpc::kBuy;
    visitor->wishes.need = CNpc::kThirsty;
    visitor->ShowSaleDollar();
    visitor->wishes.need = CNpc::kTired;
    visitor->ShowSaleDollar();
    EXPECT_EQ(hud.calls,
              (std::vector<std::string>{"ShowSaleDollar(ticket)", "ShowSaleDollar(lemonade)", "ShowSaleDollar()"}));
    EXPECT_EQ(visitor->look.moneySprite->GetAnimation(), "Dollar");
    EXPECT_EQ(visitor->look.moneySprite->GetPosition(), TVec2(300, 330));
}

}  // namespace

// The garden draws row by row, the side walls flat along their columns in
// the rows of their pieces' anchors (3, 20, 40), each piece reaching down to
// the next one's anchor. Every visitor is drawn in its feet's row: a side
// street walker after the wall piece beside him (which lies behind his
// feet), not under it; behind the corner piers of row 3 on the top street.
TEST_F(LookTest, EachVisitorIsDrawnInItsFeetsRow) {
    const struct {
        float x, y;
        int32_t row;  // -1: never drawn
    } cases[] = {
        {15, 600, 30},    // left street, after the left wall's piece of row 20
        {15, 1200, 60},   // left street, after its piece of row 40
        {15, 200, 10},    // left street, after its corner piece of row 3
        {-25, 60, 3},     // the left street's corner: the corner pier drawn after it
        {1520, 900, 45},  // right street
        {300, 60, 3},     // top street: the front wall of row 3 is drawn after it
        {30, 600, 30},    // in the garden's first column
        {1490, 600, 30},  // in its last walkable column
        {490, 130, 6},    // walking in through the gate
        {15, 1610, -1},   // left street past the garden's bottom edge
        {400, 30, 1},     // its own row, which the garden does not draw
    };
    std::vector<std::string> log;
    for (const auto& c : cases) {
        time.Push({0, 0, 0});
        auto* v = new CNpc(CNpc::kMan, 0, 0.0f, 0.0f, 0, 2, values);
        v->CreateBody();
        delete v->look.bodySprite;
        v->look.bodySprite = new RecordingSprite(std::to_string(int(c.x)) + "," + std::to_string(int(c.y)), &log);
        v->SetBodyPosition(TVec2(c.x, c.y));
        Manager()->visitors.push_back(v);
    }
    std::map<std::string, int32_t> drawnOn;
    for (int32_t row = 0; row < 80; ++row) {
        log.clear();
        Manager()->DrawVisitorsOnRow(row);
        for (const std::string& entry : log) {
            const std::string who = entry.substr(0, entry.find(' '));
            EXPECT_FALSE(drawnOn.count(who)) << who << " drawn twice";
            drawnOn[who] = row;
        }
    }
    for (const auto& c : cases) {
        const std::string who = std::to_string(int(c.x)) + "," + std::to_string(int(c.y));
        const auto found = drawnOn.find(who);
        EXPECT_EQ(found == drawnOn.end() ? -1 : found->second, c.row) << who;
    }
}
