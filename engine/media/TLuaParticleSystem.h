#pragma once
// TLuaParticleSystem: one running particle effect. An effect script ("fx/"
// plus a name) runs once, on top of the built-in base script "particles.lua",
// in the system's Lua state: it declares the particles' members and compiles
// their behaviour, written as expressions, into two programs of operator
// steps (TParticleFunction.h): one run when a particle is born, one on every
// update. Afterwards Lua only decides, once per update, how many particles to
// create; the programs do the per-particle work over a preallocated store of
// records (TParticleCollection) and a renderer draws the live particles.
//
// With the setting "lpsonescript" on, all systems share one Lua state; each
// system's Update function lives on in it as "Update" plus the system's index.
//
// A system made with kHostedState runs in one Lua state that hosts every
// system made so, its effect in an environment of its own: a table that holds
// everything the effect and the base script set, and whose missing names are
// read from the state's globals (the libraries, the random functions). What
// one effect sets no other sees, and each effect behaves as in a state of its
// own; the state, the compiled base script and each effect file's compiled
// chunk are held once, so a copy of a small effect costs its environment,
// closures and particles, not a state. The host closes with its last system.
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/foundation/TAssetMap.h"
#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "engine/media/TParticleFunction.h"
#include "engine/script/lua/lua.h"

class TParticleCollection;
class TParticleRenderer;
class TRandom;
class TScript;
class TScriptCode;

class TLuaParticleSystem {
public:
    // Most floats a particle record may hold, and most particles one system
    // may store.
    static constexpr int kMaxRecordFloats = 255;
    static constexpr int kMaxParticles = 100000;

    // Where a system's effect runs (see above); "lpsonescript" overrides both.
    enum TStateUse { kOwnState, kHostedState };

    // Without a renderer the system makes (and owns) a T2dParticleRenderer.
    explicit TLuaParticleSystem(TParticleRenderer* renderer = nullptr, TStateUse use = kOwnState);
    virtual ~TLuaParticleSystem();
    TLuaParticleSystem(const TLuaParticleSystem&) = delete;
    TLuaParticleSystem& operator=(const TLuaParticleSystem&) = delete;

    // Runs an effect: a file name containing ".lua" (false when it is missing
    // or does not compile), otherwise the name itself as Lua text.
    virtual bool Load(TString name);
    // Calls the effect's Update with the seconds, then animates.
    virtual void Update(int ms);
    // Draws the live particles at a screen position.
    void Draw(const TVec3& position);

    // The script functions of the same names.
    void SetNumParticles(int n);
    void SetTexture(TString name);
    void CreateParticles(float n);
    int GetParticleCount();
    void AccumulateInitStream();
    void AccumulateAnimStream();
    void Done();
    // Runs the animation program on every live particle; expired records go
    // back to the front of the free list.
    void Animate(int ms);

    TScript* GetScript() const { return mScript; }
    // The index of the table the effect's globals live in: LUA_GLOBALSINDEX,
    // or with kHostedState a pseudo-index of the system's environment (for
    // TScript::DoLuaString's environment and lua_gettable).
    int GetEnvironment() const;
    // How many systems the hosted state runs (0 while it is closed).
    static int GetHostedCount();
    TParticleRenderer* GetRenderer() const { return mRenderer; }
    TParticleCollection* GetCollection() const { return mCollection; }
    const TParticleProgram& GetInitProgram() const { return mInitProgram; }
    const TParticleProgram& GetAnimProgram() const { return mAnimProgram; }
    int GetRecordFloats() const { return mRecordFloats; }
    float GetPendingCount() const { return mPendingCount; }
    bool IsDone() const { return mDone; }
    int GetSharedIndex() const { return mSharedIndex; }
    // The generator every particle system draws from; null while none exists.
    static TRandom* GetSharedRandom();
    // How many particle systems exist: a leak or a second delete shows here.
    static int GetLiveCount();

private:
    void InitScript();
    // Binds the system's script functions to this system.
    void BindFunctions();
    // A factory under a script name, with the Lua wrapper that builds a node.
    void RegisterFunction(const char* name, TParticleFunctionFactory factory);
    // The operator of a script name; null (reported) when there is none.
    std::shared_ptr<TParticleFunction> CreateFunction(TString name);
    // Compiles the value at a stack index into pending steps; false when it
    // gives no size.
    bool CompileValue(lua_State* L, int index, int* size);
    // Re-lays the stored records after the record grew.
    void GrowStorage(int oldFloats);
    void FreeStorage();
    bool RunInitString();
    // The effect's global `name` pushed on the stack.
    void PushGlobal(lua_State* L, const char* name) const;
    // The member handle boxed in the userdata at `index`, when it is one: a
    // boxed pointer whose metatable is the effect's ParticleMemberMT.
    bool ToMemberHandle(lua_State* L, int index, uint32_t* handle) const;
    // The function on top runs in the effect's environment, errors going to
    // "_ALERT"; it is popped. True when it ran.
    bool RunInEnvironment(lua_State* L);
    // Pushes the hosted state's compiled chunk of an effect file; false
    // (reported) when it does not compile.
    bool PushHostedEffect(const TString& name, const std::shared_ptr<TScriptCode>& code);

    // Raw script functions.
    template <int N>
    int LuaSetRendererOption(lua_State* L);
    int LuaAllocate(lua_State* L);
    int LuaCompileParam(lua_State* L);
    int LuaGetParticleMemberParts(lua_State* L);

    bool mOwnsRenderer = false;
    TParticleRenderer* mRenderer = nullptr;
    TParticleCollection* mCollection = nullptr;
    TScript* mScript = nullptr;
    bool mUsesSharedScript = false;
    bool mHosted = false;
    // The registry reference of a hosted system's environment.
    int mEnvironmentRef = -2;
    int mSharedIndex = 0;
    std::shared_ptr<TScriptCode> mEffectCode;
    TString mFolder;
    float* mStorage = nullptr;
    int mRecordFloats = 0;
    std::vector<uint8_t> mMemberSizes;
    std::vector<int> mMemberBases;
    std::map<TString, TParticleFunctionFactory> mFactories;
    TParticleProgram mInitProgram, mAnimProgram, mPending;
    int mCompileDepth = 0;
    float mAlphaFactor = 1.0f;
    bool mDone = false;
    float mPendingCount = 0.0f;
    TAssetMap mTextures;
};
