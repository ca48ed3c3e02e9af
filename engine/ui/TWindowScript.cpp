#include "engine/ui/TWindowScript.h"

#include <cstring>

#include "engine/foundation/TLog.h"
#include "engine/media/TFlashHost.h"
#include "engine/script/TLuaBinding.h"
#include "engine/script/TLuaObject.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/ui/TMessage.h"

namespace {

// "__gc" of a message value.
void DeleteMessage(TMessage* message)
{
    delete message;
}

// "__index" of a message value: "type" and "name"; nil for other keys.
int MessageIndex(lua_State* L)
{
    TMessage* message = lua_tomessage(L, 1);
    if (message == nullptr) return 0;
    const char* key = lua_tostring(L, 2);
    if (key != nullptr && std::strcmp(key, "type") == 0) {
        lua_pushnumber(L, message->mType);
    } else if (key != nullptr && std::strcmp(key, "name") == 0) {
        LuaPushTString(L, message->mName);
    } else {
        lua_pushnil(L);
    }
    return 1;
}

}  // namespace

TWindowScript::TWindowScript(lua_State* L) : TScript(L)
{
    BindRawMember(mState, "HandleGetMessage", this, &TWindowScript::HandleGetMessage);
    BindMember(mState, "StartMovie", this, &TWindowScript::StartMovie);
    BindMember(mState, "IsMoviePlaying", this, &TWindowScript::IsMoviePlaying);
    BindMember(mState, "StopMovie", this, &TWindowScript::StopMovie);

    lua_pushstring(mState, kMessageMetatableKey);
    lua_newtable(mState);
    BindFunction(mState, "__gc", &DeleteMessage, -1);
    lua_pushstring(mState, "__index");
    lua_pushcfunction(mState, MessageIndex);
    lua_settable(mState, -3);
    lua_settable(mState, LUA_REGISTRYINDEX);

    RunBuiltinChunk(mState, "gScreenInit");
}

TWindowScript::~TWindowScript()
{
    StopMovie();
    // Collect now, while the script's handlers are still in place.
    lua_setgcthreshold(mState, 0);
    mCreationStack.clear();
}

void TWindowScript::ResetCreationStack(TWindow* window)
{
    mCreationStack.clear();
    mCreationStack.push_back(window);
}

void TWindowScript::PopWindow()
{
    if (mCreationStack.size() > 1) mCreationStack.pop_back();
}

bool TWindowScript::SetTranslateLabels(bool translate)
{
    bool previous = mTranslateLabels;
    mTranslateLabels = translate;
    return previous;
}

bool TWindowScript::StartMovie(TString name, bool translate, bool allowInput)
{
    StopMovie();
    if (name.Length() == 0) return false;
    mMovie = new TFlashHost(name.CStr());
    if (mMovie->Play(false, translate, allowInput)) return true;
    delete mMovie;
    mMovie = nullptr;
    return false;
}

bool TWindowScript::IsMoviePlaying()
{
    return mMovie != nullptr && mMovie->IsPlaying();
}

void TWindowScript::StopMovie()
{
    if (mMovie == nullptr) return;
    mMovie->Stop();
    delete mMovie;
    mMovie = nullptr;
}

void TWindowScript::OnMovieFinished()
{
    if (mMovie == nullptr) return;
    const int top = lua_gettop(mState);
    StopMovie();
    lua_settop(mState, top);
}

int TWindowScript::HandleGetMessage(lua_State* L)
{
    if (lua_gettop(L) == 1) {
        // A negative time-out fires at the next pass, like nil.
        int delay = LuaNumberToInteger<int>(lua_tonumber(L, 1));
        Schedule(uint32_t(delay < 0 ? 0 : delay), true, true, false);
    } else {
        Unschedule();
    }
    mWaitState = kWaitingForMessage;
    lua_pushstring(L, "gYieldResult");
    lua_gettable(L, LUA_GLOBALSINDEX);
    return lua_yield(L, 1);
}

int TWindowScript::ResumeWait(int nargs)
{
    // Whatever the coroutine does next, it no longer waits in HandleGetMessage
    // unless it calls it again.
    mWaitState = 1;
    int status = Resume(nargs);
    if (status != 0) mWaitState = 0;
    return status;
}

bool TWindowScript::PostCommand()
{
    lua_pushnil(mState);
    lua_insert(mState, -2);
    return ResumeWait(2) == 0;
}

void TWindowScript::Enqueue(const char* global, const char* text)
{
    int top = lua_gettop(mState) - 1;
    lua_pushstring(mState, global);
    lua_insert(mState, -2);
    lua_settable(mState, LUA_GLOBALSINDEX);
    int status = lua_dostring(mState, text);
    if (status != 0) Log("ERROR: TWindowScript::DeliverMessage: queueing through %s failed (status %d)", global, status);
    lua_settop(mState, top);
}

bool TWindowScript::DeliverMessage(TMessage* message, TLuaFunction* command)
{
    bool ownsMessage = message != nullptr && !message->IsKindOf(TLuaMessageWrapper::ClassId());

    if (!IsYielded()) {
        if (message != nullptr) {
            if (PushMessageForDelivery(mState, message))
                Enqueue("gMessageToQueue", "table.insert(gMessageQueue,gMessageToQueue); gMessageToQueue=nil;");
            else
                Log("ERROR: TWindowScript::DeliverMessage: the message could not be queued");
        }
        if (command != nullptr) {
            if (command->PushOnto(mState))
                Enqueue("gMessageCommand", "table.insert(gCommandQueue,gMessageCommand); gMessageCommand=nil;");
            else
                Log("ERROR: TWindowScript::DeliverMessage: the command could not be queued");
        }
        return true;
    }

    if (mWaitState != kWaitingForMessage) {
        if (command != nullptr) command->Call();
        if (ownsMessage) delete message;
        return false;
    }

    if (message == nullptr || !PushMessageForDelivery(mState, message)) {
        if (message != nullptr) Log("ERROR: TWindowScript::DeliverMessage: the message could not be delivered");
        // A command alone travels with an empty command-only message.
        lua_pushmessage(mState, new TMessage(kCommandOnly, TString(), nullptr));
    }
    int nargs = 1;
    if (command != nullptr && command->PushOnto(mState)) ++nargs;
    ResumeWait(nargs);
    return true;
}
