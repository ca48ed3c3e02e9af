// The item factory: layer choice by kind and what stands on the cell, the
// lists it fills, and what it refuses.
#include <gtest/gtest.h>

#include <algorithm>

#include "../fakes/TestItem.h"
#include "game/world/grid/CGameLogic.h"
#include "game/world/items/CPlantHooks.h"
#include "game/world/items/ItemCells.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

class ItemFactoryTest : public ::testing::Test {
protected:
    // Without the plant hooks the factory makes no plant: any test that made
    // a real plant before this one left the plant class's hooks installed.
    ItemFactoryTest() { CPlantHooks::Get() = CPlantHooks(); }
    ~ItemFactoryTest() override {
        for (int32_t i = 0; i < garden::kCellCount; ++i) items::ClearLayer(state.grid.cells[i], 0, true);
        CGameLogic::Release();
        CPlantHooks::Get() = CPlantHooks();
    }
    template <typename List>
    static bool Listed(const List& list, const CItem* item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
    CGameWindowState state;
};

TEST_F(ItemFactoryTest, LayerAndListsByKind) {
    CPlantHooks::Get().create = [](int32_t c, int32_t i) -> CItem* {
        return new worldtest::TestItem(CItem::kPlant, c, i);
    };
    const struct {
        const char* name;
        int32_t klass, category, id;
        bool onPlant;  // a flower already stands in the cell
        int32_t layer;
        bool items, groundTools;
    } rows[] = {
        {"a shovel on a plant", 1, 11, 0, true, 2, false, true},
        {"a road on a plant", 3, 31, 51, true, 1, true, false},
        {"a bench on a plant", 3, 31, 52, true, 2, false, false},
        {"hot-dog goods", 1, 23, 0, false, 1, false, false},
        {"a hole", 4, 200, 0, false, 1, true, false},
        {"litter on a plant", 5, 0, 0, true, 2, false, false},
        {"a flower", 2, 20, 80, false, 1, true, false},
        {"a tree", 2, 21, 90, false, 1, false, false},
        {"high grass", 2, 23, 111, false, 1, false, false},
    };
    int32_t x = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CMapCell* cell = state.grid.GetCell(++x, 5);
        worldtest::TestItem* flower = row.onPlant ? new worldtest::TestItem(2, 20, 80) : nullptr;
        if (flower) cell->SetItem(flower, 0);
        CItem* item = CGameLogic::Instance()->CreateItem(row.klass, row.category, cell, row.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(row.layer == 2 ? cell->item2 : cell->item1, item);
        EXPECT_EQ(item->classCode, row.klass);
        EXPECT_EQ(Listed(state.grid.items, item), row.items);
        EXPECT_EQ(Listed(state.grid.groundTools, item), row.groundTools);
        // A new item in the flower's layer took its place on the cell: the test frees it.
        if (flower && cell->item1 != flower && cell->item2 != flower) delete flower;
    }
}

TEST_F(ItemFactoryTest, NothingIsMadeOfAnUnknownClassOrWithoutAPlantClass) {
    CMapCell* cell = state.grid.GetCell(5, 5);
    EXPECT_EQ(CGameLogic::Instance()->CreateItem(6, 0, cell, 0), nullptr);
    EXPECT_EQ(CGameLogic::Instance()->CreateItem(2, 20, cell, 80), nullptr);
    EXPECT_EQ(CGameLogic::Instance()->CreateItem(1, 11, nullptr, 0), nullptr);
    EXPECT_EQ(cell->item1, nullptr);
    EXPECT_TRUE(state.grid.items.empty());
}

}  // namespace
