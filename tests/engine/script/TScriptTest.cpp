// Scripts as tasks, running text and files, errors, the compiled-code cache
// and the host's globals.
#include <memory>
#include <string>

#include "engine/foundation/TTask.h"
#include "engine/script/TLuaObject.h"
#include "engine/script/TScriptCode.h"
#include "tests/engine/script/ScriptTestSupport.h"

namespace {

using ScriptHostTest = scripttest::WithScript<TScript>;

// RunScript runs the chunk, then starts the returned function as a coroutine and runs it up to its
// first yield. Each pass of the task list resumes it once. After it ends the task unschedules
// itself, and a further pass changes nothing.
TEST_F(ScriptHostTest, ChunkReturningAFunctionRunsOneStepPerTaskPass) {
    std::string file = WriteScript("steps.lua",
                                   "steps = 0\n"
                                   "return function()\n"
                                   "  steps = 1; coroutine.yield()\n"
                                   "  steps = 2; coroutine.yield()\n"
                                   "  steps = 3\n"
                                   "end\n");
    EXPECT_FALSE(mScript->IsScheduled());
    ASSERT_TRUE(mScript->RunScript(file.c_str()));
    EXPECT_EQ(GlobalNumber(L, "steps"), 1) << "ran up to its first yield";
    EXPECT_TRUE(mScript->IsScheduled());
    EXPECT_TRUE(mScript->IsYielded());

    TTaskList tasks;
    tasks.Add(mScript);
    tasks.Run(0);
    EXPECT_EQ(GlobalNumber(L, "steps"), 2);
    EXPECT_TRUE(mScript->IsScheduled());
    tasks.Run(0);
    EXPECT_EQ(GlobalNumber(L, "steps"), 3);
    EXPECT_FALSE(mScript->IsScheduled()) << "the task stops once the coroutine ended";
    tasks.Run(0);
    EXPECT_EQ(GlobalNumber(L, "steps"), 3);
    EXPECT_TRUE(tasks.Remove(mScript));
    EXPECT_EQ(Count(LogText(), "lua_resume"), 0) << LogText();
}

// An error after a yield, raised during Animate, is logged as "lua_resume ERROR: ". An error
// before the first yield, raised during DoLuaString's first resume, is logged as "lua_resume
// error: ". Both stop the task.
TEST_F(ScriptHostTest, CoroutineErrorsAreLoggedAndStopTheTask) {
    mScript->DoLuaString("return function() coroutine.yield(); error('late') end");
    EXPECT_TRUE(mScript->IsScheduled());
    mScript->Animate();
    EXPECT_FALSE(mScript->IsScheduled());
    std::string log = LogText();
    EXPECT_EQ(Count(log, "lua_resume ERROR: "), 1) << log;
    EXPECT_NE(log.find("late"), std::string::npos);

    mScript->DoLuaString("return function() error('early') end");
    log = LogText();
    EXPECT_EQ(Count(log, "lua_resume error: "), 1) << log;
    mScript->Animate();
    EXPECT_FALSE(mScript->IsScheduled());
}

// With one result requested, the call goes through a closure that passes at most six arguments. So
// arg.n is 6, got[6] is 60 and got[7] is nil.
TEST_F(ScriptHostTest, RunFunctionWhileSuspendedCallsThroughAClosure) {
    Lua(L, "function record(...) got = arg; return arg.n end");
    mScript->DoLuaString("return function() while true do coroutine.yield() end end");
    ASSERT_TRUE(mScript->IsYielded());
    int top = lua_gettop(L);

    // Up to six arguments reach the function; a seventh is dropped.
    lua_pushstring(L, "record");
    lua_gettable(L, LUA_GLOBALSINDEX);
    for (int i = 1; i <= 7; ++i) lua_pushnumber(L, i * 10);
    EXPECT_EQ(mScript->RunFunction(7, 1), 0);
    EXPECT_EQ(lua_tonumber(L, -1), 6);
    lua_settop(L, top);
    Lua(L, "last = got[6]; seventh = got[7]");
    EXPECT_EQ(GlobalNumber(L, "last"), 60);
    EXPECT_EQ(GlobalNumber(L, "seventh"), -1);

    // With two results the call is made directly, with all its arguments.
    Lua(L, "function pair(a, b) return b, a end");
    lua_pushstring(L, "pair");
    lua_gettable(L, LUA_GLOBALSINDEX);
    lua_pushnumber(L, 1);
    lua_pushnumber(L, 2);
    EXPECT_EQ(mScript->RunFunction(2, 2), 0);
    EXPECT_EQ(lua_tonumber(L, -2), 2);
    EXPECT_EQ(lua_tonumber(L, -1), 1);
    lua_settop(L, top);
    EXPECT_TRUE(mScript->IsYielded()) << "the coroutine stays suspended";
}

// By default DoLuaString leaves no results. The second argument limits how many bytes run: "x = 1
// y = 2" limited to 5 runs only "x = 1". The third argument gives how many results to keep, and
// the caller's own stack entry stays below them.
TEST_F(ScriptHostTest, DoLuaStringLeavesOnlyTheResultsAskedFor) {
    lua_pushstring(L, "mine");
    mScript->DoLuaString("return 5");
    EXPECT_EQ(lua_gettop(L), 1);
    mScript->DoLuaString("return 1, 2, 3", -1, 2);
    ASSERT_EQ(lua_gettop(L), 3);
    EXPECT_EQ(lua_tonumber(L, 2), 1);
    EXPECT_EQ(lua_tonumber(L, 3), 2);
    lua_settop(L, 1);
    mScript->DoLuaString("x = 1 y = 2", 5);  // only the first five bytes
    EXPECT_EQ(GlobalNumber(L, "x"), 1);
    EXPECT_EQ(GlobalNumber(L, "y"), -1);
    EXPECT_STREQ(lua_tostring(L, 1), "mine");
}

// A parse error is logged with "\n\twhen parsing" and the source, then passed to the script's
// LuaErrorMessage with a "Lua Error: " prefix. A run-time error goes only to _ALERT, so the
// handler count stays one.
TEST_F(ScriptHostTest, ParseAndRunErrorsAreReportedDifferently) {
    Lua(L, "handled = 0; function LuaErrorMessage(m) handled = handled + 1; lastError = m end");
    int top = lua_gettop(L);

    const char* bad = "x = = 1";
    mScript->DoLuaString(bad);
    EXPECT_EQ(lua_gettop(L), top);
    std::string log = LogText();
    EXPECT_EQ(Count(log, "DoLuaString Lua Error: "), 1) << log;
    EXPECT_NE(log.find("\n\twhen parsing x = = 1"), std::string::npos) << log;
    EXPECT_EQ(GlobalNumber(L, "handled"), 1);
    EXPECT_EQ(GlobalString(L, "lastError").rfind("Lua Error: ", 0), 0u);

    // A run-time error goes to "_ALERT" only.
    mScript->DoLuaString("error('at run time')");
    EXPECT_EQ(lua_gettop(L), top);
    log = LogText();
    EXPECT_EQ(Count(log, "DoLuaString"), 1);
    EXPECT_EQ(Count(log, "Lua error: "), 1);
    EXPECT_NE(log.find("at run time"), std::string::npos);
    EXPECT_EQ(GlobalNumber(L, "handled"), 1);

    // A failing handler of the script's own is contained.
    Lua(L, "function LuaErrorMessage(m) error('handler broke') end");
    mScript->DoLuaString(bad);
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_NE(LogText().find("LuaErrorMessage failed"), std::string::npos);
}

// An empty name and a missing file both answer false without logging. A syntax error is logged
// with the file and line. A run-time error is logged with a line ending ": 1", as the test
// expects.
TEST_F(ScriptHostTest, RunScriptReportsMissingAndBrokenFiles) {
    EXPECT_FALSE(mScript->RunScript(""));
    EXPECT_FALSE(mScript->RunScript(("::" + testharness::TestDir() + "/none.lua").c_str()));
    EXPECT_EQ(LogText(), "") << "a missing file is not an error";

    std::string broken = WriteScript("broken.lua", "function (\n");
    EXPECT_FALSE(mScript->RunScript(broken.c_str()));
    std::string failing = WriteScript("failing.lua", "error('inside')\n");
    EXPECT_FALSE(mScript->RunScript(failing.c_str()));
    std::string log = LogText();
    EXPECT_EQ(Count(log, "Lua error: "), 2) << log;
    EXPECT_NE(log.find("broken.lua:1"), std::string::npos) << log;
    EXPECT_NE(log.find("Failed to run script " + failing + ": 1"), std::string::npos) << log;
    EXPECT_EQ(lua_gettop(L), 0);
}

// While a shared_ptr to the code is held, Load answers the same object and RunScript uses it, so a
// changed file is not noticed. Once the last holder lets go, the file is compiled again, so the
// cache does not keep the code alive by itself.
TEST_F(ScriptHostTest, CompiledCodeIsReusedOnlyWhileHeld) {
    std::string file = WriteScript("version.lua", "version = 1");
    std::shared_ptr<TScriptCode> held = TScriptCode::Load(file.c_str(), "", nullptr);
    ASSERT_TRUE(held);
    EXPECT_EQ(TScriptCode::Load(file.c_str(), "", nullptr), held);

    WriteScript("version.lua", "version = 2");
    ASSERT_TRUE(mScript->RunScript(file.c_str()));
    EXPECT_EQ(GlobalNumber(L, "version"), 1) << "the held code was not compiled again";

    held.reset();
    ASSERT_TRUE(mScript->RunScript(file.c_str()));
    EXPECT_EQ(GlobalNumber(L, "version"), 2) << "without a holder the file is compiled again";
}

// A compile error names the file and leaves nothing cached, so the corrected file compiles on the
// next Load. Compiled code is an asset that the asset manager finds under the file name.
TEST_F(ScriptHostTest, FailedCompilationIsNotCached) {
    std::string file = WriteScript("fix.lua", "x = ");
    TString error;
    EXPECT_FALSE(TScriptCode::Load(file.c_str(), "", &error));
    EXPECT_NE(std::string(error.CStr()).find("fix.lua"), std::string::npos) << error.CStr();
    WriteScript("fix.lua", "x = 1");
    std::shared_ptr<TScriptCode> code = TScriptCode::Load(file.c_str(), "", nullptr);
    ASSERT_TRUE(code);
    EXPECT_GT(code->GetLength(), 0);
    EXPECT_TRUE(code->IsKindOf(TAsset::ClassId()));
    EXPECT_TRUE(TScriptCode::CastAsset(mAssets.Find(file.c_str())));
}

TEST_F(ScriptHostTest, SearchPatternIsSetAsAValue) {
    // The patterns hold quotes, a Lua statement, a backslash, long-bracket closers and a newline.
    // LUA_PATH must equal each one exactly, and "injected" must stay nil. "rror" matches both
    // "Error" and "error".
    const char* patterns[] = {"it's/?;x", "'; injected = 1; --", "a\\b]]\n?"};
    for (const char* pattern : patterns) {
        SetScriptSearchPath(pattern);
        mScript->DoLuaString("seen = LUA_PATH");
        EXPECT_EQ(GlobalString(L, "seen"), pattern);
        EXPECT_EQ(GlobalNumber(L, "injected"), -1);
    }
    EXPECT_EQ(Count(LogText(), "rror"), 0) << LogText();
}

// A thread shares the main state, so its require finds the module already loaded and "loads" stays
// 1.
TEST_F(ScriptHostTest, NewThreadKeepsLoadedModules) {
    WriteScript("counted.lua", "loads = (loads or 0) + 1");
    SetScriptSearchPath(("::" + testharness::TestDir() + "/?.lua").c_str());
    mScript->DoLuaString("require 'counted'");
    EXPECT_EQ(GlobalNumber(L, "loads"), 1);

    TScript* thread = mScript->CreateThread();
    ASSERT_NE(thread->GetThread(), nullptr);
    thread->DoLuaString("require 'counted'");
    mScript->DoLuaString("require 'counted'");
    EXPECT_EQ(GlobalNumber(L, "loads"), 1) << "require still knows the module";
    delete thread;
}

TScript* gProbed = nullptr;
bool gProbedRunning = false;
// Records IsRunning from inside a C function that the script's own code calls.
int ProbeRunning(lua_State*) {
    gProbedRunning = gProbed->IsRunning();
    return 0;
}

// SharesStateWith holds for a thread and for a thread of a thread, but not for a separate TScript.
// IsRunning is false between calls and true while the script's code runs.
TEST_F(ScriptHostTest, ThreadsShareTheirMainScriptsStateOnly) {
    std::unique_ptr<TScript> thread(mScript->CreateThread());
    std::unique_ptr<TScript> nested(thread->CreateThread());
    TScript other;
    EXPECT_TRUE(thread->SharesStateWith(*mScript));
    EXPECT_TRUE(nested->SharesStateWith(*mScript)) << "a coroutine of a coroutine";
    EXPECT_FALSE(thread->SharesStateWith(other));
    EXPECT_FALSE(mScript->IsRunning());
    EXPECT_FALSE(thread->IsRunning());
    gProbed = mScript;
    lua_register(L, "probe", ProbeRunning);
    mScript->DoLuaString("probe()");
    EXPECT_TRUE(gProbedRunning) << "running while its code calls out";
}

// A handle attached from a thread's state is counted on the main script. Deleting the thread still
// releases it.
TEST_F(ScriptHostTest, DeletingAThreadDeletesHandlesItsCodeAttached) {
    TScript* thread = mScript->CreateThread();
    lua_State* T = thread->GetState();
    lua_newtable(T);
    TLuaTable* made = new TLuaTable(T);
    ASSERT_TRUE(made->AttachToScript());
    EXPECT_EQ(mScript->GetAttachedCount(), 1u) << "attached to the state's main script";
    EXPECT_EQ(thread->GetAttachedCount(), 0u);
    delete thread;
    EXPECT_EQ(mScript->GetAttachedCount(), 0u);
}

// toparams returns n values when n is given, else as many as the table's length. So {n = 2} gives
// two values, and {n = 2, 5} gives 5 and nil. A non-table argument, or n = 1e9, raises an error.
TEST_F(ScriptHostTest, ToParamsUnpacksByTheTableSize) {
    Lua(L, "a, b, c = toparams({1, 2, 3})");
    EXPECT_EQ(GlobalNumber(L, "a"), 1);
    EXPECT_EQ(GlobalNumber(L, "c"), 3);
    Lua(L, "function count(...) return arg.n end; k = count(toparams({n = 2})); x, y = toparams({n = 2, 5})");
    EXPECT_EQ(GlobalNumber(L, "k"), 2);
    EXPECT_EQ(GlobalNumber(L, "x"), 5);
    EXPECT_EQ(GlobalNumber(L, "y"), -1);
    Lua(L, "ok = pcall(toparams, 5) and 1 or 0; big = pcall(toparams, {n = 1e9}) and 1 or 0");
    EXPECT_EQ(GlobalNumber(L, "ok"), 0);
    EXPECT_EQ(GlobalNumber(L, "big"), 0);
}

// DumpTable sends its text to DebugOut and indents each level by two more spaces. It also resets
// _accumulated_table_data to "". In the deep table, e sits at ten spaces, so its contents would
// sit at twelve; they appear as "..." at that depth.
TEST_F(ScriptHostTest, DumpTableWritesAnIndentedListing) {
    Lua(L, "function DebugOut(text) dumped = text end; _accumulated_table_data = 'x'");
    Lua(L, "DumpTable({ inner = { leaf = true } })");
    EXPECT_EQ(GlobalString(L, "dumped"), "Dump Table: \n  inner -> {\n    leaf -> true\n  }\n");
    EXPECT_EQ(GlobalString(L, "_accumulated_table_data"), "");
    Lua(L, "deep = {}; deep.a = {b = {c = {d = {}}}}; deep.a.b.c.d.e = {f = 1}; DumpTable(deep)");
    EXPECT_NE(GlobalString(L, "dumped").find("            ...\n"), std::string::npos) << GlobalString(L, "dumped");
}

// A value that is not a string is named by its type, so the table still produces a log line.
TEST_F(ScriptHostTest, AlertLogsAnyErrorValue) {
    Lua(L, "_ALERT('plain'); _ALERT({})");
    std::string log = LogText();
    EXPECT_NE(log.find("Lua error: plain"), std::string::npos);
    EXPECT_NE(log.find("Lua error: (error object is a table value)"), std::string::npos) << log;
}

// PopNumber converts "7.5" and PopString converts 3 to "3". PopVec4 fills missing components with
// 0. For a value that is not a table, it logs a line naming PopVec4, answers zeros and still pops.
// GetGlobalTable answers nullptr for a value that is not a table.
TEST_F(ScriptHostTest, StackUtilities) {
    mScript->SetGlobal("quoted", "it's \"fine\"");
    EXPECT_EQ(GlobalString(L, "quoted"), "it's \"fine\"");
    lua_pushstring(L, "7.5");
    EXPECT_EQ(mScript->PopNumber(), 7.5);
    lua_pushnumber(L, 3);
    EXPECT_STREQ(mScript->PopString().CStr(), "3");
    Lua(L, "v = {0.5, 2}");
    lua_pushstring(L, "v");
    lua_gettable(L, LUA_GLOBALSINDEX);
    TVec4 v = mScript->PopVec4();
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_FLOAT_EQ(v.y, 2);
    EXPECT_FLOAT_EQ(v.z, 0);
    lua_pushnumber(L, 1);
    v = mScript->PopVec4();
    EXPECT_FLOAT_EQ(v.x, 0);
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_NE(LogText().find("PopVec4"), std::string::npos);

    TLuaTable* table = mScript->GetGlobalTable("v");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetNumberAt(2, 0), 2);
    delete table;
    EXPECT_EQ(mScript->GetGlobalTable("quoted"), nullptr);
    EXPECT_EQ(lua_gettop(L), 0);
}

}  // namespace
