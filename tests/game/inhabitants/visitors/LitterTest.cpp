// Visitors throwing their litter away: on the ground in each one's own cell,
// and on the ground too when the can they walked to is gone. The game's
// litter wobbles without end, so a visitor is done when its throw is.
#include "engine/media/TAnimatedSprite.h"
#include "game/world/items/CItem.h"
#include "game/world/items/CItemBuild.h"
#include "tests/game/inhabitants/visitors/VisitorsFixture.h"
#include "tests/game/world/fakes/TestItem.h"

namespace {

using visitorstest::VisitorsFixture;
using worldtest::ScriptedGardenTime;

// A sprite whose animation ends only when the test says so.
class HeldSprite : public Quel::AnimatedSprite {
public:
    HeldSprite() : Quel::AnimatedSprite(TAnimatedSprite::Create(0)) {}
    void SetAnimation(TString name) override { animation = name; }
    TString GetAnimation() override { return animation; }
    bool IsFinished() override { return finished; }
    TString animation = "DoAnim";
    bool finished = false;
};

// A can's lid as the game's art plays it: every animation starts afresh,
// and "Stand" loops, so only "Play" ever ends.
class LidSprite : public HeldSprite {
public:
    void SetAnimation(TString name) override {
        animation = name;
        finished = false;
    }
};

class LitterTest : public VisitorsFixture {
protected:
    LitterTest() { time.Install(); }
    ~LitterTest() override {
        for (auto& v : visitors) v->wishes.target = nullptr;
    }
    // A visitor carrying litter of a category, standing at a cell's centre,
    // its body held in mid-throw.
    CNpc* Carrier(int32_t column, int32_t row, int32_t category) {
        time.Push({0, 0, 0});  // the visitor's temperament, speed and look
        auto v = std::make_unique<CNpc>(CNpc::kMan, 0, 2.0f, 1.0f, 0, int32_t(visitors.size()) + 1, values);
        v->position = TVec2(float(column * 20 + 10), float(row * 20 + 10));
        v->look.bodySprite = body.emplace_back(new HeldSprite());
        v->look.bodySprite->SetPosition(v->position);
        v->service.carriesLitter = true;
        v->service.litterCategory = category;
        v->wishes.wishMode = CNpc::kDroppingLitter;
        visitors.push_back(std::move(v));
        return visitors.back().get();
    }
    // The litter now lying in a cell, its sprite wobbling for ever.
    CItem* LitterAt(int32_t column, int32_t row) {
        CItem* litter = Cell(column, row)->GetItem(0);
        if (litter && litter->classCode == CItem::kLitter) {
            delete litter->sprite;
            litter->sprite = new HeldSprite();
        }
        return litter;
    }
    static HeldSprite* Body(CNpc* v) { return static_cast<HeldSprite*>(v->look.bodySprite); }

    ScriptedGardenTime time;
    CNpcValues values;
    std::vector<std::unique_ptr<CNpc>> visitors;
    std::vector<HeldSprite*> body;
};

TEST_F(LitterTest, TwoVisitorsLitterLiesInTheirOwnCellsAndEachWalksOnWhenItsThrowEnds) {
    CNpc* paper = Carrier(10, 20, 50);
    CNpc* cup = Carrier(30, 24, 51);
    paper->ChangeState(CActionDropGarbage::Instance());
    cup->ChangeState(CActionDropGarbage::Instance());
    EXPECT_EQ(paper->look.action, CNpc::kDropLitter);
    for (CNpc* v : {paper, cup}) v->state->Execute(grid, v, nullptr);

    CItem* paperLitter = LitterAt(10, 20);
    CItem* cupLitter = LitterAt(30, 24);
    ASSERT_NE(paperLitter, nullptr);
    ASSERT_NE(cupLitter, nullptr);
    EXPECT_EQ(paperLitter->classCode, CItem::kLitter);
    EXPECT_EQ(paperLitter->category, 50);
    EXPECT_EQ(cupLitter->category, 51);
    EXPECT_FALSE(paper->service.carriesLitter);

    // Mid-throw both wait; the first whose throw ends walks on, the other
    // still waits though its litter never stops wobbling.
    for (CNpc* v : {paper, cup}) v->state->Execute(grid, v, nullptr);
    EXPECT_EQ(paper->state, CActionDropGarbage::Instance());
    Body(paper)->finished = true;
    for (CNpc* v : {paper, cup}) v->state->Execute(grid, v, nullptr);
    EXPECT_EQ(paper->state, CActionVisit::Instance());
    EXPECT_EQ(paper->wishes.wishMode, CNpc::kWandering);
    EXPECT_EQ(cup->state, CActionDropGarbage::Instance());
    Body(cup)->finished = true;
    cup->state->Execute(grid, cup, nullptr);
    EXPECT_EQ(cup->state, CActionVisit::Instance());
    EXPECT_EQ(Cell(10, 20)->GetItem(0), paperLitter);
    EXPECT_EQ(CStatistics::Instance().visitors.garbageThrown, 2);
}

TEST_F(LitterTest, AVisitorWhoseCanIsGoneDropsItsLitterOnTheGroundAndFinishes) {
    worldtest::TestItem can(CItem::kBuilding, 31, CItemBuild::kTrashCan);
    CNpcCandidate target{&can, TVec2(14, 9), 0, 0, true};
    CNpc* v = Carrier(12, 9, 51);
    v->wishes.target = &target;
    v->ChangeState(CActionDropGarbage::Instance());
    target.item = nullptr;  // the gardener took the can away
    v->state->Execute(grid, v, nullptr);
    EXPECT_FALSE(v->service.carriesLitter);
    ASSERT_NE(LitterAt(12, 9), nullptr);
    EXPECT_EQ(v->wishes.target, nullptr);
    Body(v)->finished = true;
    v->state->Execute(grid, v, nullptr);
    EXPECT_EQ(v->state, CActionVisit::Instance());
}

TEST_F(LitterTest, ACanOpensItsLidOnItsSpriteAndGhostAndLeavesItsAreaMarkerAlone) {
    worldtest::TestItem can(CItem::kBuilding, 31, CItemBuild::kTrashCan);
    auto* lid = new HeldSprite();
    auto* ghost = new HeldSprite();
    auto* area = new HeldSprite();
    area->animation = "PositiveDrag";
    can.sprite = lid;
    can.ghostSprite = ghost;
    can.areaSprite = area;
    CNpcCandidate target{&can, TVec2(14, 9), 0, 0, true};
    CNpc* v = Carrier(13, 9, 50);
    v->wishes.target = &target;
    v->ChangeState(CActionDropGarbage::Instance());
    EXPECT_EQ(lid->animation, "Play");
    EXPECT_EQ(ghost->animation, "Play");
    EXPECT_EQ(area->animation, "PositiveDrag");

    lid->finished = true;
    Body(v)->finished = true;
    v->state->Execute(grid, v, nullptr);
    EXPECT_EQ(lid->animation, "Stand");
    EXPECT_EQ(ghost->animation, "Stand");
    EXPECT_EQ(area->animation, "PositiveDrag");
    EXPECT_EQ(v->state, CActionVisit::Instance());
}

// The lid's opening (540 ms) and the visitor's throw (840 ms) end on
// different ticks, in either order; the visitor walks on once both have
// ended, and the shut lid is not waited for a second time.
TEST_F(LitterTest, AVisitorWalksOnWhenTheLidAndTheThrowHaveEndedInEitherOrder) {
    for (const bool lidFirst : {true, false}) {
        SCOPED_TRACE(lidFirst ? "the lid ends first" : "the throw ends first");
        worldtest::TestItem can(CItem::kBuilding, 31, CItemBuild::kTrashCan);
        auto* lid = new LidSprite();
        can.sprite = lid;
        CNpcCandidate target{&can, TVec2(14, 9), 0, 0, true};
        CNpc* v = Carrier(13, 9, 50);
        v->wishes.target = &target;
        v->ChangeState(CActionDropGarbage::Instance());
        ASSERT_EQ(lid->animation, "Play");
        (lidFirst ? lid->finished : Body(v)->finished) = true;
        v->state->Execute(grid, v, nullptr);
        EXPECT_EQ(v->state, CActionDropGarbage::Instance()) << "half done";
        EXPECT_EQ(lid->animation, lidFirst ? "Stand" : "Play");
        (lidFirst ? Body(v)->finished : lid->finished) = true;
        v->state->Execute(grid, v, nullptr);
        EXPECT_EQ(lid->animation, "Stand");
        EXPECT_FALSE(v->service.carriesLitter);
        EXPECT_EQ(v->state, CActionVisit::Instance());
        v->wishes.target = nullptr;
    }
}

}  // namespace
