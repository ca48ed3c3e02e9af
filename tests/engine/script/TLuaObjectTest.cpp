// Handles, table readers, bound functions and the factory call.
#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/script/TLuaBinding.h"
#include "engine/script/TLuaObject.h"
#include "tests/engine/script/ScriptTestSupport.h"

namespace {

class LuaObjectTest : public scripttest::WithScript<TScript> {
protected:
    // A handle to the table a Lua expression gives.
    TLuaTable* Table(const char* expression) {
        // The load and call results are not checked, so the expression must be valid Lua for the
        // wrapped value to be a table.
        std::string text = std::string("return ") + expression;
        luaL_loadbuffer(L, text.c_str(), text.size(), "table");
        lua_pcall(L, 0, 1, 0);
        return new TLuaTable(L);
    }
};

// The weak-valued table makes collection visible. While the handle exists, the table survives a
// forced collection. Once the handle is deleted, the registry slot under its address is empty and
// the table is collected.
TEST_F(LuaObjectTest, HandleKeepsItsValueUntilDeleted) {
    // A weak-valued table sees the value vanish once nothing holds it.
    Lua(L, "weak = setmetatable({}, {__mode = 'v'}); weak[1] = {}");
    lua_pushstring(L, "weak");
    lua_gettable(L, LUA_GLOBALSINDEX);
    lua_rawgeti(L, -1, 1);
    lua_remove(L, -2);
    // The wrapper takes the value on top of the stack and pops it, which is why the stack is empty
    // next.
    TLuaObjectWrapper* handle = new TLuaObjectWrapper(L);
    EXPECT_EQ(lua_gettop(L), 0);

    // A threshold of zero makes the Lua 5.0 collector run a full collection at once.
    lua_setgcthreshold(L, 0);
    Lua(L, "alive = weak[1] ~= nil and 1 or 0");
    EXPECT_EQ(GlobalNumber(L, "alive"), 1);
    handle->Push();
    EXPECT_TRUE(lua_istable(L, -1));
    lua_pop(L, 1);

    // The address is kept before the delete because the registry key it is checked under is the
    // handle's own address.
    void* key = handle;
    delete handle;
    lua_pushlightuserdata(L, key);
    lua_gettable(L, LUA_REGISTRYINDEX);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
    lua_setgcthreshold(L, 0);
    Lua(L, "alive = weak[1] ~= nil and 1 or 0");
    EXPECT_EQ(GlobalNumber(L, "alive"), 0);
}

// A value that is present but of the wrong type gives 0 or "", not the default. The default is
// used only when the key is absent. Numeric strings convert to numbers ("12" gives 12), and
// numbers convert to text (2.5 gives "2.5").
TEST_F(LuaObjectTest, ReadersConvertAndDefault) {
    TLuaTable* t = Table("{ s = '12', n = 2.5, t = {}, b = true, f = 'x', [3] = 7, [4] = 'abc' }");
    int top = lua_gettop(L);
    struct Case {
        const char* key;
        double number;
        const char* text;
    } cases[] = {
        {"s", 12, "12"}, {"n", 2.5, "2.5"}, {"t", 0, ""}, {"b", 0, ""}, {"f", 0, "x"}, {"absent", -1, "default"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t->GetNumber(c.key, -1), c.number) << c.key;
        EXPECT_STREQ(t->GetString(c.key, "default").CStr(), c.text) << c.key;
    }
    EXPECT_EQ(t->GetNumberAt(3, -1), 7);
    EXPECT_EQ(t->GetNumberAt(4, -1), 0);
    EXPECT_STREQ(t->GetStringAt(3, "d").CStr(), "7");
    EXPECT_STREQ(t->GetStringAt(5, "d").CStr(), "d");
    // GetTable answers nullptr both for a value that is not a table and for a missing key.
    EXPECT_EQ(t->GetTable("s"), nullptr);
    EXPECT_EQ(t->GetTable("absent"), nullptr);
    TLuaTable* sub = t->GetTable("t");
    ASSERT_NE(sub, nullptr);
    delete sub;
    EXPECT_EQ(lua_gettop(L), top) << "readers leave the stack as they found it";

    // PushField leaves the value on the stack when it exists. For a nil field it answers false and
    // pushes nothing.
    EXPECT_TRUE(t->PushField("n"));
    EXPECT_EQ(lua_tonumber(L, -1), 2.5);
    lua_pop(L, 1);
    EXPECT_FALSE(t->PushField("absent"));
    EXPECT_EQ(lua_gettop(L), top);
    delete t;
}

// The __index function is consulted, so the readers do not use raw access.
TEST_F(LuaObjectTest, FieldReadsGoThroughMetamethods) {
    TLuaTable* t = Table("setmetatable({}, {__index = function(_, k) return k .. '!' end})");
    EXPECT_STREQ(t->GetString("hi", "").CStr(), "hi!");
    delete t;
}

// Missing components keep the default: {0.5, 0.25} gives (0.5, 0.25, 7, 6). A non-table entry
// gives the whole default. Entries past the fourth are ignored, so w is 4.
TEST_F(LuaObjectTest, Vec4ReadsPartialTablesWithDefaults) {
    TLuaTable* t = Table("{ {0.5, 0.25}, 3, {1, 2, 3, 4, 5} }");
    TVec4 def(9, 8, 7, 6);
    TVec4 a = t->GetVec4At(1, def);
    EXPECT_FLOAT_EQ(a.x, 0.5f);
    EXPECT_FLOAT_EQ(a.y, 0.25f);
    EXPECT_FLOAT_EQ(a.z, 7);
    EXPECT_FLOAT_EQ(a.w, 6);
    TVec4 b = t->GetVec4At(2, def);
    EXPECT_FLOAT_EQ(b.x, 9);
    EXPECT_FLOAT_EQ(b.w, 6);
    TVec4 c = t->GetVec4At(3, def);
    EXPECT_FLOAT_EQ(c.w, 4);
    delete t;
}

// Next starts from a null key and replaces it with each pair's key. The caller deletes only the
// value. After the last pair it answers null and sets the key back to null.
TEST_F(LuaObjectTest, NextVisitsEveryPairOnce) {
    TLuaTable* empty = Table("{}");
    TLuaObjectWrapper* key = nullptr;
    EXPECT_EQ(empty->Next(&key), nullptr);
    EXPECT_EQ(key, nullptr);
    delete empty;

    TLuaTable* t = Table("{ a = 1, b = 2, 30, 40 }");
    int top = lua_gettop(L);
    std::map<std::string, double> seen;
    key = nullptr;
    while (TLuaObjectWrapper* value = t->Next(&key)) {
        key->Push();
        value->Push();
        // The array keys 1 and 2 appear as "1" and "2" here because LuaToTString turns numbers
        // into text.
        seen[LuaToTString(L, -2).CStr()] = lua_tonumber(L, -1);
        lua_pop(L, 2);
        delete value;
    }
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(lua_gettop(L), top);
    std::map<std::string, double> expected{{"a", 1}, {"b", 2}, {"1", 30}, {"2", 40}};
    EXPECT_EQ(seen, expected);
    delete t;
}

// Looping over "ok", "bad" and "calls" covers a function that succeeds, one that raises, and a
// value that is not a function. Only "boom" produces a "Lua error: " line, and the caller's 42
// stays on its stack after each call.
TEST_F(LuaObjectTest, FunctionCallReportsErrorsToAlertAndKeepsTheStack) {
    Lua(L, "calls = 0; function ok() calls = calls + 1 end; function bad() error('boom') end");
    lua_pushnumber(L, 42);  // something the caller keeps on its stack
    int top = lua_gettop(L);
    for (const char* name : {"ok", "bad", "calls"}) {
        lua_pushstring(L, name);
        lua_gettable(L, LUA_GLOBALSINDEX);
        TLuaFunction f(L);
        f.Call();
        EXPECT_EQ(lua_gettop(L), top) << name;
    }
    EXPECT_EQ(lua_tonumber(L, -1), 42);
    EXPECT_EQ(GlobalNumber(L, "calls"), 1);
    std::string log = LogText();
    EXPECT_EQ(Count(log, "Lua error: "), 1) << log;
    EXPECT_NE(log.find("boom"), std::string::npos);
}

// ------------------------------------------------------------ bound functions

struct Target {
    std::string text;
    // These starting values differ from what conversion writes for missing arguments, so a call to
    // Take() visibly overwrites every field.
    bool flag = true;
    int number = -1;
    double real = -1;
    unsigned count = 0;
    std::vector<std::string> tableNames;

    void Take(TString t, bool b, int n, double d) {
        text = t.CStr();
        flag = b;
        number = n;
        real = d;
        ++count;
    }
    bool IsFlag() { return flag; }
    int Negative() { return -5; }
    uint32_t Big() { return 0xFFFFFFF0u; }
    TString Echo(TString t) { return t + "!"; }
    void TakeTable(TLuaTable* t) { tableNames.push_back(t ? t->GetString("name", "?").CStr() : "null"); }
    // The raw binding hands over the state itself; this answers how many arguments the script
    // passed.
    int Raw(lua_State* L) {
        lua_pushnumber(L, lua_gettop(L));
        return 1;
    }
};

// Counts calls so the test can show that the global binding and the table binding reach the same
// function.
int gFreeCalls = 0;
int FreeTwice(int n) {
    ++gFreeCalls;
    return n * 2;
}

// Numbers are truncated toward zero (3.9 gives 3, −3.9 gives −3), and out-of-range values saturate
// to INT_MAX or INT_MIN. NaN becomes 0. Booleans follow Lua truth, so 0 is true and nil is false.
// Tables read as "" and 0, and extra arguments are ignored.
TEST_F(LuaObjectTest, BoundMemberConvertsArgumentsByPosition) {
    Target target;
    BindMember(L, "Take", &target, &Target::Take);
    // Binding leaves the stack as it found it.
    EXPECT_EQ(lua_gettop(L), 0);
    struct Case {
        const char* call;
        std::string text;
        bool flag;
        int number;
        double real;
    } cases[] = {
        {"Take('a', true, 3.9, 0.5)", "a", true, 3, 0.5},
        {"Take(12, 0, -3.9, '2')", "12", true, -3, 2},  // 0 is true in Lua
        {"Take()", "", false, 0, 0},                    // missing read as nil
        {"Take({}, nil, 'x', {})", "", false, 0, 0},
        {"Take('e', false, 1, 1, 'extra', 99)", "e", false, 1, 1},
        {"Take('big', 1, 1e20, 0)", "big", true, INT_MAX, 0},
        {"Take('low', 1, -1e20, 0)", "low", true, INT_MIN, 0},
        {"Take('nan', 1, 0/0, 0)", "nan", true, 0, 0},
    };
    unsigned calls = 0;
    for (const Case& c : cases) {
        Lua(L, c.call);
        EXPECT_EQ(target.count, ++calls) << c.call;
        EXPECT_EQ(target.text, c.text) << c.call;
        EXPECT_EQ(target.flag, c.flag) << c.call;
        EXPECT_EQ(target.number, c.number) << c.call;
        EXPECT_EQ(target.real, c.real) << c.call;
    }
}

// A uint32_t result reaches Lua unsigned, so 0xFFFFFFF0 becomes 4294967280. Raw sees three
// arguments. The last argument of BindFunction, here −1, names the table on the stack to store the
// function in, instead of the globals.
TEST_F(LuaObjectTest, BoundResultsArePushed) {
    Target target;
    BindMember(L, "IsFlag", &target, &Target::IsFlag);
    BindMember(L, "Negative", &target, &Target::Negative);
    BindMember(L, "Big", &target, &Target::Big);
    BindMember(L, "Echo", &target, &Target::Echo);
    BindRawMember(L, "Raw", &target, &Target::Raw);
    gFreeCalls = 0;
    BindFunction(L, "Twice", &FreeTwice);
    Lua(L, "lib = {}");
    lua_pushstring(L, "lib");
    lua_gettable(L, LUA_GLOBALSINDEX);
    BindFunction(L, "Twice", &FreeTwice, -1);
    lua_pop(L, 1);

    Lua(L,
        "r1 = IsFlag() == true and 1 or 0; r2 = Negative(); r3 = Big(); r4 = Echo('hi');"
        "r5 = Raw(1, 2, 3); r6 = Twice(21); r7 = lib.Twice(4)");
    EXPECT_EQ(GlobalNumber(L, "r1"), 1);
    EXPECT_EQ(GlobalNumber(L, "r2"), -5);
    EXPECT_EQ(GlobalNumber(L, "r3"), 4294967280.0);
    EXPECT_EQ(GlobalString(L, "r4"), "hi!");
    EXPECT_EQ(GlobalNumber(L, "r5"), 3);
    EXPECT_EQ(GlobalNumber(L, "r6"), 42);
    EXPECT_EQ(GlobalNumber(L, "r7"), 8);
    EXPECT_EQ(gFreeCalls, 2);
}

// TakeTable() with no argument still receives a handle, which is why the third name read is "?"
// and not "null". Each handle stays attached to the script until RunFunction runs again, and then
// all are released.
TEST_F(LuaObjectTest, TableArgumentsLiveUntilTheScriptRunsAgain) {
    Target target;
    BindMember(L, "TakeTable", &target, &Target::TakeTable);
    Lua(L, "TakeTable({name = 'first'}); TakeTable({name = 'second'}); TakeTable()");
    EXPECT_EQ(target.tableNames, (std::vector<std::string>{"first", "second", "?"}));
    EXPECT_EQ(mScript->GetAttachedCount(), 3u);
    lua_pushcfunction(L, [](lua_State*) { return 0; });
    mScript->RunFunction(0, 0);
    EXPECT_EQ(mScript->GetAttachedCount(), 0u);

    // A state without a script: the handle lives just for the call.
    lua_State* bare = lua_open();
    // This state has no TScript, so each handle is freed when the bound call returns.
    BindMember(bare, "TakeTable", &target, &Target::TakeTable);
    Lua(bare, "TakeTable({name = 'bare'})");
    EXPECT_EQ(target.tableNames.back(), "bare");
    lua_close(bare);
}

// ------------------------------------------------------------ factory and strings

void* MadeObject() {
    // Being static, the object has the same address on every call, so the expected value in the
    // test below is stable.
    static int object;
    return &object;
}
void* ClassIdOnly() { return reinterpret_cast<void*>(&ClassIdOnly); }

// A factory that returns its own address is taken as a class identifier, and InvokeFactory answers
// nullptr for it. Any other result is passed through.
TEST(InvokeFactory, ClassIdentifierMakesNothing) {
    EXPECT_EQ(InvokeFactory(&ClassIdOnly), nullptr);
    EXPECT_EQ(InvokeFactory(&MadeObject), MadeObject());
}

// As with lua_tostring, the number slot is turned into a string in place. A table gives an empty
// string and is left as it is.
TEST_F(LuaObjectTest, LuaToTStringTakesStringsAndNumbersOnly) {
    lua_pushnumber(L, 0.1);
    EXPECT_STREQ(LuaToTString(L, -1).CStr(), "0.1");
    EXPECT_TRUE(lua_type(L, -1) == LUA_TSTRING) << "a number is converted in place";
    lua_newtable(L);
    EXPECT_EQ(LuaToTString(L, -1).Length(), 0);
    lua_pop(L, 2);
}

}  // namespace
