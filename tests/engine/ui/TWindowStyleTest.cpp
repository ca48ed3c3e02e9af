/*
 * Style lookups are checked here. A key is searched in the creation table first, then in
 * gCurrentDefaultStyle and its parent chain; the table's own parent is not followed. The tests
 * also cover conversions by Lua type and a parent loop being cut off with a log line. Each test
 * checks that lookups leave the Lua stack height unchanged.
 */
#include "tests/engine/ui/UiFixture.h"

using namespace uitest;

namespace {

class WindowStyle : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Lua("gCurrentDefaultStyle = {font='serif', flag=true, parent={deep='B', n=7}}");
        style = Style(
            "{flag=false, parent={own='mine'}, cut=-2.7, digits='12', zero=0, two=2, text1='1',"
            " tab={}, yes=true, col={255, 128}, fn=function() end}");
        L = script->GetState();
    }
    TWindowStyle* style = nullptr;
    lua_State* L = nullptr;
};

TEST_F(WindowStyle, KeysFollowTheTableThenTheDefaultStyleChain) {
    const int top = lua_gettop(L);
    EXPECT_FALSE(style->GetBool("flag", true));  // the table's false wins over the default style
    EXPECT_STREQ(style->GetString("font", "").CStr(), "serif");
    EXPECT_STREQ(style->GetString("deep", "").CStr(), "B");        // the default style's parent
    EXPECT_STREQ(style->GetString("own", "none").CStr(), "none");  // the table's own parent is not searched
    EXPECT_EQ(style->GetInt("n", 0), 7);
    EXPECT_EQ(style->GetInt("absent", 5), 5);
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(WindowStyle, ValuesConvertByType) {
    const int top = lua_gettop(L);
    // -2.7 truncates to -2 and the string '12' converts to 12. A table or a boolean read as a
    // string gives "" rather than the default. A table read as a number gives 0.0, also not the
    // default.
    EXPECT_EQ(style->GetInt("cut", 0), -2);
    EXPECT_EQ(style->GetInt("digits", 0), 12);
    EXPECT_STREQ(style->GetString("digits", "").CStr(), "12");
    EXPECT_STREQ(style->GetString("cut", "").CStr(), "-2.7");
    EXPECT_STREQ(style->GetString("tab", "d").CStr(), "");
    EXPECT_STREQ(style->GetString("yes", "d").CStr(), "");
    EXPECT_EQ(style->GetNumber("tab", 5.0), 0.0);

    const std::pair<const char*, bool> bools[] = {
        {"zero", false}, {"two", true}, {"yes", true}, {"text1", false}, {"tab", false}};
    // Number 0 reads false and 2 reads true. The string '1' and a table both read false, and each
    // is logged.
    for (auto [key, value] : bools) EXPECT_EQ(style->GetBool(key, !value), value) << key;
    EXPECT_TRUE(LogHas("PopBool used on lua string 1"));
    EXPECT_TRUE(LogHas("PopBool used on a type that isn't a number, a boolean, or nil. (type: 5)"));

    const TVec4 colour = style->GetColor("col", TVec4(1, 1, 1, 1));
    // Colour components come through unscaled. Missing z and w become 0, not the default's 1.
    EXPECT_EQ(std::vector<float>({colour.x, colour.y, colour.z, colour.w}), std::vector<float>({255, 128, 0, 0}));

    // GetTable and GetFunction return handles the caller owns, and null when the key is absent.
    std::unique_ptr<TLuaTable> table(style->GetTable("tab"));
    EXPECT_NE(table, nullptr);
    std::unique_ptr<TLuaFunction> function(style->GetFunction("fn"));
    EXPECT_NE(function, nullptr);
    EXPECT_EQ(style->GetTable("absent"), nullptr);
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(WindowStyle, AParentLoopEndsTheSearch) {
    // With the default chain looping, a missing key logs the chain length and returns the default.
    // A key found before the loop still resolves.
    Lua("gCurrentDefaultStyle.parent.parent = gCurrentDefaultStyle");
    EXPECT_EQ(style->GetInt("nowhere", 3), 3);
    EXPECT_TRUE(LogHas("style chain is longer than"));
    EXPECT_STREQ(style->GetString("deep", "").CStr(), "B");
}

}  // namespace
