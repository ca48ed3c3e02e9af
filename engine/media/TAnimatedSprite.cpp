#include "engine/media/TAnimatedSprite.h"

#include <string_view>
#include <utility>
#include <vector>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TTask.h"
#include "engine/media/TAnimatedTexture.h"
#include "engine/media/TMediaPlatform.h"
#include "engine/media/TTextureData.h"
#include "engine/script/TLuaBinding.h"
#include "engine/script/TScript.h"
#include "engine/script/lua/lauxlib.h"

// Enters the media library's built-in chunks (generated at build time).
void RegisterMediaBuiltinChunks();

namespace {

// The collector's pause for a sprite's state, in percent of what a
// collection leaves (the runtime's default is 100).
constexpr int kSpriteStateGcPause = 20;

void AnimatedSpriteClassTag() {}

using media::Tasks;

// The sprite owns its scripts: the list only runs them.
void AddTask(TScript* script) {
    script->SetOwnedByList(false);
    if (TTaskList* tasks = Tasks()) tasks->Add(script);
}

void RemoveTask(TScript* script) {
    if (!script) return;
    if (TTaskList* tasks = Tasks()) tasks->Remove(script);
    script->Unschedule();
}

// A coroutine that is executing right now (not suspended, not finished).
bool IsRunning(const TScript* script) { return script->GetThread() && script->IsRunning(); }

// Scripts whose deletion had to wait because a coroutine of theirs was
// executing (a script that stopped or dropped its own sprite). A task
// deletes them on a later pass, coroutines before their main scripts.
class TScriptGraveyard : public TTask {
public:
    static void Bury(std::unique_ptr<TScript> script) {
        if (!script) return;
        TScriptGraveyard* graveyard = Instance();
        if (!graveyard) return;  // no task list: nothing can be running
        graveyard->mScripts.push_back(std::move(script));
    }

    // True while a coroutine of the script's state waits here.
    static bool HoldsThreadOf(const TScript* main) {
        if (!sInstance) return false;
        for (const auto& s : sInstance->mScripts)
            if (s->GetThread() && s->SharesStateWith(*main)) return true;
        return false;
    }

    bool Run() override {
        for (int round = 0; round < 2; ++round) {
            for (auto it = mScripts.begin(); it != mScripts.end();) {
                const bool thread = (*it)->GetThread() != nullptr;
                if ((round == 0) == thread && !IsRunning(it->get()) && (thread || !HoldsThreadOf(it->get())))
                    it = mScripts.erase(it);
                else
                    ++it;
            }
        }
        if (!mScripts.empty()) return true;
        sInstance = nullptr;
        return false;
    }

    ~TScriptGraveyard() override {
        if (sInstance == this) sInstance = nullptr;
        // Coroutines first: they unlink themselves from their main states.
        for (auto& s : mScripts)
            if (s->GetThread()) s.reset();
        mScripts.clear();
    }

private:
    static TScriptGraveyard* Instance() {
        if (!sInstance) {
            TTaskList* tasks = Tasks();
            if (!tasks) return nullptr;
            sInstance = new TScriptGraveyard();
            tasks->Add(sInstance);
        }
        return sInstance;
    }

    static TScriptGraveyard* sInstance;
    std::vector<std::unique_ptr<TScript>> mScripts;
};

TScriptGraveyard* TScriptGraveyard::sInstance = nullptr;

const char* const kBoundNames[] = {
    "SetCurrentFrame", "WaitLuaNextFrame", "Die",      "Pause",        "IsPlaying", "Load",
    "GetScript",       "SetAlpha",         "SetLayer", "RemoveSprite", "Random",    "SetFrameList"};

// Stand-ins for the bound functions once their sprite is gone: a script
// still running on a deleted sprite finds nothing to change, and its next
// wait suspends it for good.
int DeadSpriteCall(lua_State*) { return 0; }
int DeadSpriteWait(lua_State* L) { return lua_threadstatus(L) == LUA_THREAD_NOYIELD ? 0 : lua_yield(L, 0); }

void UnbindSprite(lua_State* L) {
    for (const char* name : kBoundNames) {
        lua_pushstring(L, name);
        lua_pushcfunction(L, std::string_view(name) == "WaitLuaNextFrame" ? DeadSpriteWait : DeadSpriteCall);
        lua_settable(L, LUA_GLOBALSINDEX);
    }
}

// Deletes a script now, or later when it (or a coroutine of it) is running.
void Discard(std::unique_ptr<TScript>& script) {
    if (!script) return;
    if (IsRunning(script.get()) || (!script->GetThread() && TScriptGraveyard::HoldsThreadOf(script.get())))
        TScriptGraveyard::Bury(std::move(script));
    script.reset();
}

}  // namespace

TAnimatedSpriteState::TAnimatedSpriteState() = default;

TAnimatedSpriteState::~TAnimatedSpriteState() {
    Stop();
    Stop();
}

void TAnimatedSpriteState::Stop() {
    Discard(retiredThread);
    RemoveTask(thread.get());
    retiredThread = std::move(thread);
    // A retired coroutine must go before its state's main script.
    if (retiredMainScript) Discard(retiredThread);
    Discard(retiredMainScript);
    RemoveTask(mainScript.get());
    retiredMainScript = std::move(mainScript);
}

TClassId TAnimatedSprite::ClassId() { return reinterpret_cast<TClassId>(&AnimatedSpriteClassTag); }
const char* TAnimatedSprite::GetClassName() const { return "TAnimatedSprite"; }
bool TAnimatedSprite::IsKindOf(TClassId id) const { return id == ClassId() || TSprite::IsKindOf(id); }

TAnimatedSprite::TAnimatedSprite(int layer) : TSprite(layer) {}
TAnimatedSprite::~TAnimatedSprite() {
    // A script may outlive its sprite when it dropped the sprite itself.
    for (TScript* script : {mState.mainScript.get(), mState.retiredMainScript.get()})
        if (script) UnbindSprite(script->GetState());
}

std::shared_ptr<TAnimatedSprite> TAnimatedSprite::Create(int layer) {
    return std::shared_ptr<TAnimatedSprite>(new TAnimatedSprite(layer));
}

std::shared_ptr<TAnimatedSprite> TAnimatedSprite::AsAnimatedSprite(const std::shared_ptr<TSprite>& sprite) {
    if (!sprite || !sprite->IsKindOf(ClassId())) return nullptr;
    return std::static_pointer_cast<TAnimatedSprite>(sprite);
}

void TAnimatedSprite::SetImage(std::shared_ptr<TTexture> texture) {
    mState.animation = TAnimatedTexture::AsAnimatedTexture(texture);
    TSprite::SetImage(std::move(texture));
}

void TAnimatedSprite::SetClock(std::shared_ptr<TClock> clock) {
    mState.clock = std::move(clock);
    if (mState.thread) mState.thread->SetClock(mState.clock);
}

void TAnimatedSprite::SetCurrentFrame(int index) {
    if (index < -1) return;
    mState.frame = index;
    if (mState.animation && index < mState.animation->GetFrameCount()) mState.animation->SetCurrentFrame(index);
}

int TAnimatedSprite::GetFrameCount() const { return mState.animation ? mState.animation->GetFrameCount() : 1; }

bool TAnimatedSprite::Load(TString name, TString image, TString mask) {
    mState.animation = TAnimatedTexture::Get(name, image, mask);
    return mState.animation != nullptr;
}

void TAnimatedSprite::ApplyFrame() const {
    if (mState.animation) mState.animation->SetCurrentFrame(mState.frame);
}

void TAnimatedSprite::Draw(const TDrawSpec& parent, int depth) {
    ApplyFrame();
    TSprite::Draw(parent, depth);
}

bool TAnimatedSprite::HitTest(int x, int y, const TDrawSpec& parent, int threshold, int depth) {
    ApplyFrame();
    return TSprite::HitTest(x, y, parent, threshold, depth);
}

TRect TAnimatedSprite::GetBounds(const TDrawSpec& parent, int depth) {
    if (!mState.animation) return TSprite::GetBounds(parent, depth);
    ApplyFrame();
    const TDrawSpec s = TDrawSpec::Combine(mSpec, parent);
    TRect r(10000000, 10000000, -10000000, -10000000);
    if (mImage) {
        const TAnimationFrame* f = mState.animation->GetFrame(mState.animation->GetCurrentFrame());
        const float fw = f ? float(f->width) : 0.0f, fh = f ? float(f->height) : 0.0f;
        TVec2 origin = mSpec.origin;
        if (!(mSpec.flags & kDrawUseOrigin) && f)
            origin = TVec2((s.flags & kDrawFlipX) ? fw - float(f->regX) : float(f->regX),
                           (s.flags & kDrawFlipY) ? fh - float(f->regY) : float(f->regY));
        TMat3 transform = s.transform;
        if (f && f->HasTransform())
            transform = TMat3::Multiply(TMat3(f->a, f->b, 0, f->c, f->d, 0, f->tx, f->ty, 1), s.transform);
        float w = fw, h = fh;
        if (s.flags & kDrawSourceRect) {
            w = float(s.sourceRect.right - s.sourceRect.left);
            h = float(s.sourceRect.bottom - s.sourceRect.top);
        }
        r = TransformedBounds(-origin, w, h, transform);
    }
    return WithChildBounds(r, s, depth);
}

void TAnimatedSprite::InitScript() {
    mState.Stop();
    mState.mainScript = std::make_unique<TScript>();
    mState.mainScript->SetClock(mState.clock);
    AddTask(mState.mainScript.get());
    lua_State* L = mState.mainScript->GetState();
    // A sprite's state is small, lives as long as its sprite and keeps the
    // memory its garbage once took (a state's blocks go back only when it
    // closes), and the animation loops make a little garbage every pass:
    // the collector runs once the garbage reaches a fifth of what the last
    // collection kept, instead of the runtime's default of as much again.
    lua_setgcpause(L, kSpriteStateGcPause);
    RegisterMediaBuiltinChunks();
    RunBuiltinChunk(L, "ganimationscript");
    BindMember(L, "SetCurrentFrame", this, &TAnimatedSprite::SetCurrentFrame);
    BindRawMember(L, "WaitLuaNextFrame", this, &TAnimatedSprite::WaitLuaNextFrame);
    BindRawMember(L, "SetFrameList", this, &TAnimatedSprite::SetFrameList);
    BindMember(L, "Die", this, &TAnimatedSprite::Die);
    BindMember(L, "Pause", this, &TAnimatedSprite::Pause);
    BindMember(L, "IsPlaying", this, &TAnimatedSprite::IsPlaying);
    BindMember(L, "Load", this, &TAnimatedSprite::Load);
    BindMember(L, "GetScript", this, &TAnimatedSprite::GetScript);
    BindMember(L, "SetAlpha", this, &TAnimatedSprite::SetAlphaFromScript);
    BindMember(L, "SetLayer", this, &TAnimatedSprite::SetLayerFromScript);
    BindMember(L, "RemoveSprite", this, &TAnimatedSprite::RemoveSprite);
    BindMember(L, "Random", this, &TAnimatedSprite::Random);
    if (mState.animation) {
        // Scripts the animation's script asks for are found beside it too.
        const TString dir = mState.animation->GetDirectory();
        SetScriptSearchPath("?;?.lua;scripts/?;scripts/?.lua;" + dir + "?;" + dir + "?.lua");
        mState.mainScript->DoLuaString(mState.animation->GetScript());
    }
    // Opening a state allows it four times its opened size before the
    // first collection; one collection now sets the limit from what the
    // loaded animation keeps.
    lua_setgcthreshold(L, 0);
}

void TAnimatedSprite::Play(TString function) {
    if (!mState.mainScript) {
        if (!mState.animation) return;
        InitScript();
    }
    if (mState.thread) {
        Discard(mState.retiredThread);
        RemoveTask(mState.thread.get());
        mState.retiredThread = std::move(mState.thread);
    }
    mState.thread.reset(mState.mainScript->CreateThread());
    mState.frameList.clear();
    if (mState.clock) mState.thread->SetClock(mState.clock);
    AddTask(mState.thread.get());
    if (function.Length() == 0) return;
    lua_State* L = mState.thread->GetState();
    lua_pushstring(L, function.CStr());
    lua_gettable(L, LUA_GLOBALSINDEX);
    if (lua_resume(L, 0) != 0) {
        const TString error = LuaToTString(L, -1);
        lua_pop(L, 1);
        const TString where =
            mState.animation ? mState.animation->GetData()->mColourFile + "." + mState.animation->GetData()->mAlphaFile
                             : TString();
        Log("TAnimatedSprite::Play: lua_resume error: '%s' when attempting to call function '%s' in '%s'", error.CStr(),
            function.CStr(), where.CStr());
    }
}

int TAnimatedSprite::SetFrameList(lua_State* L) {
    mState.frameList.clear();
    if (!lua_istable(L, 1)) return 0;
    const int count = luaL_getn(L, 1);
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, 1, i);
        const lua_Number n = lua_tonumber(L, -1);
        lua_pop(L, 1);
        const int frame = n >= 1 ? LuaNumberToInteger<int>(n) - 1 : -1;
        if (frame >= 0 && frame < GetFrameCount()) mState.frameList.push_back(frame);
    }
    return 0;
}

int TAnimatedSprite::WaitLuaNextFrame(lua_State* L) {
    if (TScript* thread = mState.thread.get()) {
        if (lua_gettop(L) == 1) {
            const lua_Number n = lua_tonumber(L, 1);
            const uint32_t ms = n > 0 ? LuaNumberToInteger<uint32_t>(n) : 0;
            thread->Schedule(ms, true, true, false);
        } else {
            thread->Unschedule();
        }
    }
    if (lua_threadstatus(L) == LUA_THREAD_NOYIELD) return 0;
    return lua_yield(L, 0);
}

void TAnimatedSprite::Die() { mState.Stop(); }

void TAnimatedSprite::Pause(bool pause, int depth) {
    if (!mState.thread) return;
    if (mState.mainScript) {
        if (pause)
            mState.thread->Unschedule();
        else
            mState.thread->Schedule(1, true, true, false);
    }
    if (depth == 0) return;
    for (const auto& child : mChildren)
        if (auto animated = AsAnimatedSprite(child)) animated->Pause(pause, depth - 1);
}

bool TAnimatedSprite::IsPlaying(int depth) {
    if (mState.thread && mState.thread->IsYielded()) return true;
    if (depth == 0) return false;
    for (const auto& child : mChildren)
        if (auto animated = AsAnimatedSprite(child); animated && animated->IsPlaying(depth - 1)) return true;
    return false;
}

bool TAnimatedSprite::IsFinished(int depth) {
    if (mState.mainScript) return false;
    if (depth == 0) return true;
    for (const auto& child : mChildren)
        if (auto animated = AsAnimatedSprite(child); animated && !animated->IsFinished(depth - 1)) return false;
    return true;
}

void TAnimatedSprite::RemoveSprite() {
    // The parent may hold the last reference: the sprite lives to the end
    // of this call, and its running script is deleted only once it waits.
    const std::shared_ptr<TSprite> keep = shared_from_this();
    if (mParent) mParent->RemoveChild(this);
}

uint32_t TAnimatedSprite::Random(uint32_t low, uint32_t high) {
    if (high < low) std::swap(low, high);
    if (high == low) return low;
    return media::Random() % (high - low) + low;
}

TString TAnimatedSprite::GetScript() { return mState.animation ? mState.animation->GetScript() : TString(); }
