// The shipped "scripts/path.lua": its "grid" table gives the walking grid of
// 80 x 80 cells of 20 pixels with a node in every cell.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/foundation/TLog.h"
#include "engine/script/TLuaObject.h"
#include "engine/script/TScript.h"
#include "game/shell/QuelAStar.h"
#include "tests/harness/TestHarness.h"

namespace {

TEST(PathScript, GridHasANodeAtTheCornerOfEveryCell) {
    InitLog(testharness::TestDir().c_str());
    auto script = std::make_unique<TScript>();
    ASSERT_TRUE(script->RunScript(("::" + testharness::DataDir() + "/../../assets/scripts/path.lua").c_str()));
    std::unique_ptr<TLuaTable> table(script->GetGlobalTable("grid"));
    ASSERT_TRUE(table);
    Quel::GridNode grid(table.get());
    EXPECT_EQ(grid.GetTileSize(), 20u);
    EXPECT_EQ(grid.GetWidth(), 80u);
    EXPECT_EQ(grid.GetHeight(), 80u);
    for (uint32_t row = 0; row < 80; ++row) {
        for (uint32_t column = 0; column < 80; ++column) {
            const Quel::Node* node = grid.NodeAt(row, column);
            ASSERT_TRUE(node) << row << ", " << column;
            EXPECT_EQ(node->GetPosition(), TVec2(float(column) * 20, float(row) * 20)) << row << ", " << column;
        }
    }
    // The point (830, 415) lies in column 41, row 20; the last pixel still in the grid.
    EXPECT_EQ(grid.NodeAtPoint(TVec2(830, 415)), grid.NodeAt(20, 41));
    EXPECT_EQ(grid.NodeAtPoint(TVec2(1599, 1599)), grid.NodeAt(79, 79));
    EXPECT_EQ(grid.NodeAtPoint(TVec2(1600, 10)), nullptr);
    table.reset();
    script.reset();
    EXPECT_EQ(testharness::ReadFile(GetLogPath().CStr()), "");
    InitLog(nullptr);
}

}  // namespace
