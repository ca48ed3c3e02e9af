// Output of print, loading files (text, CRLF, UTF-16, require) and the auxiliary C API.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/script/lua/LuaLibTestUtil.h"
#include "tests/harness/TestHarness.h"

using namespace std::string_literals;

namespace {

TEST(LuaPrint, WritesNarrowAndWideText) {
    LuaLibState lua;
    // Captures standard output so the test can compare the exact bytes print writes.
    testing::internal::CaptureStdout();
    // Run returns an empty string because the chunk returns no values.
    EXPECT_EQ(lua.Run("print('a', 1, nil) print(L\"h\\xe9\\x4e2d\", L\"\\xd83d\\xde00!\", L\"\\xd800\")"), "");
    // Wide text goes out as UTF-8; a lone surrogate becomes U+FFFD.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "a\t1\tnil\nh\xc3\xa9\xe4\xb8\xad\t\xf0\x9f\x98\x80!\t\xef\xbf\xbd\n");
}

// Checks that print rejects a converter result that is not a string.
TEST(LuaPrint, RefusesNonStringFromTostring) {
    LuaLibState lua;
    // tostring is restored before the chunk ends, so later scripts in this state see the original.
    EXPECT_EQ(lua.Run("local old = tostring tostring = function() return {} end "
                      "local ok, e = pcall(print, 1) tostring = old return e"),
              "`tostring' must return a string to `print'");
    // A number from towstring converts to wide text.
    testing::internal::CaptureStdout();
    // The replaced towstring is not restored, so the next script in this state still uses a
    // replacement.
    EXPECT_EQ(lua.Run("towstring = function() return 12 end return pcall(print, L\"x\")"), "true");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "12\n");
    EXPECT_EQ(lua.Run("towstring = function() return {} end local ok, e = pcall(print, L\"x\") return e"),
              "`towstring' must return a string to `print'");
}

// Each test gets a fresh LuaLibState and writes its files into the test folder.
class LuaFiles : public testing::Test {
protected:
    // Writes a file in the test folder and returns its path (the runtime on its own reads
    // native paths; the engine's hook adds its path prefixes).
    std::string Write(const std::string& name, const std::string& contents) {
        // The file is placed in the harness's test folder, and its full path is returned.
        const std::string path = testharness::TestDir() + "/" + name;
        EXPECT_TRUE(testharness::WriteFile(path, contents));
        return path;
    }
    LuaLibState lua;
};

TEST_F(LuaFiles, LoadsTextUtf16AndPrecompiledFiles) {
    // Every line break in this file is CR LF, including the one inside the long string.
    const std::string text = Write("crlf.lua", "local s = [[a\r\nb]]\r\nreturn s, 2\r\n");
    // UTF-16LE with the 0xFEFF mark: return L"é", 42
    std::string utf16 = "\xff\xfe"s;
    // Each byte of the narrow text is followed by a zero byte. Every character below 256 therefore
    // becomes its own UTF-16LE unit, so 0xE9 becomes the unit 0x00E9.
    for (char c : std::string("return L\"\xe9\", 42")) utf16 += std::string(1, c) + '\0';
    const std::string wide = Write("wide.lua", utf16);
    // "a\nb" shows that the CR LF inside the long string was read as a single newline.
    EXPECT_EQ(lua.Run("return dofile('" + text + "')"), "a\nb,2");
    EXPECT_EQ(lua.Run("local w, n = dofile('" + wide + "') return w == L\"\\xe9\", n"), "true,42");
    // A precompiled chunk is read untranslated: the CR LF inside its constant survives.
    lua.Run("chunk = string.dump(loadstring('return \"x\\\\r\\\\ny\"'))");
    lua_pushliteral(lua.L, "chunk");
    lua_rawget(lua.L, LUA_GLOBALSINDEX);
    // Copies the chunk with its explicit length, because the dump may contain zero bytes.
    const std::string chunk(lua_tostring(lua.L, -1), lua_strlen(lua.L, -1));
    // Makes sure the raw CR LF bytes are present in the dump before it is written out.
    ASSERT_NE(chunk.find("x\r\ny"), std::string::npos);
    const std::string binary = Write("chunk.out", chunk);
    EXPECT_EQ(lua.Run("return dofile('" + binary + "') == 'x\\r\\ny'"), "true");
}

TEST_F(LuaFiles, ReportsMissingAndBrokenFiles) {
    const std::string missing = testharness::TestDir() + "/missing.lua";
    EXPECT_EQ(lua.Run("return loadfile('" + missing + "')"),
              "nil,cannot read " + missing + ": No such file or directory");
    // loadfile with no name reads standard input, and no standard input is available in this
    // state.
    EXPECT_EQ(lua.Run("return loadfile()"), "nil,cannot read stdin: no standard input");
    const std::string broken = Write("broken.lua", "return +");
    // The message begins with the folder path, which varies between runs, so only its start and
    // its end are checked.
    EXPECT_THAT(
        lua.Run("local f, e = loadfile('" + broken + "') return f, e"),
        testing::AllOf(testing::StartsWith("nil,"), testing::EndsWith("/broken.lua:1: unexpected symbol near `+'")));
    EXPECT_EQ(lua.Run("local ok, e = pcall(dofile, '" + missing + "') return e"),
              "cannot read " + missing + ": No such file or directory");
}

TEST_F(LuaFiles, RequireLoadsOncePerName) {
    // Each load of mod increments count, so a second load would be visible in the result.
    Write("mod.lua", "count = (count or 0) + 1 return {name = _REQUIREDNAME}");
    // empty.lua returns nothing and adds 10 to count.
    Write("empty.lua", "count = (count or 0) + 10");
    Write("bad.lua", "return +");
    const std::string path = testharness::TestDir() + "/?.lua";
    // The path lists a template that matches no file before the test folder's template.
    EXPECT_EQ(lua.Run("LUA_PATH = 'nowhere/?;" + path +
                      "' local m = require('mod') local again = require('mod') "
                      "return m.name, m == again, count, _LOADED.mod == m, _REQUIREDNAME"),
              "mod,true,1,true,nil");
    // A module that returns nothing gives true. count goes from 1 to 11 because the fixture's
    // state carries over from the previous Run.
    EXPECT_EQ(lua.Run("return require('empty'), count"), "true,11");
    EXPECT_EQ(lua.Run("local ok, e = pcall(require, 'none') return e"),
              "could not load package `none' from path `nowhere/?;" + path + "'");
    EXPECT_THAT(lua.Run("local ok, e = pcall(require, 'bad') return e"),
                testing::AllOf(testing::StartsWith("error loading package `bad' ("),
                               testing::EndsWith("/bad.lua:1: unexpected symbol near `+')")));
    // With LUA_PATH unset, the search falls back to the path "?;?.lua".
    EXPECT_EQ(lua.Run("LUA_PATH = nil local ok, e = pcall(require, 'none') return e"),
              "could not load package `none' from path `?;?.lua'");
    EXPECT_EQ(lua.Run("_LOADED = 1 local ok, e = pcall(require, 'mod') return e"), "`_LOADED' is not a table");
}

// Checks that the registry entries left by the base library match the current type tables.
TEST(LuaAuxLib, BaseLibraryRecordsTypeTables) {
    LuaLibState lua;
    lua_State* L = lua.L;
    const struct {
        const char* name;
        int tag;
    } names[] = {{"_boolean", LUA_TBOOLEAN},
                 {"_number", LUA_TNUMBER},
                 {"_table", LUA_TTABLE},
                 {"_thread", LUA_TTHREAD},
                 {"_wstring", LUA_TWSTRING}};
    // Each iteration pushes the registry entry, then the type table for the tag, and compares the
    // two.
    for (const auto& n : names) {
        lua_pushstring(L, n.name);
        lua_rawget(L, LUA_REGISTRYINDEX);
        lua_gettypetable(L, n.tag);
        EXPECT_TRUE(lua_istable(L, -1) && lua_rawequal(L, -1, -2)) << n.name;
        // Clears the stack so the next pair is read from an empty stack.
        lua_settop(L, 0);
    }
    // The entries keep the tables of the moment the base library opened: "_string" is not the
    // string library, which became the method table of narrow strings later.
    lua_pushliteral(L, "_string");
    lua_rawget(L, LUA_REGISTRYINDEX);
    // From here on, index 1 is the registry's "_string", index 2 is the narrow-string type table
    // and index 3 is the global string.
    lua_gettypetable(L, LUA_TSTRING);
    lua_pushliteral(L, "string");
    lua_rawget(L, LUA_GLOBALSINDEX);
    EXPECT_TRUE(lua_istable(L, 1));
    EXPECT_FALSE(lua_rawequal(L, 1, 2));
    EXPECT_TRUE(lua_rawequal(L, 2, 3));
}

TEST(LuaAuxLib, ReferencesAreReused) {
    LuaLibState lua;
    lua_State* L = lua.L;
    lua_pushliteral(L, "a");
    const int a = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushliteral(L, "b");
    const int b = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushnil(L);
    // A nil value is not stored, and LUA_REFNIL is returned.
    EXPECT_EQ(luaL_ref(L, LUA_REGISTRYINDEX), LUA_REFNIL);
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    lua_rawgeti(L, LUA_REGISTRYINDEX, b);
    EXPECT_STREQ(lua_tostring(L, -1), "b");
    lua_pop(L, 1);
    luaL_unref(L, LUA_REGISTRYINDEX, a);
    lua_pushliteral(L, "c");
    // Once a has been released, the next reference gets the number a again.
    EXPECT_EQ(luaL_ref(L, LUA_REGISTRYINDEX), a);
    lua_pushliteral(L, "d");
    // With a taken again, d receives a number different from both earlier references.
    const int d = luaL_ref(L, LUA_REGISTRYINDEX);
    EXPECT_NE(d, a);
    EXPECT_NE(d, b);
    lua_rawgeti(L, LUA_REGISTRYINDEX, a);
    EXPECT_STREQ(lua_tostring(L, -1), "c");
}

TEST(LuaAuxLib, WideBufferNeverSplitsUnits) {
    LuaLibState lua;
    lua_State* L = lua.L;
    luaL_Buffer b;
    luaL_wbuffinit(L, &b);
    std::u16string expected;
    // Adds 1000 units one at a time, starting at U+4E00.
    for (int i = 0; i < 1000; i++) {
        const lua_WChar unit = lua_WChar(0x4e00 + i);
        luaL_addlwstring(&b, &unit, 1);
        expected += unit;
    }
    lua_pushwstring(L, u"tail");
    // Appends the wide string on top of the stack to the buffer.
    luaL_addvalue(&b);
    expected += u"tail";
    luaL_pushresult(&b);
    ASSERT_EQ(lua_type(L, -1), LUA_TWSTRING);
    // The length of the result counts units: 1000 plus the 4 of "tail".
    ASSERT_EQ(lua_strlen(L, -1), expected.size());
    EXPECT_EQ(std::u16string(lua_towstring(L, -1), expected.size()), expected);
    lua_settop(L, 0);

    // A wide buffer that receives nothing still produces an empty wide string.
    luaL_wbuffinit(L, &b);
    luaL_pushresult(&b);
    EXPECT_EQ(lua_type(L, -1), LUA_TWSTRING);
    EXPECT_EQ(lua_strlen(L, -1), 0u);
}

// Mixing kinds in a buffer is refused instead of appending bytes under the wrong rules.
TEST(LuaAuxLib, BufferRefusesTheOtherStringKind) {
    LuaLibState lua;
    // A captureless lambda can be pushed as a C function. It adds a wide string to a narrow
    // buffer.
    lua_pushcfunction(lua.L, [](lua_State* L) {
        luaL_Buffer b;
        luaL_buffinit(L, &b);
        lua_pushwstring(L, u"w");
        luaL_addvalue(&b);
        return 0;
    });
    // The call fails, leaving the error message on the stack.
    EXPECT_NE(lua_pcall(lua.L, 0, 0, 0), 0);
    EXPECT_STREQ(lua_tostring(lua.L, -1), "cannot add a wstring to a string buffer");
}

TEST(LuaAuxLib, DoStringReportsThroughAlert) {
    LuaLibState lua;
    // A chunk that runs without error returns 0.
    EXPECT_EQ(lua_dostring(lua.L, "x = 1 + 1"), 0);
    // Defines _ALERT, which stores the message it receives in the global alerted.
    lua.Run("function _ALERT(m) alerted = m end");
    // Level 0 adds no position, so _ALERT receives exactly "bad".
    EXPECT_EQ(lua_dostring(lua.L, "error('bad', 0)"), LUA_ERRRUN);
    EXPECT_EQ(lua.Run("return x, alerted"), "2,bad");
    // No values or messages are left on the stack after the failed call.
    EXPECT_EQ(lua_gettop(lua.L), 0);
}

}  // namespace
