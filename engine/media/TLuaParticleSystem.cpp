/*
 * Runs particle effects written in Lua. A script builds value trees that CompileValue turns into
 * steps of a stack program in mPending, and AccumulateInitStream or AccumulateAnimStream appends
 * those steps to the init or animation program. CreateParticles takes records from the free list
 * and runs the init program on them. Animate runs the animation program on each live record and
 * moves dead ones back. Records are flat float arrays whose layout grows with Allocate. A system's
 * Lua lives in its own state, in one process-wide shared state ("lpsonescript") keyed by Update%d
 * globals, or in a hosted state with one environment table per system and cached compiled chunks.
 */
#include "engine/media/TLuaParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatformUtils.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TParticleCollection.h"
#include "engine/media/TParticleRenderer.h"
#include "engine/media/TTexture.h"
#include "engine/script/TBuiltinChunks.h"
#include "engine/script/TLuaBinding.h"
#include "engine/script/TScript.h"
#include "engine/script/TScriptCode.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lualib.h"

// Called by InitScript before it looks up the built-in "particles" chunk.
void RegisterMediaBuiltinChunks();

namespace {

// The collector's pause for a system's own state, in percent of what a
// collection leaves (the runtime's default is 100).
constexpr int kOwnStateGcPause = 20;

// Process-wide state of all particle systems.
TRandom* gRandom = nullptr;
// Counts constructed systems; the destructor that brings it to 0 deletes gRandom.
int gLiveSystems = 0;
// Shared-state mode: the one script, its users (the last one set up its
// script last) and the next index.
TScript* gSharedScript = nullptr;
// Order matters: when a user goes, the last one left takes over the shared state's bound
// functions.
std::vector<TLuaParticleSystem*> gSharedUsers;
// Never reused; each system made in shared mode takes the next number for its Update%d global.
int gNextSharedIndex = 0;

bool SharedStateMode() { return IsEnabled(Setting("lpsonescript")); }

// Without a generator this returns lo.
int RandomRange(int lo, int hi) { return gRandom ? gRandom->Range(lo, hi) : lo; }

// Without a generator this returns 0.
float RandomFloat() { return gRandom ? float(double(gRandom->Next()) * 2.3283063671497593e-10) : 0.0f; }

// The state that hosts the systems made with kHostedState, with what they
// all use compiled once: the base script, the renderer's init strings and the
// operator wrappers (by text) and the effect files (by name). Every chunk is
// a function kept in the registry that runs in the environment it is given.
struct THostedState {
    TScript* mScript = nullptr;
    // Hosted systems using the state; CloseHostedState deletes everything when it drops to 0.
    int mUsers = 0;
    // The metatable of every environment: missing names read the globals.
    int mEnvironmentMeta = LUA_NOREF;
    // Keyed by a chunk's full bytes, mapped to the registry reference of its compiled function.
    std::map<std::string, int> mChunks;
    // Effect file name mapped to the code it was compiled from and its chunk's reference; the code
    // is kept so a changed file can be detected.
    std::map<TString, std::pair<std::shared_ptr<TScriptCode>, int>> mEffects;
};
THostedState* gHosted = nullptr;

// Equal when they are the same object or have the same length and bytes.
bool SameCode(const TScriptCode& a, const TScriptCode& b) {
    return &a == &b || (a.GetLength() == b.GetLength() &&
                        std::memcmp(a.GetCode().CStr(), b.GetCode().CStr(), size_t(a.GetLength())) == 0);
}

// Created on first use, and each call counts a user that needs one CloseHostedState. RandomRange
// and RandomFloat are bound in the real globals, so every environment reads them through the
// metatable's __index.
THostedState& OpenHostedState() {
    if (!gHosted) {
        gHosted = new THostedState();
        gHosted->mScript = new TScript();
        lua_State* L = gHosted->mScript->GetState();
        // The host lives as long as the lying things it decorates and keeps
        // the memory its garbage once took: it collects often.
        lua_setgcpause(L, kOwnStateGcPause);
        luaopen_math(L);
        lua_settop(L, 0);
        BindFunction(L, "RandomRange", &RandomRange);
        BindFunction(L, "RandomFloat", &RandomFloat);
        lua_newtable(L);
        lua_pushstring(L, "__index");
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        lua_settable(L, -3);
        gHosted->mEnvironmentMeta = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    ++gHosted->mUsers;
    return *gHosted;
}

// Requires an open host from OpenHostedState.
void CloseHostedState() {
    if (--gHosted->mUsers > 0) return;
    // Closing the state drops its registry, and with it every chunk.
    delete gHosted->mScript;
    delete gHosted;
    gHosted = nullptr;
}

// The compiled chunk of `bytes` (text or a precompiled chunk) under a chunk
// name, compiled at its first use; LUA_NOREF (reported) when it does not
// compile.
int HostedChunk(TScript* script, const char* bytes, size_t size, const char* chunkName) {
    // The cache key is the bytes alone, so the same text under another chunk name reuses the first
    // compile. A failed compile is not cached, so each later use compiles and reports again.
    std::string key(bytes, size);
    const auto found = gHosted->mChunks.find(key);
    if (found != gHosted->mChunks.end()) return found->second;
    lua_State* L = script->GetState();
    if (luaL_loadbuffer(L, bytes, size, chunkName) != 0) {
        script->Alert(LuaErrorText(L, -1));
        lua_pop(L, 1);
        return LUA_NOREF;
    }
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    gHosted->mChunks.emplace(std::move(key), ref);
    return ref;
}

// A field of the table at `index`, read without metamethods, left on top.
void RawField(lua_State* L, int index, const char* name) {
    lua_pushstring(L, name);
    // The pushed key shifts relative indices by one, so -1 becomes -2, while absolute indices stay
    // as given.
    lua_rawget(L, index < 0 ? index - 1 : index);
}

// Keeps a compile's pending steps whole: when a Lua error unwinds the
// outermost compile, the steps it appended are dropped.
class TCompileScope {
public:
    // Lua errors that unwind through here show as a rise in std::uncaught_exceptions. Only the
    // outermost scope, the one taking the depth back to 0, cuts mPending. For example, an outer
    // compile starting at size 3 whose inner operand throws is cut back to 3 by the outer scope.
    TCompileScope(int& depth, TParticleProgram& pending)
        : mDepth(depth), mPending(pending), mStart(pending.size()), mExceptions(std::uncaught_exceptions()) {
        ++mDepth;
    }
    ~TCompileScope() {
        if (--mDepth == 0 && std::uncaught_exceptions() > mExceptions) mPending.resize(mStart);
    }
    TCompileScope(const TCompileScope&) = delete;
    TCompileScope& operator=(const TCompileScope&) = delete;

private:
    int& mDepth;
    TParticleProgram& mPending;
    size_t mStart;
    int mExceptions;
};

}  // namespace

TRandom* TLuaParticleSystem::GetSharedRandom() { return gRandom; }

int TLuaParticleSystem::GetLiveCount() { return gLiveSystems; }

int TLuaParticleSystem::GetHostedCount() { return gHosted ? gHosted->mUsers : 0; }

// A hosted system's environment is its own table, reached through its registry reference; any
// other system uses the globals table.
int TLuaParticleSystem::GetEnvironment() const { return mHosted ? lua_refindex(mEnvironmentRef) : LUA_GLOBALSINDEX; }

void TLuaParticleSystem::PushGlobal(lua_State* L, const char* name) const {
    lua_pushstring(L, name);
    // lua_gettable, unlike a raw read, lets a hosted environment fall back to the globals through
    // its metatable.
    lua_gettable(L, GetEnvironment());
}

// A member is userdata whose metatable is the very ParticleMemberMT table of this system's
// environment. Hosted environments each own one, so another system's members are rejected. The
// stack is left as it was.
bool TLuaParticleSystem::ToMemberHandle(lua_State* L, int index, uint32_t* handle) const {
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return false;
    PushGlobal(L, "ParticleMemberMT");
    const bool member = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    if (!member) return false;
    // A boxed pointer reads back as the pointer itself: here, the handle.
    *handle = uint32_t(reinterpret_cast<uintptr_t>(lua_unboxpointer(L, index)));
    return true;
}

// Consumes the function on top of the stack and leaves the stack as it was before that push. It
// runs a copy under this system's environment and gives the kept function the globals back as its
// environment.
bool TLuaParticleSystem::RunInEnvironment(lua_State* L) {
    const int chunk = lua_gettop(L);
    lua_pushvalue(L, chunk);
    lua_pushvalue(L, GetEnvironment());
    lua_setfenv(L, chunk);
    const bool ran = mScript->RunFunction(0, 0) == 0;
    // What a failed run left goes; the chunk is kept for the next system,
    // so it must not keep this one's environment alive.
    lua_settop(L, chunk);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    lua_setfenv(L, chunk);
    lua_pop(L, 1);
    return ran;
}

// ------------------------------------------------------------ life

TLuaParticleSystem::TLuaParticleSystem(TParticleRenderer* renderer, TStateUse use)
    : mRenderer(renderer), mHosted(use == kHostedState && !SharedStateMode()) {
    if (!mRenderer) {
        mRenderer = new T2dParticleRenderer();
        mOwnsRenderer = true;
    }
    mCollection = new TParticleCollection();
    // The first live system seeds the shared generator from a fresh GUID.
    if (!gRandom) {
        gRandom = new TRandom();
        uint32_t guid[4];
        CreateGuid(guid);
        gRandom->SeedByArray(guid, 4);
    }
    ++gLiveSystems;
    // Every system in shared mode takes an index, even the one that creates the shared state.
    if (SharedStateMode()) mSharedIndex = gNextSharedIndex++;
    InitScript();
}

// The script is given up according to its mode: leave the shared state (deleting it as the last
// user), return the environment to the host, or delete an own state.
TLuaParticleSystem::~TLuaParticleSystem() {
    if (--gLiveSystems == 0) {
        delete gRandom;
        gRandom = nullptr;
    }
    if (mUsesSharedScript && gSharedScript) {
        gSharedUsers.erase(std::remove(gSharedUsers.begin(), gSharedUsers.end(), this), gSharedUsers.end());
        if (gSharedUsers.empty()) {
            delete gSharedScript;
            gSharedScript = nullptr;
        } else {
            mScript->DoLuaString(TString::Format("Update%d=nil", mSharedIndex));
            // A threshold of 0 runs the collector at once, freeing what the dropped Update global
            // held, before a small threshold is set again.
            lua_setgcthreshold(mScript->GetState(), 0);
            lua_setgcthreshold(mScript->GetState(), 20);
            // The shared state's functions must not outlive the system they
            // are bound to: they go to the system set up last of those left.
            gSharedUsers.back()->BindFunctions();
        }
    } else if (mHosted) {
        // The environment and all it holds go to the host's collector.
        luaL_unref(mScript->GetState(), LUA_REGISTRYINDEX, mEnvironmentRef);
        CloseHostedState();
    } else {
        delete mScript;
    }
    mScript = nullptr;
    FreeStorage();
    delete mCollection;
    if (mOwnsRenderer) delete mRenderer;
}

// Storage is owned here and handed to the collection; deleting null is harmless.
void TLuaParticleSystem::FreeStorage() {
    delete[] mStorage;
    mStorage = nullptr;
}

// Clears all programs, the record layout, particles and storage. It then picks or makes the Lua
// state, registers the operator factories and the Lua constructor functions, binds this system's
// functions, runs particles.lua in a newly made state or environment, and finally runs the
// renderer's init string.
void TLuaParticleSystem::InitScript() {
    mPending.clear();
    mAnimProgram.clear();
    mInitProgram.clear();
    mMemberSizes.clear();
    mMemberBases.clear();
    mCollection->Clear();
    FreeStorage();

    bool madeScript = false;
    if (mHosted) {
        // An environment of its own, set up as a new state would be.
        mScript = OpenHostedState().mScript;
        lua_State* L = mScript->GetState();
        lua_newtable(L);
        lua_rawgeti(L, LUA_REGISTRYINDEX, gHosted->mEnvironmentMeta);
        lua_setmetatable(L, -2);
        // "_G" names the effect's globals, as in a state of its own.
        lua_pushstring(L, "_G");
        lua_pushvalue(L, -2);
        lua_rawset(L, -3);
        lua_pushstring(L, "ParticleMemberMT");
        lua_newtable(L);
        lua_rawset(L, -3);
        mEnvironmentRef = luaL_ref(L, LUA_REGISTRYINDEX);
        madeScript = true;
    } else if (SharedStateMode() && gSharedScript) {
        mScript = gSharedScript;
        if (!mUsesSharedScript) gSharedUsers.push_back(this);
        mUsesSharedScript = true;
    } else {
        // An own state from an earlier InitScript is deleted, while a shared one is left to its
        // other users.
        if (!mUsesSharedScript) delete mScript;
        mScript = new TScript();
        madeScript = true;
        lua_State* L = mScript->GetState();
        if (!SharedStateMode()) {
            // A state of its own is small and lives as long as its effect,
            // and it keeps the memory its garbage once took: setting up and
            // loading the effect collect often, so it stays near the size
            // its effect needs.
            lua_setgcpause(L, kOwnStateGcPause);
            lua_setgcthreshold(L, 0);
        }
        luaopen_math(L);
        lua_settop(L, 0);
        lua_pushstring(L, "ParticleMemberMT");
        lua_newtable(L);
        lua_settable(L, LUA_GLOBALSINDEX);
        BindFunction(L, "RandomRange", &RandomRange);
        BindFunction(L, "RandomFloat", &RandomFloat);
        // The first system in shared mode makes the state that later systems join.
        if (SharedStateMode()) {
            gSharedScript = mScript;
            gSharedUsers.assign(1, this);
            mUsesSharedScript = true;
        }
    }

    // These names are only factories that CreateFunction finds by a node's cmd. The
    // RegisterFunction names below also get a Lua constructor, and fLess and fLessEqual reuse the
    // lt and le factories.
    mFactories.clear();
    mFactories["assign"] = &FAssign::Create;
    mFactories["lt"] = &FLt::Create;
    mFactories["le"] = &FLe::Create;
    mFactories["add"] = &FAdd::Create;
    mFactories["unm"] = &FUnm::Create;
    mFactories["mul"] = &FMul::Create;
    mFactories["div"] = &FDiv::Create;
    mFactories["sub"] = &FSub::Create;
    mFactories["index"] = &FIndex::Create;
    mFactories["vindex"] = &FVIndex::Create;
    mFactories["newindex"] = &FNewIndex::Create;
    RegisterFunction("fTimeScale", &FTimeScale::Create);
    RegisterFunction("fAge", &FAge::Create);
    RegisterFunction("fPick", &FPick::Create);
    RegisterFunction("fFade", &FFade::Create);
    RegisterFunction("fOpenCycle", &FOpenCycle::Create);
    RegisterFunction("fClosedCycle", &FClosedCycle::Create);
    RegisterFunction("fAlpha", &FAlpha::Create);
    RegisterFunction("fDebug", &FDebug::Create);
    RegisterFunction("fDistance", &FDistance::Create);
    RegisterFunction("f2dRadius", &F2dRadius::Create);
    RegisterFunction("f2dRotation", &F2dRotation::Create);
    RegisterFunction("fVec", &FVec::Create);
    RegisterFunction("fRange", &FRange::Create);
    RegisterFunction("fExpire", &FExpire::Create);
    RegisterFunction("fLess", &FLt::Create);
    RegisterFunction("fLessEqual", &FLe::Create);

    BindFunctions();

    // A state joined in shared mode already ran particles.lua, so it is run only in a state or
    // environment made here.
    if (madeScript) {
        RegisterMediaBuiltinChunks();
        const TBuiltinChunk chunk = FindBuiltinChunk("particles");
        lua_State* L = mScript->GetState();
        if (!chunk.mBytes) {
            Log("ERROR: the built-in script particles.lua is not part of this program");
        } else if (mHosted) {
            const int ref =
                HostedChunk(mScript, reinterpret_cast<const char*>(chunk.mBytes), chunk.mSize, "particles.lua");
            if (ref != LUA_NOREF) {
                lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
                RunInEnvironment(L);
            }
        } else {
            const int top = lua_gettop(L);
            lua_dobuffer(L, reinterpret_cast<const char*>(chunk.mBytes), chunk.mSize, "particles.lua");
            lua_settop(L, top);
        }
    }

    // The layout is reset before the init string runs, so any member it allocates starts at base
    // 0.
    mRecordFloats = 0;
    RunInitString();
}

// In a hosted state, the init string is compiled once by its text and run in this system's
// environment. True when it compiled and ran.
bool TLuaParticleSystem::RunInitString() {
    lua_State* L = mScript->GetState();
    const TString init = mRenderer->GetInitString();
    const int top = lua_gettop(L);
    if (mHosted) {
        const int ref =
            HostedChunk(mScript, init.CStr(), size_t(init.Length()), "TLuaParticleSystem ParticleRenderer init string");
        if (ref == LUA_NOREF) return false;
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        const bool ran = RunInEnvironment(L);
        lua_settop(L, top);
        return ran;
    }
    const int status =
        lua_dobuffer(L, init.CStr(), size_t(init.Length()), "TLuaParticleSystem ParticleRenderer init string");
    lua_settop(L, top);
    return status == 0;
}

// In shared mode these globals point at one system at a time, which is why Load, Update and the
// destructor bind again. env places them in a hosted system's environment.
void TLuaParticleSystem::BindFunctions() {
    lua_State* L = mScript->GetState();
    const int env = GetEnvironment();
    BindRawMember(L, "SetRendererOption1", this, &TLuaParticleSystem::LuaSetRendererOption<1>, env);
    BindRawMember(L, "SetRendererOption2", this, &TLuaParticleSystem::LuaSetRendererOption<2>, env);
    BindRawMember(L, "SetRendererOption3", this, &TLuaParticleSystem::LuaSetRendererOption<3>, env);
    BindRawMember(L, "SetRendererOption4", this, &TLuaParticleSystem::LuaSetRendererOption<4>, env);
    BindMember(L, "SetNumParticles", this, &TLuaParticleSystem::SetNumParticles, env);
    BindMember(L, "_SetTexture", this, &TLuaParticleSystem::SetTexture, env);
    BindMember(L, "CreateParticles", this, &TLuaParticleSystem::CreateParticles, env);
    BindRawMember(L, "Allocate", this, &TLuaParticleSystem::LuaAllocate, env);
    BindRawMember(L, "CompileParam", this, &TLuaParticleSystem::LuaCompileParam, env);
    BindRawMember(L, "GetParticleMemberParts", this, &TLuaParticleSystem::LuaGetParticleMemberParts, env);
    BindMember(L, "GetParticleCount", this, &TLuaParticleSystem::GetParticleCount, env);
    BindMember(L, "AccumulateInitStream", this, &TLuaParticleSystem::AccumulateInitStream, env);
    BindMember(L, "AccumulateAnimStream", this, &TLuaParticleSystem::AccumulateAnimStream, env);
    BindMember(L, "Done", this, &TLuaParticleSystem::Done, env);
}

// "fAge" becomes the Lua code "function fAge(...) return CreateValue('fAge',arg); end". In a
// hosted state, the cached chunk defines it in this system's environment, and the text serves as
// its chunk name.
void TLuaParticleSystem::RegisterFunction(const char* name, TParticleFunctionFactory factory) {
    mFactories[name] = factory;
    // The names are the engine's own: a call only builds a node of the tree.
    const TString text = TString::Format("function %s(...) return CreateValue('%s',arg); end", name, name);
    if (!mHosted) {
        mScript->DoLuaString(text);
        return;
    }
    const int ref = HostedChunk(mScript, text.CStr(), size_t(text.Length()), text.CStr());
    if (ref == LUA_NOREF) return;
    lua_rawgeti(mScript->GetState(), LUA_REGISTRYINDEX, ref);
    RunInEnvironment(mScript->GetState());
}

// Every call makes a new function object; an unknown name is reported and gives null.
std::shared_ptr<TParticleFunction> TLuaParticleSystem::CreateFunction(TString name) {
    const auto found = mFactories.find(name);
    if (found == mFactories.end()) {
        mScript->Alert(TString("Type not found: ") + name);
        return nullptr;
    }
    return std::shared_ptr<TParticleFunction>(found->second());
}

// ------------------------------------------------------------ loading and running

bool TLuaParticleSystem::Load(TString name) {
    // Drops any fractional particle count carried from the last effect.
    mPendingCount = 0.0f;
    // Shared state: the effect's top level compiles into this system.
    if (mUsesSharedScript) BindFunctions();
    // A name without ".lua" is run as Lua text. A file sets mFolder to its part up to the last
    // "/": "fx/fire.lua" gives "fx/" and the search path "fx/?;assets/?;assets/fx/?".
    if (name.Find(".lua") < 0) {
        mScript->DoLuaString(name, -1, 0, mHosted ? GetEnvironment() : 0);
    } else {
        if (!FileExists(name.CStr())) return false;
        const int slash = name.FindChar('/', TString::kBackwards);
        mFolder = slash >= 0 ? name.Substring(0, slash + 1) : TString();
        TString error;
        std::shared_ptr<TScriptCode> code = TScriptCode::Load(name, mFolder + "?;assets/?;assets/fx/?", &error);
        if (!code) {
            Log("ERROR: TLuaParticleSystem::Load: %s: %s", name.CStr(), error.CStr());
            return false;
        }
        mEffectCode = code;
        lua_State* L = mScript->GetState();
        const int top = lua_gettop(L);
        if (mHosted) {
            if (!PushHostedEffect(name, code)) return false;
            RunInEnvironment(L);
        } else {
            if (luaL_loadbuffer(L, code->GetCode().CStr(), size_t(code->GetLength()), name.CStr()) != 0) {
                mScript->Alert(LuaErrorText(L, -1));
                lua_settop(L, top);
                return false;
            }
            mScript->RunFunction(0, 0);
        }
        lua_settop(L, top);
    }
    if (mUsesSharedScript) {
        mScript->DoLuaString(TString::Format("Update%d=Update", mSharedIndex));
    } else if (!mHosted) {
        // What compiling the effect left is collected now: its updates make
        // no garbage, so the state would otherwise hold it for its life.
        lua_setgcthreshold(mScript->GetState(), 0);
    }
    mDone = false;
    return true;
}

// On success, the compiled chunk is left on top of the stack; on failure, nothing is left.
bool TLuaParticleSystem::PushHostedEffect(const TString& name, const std::shared_ptr<TScriptCode>& code) {
    // An effect file's chunk is compiled once for all the systems that load
    // it; a file whose code changed is compiled again.
    lua_State* L = mScript->GetState();
    auto found = gHosted->mEffects.find(name);
    if (found != gHosted->mEffects.end() && !SameCode(*found->second.first, *code)) {
        luaL_unref(L, LUA_REGISTRYINDEX, found->second.second);
        gHosted->mEffects.erase(found);
        found = gHosted->mEffects.end();
    }
    if (found == gHosted->mEffects.end()) {
        if (luaL_loadbuffer(L, code->GetCode().CStr(), size_t(code->GetLength()), name.CStr()) != 0) {
            mScript->Alert(LuaErrorText(L, -1));
            lua_pop(L, 1);
            return false;
        }
        found = gHosted->mEffects.emplace(name, std::make_pair(code, luaL_ref(L, LUA_REGISTRYINDEX))).first;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, found->second.second);
    return true;
}

void TLuaParticleSystem::Update(int ms) {
    const double seconds = ms / 1000.0;
    // The shared globals may point at another system, so CreateParticles and Done are bound to
    // this one before its Update%d runs.
    if (mUsesSharedScript) {
        lua_State* L = mScript->GetState();
        BindMember(L, "CreateParticles", this, &TLuaParticleSystem::CreateParticles);
        BindMember(L, "Done", this, &TLuaParticleSystem::Done);
        mScript->CallGlobal(TString::Format("Update%d", mSharedIndex).CStr(), seconds);
    } else {
        mScript->CallGlobal("Update", seconds, mHosted ? GetEnvironment() : 0);
    }
    Animate(ms);
}

// The animation program sets mAlive in the view. next is taken before the splice because the
// splice moves the node into the free list, whose front it joins.
void TLuaParticleSystem::Animate(int ms) {
    TParticleCollection& c = *mCollection;
    if (c.mLive.empty()) return;
    TParticleView view;
    view.mMemberSizes = mMemberSizes.data();
    view.mMemberBases = mMemberBases.data();
    view.mMemberCount = int(mMemberSizes.size());
    view.mRecordFloats = mRecordFloats;
    view.mElapsed = uint32_t(ms);
    for (auto it = c.mLive.begin(); it != c.mLive.end();) {
        view.mRecord = *it;
        RunParticleProgram(mAnimProgram, view, this, gRandom);
        const auto next = std::next(it);
        if (!view.mAlive) {
            c.mFree.splice(c.mFree.begin(), c.mLive, it);
            --c.mCount;
        }
        it = next;
    }
}

void TLuaParticleSystem::Draw(const TVec3& position) {
    // Nothing is drawn while records are smaller than the renderer's defaults.
    if (mCollection->mLive.empty() || mRecordFloats < mRenderer->GetDefaultCount()) return;
    mRenderer->Draw(position, mAlphaFactor, mCollection->mLive, mCollection->mCapacity);
}

// ------------------------------------------------------------ script functions

void TLuaParticleSystem::SetNumParticles(int n) {
    // Negative counts become 0 and counts above kMaxParticles are cut. The storage is always
    // replaced with zeroed floats for n records plus one float.
    if (n < 0) n = 0;
    if (n > kMaxParticles) {
        Log("ERROR: TLuaParticleSystem::SetNumParticles: %d particles asked, %d kept", n, kMaxParticles);
        n = kMaxParticles;
    }
    FreeStorage();
    mStorage = new float[size_t(n) * size_t(mRecordFloats) + 1]();
    mCollection->Allocate(n, mRecordFloats, mStorage);
}

void TLuaParticleSystem::SetTexture(TString name) {
    std::shared_ptr<TTexture> texture;
    // The texture is looked up by its name first and then under the effect's folder.
    mTextures.AddAsset(name, nullptr, false);
    if (mTextures.HasAsset(name)) texture = mTextures.GetTexture<TTexture>(name);
    if (!texture && mTextures.HasAsset(mFolder + name)) texture = mTextures.GetTexture<TTexture>(mFolder + name);
    if (texture) mRenderer->SetTexture(texture);
}

void TLuaParticleSystem::CreateParticles(float n) {
    TParticleCollection& c = *mCollection;
    // Fractional counts carry over between calls. For n = 2.5 the pending count goes 2.5, 1.5,
    // 0.5, -0.5, making 3 particles. The next 2.5 starts from 2.0 and makes 2, so the average is
    // 2.5. A collection without capacity or a count that is not finite does nothing.
    if (c.mCapacity == 0 || !std::isfinite(n)) return;
    mPendingCount += n;
    const float* defaults = mRenderer->GetDefaults();
    const int defaultCount = std::min(mRenderer->GetDefaultCount(), mRecordFloats);
    TParticleView view;
    view.mMemberSizes = mMemberSizes.data();
    view.mMemberBases = mMemberBases.data();
    view.mMemberCount = int(mMemberSizes.size());
    view.mRecordFloats = mRecordFloats;
    view.mElapsed = 0;
    while (mPendingCount > 0.0f) {
        mPendingCount -= 1.0f;
        if (c.mFree.empty()) break;
        float* record = c.mFree.front();
        // A new record is zeroed, the renderer's defaults fill its first floats, and then the init
        // program runs on it before it joins the front of the live list.
        std::fill(record, record + mRecordFloats, 0.0f);
        if (defaultCount > 0) std::copy(defaults, defaults + defaultCount, record);
        view.mRecord = record;
        RunParticleProgram(mInitProgram, view, this, gRandom);
        c.mLive.splice(c.mLive.begin(), c.mFree, c.mFree.begin());
        ++c.mCount;
    }
}

int TLuaParticleSystem::GetParticleCount() { return mCollection->GetCount(); }

// The steps of the last compiled values become part of the init program, in the order scripts call
// this.
void TLuaParticleSystem::AccumulateInitStream() {
    mInitProgram.insert(mInitProgram.end(), mPending.begin(), mPending.end());
    mPending.clear();
}

// As AccumulateInitStream, but for the animation program that Animate runs each update.
void TLuaParticleSystem::AccumulateAnimStream() {
    mAnimProgram.insert(mAnimProgram.end(), mPending.begin(), mPending.end());
    mPending.clear();
}

void TLuaParticleSystem::Done() { mDone = true; }

// The option name comes first, then N numbers; the rest stay 0. SetRendererOption2("size", 3, 4)
// sends (3, 4, 0, 0).
template <int N>
int TLuaParticleSystem::LuaSetRendererOption(lua_State* L) {
    float v[4] = {0, 0, 0, 0};
    for (int i = 0; i < N; ++i) v[i] = float(lua_tonumber(L, i + 2));
    mRenderer->SetOption(LuaToTString(L, 1), TVec4(v[0], v[1], v[2], v[3]));
    return 0;
}

int TLuaParticleSystem::LuaAllocate(lua_State* L) {
    const int n = LuaNumberToInteger<int>(lua_tonumber(L, 1));
    // Returns nothing when n < 1 or when the record would exceed kMaxRecordFloats.
    if (n < 1 || mRecordFloats + n > kMaxRecordFloats) {
        Log("ERROR: TLuaParticleSystem::Allocate: %d floats do not fit a record of %d (at most %d)", n, mRecordFloats,
            kMaxRecordFloats);
        return 0;
    }
    const int base = mRecordFloats;
    mRecordFloats += n;
    mMemberSizes.push_back(uint8_t(n));
    mMemberBases.push_back(base);
    // Particles already stored get the new member too.
    if (mCollection->mCapacity > 0) GrowStorage(base);

    // The base is in the low 16 bits and the size above them. A 6-float record given Allocate(3)
    // gets base 6, handle 0x00030006, and a 9-float record.
    const uint32_t handle = uint32_t(base) | uint32_t(n) << 16;
    lua_pushboxedpointer(L, reinterpret_cast<void*>(uintptr_t(handle)));
    PushGlobal(L, "ParticleMemberMT");
    // The metatable is what lets ToMemberHandle recognise the value; without the table, the
    // userdata stays plain.
    if (lua_istable(L, -1))
        lua_setmetatable(L, -2);
    else
        lua_pop(L, 1);
    return 1;
}

// Each record's old floats are copied to the new stride, so the new member's floats stay zero.
// Live and free pointers are remapped by record index: with 4 old and 6 new floats, old + 8 is
// record 2 and becomes grown + 12. Zero old floats would divide by zero, so that case just
// reallocates.
void TLuaParticleSystem::GrowStorage(int oldFloats) {
    TParticleCollection& c = *mCollection;
    const int capacity = c.mCapacity;
    float* old = mStorage;
    if (oldFloats == 0) {
        // Records of no floats hold nothing to keep.
        SetNumParticles(capacity);
        return;
    }
    float* grown = new float[size_t(capacity) * size_t(mRecordFloats) + 1]();
    for (int i = 0; i < capacity; ++i)
        std::copy(old + size_t(i) * size_t(oldFloats), old + size_t(i + 1) * size_t(oldFloats),
                  grown + size_t(i) * size_t(mRecordFloats));
    auto moved = [&](float* p) { return grown + size_t((p - old) / oldFloats) * size_t(mRecordFloats); };
    for (float*& p : c.mLive) p = moved(p);
    for (float*& p : c.mFree) p = moved(p);
    c.mData = grown;
    c.mStride = mRecordFloats * int(sizeof(float));
    mStorage = grown;
    delete[] old;
}

int TLuaParticleSystem::LuaGetParticleMemberParts(lua_State* L) {
    uint32_t handle = 0;
    if (!ToMemberHandle(L, 1, &handle)) return 0;
    // The low 16 bits read back as the signed base and the high bits as the size; a value that is
    // not a member returns nothing.
    lua_pushnumber(L, int(int16_t(handle & 0xFFFFu)));
    lua_pushnumber(L, int(handle >> 16));
    return 2;
}

// Returns the compiled value's float count, or nothing when the compile failed.
int TLuaParticleSystem::LuaCompileParam(lua_State* L) {
    int size = 0;
    if (!CompileValue(L, 1, &size)) return 0;
    lua_pushnumber(L, size);
    return 1;
}

// Appends postfix steps: operands first, then the operator with its operand count. A table of
// numbers without "cmd" is a constant vector, and a table with "cmd" or a non-numeric array is an
// operator or fVec node. Numbers, numeric strings and member handles push one step. Anything else
// appends nothing, has size 0 and still succeeds.
bool TLuaParticleSystem::CompileValue(lua_State* L, int index, int* size) {
    TCompileScope scope(mCompileDepth, mPending);
    const int top = lua_gettop(L);
    // Made absolute because the function pushes values while it reads the table.
    if (index < 0) index = top + 1 + index;
    *size = 0;
    switch (lua_type(L, index)) {
        case LUA_TTABLE: {
            const int n = lua_getn(L, index);
            RawField(L, index, "cmd");
            const bool hasCmd = !lua_isnil(L, -1);
            const TString cmd = lua_type(L, -1) == LUA_TSTRING ? LuaToTString(L, -1) : TString();
            lua_pop(L, 1);
            bool numeric = !hasCmd;
            for (int i = 1; numeric && i <= n; ++i) {
                lua_rawgeti(L, index, i);
                numeric = lua_type(L, -1) == LUA_TNUMBER;
                lua_pop(L, 1);
            }
            if (numeric) {
                // A constant vector.
                float v[4] = {0, 0, 0, 0};
                for (int i = 1; i <= n && i <= 4; ++i) {
                    lua_rawgeti(L, index, i);
                    v[i - 1] = float(lua_tonumber(L, -1));
                    lua_pop(L, 1);
                }
                std::shared_ptr<TParticleFunction> push;
                if (n == 2) push = std::make_shared<FPush<TVec2>>(TVec2(v[0], v[1]));
                if (n == 3) push = std::make_shared<FPush<TVec3>>(TVec3(v[0], v[1], v[2]));
                if (n == 4) push = std::make_shared<FPush<TVec4>>(TVec4(v[0], v[1], v[2], v[3]));
                // An empty table, a single number, or more than four numbers fail with nothing
                // appended.
                if (!push) return false;
                mPending.push_back(TParticleStep{push, 0});
                *size = n;
                return true;
            }
            // An operator node, or a plain array compiled as fVec of its elements.
            const TString name = cmd.Length() > 0 ? cmd : TString("fVec");
            if (cmd.Length() > 0)
                RawField(L, index, "params");
            else
                lua_pushvalue(L, index);
            const int operands = lua_gettop(L);
            if (!lua_istable(L, operands)) {
                mScript->Alert(TString("Particle value ") + name + " has no operand list");
                lua_settop(L, top);
                return false;
            }
            const int count = lua_getn(L, operands);
            // An operator cannot take more operands than the particle stack holds.
            if (count > TParticleStack::kMaxValues) {
                mScript->Alert(TString::Format("Particle value %s has %d operands, at most %d are allowed", name.CStr(),
                                               count, TParticleStack::kMaxValues));
                lua_settop(L, top);
                return false;
            }
            const size_t start = mPending.size();
            // The Lua function CompileParameters gets the operand list, and the table it returns
            // gives each operand's size. A missing or non-numeric size counts as 0.
            PushGlobal(L, "CompileParameters");
            lua_pushvalue(L, operands);
            lua_call(L, 1, 1);
            std::shared_ptr<TParticleFunction> function = CreateFunction(name);
            if (!function) {
                // Without its operator the operands' steps would be left over.
                mPending.resize(start);
                lua_settop(L, top);
                return false;
            }
            std::vector<uint8_t> sizes(size_t(count), 0);
            if (lua_istable(L, -1)) {
                for (int k = 1; k <= count; ++k) {
                    lua_rawgeti(L, -1, k);
                    if (lua_type(L, -1) == LUA_TNUMBER)
                        sizes[size_t(k - 1)] = uint8_t(LuaNumberToInteger<int>(lua_tonumber(L, -1)));
                    lua_pop(L, 1);
                }
            }
            *size = function->GetResultSize(uint8_t(count), sizes.data());
            mPending.push_back(TParticleStep{function, uint8_t(count)});
            lua_settop(L, top);
            return true;
        }
        case LUA_TNUMBER:
        case LUA_TSTRING:
            // A string such as "2.5" compiles as a constant, while other strings compile to
            // nothing.
            if (!lua_isnumber(L, index)) return true;
            mPending.push_back(TParticleStep{std::make_shared<FPush<float>>(float(lua_tonumber(L, index))), 0});
            *size = 1;
            return true;
        case LUA_TUSERDATA: {
            uint32_t handle = 0;
            // Userdata that is not a particle member compiles to nothing and still succeeds.
            if (!ToMemberHandle(L, index, &handle)) return true;
            auto param = std::make_shared<FGetParticleParam>(handle);
            *size = param->GetSize();
            mPending.push_back(TParticleStep{param, 0});
            return true;
        }
        default:
            return true;
    }
}
