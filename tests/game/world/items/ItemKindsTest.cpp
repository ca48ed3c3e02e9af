// The item base and the catalogue of kinds: what a requested kind is stored
// as, the kinds no constructor knows, the base's starting values and its
// teardown of the sprites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/TAnimatedSprite.h"
#include "game/shell/QuelSprite.h"
#include "game/world/items/ItemKinds.h"
#include "tests/game/world/fakes/TestItem.h"

namespace {

using worldtest::TestItem;

// Each case looks up a category/id pair. A known kind may be stored under another pair: 11/5 is
// stored as 11/20 and 20/0 as 19/20, while 12/25 keeps its own. The last four pairs must find no
// kind.
TEST(ItemKindsTest, ToolsStoreTheirKind) {
    const struct {
        int32_t category, id;
        bool known;
        int32_t storedCategory, storedId;
        const char* name;
    } cases[] = {
        {11, 5, true, 11, 20, "shovel"},        {20, 0, true, 19, 20, "wateringcanbig"},
        {17, 3, true, 16, 20, "garbagebagbig"}, {12, 25, true, 12, 25, "seeddaisy"},
        {13, 37, true, 13, 37, "tree_cedar"},   {24, 9, true, 24, 20, "food_lemonade"},
        {18, 20, false, 0, 0, nullptr},         {12, 40, false, 0, 0, nullptr},
        {13, 32, false, 0, 0, nullptr},         {25, 20, false, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        const kinds::ToolKind* kind = kinds::FindToolKind(c.category, c.id);
        // ASSERT ends the test at the first wrong presence, so the field checks below never
        // dereference a null kind.
        ASSERT_EQ(kind != nullptr, c.known) << c.category << "/" << c.id;
        if (!kind) continue;
        EXPECT_EQ(kind->storedCategory, c.storedCategory) << c.category << "/" << c.id;
        EXPECT_EQ(kind->storedId, c.storedId) << c.category << "/" << c.id;
        EXPECT_STREQ(kind->name, c.name);
    }
    // This dereferences the result without a check, so the test relies on 21/0 being a known tool
    // kind whose glow animation is null.
    EXPECT_EQ(kinds::FindToolKind(21, 0)->glowAnimation, nullptr) << "goods have no glow";
}

TEST(ItemKindsTest, PlantsAndBuildings) {
    EXPECT_STREQ(kinds::FindPlantKind(20, 87)->name, "flower");
    EXPECT_EQ(kinds::FindPlantKind(21, 93)->shapeCode, 70);
    EXPECT_EQ(kinds::FindPlantKind(20, 88), nullptr);
    EXPECT_STREQ(kinds::PlantCategoryName(22), "bush") << "an unknown bush id keeps the category's name";
    EXPECT_EQ(kinds::PlantCategoryName(25), nullptr);

    const kinds::BuildKind* bench = kinds::FindBuildKind(31, 52);
    EXPECT_EQ(bench->shapeCode, 74);
    EXPECT_EQ(bench->footprintColumns, 4);
    EXPECT_FALSE(bench->shapeAware);
    const kinds::BuildKind* backWall = kinds::FindBuildKind(32, 72);
    EXPECT_FALSE(backWall->hasLook);
    EXPECT_EQ(backWall->name, nullptr);
    EXPECT_EQ(backWall->sizeValue, 0);
    // The back wall 32/72 has no look, no name and a size value of 0, yet its footprint columns
    // times rows must still give 21.
    EXPECT_EQ(backWall->footprintColumns * backWall->footprintRows, 21) << "it still occupies 21 x 1 cells";
    EXPECT_EQ(kinds::FindBuildKind(32, 74)->footprintColumns, 2) << "the right wall is a 2 x 2 block";
    EXPECT_STREQ(kinds::FindBuildKind(30, 41)->valueKey, "BigFontain_AtractiveWeight");
    EXPECT_EQ(kinds::FindBuildKind(31, 51)->value, 1);
    EXPECT_EQ(kinds::FindBuildKind(31, 57), nullptr);

    EXPECT_TRUE(kinds::IsHoleCategory(216));
    EXPECT_FALSE(kinds::IsHoleCategory(201));
    EXPECT_STREQ(kinds::FindLitterKind(51)->animation, "anim/trash_cup");
    EXPECT_EQ(kinds::FindLitterKind(52), nullptr);
}

// A TestItem built from zeros exposes the base's defaults, and GetShapeInfo reports code 70 before
// any shape has been set.
TEST(ItemKindsTest, BaseStartingValues) {
    TestItem item(0, 0, 0);
    EXPECT_EQ(item.sprite, nullptr);
    EXPECT_EQ(item.lastShapeCode, 70);
    EXPECT_EQ(item.spareShapeCode, 70);
    EXPECT_EQ(item.useStateA, 3);
    EXPECT_EQ(item.useStateB, 3);
    EXPECT_EQ(item.zoneRef, -1);
    EXPECT_EQ(item.spareWord, -1);
    EXPECT_FALSE(item.reserved);
    EXPECT_EQ(item.reservations, 0);
    EXPECT_EQ(item.GetShapeInfo().code, 70);
    item.SetAnimationName("anim/bench");
    EXPECT_EQ(item.GetAnimationName(), TString("anim/bench"));
}

// A sprite that records the animations it is asked to play and its deletion.
class RecordingSprite : public Quel::AnimatedSprite {
public:
    // It wraps a fresh sprite from Create(0). The log pointer is borrowed and must outlive the
    // sprite, because the destructor writes to it.
    RecordingSprite(const char* name, std::vector<std::string>* log)
        : Quel::AnimatedSprite(TAnimatedSprite::Create(0)), mLog(log) {
        SetName(name);
    }
    ~RecordingSprite() override { mLog->push_back(std::string(GetName().CStr()) + " deleted"); }
    // It logs the name and the requested animation instead of playing it, so the test sees the
    // teardown's switch as "<name> DoAnim".
    void SetAnimation(TString name) override { mLog->push_back(std::string(GetName().CStr()) + " " + name.CStr()); }

private:
    std::vector<std::string>* mLog;
};

// Every case deletes a TestItem(3, 31, 52) that holds three recording sprites. Bench, well and
// irrigation are expected to switch to DoAnim first, and bearstatue is not. The deletions are
// expected in the order area, main, ghost.
TEST(ItemKindsTest, TeardownSwitchesSomeSpritesBackBeforeDeletingThem) {
    const struct {
        const char* name;
        bool switched;
    } cases[] = {{"bench", true}, {"well", true}, {"irrigation", true}, {"bearstatue", false}};
    for (const auto& c : cases) {
        std::vector<std::string> log;
        auto* item = new TestItem(3, 31, 52);
        item->areaSprite = new RecordingSprite("area", &log);
        item->sprite = new RecordingSprite(c.name, &log);
        item->ghostSprite = new RecordingSprite("ghost", &log);
        // Deleting the item must delete each of its three sprites exactly once, and the log checks
        // this.
        delete item;
        std::vector<std::string> expected;
        if (c.switched) expected.push_back(std::string(c.name) + " DoAnim");
        expected.insert(expected.end(), {"area deleted", std::string(c.name) + " deleted", "ghost deleted"});
        EXPECT_EQ(log, expected) << c.name;
    }
}

}  // namespace
