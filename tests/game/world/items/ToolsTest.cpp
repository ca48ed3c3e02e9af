// Tools: kinds with their stored category and id, fill state and
// quantities; the quantity step; occupancy over roads and holes; sprites.
#include <gtest/gtest.h>

#include <set>

#include "engine/media/TLuaParticleSystem.h"
#include "game/shell/QuelSprite.h"
#include "game/world/items/CItemTool.h"
#include "game/world/values/CToolValues.h"
#include "tests/game/world/fakes/TestItem.h"
#include "tests/game/world/items/ItemsFixture.h"

namespace {

// Adds to the items fixture a helper that writes an occupant record straight into a cell, so a
// test can start from a road, hole or plant cell without building those items.
class ToolsTest : public worldtest::ItemsFixture {
protected:
    // An occupant record (class, category, id, size) as something standing
    // on the cell wrote it.
    CMapCell* Occupied(int32_t x, int32_t y, int32_t klass, int32_t category, int32_t id, int32_t size) {
        CMapCell* cell = Cell(x, y);
        cell->occClass = klass;
        cell->occCategory = category;
        cell->occId = id;
        cell->occSize = size;
        // The cell pointer is returned so the test can read the same cell again after a tool has
        // been put on it.
        return cell;
    }
};

// Quantities given as V take the capacity read from the values file.
constexpr int32_t V = -100;

// Each row pairs a requested category and id with what the tool must report. The stored pair can
// differ from the request: shovel 11/5 is stored as 11/20, garbagebagbig 17/20 as 16/20 and
// wateringcanbig 20/9 as 19/20. The last four rows keep only the requested id and category 0.
TEST_F(ToolsTest, KindsStoreTheirRow) {
    const CToolValues& values = CToolValues::Get();
    // fill is the expected state. A quantity, capacity or initial column holding V is replaced by
    // valueOfV, which each row reads from the values file.
    struct Case {
        int32_t category, id;
        int32_t storedCategory, storedId;
        const char* name;
        const char* animation;
        const char* glow;
        int32_t fill, quantity, capacity, initial;
        int32_t valueOfV;
    } cases[] = {
        {11, 5, 11, 20, "shovel", "anim/shovel", "anim/shovel_glow", 0, 0, -1, 0, 0},
        {12, 21, 12, 21, "seedgrass", "anim/seed_grass", "anim/seed_grass_glow", 1, V, V, V, values.seedGrass},
        {12, 24, 12, 24, "seed_bush_hosta_gold", "anim/seed_hosta_gold_standard", "anim/seed_bushs_glow", 1, V, V, V,
         values.seedBushHosta},
        {12, 28, 12, 28, "seedrose", "anim/seed_rose", "anim/seed_flower_glow", 1, V, V, V, values.seedFlower[3]},
        {12, 32, 12, 32, "seedlily", "anim/seed_africanlily", "anim/seed_flower_glow", 1, V, V, V,
         values.seedFlower[7]},
        {13, 36, 13, 36, "tree_maple", "anim/sprout_red_sunset_maple", "anim/sprout_maple_glow", 1, 1, 1, 1, 0},
        {14, 0, 14, 20, "brick", "anim/brick", "anim/brick_glow", 1, V, V, V, values.brick},
        {15, 3, 15, 20, "squeege", "anim/squeege", "anim/squeege_glow", 1, 0, -1, 0, 0},
        {16, 20, 16, 20, "garbagebag", "anim/garbage", "anim/garbage_glow", 0, 0, V, 0, values.garbageBag},
        {17, 20, 16, 20, "garbagebagbig", "anim/garbage_small", "anim/garbage_glow", 0, 0, 25, 0, 0},
        {19, 20, 19, 20, "wateringcan", "anim/watering", "anim/watering_glow", 0, 0, V, 0, values.watering},
        {20, 9, 19, 20, "wateringcanbig", "anim/watering_big", "anim/watering_glow", 1, 30, 30, 30, 0},
        {21, 20, 21, 20, "gift_tshirt", "anim/shovel", "", 1, 1, 1, 0, 0},
        {23, 20, 23, 20, "food_hot_dog", "anim/watering_big", "", 1, 1, 1, 0, 0},
        {24, 20, 24, 20, "food_lemonade", "anim/watering_big", "", 1, 1, 1, 1, 0},
        // Kinds no constructor knows: category 0, the requested id, nothing else.
        {18, 7, 0, 7, "", "", "", 0, 0, 0, 0, 0},
        {12, 40, 0, 40, "", "", "", 0, 0, 0, 0, 0},
        {13, 32, 0, 32, "", "", "", 0, 0, 0, 0, 0},
        {25, 20, 0, 20, "", "", "", 0, 0, 0, 0, 0},
    };
    // A fresh tool is built for every row, so no row sees state left by another.
    for (const Case& c : cases) {
        CItemTool tool(c.category, c.id);
        // Only the V marker is replaced. For example, seedgrass expects quantity, capacity and
        // initialCount all equal to values.seedGrass, while the shovel's literal capacity -1
        // passes through unchanged.
        auto v = [&](int32_t n) { return n == V ? c.valueOfV : n; };
        // The rows carry no other label, so the trace names the requested pair in any failure
        // message.
        SCOPED_TRACE(testing::Message() << "requested " << c.category << "/" << c.id);
        EXPECT_EQ(tool.category, c.storedCategory);
        EXPECT_EQ(tool.id, c.storedId);
        EXPECT_EQ(tool.name, TString(c.name));
        EXPECT_EQ(tool.GetAnimationName(), TString(c.animation));
        EXPECT_EQ(tool.glowAnimation, TString(c.glow));
        EXPECT_EQ(tool.state, c.fill);
        EXPECT_EQ(tool.quantity, v(c.quantity));
        EXPECT_EQ(tool.capacity, v(c.capacity));
        EXPECT_EQ(tool.initialCount, v(c.initial));
        // These two values and the flags below are the same for every row, including the kinds no
        // constructor knows.
        EXPECT_EQ(tool.sizeValue, 20);
        EXPECT_EQ(tool.shapeCode, 70);
        // The requested category survives even when the stored one differs: 17 is stored as 16 but
        // still reports 17 here.
        EXPECT_EQ(tool.requestedCategory, c.category);
        EXPECT_TRUE(tool.kept);
        EXPECT_FALSE(tool.updatePending);
    }
}

TEST_F(ToolsTest, AGarbageBagTurnsFullExactlyAtCapacity) {
    auto* bag = Place(new CItemTool(16, 20), 10, 10);
    // Capacity is lowered after placement so that "full" is reached in three steps instead of at
    // the values-file capacity.
    bag->capacity = 3;
    EXPECT_EQ(bag->sprite->GetAnimation(), TString("Empty"));
    // Each pass makes a fresh request: the state is set to kAddOne and updatePending is raised.
    // Update then adds one unit and clears the flag. Passes 1 and 2 stay at kAddOne with the
    // "Empty" animation. Pass 3 makes quantity equal capacity 3, which switches the state to kFull
    // and the animation to "Full".
    for (int32_t unit = 1; unit <= 3; ++unit) {
        bag->state = CItemTool::kAddOne;
        bag->updatePending = true;
        EXPECT_TRUE(bag->Update(10, 10, grid));
        EXPECT_EQ(bag->quantity, unit);
        EXPECT_FALSE(bag->updatePending);
        EXPECT_EQ(bag->state, unit == 3 ? CItemTool::kFull : CItemTool::kAddOne);
        EXPECT_EQ(bag->sprite->GetAnimation(), TString(unit == 3 ? "Full" : "Empty"));
    }
    // A request left at "add one" moves nothing more until it is asked again.
    CItemTool can(19, 20);
    // updatePending is never raised for this can, yet each of the two Update calls adds a unit.
    // The quantity goes 0, 1, 2 and never meets capacity 0.
    can.capacity = 0;
    can.state = CItemTool::kAddOne;
    can.Update(0, 0, grid);
    can.Update(0, 0, grid);
    EXPECT_EQ(can.quantity, 2);
    EXPECT_EQ(can.state, CItemTool::kAddOne) << "capacity 0 is never reached by filling";
}

TEST_F(ToolsTest, UsingTheLastUnitEmptiesTheTool) {
    // Category 12 with id 25 is a seed kind. Its quantity is forced to 1, so one kUseOne step
    // reaches zero.
    CItemTool seeds(12, 25);
    seeds.quantity = 1;
    seeds.state = CItemTool::kUseOne;
    seeds.updatePending = true;
    // Taking the last unit does two things: quantity 1 drops to 0, and the state becomes kEmpty
    // instead of staying kUseOne.
    seeds.Update(0, 0, grid);
    EXPECT_EQ(seeds.quantity, 0);
    EXPECT_EQ(seeds.state, CItemTool::kEmpty);
    // Quantity is already 0 here; the point is that a kFull state never subtracts, so the value
    // cannot go below zero.
    seeds.state = CItemTool::kFull;
    seeds.Update(0, 0, grid);
    EXPECT_EQ(seeds.quantity, 0) << "a full tool is not used by the tick";
}

TEST_F(ToolsTest, AToolOverARoadKeepsTheRoadUnderneathOnce) {
    // This writes a road record: class 3, category 31, id 51, size 40. The tool is then put on
    // layer 2 of the same cell.
    CMapCell* cell = Occupied(20, 20, 3, 31, 51, 40);
    Put(new CItemTool(11, 0), 20, 20, 2);
    // The tool takes over the occupant record as class 1 with its own category 11. The road's id
    // 51 moves into underId, which is what HasUnderLayer reports.
    EXPECT_EQ(cell->occClass, 1);
    EXPECT_EQ(cell->occCategory, 11);
    EXPECT_EQ(cell->underId, 51);
    EXPECT_TRUE(cell->item2->HasUnderLayer(20, 20, grid));

    // A hole with an under-layer already set keeps that under-layer.
    CMapCell* hole = Occupied(22, 20, 4, 200, 0, 40);
    // This under-layer already exists before the tool arrives. The expectations below show that
    // the tool's placement does not overwrite it with the hole's own record.
    hole->underClass = 2;
    hole->underId = 111;
    Put(new CItemTool(14, 0), 22, 20, 2);
    EXPECT_EQ(hole->occClass, 1);
    EXPECT_EQ(hole->underClass, 2);
    EXPECT_EQ(hole->underId, 111);

    // On a plant's cell the tool changes nothing.
    CMapCell* plant = Occupied(24, 20, 2, 21, 90, 40);
    // A class-2 occupant is a plant. Here the occupant record and underClass both stay as they
    // were.
    Put(new CItemTool(15, 0), 24, 20, 2);
    EXPECT_EQ(plant->occClass, 2);
    EXPECT_EQ(plant->underClass, 0);

    // Removing the tool from layer 2 empties item2 and brings the road's id 51 back into occId.
    CItemTool::RemoveFromCell(cell, 2, true);
    EXPECT_EQ(cell->item2, nullptr);
    EXPECT_EQ(cell->occId, 51);
}

TEST_F(ToolsTest, SpritesAtTheCellCentreAndGoodsWithoutGlow) {
    auto* shovel = Place(new CItemTool(11, 0), 7, 3);
    // All three positions fit the formula x*20+10, y*20+10. Cell (7, 3) gives 150, 70, and cell
    // (30, 30) further down gives 610, 610.
    EXPECT_EQ(shovel->sprite->GetPosition(), TVec2(150, 70));
    EXPECT_EQ(shovel->areaSprite->GetPosition(), TVec2(150, 70));
    EXPECT_EQ(shovel->ghostSprite->GetPosition(), TVec2(150, 70));
    EXPECT_EQ(shovel->areaSprite->GetAnimation(), TString("PositiveDrag"));
    EXPECT_EQ(shovel->sprite->GetName(), TString("shovel"));
    ASSERT_NE(shovel->glowSprite, nullptr);
    for (TLuaParticleSystem* effect : shovel->sparkles) EXPECT_EQ(effect, nullptr) << "made when first drawn";
    // Drawing creates every sparkle effect that was still null.
    shovel->DrawSparkles();
    for (TLuaParticleSystem* effect : shovel->sparkles) EXPECT_NE(effect, nullptr);

    // Category 22 is a good with no glow sprite. This matches the gift and food rows above, whose
    // glow name is empty.
    auto* toy = Place(new CItemTool(22, 0), 9, 3);
    EXPECT_EQ(toy->glowSprite, nullptr);
    EXPECT_TRUE(toy->IsGood());

    // A second call only moves the sprites.
    Quel::AnimatedSprite* first = shovel->sprite;
    // Calling CreateSprites again on another cell reuses the same sprite object and only moves it
    // to that cell's centre.
    shovel->CreateSprites(Cell(30, 30));
    EXPECT_EQ(shovel->sprite, first);
    EXPECT_EQ(shovel->sprite->GetPosition(), TVec2(610, 610));
}

TEST_F(ToolsTest, LyingToolsGlintInOneHostedState) {
    // Every lying tool glints alike: its three effects live in one hosted
    // Lua state, each in a table of its own, not in a state each.
    const int before = TLuaParticleSystem::GetHostedCount();
    auto* shovel = Place(new CItemTool(11, 0), 7, 3);
    auto* can = Place(new CItemTool(19, 0), 9, 3);
    shovel->DrawSparkles();
    can->DrawSparkles();
    // Two tools each draw kSparkles effects. All of them share one script, and the set must hold
    // one distinct environment per effect.
    EXPECT_EQ(TLuaParticleSystem::GetHostedCount(), before + 2 * CItemTool::kSparkles);
    std::set<int> environments;
    for (CItemTool* tool : {shovel, can})
        for (TLuaParticleSystem* effect : tool->sparkles) {
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(effect->GetScript(), shovel->sparkles[0]->GetScript());
            environments.insert(effect->GetEnvironment());
        }
    EXPECT_EQ(environments.size(), size_t(2 * CItemTool::kSparkles));
}

}  // namespace

TEST_F(ToolsTest, DraggingMarksOnlyAListedGroundTool) {
    CItemTool listed(1, 1), unlisted(1, 1);
    // Only the first of two identical tools is registered as a ground tool; the second stays
    // unregistered.
    state.grid.AddGroundTool(&listed);

    // A listed tool is marked and unmarked; one that is not listed is left alone.
    state.grid.draggedItem = &listed;
    state.MarkDraggedTool();
    EXPECT_TRUE(listed.dragged);
    // An item that is not on the list is never marked, even when it is the dragged item.
    state.grid.draggedItem = &unlisted;
    state.MarkDraggedTool();
    EXPECT_FALSE(unlisted.dragged);

    // Letting go of a tool clears the pick, its mark and the dragged cell.
    state.grid.draggedItem = &listed;
    state.grid.draggedToolPicked = true;
    state.grid.draggedCellX = 12;
    state.grid.draggedCellY = 7;
    // Releasing a listed tool clears four things: its dragged mark, the pick flag, the dragged
    // item and both dragged-cell coordinates back to 0.
    state.ReleaseDraggedItem();
    EXPECT_FALSE(listed.dragged);
    EXPECT_FALSE(state.grid.draggedToolPicked);
    EXPECT_EQ(state.grid.draggedItem, nullptr);
    EXPECT_EQ(state.grid.draggedCellX, 0);
    EXPECT_EQ(state.grid.draggedCellY, 0);

    // Another kind of item keeps the pick flag; nothing dragged is fine too.
    worldtest::TestItem building(CItem::kBuilding, 31, 52);
    state.grid.draggedItem = &building;
    state.grid.draggedToolPicked = true;
    state.ReleaseDraggedItem();
    EXPECT_TRUE(state.grid.draggedToolPicked);
    EXPECT_EQ(state.grid.draggedItem, nullptr);
    state.ReleaseDraggedItem();
    // AddGroundTool was given the address of a local tool, so the list is emptied before that tool
    // goes out of scope.
    state.grid.ClearGroundTools();
}
