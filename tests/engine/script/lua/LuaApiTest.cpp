// The C API, the call machinery and the collector, driven from C.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/script/lua/opcodes.h"
#include "engine/script/lua/state.h"
#include "tests/engine/script/lua/LuaLibTestUtil.h"

namespace {

std::u16string Units(const lua_WChar* w, size_t n) { return std::u16string(w, n); }

class LuaApi : public testing::Test {
protected:
    // Loads and runs code; the message on failure.
    std::string Exec(const char* code, int nresults = 0) {
        if (luaL_loadbuffer(L, code, std::strlen(code), "=api") != 0 || lua_pcall(L, 0, nresults, 0) != 0) {
            std::string msg = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
            lua_pop(L, 1);
            return msg;
        }
        return "";
    }
    LuaLibState lua;
    lua_State* L = lua.L;
};

TEST_F(LuaApi, WideStringConversionsInPlace) {
    lua_pushnumber(L, 12.5);
    size_t len = lua_strlen(L, -1);  // converts the number to a narrow string in place
    EXPECT_EQ(len, 4u);
    EXPECT_EQ(lua_type(L, -1), LUA_TSTRING);
    lua_pushnumber(L, 12.5);
    const lua_WChar* w = lua_towstring(L, -1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Units(w, lua_strlen(L, -1)), u"12.5");
    EXPECT_EQ(lua_type(L, -1), LUA_TWSTRING);  // stays converted
    lua_newtable(L);
    EXPECT_EQ(lua_towstring(L, -1), nullptr);
    EXPECT_EQ(lua_towstring(L, 50), nullptr);

    const lua_WChar abc[] = {u'a', u'b', u'c', 0};
    lua_pushwstring(L, abc);
    EXPECT_EQ(lua_strlen(L, -1), 3u);
    EXPECT_EQ(lua_tostring(L, -1), nullptr);
    EXPECT_TRUE(lua_isstring(L, -1));
    lua_pushlwstring(L, abc, 3);
    EXPECT_TRUE(lua_rawequal(L, -1, -2));  // interned: one object
    lua_pushlstring(L, "abc", 3);
    EXPECT_FALSE(lua_rawequal(L, -1, -2));  // a narrow string is another value
    lua_pushwstring(L, nullptr);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pushlwstring(L, abc, 0);
    lua_pushlwstring(L, nullptr, 0);
    EXPECT_TRUE(lua_rawequal(L, -1, -2));  // the empty wide string is shared
    EXPECT_EQ(lua_wstrlen(abc), 3u);
}

TEST_F(LuaApi, UserdataAndBoxedPointers) {
    int target = 0;
    lua_pushboxedpointer(L, &target);
    EXPECT_EQ(lua_touserdata(L, -1), &target);
    EXPECT_EQ(uvalue(L->top - 1)->len, 1u);
    void* payload = lua_newuserdata(L, 3);
    EXPECT_EQ(lua_touserdata(L, -1), payload);
    EXPECT_EQ(uvalue(L->top - 1)->len, 4u);  // even recorded length
    // Both start with the method table of full userdata.
    lua_getmetatable(L, -1);
    lua_gettypetable(L, LUA_TUSERDATA);
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
}

TEST_F(LuaApi, MetatablesAndTypeTables) {
    lua_pushnumber(L, 1);
    ASSERT_EQ(lua_getmetatable(L, -1), 1);
    lua_gettypetable(L, LUA_TNUMBER);
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_settop(L, 0);
    lua_newtable(L);
    ASSERT_EQ(lua_getmetatable(L, -1), 1);
    lua_gettypetable(L, LUA_TTABLE);
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_settop(L, 0);
    lua_pushnil(L);
    EXPECT_EQ(lua_getmetatable(L, -1), 0);
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(lua_getmetatable(L, 5), 0);
    EXPECT_EQ(lua_gettop(L), 1);
    // A non-table never replaces a type's method table.
    lua_pushnumber(L, 3);
    lua_settypetable(L, LUA_TNUMBER);
    lua_gettypetable(L, LUA_TNUMBER);
    EXPECT_TRUE(lua_istable(L, -1));
    lua_settop(L, 0);
    // A new method table for numbers is found by indexing numbers.
    lua_newtable(L);
    lua_pushstring(L, "double");
    ASSERT_EQ(Exec("return function(n) return n * 2 end", 1), "");
    lua_settable(L, -3);
    lua_settypetable(L, LUA_TNUMBER);
    ASSERT_EQ(Exec("result = (21):double()"), "");
    lua_pushstring(L, "result");
    lua_gettable(L, LUA_GLOBALSINDEX);
    EXPECT_EQ(lua_tonumber(L, -1), 42);
    EXPECT_EQ(lua_typename(L, LUA_TNONE), std::string("no value"));
    EXPECT_EQ(lua_typename(L, LUA_TWSTRING), std::string("wstring"));
}

TEST_F(LuaApi, GetnOfTables) {
    const struct {
        const char* code;
        int n;
    } cases[] = {{"return {1, 2, nil, 4}", 4},
                 {"return {[7] = 1, [2.5] = 1}", 7},
                 {"return {n = 3}", 3},
                 {"return {n = 2.9, 1, 2, 3, 4}", 2},
                 {"return {}", 0},
                 {"return {[8.5] = 1}", 8}};
    for (const auto& c : cases) {
        ASSERT_EQ(Exec(c.code, 1), "") << c.code;
        EXPECT_EQ(lua_getn(L, -1), c.n) << c.code;
        lua_pop(L, 1);
    }
}

int PushHundred(lua_State* L) {
    for (int i = 0; i < 100; i++) lua_pushnumber(L, i);
    return 100;
}

TEST_F(LuaApi, PushesGrowTheStack) {
    lua_register(L, "hundred", PushHundred);
    ASSERT_EQ(Exec("local t = {hundred()} count, last = table.getn(t), t[100]"), "");
    lua_pushstring(L, "count");
    lua_gettable(L, LUA_GLOBALSINDEX);
    lua_pushstring(L, "last");
    lua_gettable(L, LUA_GLOBALSINDEX);
    EXPECT_EQ(lua_tonumber(L, -2), 100);
    EXPECT_EQ(lua_tonumber(L, -1), 99);
    EXPECT_TRUE(lua_checkstack(L, 100));
    EXPECT_FALSE(lua_checkstack(L, LUA_MAXCSTACK + 1));
}

TEST_F(LuaApi, RegistryReferenceIndex) {
    lua_pushstring(L, "kept");
    lua_rawseti(L, LUA_REGISTRYINDEX, 5);
    lua_pushvalue(L, lua_refindex(5));
    EXPECT_STREQ(lua_tostring(L, -1), "kept");
    EXPECT_EQ(lua_type(L, lua_refindex(6)), LUA_TNIL);
    lua_pushvalue(L, lua_refindex(6));
    EXPECT_TRUE(lua_isnil(L, -1));
}

int YieldAtOnce(lua_State* L) { return lua_yield(L, 0); }

TEST_F(LuaApi, ResumeAndYieldRefusals) {
    lua_State* co = lua_newthread(L);
    lua_pushcfunction(co, YieldAtOnce);
    EXPECT_EQ(lua_resume(co, 0), LUA_ERRRUN);
    EXPECT_STREQ(lua_tostring(co, -1), "cannot yield a C function");
    // The thread is dead now.
    lua_settop(co, 0);
    EXPECT_EQ(lua_resume(co, 0), LUA_ERRRUN);
    EXPECT_STREQ(lua_tostring(co, -1), "cannot resume dead coroutine");

    // Yield values from Lua code, resume with values.
    lua_State* co2 = lua_newthread(L);
    const char* body = "local a = coroutine.yield(1, 2) return a + 1";
    ASSERT_EQ(luaL_loadbuffer(co2, body, std::strlen(body), "=co"), 0);
    ASSERT_EQ(lua_resume(co2, 0), 0);
    ASSERT_EQ(lua_gettop(co2), 2);
    EXPECT_EQ(lua_tonumber(co2, 1), 1);
    lua_settop(co2, 0);
    lua_pushnumber(co2, 41);
    ASSERT_EQ(lua_resume(co2, 1), 0);
    EXPECT_EQ(lua_tonumber(co2, -1), 42);
}

std::vector<int> gStatuses;
int RecordStatus(lua_State* L) {
    gStatuses.push_back(lua_threadstatus(L));
    return 0;
}

TEST_F(LuaApi, ThreadStatusFollowsCallsYieldsAndEnds) {
    gStatuses.clear();
    lua_register(L, "status", RecordStatus);
    EXPECT_EQ(lua_threadstatus(L), LUA_THREAD_IDLE);
    ASSERT_EQ(Exec("status()"), "");  // under lua_pcall: a C call lies below
    EXPECT_EQ(lua_threadstatus(L), LUA_THREAD_IDLE);

    lua_State* co = lua_newthread(L);
    const char* body = "status() coroutine.yield() pcall(status) error('end')";
    ASSERT_EQ(luaL_loadbuffer(co, body, std::strlen(body), "=co"), 0);
    EXPECT_EQ(lua_threadstatus(co), LUA_THREAD_IDLE) << "loaded, not started";
    ASSERT_EQ(lua_resume(co, 0), 0);
    EXPECT_EQ(lua_threadstatus(co), LUA_THREAD_SUSPENDED);
    EXPECT_EQ(lua_resume(co, 0), LUA_ERRRUN);
    EXPECT_EQ(lua_threadstatus(co), LUA_THREAD_IDLE) << "failed";
    EXPECT_EQ(gStatuses, (std::vector<int>{LUA_THREAD_NOYIELD, LUA_THREAD_RUNNING, LUA_THREAD_NOYIELD}));

    lua_State* done = lua_newthread(L);
    ASSERT_EQ(luaL_loadbuffer(done, "return 1", 8, "=done"), 0);
    ASSERT_EQ(lua_resume(done, 0), 0);
    EXPECT_EQ(lua_threadstatus(done), LUA_THREAD_IDLE) << "finished";
}

TEST_F(LuaApi, ErrorHandlerOfPcall) {
    const char* code = "error('boom', 0)";
    ASSERT_EQ(luaL_loadbuffer(L, "return function(m) return 'seen: ' .. m end", 43, "=h"), 0);
    lua_call(L, 0, 1);
    ASSERT_EQ(luaL_loadbuffer(L, code, std::strlen(code), "=c"), 0);
    EXPECT_EQ(lua_pcall(L, 0, 0, 1), LUA_ERRRUN);
    EXPECT_STREQ(lua_tostring(L, -1), "seen: boom");
    lua_settop(L, 0);
    // A handler that is not a function: an error in the error handling.
    lua_pushnumber(L, 1);
    ASSERT_EQ(luaL_loadbuffer(L, code, std::strlen(code), "=c"), 0);
    EXPECT_EQ(lua_pcall(L, 0, 0, 1), LUA_ERRERR);
    EXPECT_STREQ(lua_tostring(L, -1), "error in error handling");
}

// A reader that hands out one byte per call, so the source mark straddles two blocks.
struct ByteReader {
    std::string data;
    size_t pos = 0;
};
const char* ReadOneByte(lua_State*, void* ud, size_t* size) {
    ByteReader* r = static_cast<ByteReader*>(ud);
    if (r->pos >= r->data.size()) return nullptr;
    *size = 1;
    return r->data.data() + r->pos++;
}

TEST_F(LuaApi, LoadDetectsUtf16SourcesAcrossReaderBlocks) {
    ByteReader r;
    r.data = std::string("\xFF\xFE", 2);
    for (char c : std::string("x = L\"\xE9\" .. 1")) {
        r.data += c;
        r.data += '\0';
    }
    ASSERT_EQ(lua_load(L, ReadOneByte, &r, "=utf16"), 0) << lua_tostring(L, -1);
    lua_call(L, 0, 0);
    lua_pushstring(L, "x");
    lua_gettable(L, LUA_GLOBALSINDEX);
    ASSERT_EQ(lua_type(L, -1), LUA_TWSTRING);
    EXPECT_EQ(Units(lua_towstring(L, -1), lua_strlen(L, -1)), u"\u00e91");

    // One byte alone is an ordinary (narrow) source.
    ByteReader single;
    single.data = ";";
    EXPECT_EQ(lua_load(L, ReadOneByte, &single, "=one"), LUA_ERRSYNTAX);
}

int CollectChunk(lua_State*, const void* p, size_t sz, void* ud) {
    static_cast<std::string*>(ud)->append(static_cast<const char*>(p), sz);
    return 0;
}

TEST_F(LuaApi, DumpedFunctionsLoadThroughLuaLoad) {
    ASSERT_EQ(Exec("return function(a, b) return a .. b, L\"w\" end", 1), "");
    std::string chunk;
    ASSERT_EQ(lua_dump(L, CollectChunk, &chunk), 1);
    ASSERT_FALSE(chunk.empty());
    EXPECT_EQ(chunk[0], '\x1b');
    lua_settop(L, 0);
    ASSERT_EQ(luaL_loadbuffer(L, chunk.data(), chunk.size(), "=bin"), 0);
    lua_pushstring(L, "x");
    lua_pushnumber(L, 1);
    lua_call(L, 2, 2);
    EXPECT_STREQ(lua_tostring(L, 1), "x1");
    EXPECT_EQ(lua_type(L, 2), LUA_TWSTRING);
    // Functions with upvalues and C functions are not dumped.
    lua_pushcfunction(L, PushHundred);
    EXPECT_EQ(lua_dump(L, CollectChunk, &chunk), 0);
}

// Compiles code, finds the first instruction with the given opcode in the main function and
// rewrites it; the patched chunk is what loading returns ("" when accepted).
std::string LoadPatched(lua_State* L, const char* code, OpCode op, void (*patch)(Instruction&)) {
    if (luaL_loadbuffer(L, code, std::strlen(code), "=src") != 0) return "does not compile";
    const Proto* p = lclosure(clvalue(L->top - 1))->p;
    int at = -1;
    for (int pc = 0; pc < p->sizecode && at < 0; pc++)
        if (GET_OPCODE(p->code[pc]) == op) at = pc;
    if (at < 0) return "opcode not found";
    Instruction ins = p->code[at];
    const int sizecode = p->sizecode;
    std::string chunk;
    lua_dump(L, CollectChunk, &chunk);
    lua_pop(L, 1);
    patch(ins);
    // The main function's code is the last field of the chunk (little-endian words).
    const size_t offset = chunk.size() - 4 * size_t(sizecode - at);
    for (int b = 0; b < 4; b++) chunk[offset + b] = char((ins >> (8 * b)) & 0xFF);
    if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=patched") == 0) {
        lua_pop(L, 1);
        return "";
    }
    std::string msg = lua_tostring(L, -1);
    lua_pop(L, 1);
    return msg;
}

TEST_F(LuaApi, VerifierRefusesUnsafeCode) {
    const struct {
        const char* code;
        OpCode op;
        void (*patch)(Instruction&);
        const char* message;
    } cases[] = {
        {"f(1)", OP_CALL, [](Instruction&) {}, ""},  // unchanged: accepted
        // Arguments "up to the top" with no call before that left open results.
        {"f(1)", OP_CALL, [](Instruction& i) { SETARG_B(i, 0); }, "bad code in patched"},
        // Open results that nothing takes.
        {"f(1)", OP_CALL, [](Instruction& i) { SETARG_C(i, 0); }, "bad code in patched"},
        // The generic loop's call uses registers far above the frame.
        {"for k in next, {} do end", OP_TFORLOOP, [](Instruction& i) { SETARG_C(i, 200); }, "bad code in patched"},
        {"local a = 'x'", OP_LOADK, [](Instruction& i) { SETARG_Bx(i, 7); }, "bad code in patched"},
        {"local a = 'x'", OP_LOADK, [](Instruction& i) { SETARG_A(i, 249); }, "bad code in patched"},
        {"while x do end", OP_JMP, [](Instruction& i) { SETARG_sBx(i, 5000); }, "bad code in patched"},
        // A jump carries no register: the interpreter reads its offset without masking one off.
        {"while x do end", OP_JMP, [](Instruction& i) { SETARG_A(i, 1); }, "bad code in patched"},
        {"if x then y() end", OP_JMP, [](Instruction& i) { SETARG_A(i, 3); }, "bad code in patched"},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadPatched(L, c.code, c.op, c.patch), c.message) << c.code;
}

TEST_F(LuaApi, CollectionSetsTheThresholdToTwiceTheBytesInUse) {
    ASSERT_EQ(Exec("garbage = {} for i = 1, 1000 do garbage[i] = {} end garbage = nil"), "");
    const lu_mem before = G(L)->nblocks;
    lua_setgcthreshold(L, 0);  // collects at once
    EXPECT_LT(G(L)->nblocks, before);
    EXPECT_EQ(G(L)->GCthreshold, 2 * G(L)->nblocks);
    lua_setgcthreshold(L, 4194304);  // from here up: no threshold
    EXPECT_EQ(G(L)->GCthreshold, ~lu_mem(0));
}

lu_mem gMostInUse = 0;

int NoteBytesInUse(lua_State* L) {
    gMostInUse = std::max(gMostInUse, G(L)->nblocks);
    return 0;
}

TEST_F(LuaApi, ThePauseBoundsTheGarbageGatheredBetweenCollections) {
    // A live set of about 100 KB, then garbage made one small table at a
    // time: between collections the bytes in use grow by at most the pause's
    // share of what the last collection left (plus one step's allocation).
    struct Case {
        int pause;
        double mostShare;
    };
    for (const Case c : {Case{100, 2.0}, Case{20, 1.2}, Case{0, 1.0}}) {
        SCOPED_TRACE(c.pause);
        LuaLibState fresh;
        lua_State* S = fresh.L;
        EXPECT_EQ(lua_setgcpause(S, c.pause), 100) << "a new state starts at the default";
        lua_register(S, "note", NoteBytesInUse);
        const char* code =
            "live = {} for i = 1, 1000 do live[i] = {i, i + 1} end\n"
            "collectgarbage(0)\n"
            "for i = 1, 20000 do local t = {i, i, i} note() end";
        lua_setgcthreshold(S, 0);
        ASSERT_EQ(luaL_loadbuffer(S, code, std::strlen(code), "=pause"), 0);
        gMostInUse = 0;
        ASSERT_EQ(lua_pcall(S, 0, 0, 0), 0) << lua_tostring(S, -1);
        lua_setgcthreshold(S, 0);
        const double live = double(G(S)->nblocks);
        EXPECT_LE(double(gMostInUse), live * c.mostShare + 2048);
        EXPECT_GE(double(gMostInUse), live * c.mostShare - 4096) << "the garbage gathers up to the pause";
    }
}

TEST_F(LuaApi, CollectionShrinksGrownStacks) {
    ASSERT_EQ(Exec("function deep(n) if n == 0 then return 0 end return 1 + deep(n - 1) end"), "");
    lua_State* co = lua_newthread(L);
    lua_pushstring(co, "deep");
    lua_gettable(co, LUA_GLOBALSINDEX);
    lua_pushnumber(co, 3000);
    ASSERT_EQ(lua_pcall(co, 1, 1, 0), 0);
    EXPECT_EQ(lua_tonumber(co, -1), 3000);
    lua_settop(co, 0);
    const int grownStack = co->stacksize;
    const int grownCalls = co->size_ci;
    ASSERT_GT(grownStack, 4 * BASIC_STACK_SIZE);
    lua_setgcthreshold(L, 0);
    EXPECT_LE(co->stacksize, grownStack / 2 + EXTRA_STACK + 1);
    EXPECT_LE(co->size_ci, grownCalls / 2);
    // The shrunk thread still runs.
    lua_pushstring(co, "deep");
    lua_gettable(co, LUA_GLOBALSINDEX);
    lua_pushnumber(co, 10);
    ASSERT_EQ(lua_pcall(co, 1, 1, 0), 0);
    EXPECT_EQ(lua_tonumber(co, -1), 10);
}

int HugeUserdata(lua_State* L) {
    lua_newuserdata(L, size_t(4294967293u));
    return 0;
}

int InfoOfNonFunction(lua_State* L) {
    lua_Debug ar;
    lua_pushnumber(L, 1);
    lua_getinfo(L, ">S", &ar);
    return 0;
}

TEST_F(LuaApi, RequestsRefusedWithRunTimeErrors) {
    EXPECT_EQ(lua_cpcall(L, HugeUserdata, nullptr), LUA_ERRRUN);
    EXPECT_STREQ(lua_tostring(L, -1), "memory allocation error: block too big");
    lua_pop(L, 1);
    EXPECT_EQ(lua_cpcall(L, InfoOfNonFunction, nullptr), LUA_ERRRUN);
    EXPECT_STREQ(lua_tostring(L, -1), "value for `lua_getinfo' is not a function");
}

int ConcatMixed(lua_State* L) {
    lua_pushstring(L, "a");
    const lua_WChar w[] = {u'b', 0};
    lua_pushwstring(L, w);
    lua_concat(L, 2);
    return 0;
}

TEST_F(LuaApi, ConcatFollowsTheInterpreterRules) {
    lua_pushstring(L, "n=");
    lua_pushnumber(L, 1.5);
    lua_concat(L, 2);
    EXPECT_STREQ(lua_tostring(L, -1), "n=1.5");
    lua_pushnumber(L, 7);
    const lua_WChar w[] = {u'x', 0};
    lua_pushwstring(L, w);
    lua_concat(L, 2);
    ASSERT_EQ(lua_type(L, -1), LUA_TWSTRING);
    EXPECT_EQ(Units(lua_towstring(L, -1), lua_strlen(L, -1)), u"7x");
    lua_concat(L, 0);
    EXPECT_STREQ(lua_tostring(L, -1), "");
    lua_settop(L, 0);
    EXPECT_EQ(lua_cpcall(L, ConcatMixed, nullptr), LUA_ERRRUN);
    EXPECT_STREQ(lua_tostring(L, -1), "attempt to concatenate a wstring value");
}

TEST_F(LuaApi, LocalsAndUpvaluesByNumber) {
    ASSERT_EQ(Exec("local secret = 'up' return function(a) local b = a * 2 return secret, b end", 1), "");
    EXPECT_STREQ(lua_getupvalue(L, -1, 1), "secret");
    EXPECT_STREQ(lua_tostring(L, -1), "up");
    lua_pop(L, 1);
    lua_pushstring(L, "changed");
    EXPECT_STREQ(lua_setupvalue(L, -2, 1), "secret");
    EXPECT_EQ(lua_getupvalue(L, -1, 2), nullptr);
    lua_pushnumber(L, 4);
    lua_call(L, 1, 2);
    EXPECT_STREQ(lua_tostring(L, -2), "changed");
    EXPECT_EQ(lua_tonumber(L, -1), 8);
}

int CountGc(lua_State* L) {
    lua_pushstring(L, "gccount");
    lua_gettable(L, LUA_GLOBALSINDEX);
    lua_pushstring(L, "gccount");
    lua_pushnumber(L, lua_tonumber(L, -1) + 1);
    lua_settable(L, LUA_GLOBALSINDEX);
    return 0;
}

TEST(LuaApiClose, CallsGcHandlersOfLiveUserdata) {
    static int closed = 0;
    closed = 0;
    lua_State* L = lua_open();
    lua_newuserdata(L, 8);
    lua_newtable(L);
    lua_pushstring(L, "__gc");
    lua_pushcfunction(L, [](lua_State*) -> int {
        closed++;
        return 0;
    });
    lua_settable(L, -3);
    lua_setmetatable(L, -2);
    lua_rawseti(L, LUA_REGISTRYINDEX, 1);  // still reachable when the state closes
    lua_close(L);
    EXPECT_EQ(closed, 1);
}

TEST_F(LuaApi, UnreachableUserdataIsFinalisedOnce) {
    lua_register(L, "countgc", CountGc);
    ASSERT_EQ(Exec("gccount = 0 local p = newproxy(true) getmetatable(p).__gc = countgc p = nil"), "");
    lua_setgcthreshold(L, 0);
    lua_setgcthreshold(L, 0);
    lua_pushstring(L, "gccount");
    lua_gettable(L, LUA_GLOBALSINDEX);
    EXPECT_EQ(lua_tonumber(L, -1), 1);
}

std::vector<int> gLines;
void LineHook(lua_State* L, lua_Debug* ar) {
    lua_getinfo(L, "S", ar);
    if (std::string(ar->source) == "=lines") gLines.push_back(ar->currentline);
}

TEST_F(LuaApi, LineHookSeesEachNewLine) {
    gLines.clear();
    lua_sethook(L, LineHook, LUA_MASKLINE, 0);
    const char* code = "local a = 1\nlocal b = 2\nfor i = 1, 2 do\n  a = a + i\nend\n";
    ASSERT_EQ(luaL_loadbuffer(L, code, std::strlen(code), "=lines"), 0);
    lua_call(L, 0, 0);
    lua_sethook(L, nullptr, 0, 0);
    EXPECT_EQ(gLines, (std::vector<int>{1, 2, 3, 4, 3, 4, 3, 5}));
}

int gCalls = 0, gReturns = 0;
void CallReturnHook(lua_State*, lua_Debug* ar) {
    if (ar->event == LUA_HOOKCALL) gCalls++;
    if (ar->event == LUA_HOOKRET) gReturns++;
}

// Every call of an iterator by a generic for is seen by the call and return hooks (a Lua
// iterator runs in the loop's own interpreter; `next' and `ipairs', stepped without a call
// when no hook is set, are called), and the loop still gets the iterator's results.
TEST_F(LuaApi, CallAndReturnHooksSeeIteratorCalls) {
    const struct {
        const char* code;
        double result;
        int calls;
    } cases[] = {
        // The chunk and four iterator calls.
        {"local function it(n, i) if i < n then return i + 1 end end\n"
         "local s = 0 for i in it, 3, 0 do s = s + i end return s",
         6, 5},
        // The chunk, pairs, three steps of next, ipairs, three steps of ipairs.
        {"local s = 0 for k, v in pairs({a = 1, b = 2}) do s = s + v end\n"
         "for i, v in ipairs({3, 4}) do s = s + v end return s",
         10, 9},
    };
    for (const auto& c : cases) {
        gCalls = gReturns = 0;
        lua_sethook(L, CallReturnHook, LUA_MASKCALL | LUA_MASKRET, 0);
        ASSERT_EQ(luaL_loadbuffer(L, c.code, std::strlen(c.code), "=iter"), 0) << c.code;
        lua_call(L, 0, 1);
        lua_sethook(L, nullptr, 0, 0);
        EXPECT_EQ(lua_tonumber(L, -1), c.result) << c.code;
        EXPECT_EQ(gCalls, c.calls) << c.code;
        EXPECT_EQ(gReturns, c.calls) << c.code;
        lua_pop(L, 1);
    }
}

void YieldingCountHook(lua_State* L, lua_Debug* ar) {
    if (ar->event == LUA_HOOKCOUNT) lua_yield(L, 0);
}

TEST_F(LuaApi, CountHookYieldsAndResumeGoesOn) {
    lua_State* co = lua_newthread(L);
    lua_sethook(co, YieldingCountHook, LUA_MASKCOUNT, 50);
    const char* code = "local s = 0 for i = 1, 1000 do s = s + i end return s";
    ASSERT_EQ(luaL_loadbuffer(co, code, std::strlen(code), "=count"), 0);
    int yields = 0;
    int status;
    // A yield from a hook leaves the Lua frame in place: the body has ended when no call is open.
    while ((status = lua_resume(co, 0)) == 0 && co->ci != co->base_ci) yields++;
    ASSERT_EQ(status, 0) << lua_tostring(co, -1);
    EXPECT_GT(yields, 10);
    EXPECT_EQ(lua_tonumber(co, -1), 500500);
}

int gCounts = 0;
void CountingHook(lua_State*, lua_Debug* ar) {
    if (ar->event == LUA_HOOKCOUNT) gCounts++;
}

// A count hook set or cleared by a library function the script calls takes effect at the
// script's next instruction, and a coroutine made while it is set keeps it after the creating
// thread's hook is cleared.
TEST_F(LuaApi, CountHookSetByTheRunningScriptTakesEffectAtOnce) {
    lua_register(L, "hookon", [](lua_State* L) -> int {
        lua_sethook(L, CountingHook, LUA_MASKCOUNT, 1);
        return 0;
    });
    lua_register(L, "hookoff", [](lua_State* L) -> int {
        lua_sethook(L, nullptr, 0, 0);
        return 0;
    });
    gCounts = 0;
    ASSERT_EQ(Exec("local a = 0 for i = 1, 100 do a = a + i end\n"
                   "hookon() for i = 1, 10 do a = a + i end hookoff()\n"
                   "for i = 1, 100 do a = a + i end"),
              "");
    EXPECT_GE(gCounts, 20);  // two instructions in each of the ten steps
    EXPECT_LT(gCounts, 40);  // and none of the loops outside

    ASSERT_EQ(Exec("hookon() co = coroutine.create(function() for i = 1, 100 do end end) hookoff()"), "");
    gCounts = 0;
    ASSERT_EQ(Exec("coroutine.resume(co)"), "");
    EXPECT_GE(gCounts, 100);
    EXPECT_EQ(lua_gethookmask(L), 0);
}

using LuaApiDeathTest = LuaApi;

TEST(LuaApiDeathTest, ErrorOutsideProtectedCallIsLoggedBeforeExit) {
    EXPECT_EXIT(
        {
            lua_State* L = lua_open();
            const char* code = "local t = nil\nt.field = 1";
            luaL_loadbuffer(L, code, std::strlen(code), "=x");
            lua_call(L, 0, 0);
        },
        testing::ExitedWithCode(1), "Lua error: x:2: attempt to index local `t' \\(a nil value\\)");
}

// Blocks of 2 MB and more (large array and hash parts, long strings) live in mappings of their
// own and small blocks in slabs: contents must survive every growth, shrink and move between
// the two kinds, and the collector's count must come back down when they are dropped.
TEST_F(LuaApi, LargeAndSmallBlocksKeepContentsAndCount) {
    ASSERT_EQ(Exec("collectgarbage()"), "");
    const int before = lua_getgccount(L);
    ASSERT_EQ(Exec(R"(
        local n = 400000                       -- array part grows through 2, 4 and 8 MB
        local t = {}
        for i = 1, n do t[i] = i * 3 end
        for i = 1, n, 997 do assert(t[i] == i * 3, "array " .. i) end
        for i = 1, n - 100 do t[i] = nil end   -- a rehash now shrinks the array part below 2 MB
        for k = 1, 200 do t["k" .. k] = k end
        for i = n - 99, n do assert(t[i] == i * 3, "kept " .. i) end
        for k = 1, 200 do assert(t["k" .. k] == k) end
        local h = {}                           -- hash part and string table past 2 MB
        for i = 1, 150000 do h["key" .. i] = i end
        local sum = 0
        for k, v in pairs(h) do sum = sum + v end
        assert(sum == 150000 * 150001 / 2, "hash sum " .. sum)
        local big = string.rep("ab", 1500000)  -- a 3 MB string, then a longer one made from it
        local bigger = big .. big .. "!"
        assert(string.len(bigger) == 6000001 and string.sub(bigger, -3) == "ab!")
        local small = {}                       -- many small blocks: several slabs
        for i = 1, 100000 do small[i] = {i} end
        for i = 1, 100000, 331 do assert(small[i][1] == i) end
    )"),
              "");
    ASSERT_EQ(Exec("collectgarbage()"), "");
    // Everything the chunk made is garbage now; what stays counted is little more than the
    // string table's grown size.
    EXPECT_LT(lua_getgccount(L), before + 4096);
}

}  // namespace

// What a state takes from the allocator stays close to what it uses as it grows: a small state
// (a thousand of them live at once, one per animated sprite) must not hold twice its size.
TEST(LuaMemory, GrowingStateTakesLittleMoreThanItUses) {
    const auto heap = [] {
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    const size_t before = heap();
    lua_State* S = lua_open();
    lua_newtable(S);
    size_t worst = 0, worstInUse = 0;
    for (int i = 1; i <= 40000; ++i) {
        lua_pushnumber(S, i);
        lua_newtable(S);  // an empty table: small blocks only
        lua_rawset(S, 1);
        if (i % 250 != 0) continue;
        const size_t taken = heap() - before, inUse = size_t(lua_getgccount(S)) << 10;
        if (inUse < (size_t(64) << 10)) continue;
        if (worst == 0 || taken * worstInUse > worst * inUse) worst = taken, worstInUse = inUse;
    }
    lua_close(S);
    EXPECT_LE(double(worst) / double(worstInUse), 1.5) << worst << " bytes taken for " << worstInUse << " in use";
}
