// Messages as Lua values and their delivery to the window script: queued while
// it runs, resumed into its wait, refused while it is suspended elsewhere.
#include <string>

#include "engine/foundation/TTask.h"
#include "engine/script/TLuaObject.h"
#include "engine/ui/TMessage.h"
#include "engine/ui/TWindowScript.h"
#include "tests/engine/script/ScriptTestSupport.h"

namespace {

// A message that counts its deletions.
struct CountedMessage : TMessage {
    // The 0 is passed as TMessage's third argument; the destructor bumps *deaths so tests can
    // count deletions.
    CountedMessage(int type, const char* name, int* deaths) : TMessage(type, name, 0), mDeaths(deaths) {}
    ~CountedMessage() override { ++*mDeaths; }
    int* mDeaths;
};

class WindowScriptTest : public scripttest::WithScript<TWindowScript> {
protected:
    // A handle to a global function.
    TLuaFunction* Function(const char* name) {
        lua_pushstring(L, name);
        lua_gettable(L, LUA_GLOBALSINDEX);
        return new TLuaFunction(L);
    }
    // Runs Lua text that must give true.
    bool Check(const char* condition) {
        // The Lua idiom "and 1 or 0" turns the condition into a number that GlobalNumber can read,
        // and a false or nil condition gives 0.
        std::string text = std::string("checked = (") + condition + ") and 1 or 0";
        Lua(L, text.c_str());
        return GlobalNumber(L, "checked") == 1;
    }
    // In Lua 5.0 a zero GC threshold forces a full collection at once, so unreferenced message
    // values are finalized and their messages deleted.
    void Collect() { lua_setgcthreshold(L, 0); }

    int mDeaths = 0;
};

// Fields other and data read as nil for a plain message. A second collection must not delete the
// message again.
TEST_F(WindowScriptTest, MessageValueReadsTypeAndNameAndIsDeletedOnce) {
    lua_pushstring(L, "m");
    lua_pushmessage(L, new CountedMessage(5, "hello", &mDeaths));
    lua_settable(L, LUA_GLOBALSINDEX);
    EXPECT_TRUE(Check("m.type == 5 and m.name == 'hello' and m.other == nil and m.data == nil"));

    Lua(L, "m = nil");
    Collect();
    EXPECT_EQ(mDeaths, 1);
    Collect();
    EXPECT_EQ(mDeaths, 1);

    // One still alive goes with the state.
    lua_pushmessage(L, new CountedMessage(6, "kept", &mDeaths));
    lua_pop(L, 1);
    // Deleting the script closes its state, which deletes the message still held there. A fresh
    // script is then made for the fixture to tear down.
    delete mScript;
    mScript = nullptr;
    EXPECT_EQ(mDeaths, 2);
    mScript = new TWindowScript();
}

TEST_F(WindowScriptTest, OnlyMessageValuesConvertToMessages) {
    TMessage* message = new TMessage(1, "x", 0);
    lua_pushmessage(L, message);
    lua_newuserdata(L, 16);
    lua_pushboxedpointer(L, message);  // a box without the message metatable
    lua_pushnil(L);
    // Only a value pushed by lua_pushmessage converts. Raw userdata, a bare boxed pointer and nil
    // all give null.
    EXPECT_EQ(lua_tomessage(L, -4), message);
    EXPECT_EQ(lua_tomessage(L, -3), nullptr);
    EXPECT_EQ(lua_tomessage(L, -2), nullptr);
    EXPECT_EQ(lua_tomessage(L, -1), nullptr);
    lua_settop(L, 1);

    // The wrapper copies type and name from the message at the top and takes it off the stack. The
    // second wrapper does the same with the number, which is why the stack ends empty.
    TLuaMessageWrapper copy(L);
    EXPECT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.mType, 1);
    EXPECT_STREQ(copy.mName.CStr(), "x");
    EXPECT_TRUE(copy.IsKindOf(TMessage::ClassId()));
    EXPECT_STREQ(copy.GetClassName(), "TLuaMessageWrapper");

    lua_pushnumber(L, 3);
    TLuaMessageWrapper refused(L);
    EXPECT_FALSE(refused.IsValid());
    EXPECT_NE(LogText().find("not a message"), std::string::npos);
    EXPECT_EQ(lua_gettop(L), 0);
    // Such a wrapper is not queued as a message.
    mScript->DeliverMessage(&refused, nullptr);
    // An invalid wrapper adds nothing to gMessageQueue and is logged.
    EXPECT_TRUE(Check("table.getn(gMessageQueue) == 0"));
    EXPECT_NE(LogText().find("could not be queued"), std::string::npos);
}

TEST_F(WindowScriptTest, PostedMessageComesBackAsTheSameValue) {
    lua_pushstring(L, "posted");
    lua_pushmessage(L, new CountedMessage(1001, "from lua", &mDeaths));
    lua_settable(L, LUA_GLOBALSINDEX);
    lua_pushstring(L, "posted");
    lua_gettable(L, LUA_GLOBALSINDEX);
    TLuaMessageWrapper* copy = new TLuaMessageWrapper(L);
    Lua(L, "posted = nil");
    Collect();
    // Holding the wrapper keeps the Lua value alive even after the global is cleared and
    // collected.
    EXPECT_EQ(mDeaths, 0) << "the wrapper keeps the value alive";

    int native = 0;
    ASSERT_FALSE(mScript->IsYielded());
    // While the script is not yielded, each delivery is appended to gMessageQueue in order.
    // gMessageToQueue and gMessageCommand stay nil.
    EXPECT_TRUE(mScript->DeliverMessage(copy, nullptr));
    EXPECT_TRUE(mScript->DeliverMessage(new CountedMessage(7, "native", &native), nullptr));
    EXPECT_TRUE(Check("table.getn(gMessageQueue) == 2 and gMessageQueue[1].name == 'from lua'"));
    EXPECT_TRUE(Check("gMessageQueue[2].type == 7 and gMessageToQueue == nil and gMessageCommand == nil"));
    delete copy;  // its maker owns it; the queued value lives on

    lua_pushstring(L, "gMessageQueue");
    lua_gettable(L, LUA_GLOBALSINDEX);
    lua_rawgeti(L, -1, 1);
    // The queued entry is the same message object that Lua posted.
    EXPECT_EQ(lua_tomessage(L, -1)->mName, TString("from lua"));
    lua_settop(L, 0);

    // The queue drains oldest first.
    Lua(L, "first = WaitForMessage().name; second = WaitForMessage().type");
    EXPECT_EQ(GlobalString(L, "first"), "from lua");
    EXPECT_EQ(GlobalNumber(L, "second"), 7);
    Lua(L, "gMessageQueue = {}; message = nil");
    Collect();
    // Clearing the queue lets both messages go. The native one is counted in native, so delivery
    // took ownership of it.
    EXPECT_EQ(mDeaths, 1);
    EXPECT_EQ(native, 1);
}

TEST_F(WindowScriptTest, CommandWhileRunningIsQueued) {
    Lua(L, "function action() return 'done' end");
    TLuaFunction* command = Function("action");
    // With the script not suspended, the command is appended to gCommandQueue rather than run.
    EXPECT_TRUE(mScript->DeliverMessage(nullptr, command));
    EXPECT_TRUE(Check("table.getn(gCommandQueue) == 1 and gCommandQueue[1] == action and gMessageCommand == nil"));
    delete command;
}

TEST_F(WindowScriptTest, WaitingScriptIsResumedWithMessageAndCommand) {
    Lua(L, "waits = 0; function action() actionRan = 1; return 'result' end");
    mScript->DoLuaString(
        "return function()\n"
        "  while true do\n"
        "    waits = waits + 1\n"
        "    local m = WaitForMessage()\n"
        "    if m then gotType = m.type; gotName = m.name end\n"
        "  end\n"
        "end");
    ASSERT_TRUE(mScript->IsYielded());
    EXPECT_EQ(mScript->GetWaitState(), TWindowScript::kWaitingForMessage);

    TLuaFunction* command = Function("action");
    // A command alone resumes the wait with a type 8 message that has an empty name. The command
    // runs, its result lands in gYieldResult, and the loop comes round to wait again, so waits
    // goes to 2.
    EXPECT_TRUE(mScript->DeliverMessage(nullptr, command));
    delete command;
    EXPECT_EQ(GlobalNumber(L, "gotType"), 8) << "a command alone comes with a command-only message";
    EXPECT_EQ(GlobalString(L, "gotName"), "");
    EXPECT_EQ(GlobalNumber(L, "actionRan"), 1);
    EXPECT_EQ(GlobalString(L, "gYieldResult"), "result");
    EXPECT_EQ(GlobalNumber(L, "waits"), 2);

    // A native message resumes the same wait directly, and the script is back in
    // kWaitingForMessage afterwards.
    EXPECT_TRUE(mScript->DeliverMessage(new TMessage(1002, "named", 0), nullptr));
    EXPECT_EQ(GlobalNumber(L, "gotType"), 1002);
    EXPECT_EQ(GlobalString(L, "gotName"), "named");
    EXPECT_EQ(mScript->GetWaitState(), TWindowScript::kWaitingForMessage);
}

TEST_F(WindowScriptTest, ScriptSuspendedElsewhereQueuesTheMessageForItsNextWait) {
    Lua(L, "function action() actionRan = (actionRan or 0) + 1 end");
    mScript->DoLuaString(
        "return function() WaitForMessage(); coroutine.yield('elsewhere'); "
        "local m = WaitForMessage(); laterName = m and m.name end");
    // The first message ends the first wait, and the script then yields with 'elsewhere' outside
    // any wait.
    EXPECT_TRUE(mScript->DeliverMessage(new TMessage(1, "wake", 0), nullptr));
    ASSERT_TRUE(mScript->IsYielded());
    EXPECT_NE(mScript->GetWaitState(), TWindowScript::kWaitingForMessage)
        << "it left the wait and yielded somewhere else";

    TLuaFunction* command = Function("action");
    // Delivery reports false here. The command still runs at once, while the message is queued and
    // not deleted.
    EXPECT_FALSE(mScript->DeliverMessage(new CountedMessage(2, "kept", &mDeaths), command));
    delete command;
    EXPECT_EQ(mDeaths, 0) << "the message waits in the queue";
    EXPECT_EQ(GlobalNumber(L, "actionRan"), 1) << "the command runs at once";
    EXPECT_EQ(GlobalString(L, "laterName"), "<nil>");

    // Back in its loop, the script's next wait takes the queued message.
    EXPECT_EQ(mScript->Resume(0), 0);
    EXPECT_EQ(GlobalString(L, "laterName"), "kept");
}

TEST_F(WindowScriptTest, RunFunctionOnAWaitingScriptRunsInsideTheWait) {
    Lua(L, "function work(a, b) workedInside = a + b; return 'posted' end");
    mScript->DoLuaString("return function() while true do WaitForMessage() end end");
    ASSERT_TRUE(mScript->IsYielded());
    int top = lua_gettop(L);
    lua_pushstring(L, "work");
    lua_gettable(L, LUA_GLOBALSINDEX);
    lua_pushnumber(L, 2);
    lua_pushnumber(L, 3);
    // The function and its two arguments sit on the stack, and RunFunction(2, 0) runs them inside
    // the script's wait, giving 2 + 3 = 5. Its return value is what the next wait yields back,
    // left one slot above top.
    EXPECT_EQ(mScript->RunFunction(2, 0), 0);
    EXPECT_EQ(GlobalNumber(L, "workedInside"), 5);
    // The next wait yields the command's result to the code that resumed it.
    ASSERT_EQ(lua_gettop(L), top + 1);
    EXPECT_STREQ(lua_tostring(L, -1), "posted");
    lua_settop(L, top);
    EXPECT_TRUE(mScript->IsYielded());
}

TEST_F(WindowScriptTest, WaitWithATimeOutResumesFromTheTask) {
    mScript->DoLuaString("return function() local m = WaitForMessage(100); timedOut = (m == nil) and 1 or 0 end");
    // A wait with a 100 ms limit schedules the script as a task.
    ASSERT_TRUE(mScript->IsScheduled());
    TTaskList tasks;
    tasks.Add(mScript);
    scripttest::gNow += 50;
    tasks.Run(0);
    // At 50 ms the wait has not ended, so timedOut is still unset.
    EXPECT_EQ(GlobalNumber(L, "timedOut"), -1);
    scripttest::gNow += 50;
    tasks.Run(0);
    // At 100 ms the task resumes the wait with nil and the script is no longer scheduled.
    EXPECT_EQ(GlobalNumber(L, "timedOut"), 1);
    EXPECT_FALSE(mScript->IsScheduled());
    // The script is removed from the stack-local list before the list goes out of scope.
    tasks.Remove(mScript);
}

TEST_F(WindowScriptTest, QueueingFailureIsLoggedAndLosesNoMemory) {
    Lua(L, "gMessageQueue = 5");
    const int top = lua_gettop(L);
    EXPECT_TRUE(mScript->DeliverMessage(new CountedMessage(1, "lost", &mDeaths), nullptr));
    // With gMessageQueue not a table, delivery still reports true but logs and drops the value.
    // The stack stays balanced, and the message dies at the next collection.
    EXPECT_NE(LogText().find("gMessageQueue is not a table; the value is dropped"), std::string::npos) << LogText();
    EXPECT_EQ(lua_gettop(L), top);
    Collect();
    EXPECT_EQ(mDeaths, 1);
}

}  // namespace

namespace {

// No control host exists here: every movie request takes the path of a
// missing control, from C++ and from Lua, and closing leaves the stack alone.
TEST_F(WindowScriptTest, MovieRequestsFallBackWhenNoMovieCanPlay) {
    EXPECT_FALSE(mScript->StartMovie("", false, false));
    EXPECT_FALSE(mScript->StartMovie("intro.swf", true, true));
    EXPECT_FALSE(mScript->HasMovie());
    EXPECT_TRUE(Check("StartMovie('intro.swf', false, false) == false and IsMoviePlaying() == false"));
    Lua(L, "StopMovie()");
    lua_pushnumber(L, 7);
    const int top = lua_gettop(L);
    // Pushed 7 is a marker: OnMovieFinished must leave the stack height as it found it.
    mScript->OnMovieFinished();
    EXPECT_EQ(lua_gettop(L), top);
    lua_pop(L, 1);
}

}  // namespace
