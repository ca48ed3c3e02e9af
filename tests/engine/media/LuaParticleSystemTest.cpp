// Effect scripts compiled into programs and run over the particle store:
// the base script's vocabulary, compiling, creating, animating and expiring
// particles, and the shared-state mode. No display: nothing is drawn here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatformUtils.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TLuaParticleSystem.h"
#include "engine/media/TParticleCollection.h"
#include "engine/media/TParticleRenderer.h"
#include "engine/script/TScript.h"
#include "engine/script/lua/lua.h"
#include "tests/harness/TestHarness.h"

namespace {

// The game's tool glints under assets/fx of a folder that is the working
// directory while it lives, so effects load by file name as in the game.
class GlintFolder {
public:
    // The files are written and the working directory changed before the file layer is reindexed,
    // so the index sees the new assets/fx folder. The two glints are copied from the game's
    // assets/fx, two folders above the test data.
    GlintFolder() : mOldCwd(std::filesystem::current_path()) {
        const std::string root = testharness::TestDir() + "/game";
        for (const char* name : {"tool_sparkle01.lua", "tool_sparkle02.lua"})
            testharness::WriteFile(root + "/assets/fx/" + name,
                                   testharness::ReadFile(testharness::DataDir() + "/../../assets/fx/" + name));
        // This file sets a global and a capacity of 2, then raises an error, so a test can see how
        // far a failing file ran.
        testharness::WriteFile(root + "/assets/fx/broken.lua", "broken = 1; SetNumParticles(2); error('broken glint')");
        std::filesystem::current_path(root);
        ClearFileAliases();
        InitFileSystem();
    }
    // Aliases are cleared before the old directory comes back. Copying is deleted so the directory
    // is restored exactly once.
    ~GlintFolder() {
        ClearFileAliases();
        std::filesystem::current_path(mOldCwd);
    }
    GlintFolder(const GlintFolder&) = delete;
    GlintFolder& operator=(const GlintFolder&) = delete;

private:
    std::filesystem::path mOldCwd;
};

class LuaParticleSystemTest : public ::testing::Test {
protected:
    // Each test logs into its own folder, so LogHas sees only that test's lines.
    void SetUp() override { InitLog(testharness::TestDir().c_str()); }
    // Drops settings such as lpsonescript so they do not carry into the next test.
    void TearDown() override { ClearSettings(); }

    static bool LogHas(const std::string& text) {
        return testharness::ReadFile(GetLogPath().CStr()).find(text) != std::string::npos;
    }

    // Runs Lua text in the system's state and returns the global "result"
    // as a number.
    static double Number(TLuaParticleSystem& s, const std::string& expression) {
        // Runs in the effect's environment table, so it sees that effect's globals. A missing or
        // non-number result reads as NaN, which tests check with std::isnan.
        s.GetScript()->DoLuaString(("result = " + expression).c_str(), -1, 0, s.GetEnvironment());
        lua_State* L = s.GetScript()->GetState();
        lua_pushstring(L, "result");
        lua_gettable(L, s.GetEnvironment());
        const double n = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : std::nan("");
        lua_pop(L, 1);
        return n;
    }

    // The most kilobytes the system's state held over `frames` updates of
    // 5 ms, counting what it held before them.
    static int MostKilobytesOver(TLuaParticleSystem& s, int frames) {
        lua_State* L = s.GetScript()->GetState();
        int most = lua_getgccount(L);
        for (int frame = 0; frame < frames; ++frame) {
            s.Update(5);
            most = std::max(most, lua_getgccount(L));
        }
        return most;
    }

    // One entry per step, as class name and operand count, for example "FAssign/3".
    static std::vector<std::string> ClassNames(const TParticleProgram& program) {
        std::vector<std::string> names;
        for (const TParticleStep& step : program)
            names.push_back(std::string(step.mFunction->GetClassName()) + "/" + std::to_string(step.mOperandCount));
        return names;
    }

    // The state's Lua memory in kilobytes after a full collection.
    static int CollectedKilobytes(lua_State* L) {
        // In this Lua a collection threshold of 0 runs a full collection at once, so the count
        // that follows is live data only.
        lua_setgcthreshold(L, 0);
        return lua_getgccount(L);
    }

    // Everything a system draws from: its blend mode, record size, and every
    // float of its live particles, newest first.
    static std::vector<float> Picture(TLuaParticleSystem& s) {
        // The first three floats are blend mode, floats per record and particle count. Each live
        // record's floats follow in list order.
        std::vector<float> floats = {float(static_cast<T2dParticleRenderer*>(s.GetRenderer())->GetBlendMode()),
                                     float(s.GetRecordFloats()), float(s.GetParticleCount())};
        for (const float* record : s.GetCollection()->mLive)
            floats.insert(floats.end(), record, record + s.GetRecordFloats());
        return floats;
    }

    // Counts from the newest live record. There is no bounds check, so callers first make sure k
    // is below the particle count.
    static const float* Record(TLuaParticleSystem& s, int k) {
        auto it = s.GetCollection()->mLive.begin();
        std::advance(it, k);
        return *it;
    }
};

TEST_F(LuaParticleSystemTest, RendererMembersComeFirst) {
    TLuaParticleSystem s;
    // The ten floats are the renderer's own members. pColor starts at float 5 and spans 4, and the
    // additive-alpha blend mode is 2.
    EXPECT_EQ(s.GetRecordFloats(), 10);
    EXPECT_EQ(Number(s, "GetParticleMemberParts(pColor)"), 5);
    EXPECT_EQ(Number(s, "(function() local base, size = GetParticleMemberParts(pColor) return size end)()"), 4);
    EXPECT_EQ(Number(s, "kBlendAdditiveAlpha"), 2);
}

TEST_F(LuaParticleSystemTest, CompilesTheVelocityStatementIntoItsSteps) {
    TLuaParticleSystem s;
    ASSERT_TRUE(s.Load("RequireVelocity(); pPosition:Anim(pPosition + fTimeScale(pVelocity))"));
    const TParticleProgram& anim = s.GetAnimProgram();
    // The steps are the two parameter reads, the time scale and the add, then the target's base
    // and size as plain pushes, then the assign that takes all three.
    EXPECT_EQ(ClassNames(anim),
              (std::vector<std::string>{"TParticleFunction/0", "TParticleFunction/0", "FTimeScale/1", "FAdd/2",
                                        "TParticleFunction/0", "TParticleFunction/0", "FAssign/3"}));
    ASSERT_EQ(anim.size(), 7u);
    auto* p0 = dynamic_cast<FGetParticleParam*>(anim[0].mFunction.get());
    auto* p1 = dynamic_cast<FGetParticleParam*>(anim[1].mFunction.get());
    auto* base = dynamic_cast<FPush<float>*>(anim[4].mFunction.get());
    auto* size = dynamic_cast<FPush<float>*>(anim[5].mFunction.get());
    ASSERT_TRUE(p0 && p1 && base && size);
    EXPECT_EQ(p0->GetBase(), 0);
    EXPECT_EQ(p0->GetSize(), 2);
    // pVelocity starts at float 10, right after the renderer's ten, which makes the record 12
    // floats.
    EXPECT_EQ(p1->GetBase(), 10);
    EXPECT_EQ(p1->GetSize(), 2);
    EXPECT_EQ(base->GetValue(), 0.0f);
    EXPECT_EQ(size->GetValue(), 2.0f);
    EXPECT_TRUE(s.GetInitProgram().empty());

    // Run: position + velocity x elapsed seconds.
    ASSERT_TRUE(s.Load("SetNumParticles(4); pVelocity:Init(Vec2(10, -20)); pPosition:Init(Vec2(1, 2))"));
    s.CreateParticles(1);
    s.Animate(500);
    const float* r = Record(s, 0);
    EXPECT_FLOAT_EQ(r[0], 6.0f);
    EXPECT_FLOAT_EQ(r[1], -8.0f);
}

TEST_F(LuaParticleSystemTest, CreationCarriesFractionsAndStopsAtTheFreeList) {
    TLuaParticleSystem s;
    s.CreateParticles(3);
    // Without a store the request is dropped outright and nothing is kept pending.
    EXPECT_EQ(s.GetParticleCount(), 0) << "no store yet";
    EXPECT_EQ(s.GetPendingCount(), 0.0f);

    ASSERT_TRUE(s.Load("SetNumParticles(2)"));
    s.CreateParticles(0.5f);
    // The first half already makes a particle and the second makes none, so the two fractions
    // together make one.
    EXPECT_EQ(s.GetParticleCount(), 1);
    s.CreateParticles(0.5f);
    EXPECT_EQ(s.GetParticleCount(), 1) << "0.5 and 0.5 make one particle";

    TLuaParticleSystem t;
    ASSERT_TRUE(t.Load("SetNumParticles(2)"));
    t.CreateParticles(3);
    EXPECT_EQ(t.GetParticleCount(), 2);
    EXPECT_EQ(t.GetPendingCount(), 0.0f);
    TLuaParticleSystem u;
    ASSERT_TRUE(u.Load("SetNumParticles(2)"));
    u.CreateParticles(5);
    EXPECT_EQ(u.GetParticleCount(), 2);
    // When the free list runs out, the particle that found no record is dropped and the rest stays
    // pending: 5 asked of 2 records leaves 5 − 2 − 1 = 2, and 3 asked leaves 0.
    EXPECT_EQ(u.GetPendingCount(), 2.0f);
}

TEST_F(LuaParticleSystemTest, RecordsAreNewestFirstAndReusedLastInFirstOut) {
    TLuaParticleSystem s;
    // Each particle is numbered by a cycle; a particle expires once its
    // frame float is set to 1.
    ASSERT_TRUE(
        s.Load("SetNumParticles(3); pScale:Init(fOpenCycle(0, 100, 100)); "
               "Anim(fExpire(fLess(0.5, pFrame[1])))"));
    float* storage = s.GetCollection()->mData;
    s.CreateParticles(3);
    ASSERT_EQ(s.GetParticleCount(), 3);
    // The free list hands out records first to last; the live list is newest first.
    EXPECT_EQ(Record(s, 0), storage + 20);
    EXPECT_EQ(Record(s, 1), storage + 10);
    EXPECT_EQ(Record(s, 2), storage + 0);
    // The cycle numbers particles 0, 1, 2 into pScale, which is float 4, so the newest holds 2.
    EXPECT_EQ(Record(s, 0)[4], 2.0f);

    // Float 9 is the frame float the anim program compares with 0.5; setting it in the middle
    // record makes only that particle expire.
    storage[10 + 9] = 1.0f;  // the middle record expires
    s.Animate(10);
    ASSERT_EQ(s.GetParticleCount(), 2);
    // The expired record goes to the front of the free list, so it is reused before any other free
    // record.
    EXPECT_EQ(s.GetCollection()->mFree.front(), storage + 10);
    s.CreateParticles(1);
    EXPECT_EQ(Record(s, 0), storage + 10) << "the expired record is the first reused";
    EXPECT_EQ(Record(s, 0)[9], 0.0f) << "a reused record starts from the defaults";
    // The cycle goes on to 3 rather than restarting for the reused record.
    EXPECT_EQ(Record(s, 0)[4], 3.0f);
}

TEST_F(LuaParticleSystemTest, ExpireInTheInitProgramHasNoLastingEffect) {
    TLuaParticleSystem s;
    ASSERT_TRUE(s.Load("SetNumParticles(2); Init(fExpire(1))"));
    s.CreateParticles(1);
    s.Animate(10);
    EXPECT_EQ(s.GetParticleCount(), 1);
}

TEST_F(LuaParticleSystemTest, UpdateHandsTheEffectSeconds) {
    TLuaParticleSystem s;
    ASSERT_TRUE(s.Load("SetNumParticles(8); function Update(t) seen = t; CreateParticles(t * 100) end"));
    s.Update(10);
    // Update passes milliseconds on as seconds: 10 ms becomes 0.01, and CreateParticles(0.01 ×
    // 100) makes one particle.
    EXPECT_DOUBLE_EQ(Number(s, "seen"), 0.01);
    EXPECT_EQ(s.GetParticleCount(), 1);
    ASSERT_TRUE(s.Load("function Update(t) Done() end"));
    EXPECT_FALSE(s.IsDone());
    s.Update(10);
    EXPECT_TRUE(s.IsDone());
    EXPECT_TRUE(s.Load("x = 1"));
    EXPECT_FALSE(s.IsDone()) << "each load clears done";
}

TEST_F(LuaParticleSystemTest, UpdatesLeaveTheStatesMemoryAsLoaded) {
    // A lying tool's glint: a rate generator, so every update runs Lua.
    TLuaParticleSystem s;
    ASSERT_TRUE(
        s.Load("SetNumParticles(8); local rate = NewParticleGenerator(); "
               "function Update(t) CreateParticles(rate(3, t * 1000)) end"));
    const int loaded = lua_getgccount(s.GetScript()->GetState());
    // Across 2000 updates the count never rises above its value at load.
    EXPECT_EQ(MostKilobytesOver(s, 2000), loaded);
    EXPECT_GT(s.GetParticleCount(), 0);
}

TEST_F(LuaParticleSystemTest, AStateOfItsOwnStaysNearItsLiveSize) {
    // An effect lives as long as what it decorates (a lying tool's glints
    // for the whole game) and its state keeps the memory its garbage once
    // took: garbage made on every update is collected well before the
    // state doubles.
    TLuaParticleSystem s;
    ASSERT_TRUE(s.Load("SetNumParticles(8); function Update(t) local scratch = {t, t, t, t} end"));
    const int loaded = lua_getgccount(s.GetScript()->GetState());
    // The bound allows a quarter more plus 1 KB: 40 KB loaded allows at most 51.
    EXPECT_LE(MostKilobytesOver(s, 5000), loaded + loaded / 4 + 1);
}

TEST_F(LuaParticleSystemTest, AFailedUpdateIsLoggedWithItsCall) {
    TLuaParticleSystem s;
    ASSERT_TRUE(s.Load("function Update(t) error('no glint at ' .. t) end"));
    s.Update(10);
    EXPECT_TRUE(LogHas("no glint at 0.01"));
    ASSERT_TRUE(s.Load("Update = 3"));
    s.Update(10);
    // A non-function Update is still called, and Lua's own call error is what lands in the log.
    EXPECT_TRUE(LogHas("attempt to call global `Update' (a number value)"));
}

TEST_F(LuaParticleSystemTest, MissingEffectFileOnlyResetsThePendingCount) {
    TLuaParticleSystem s;
    ASSERT_TRUE(s.Load("SetNumParticles(1)"));
    s.CreateParticles(2.5f);
    EXPECT_EQ(s.GetPendingCount(), 0.5f) << "one made, one dropped";
    // Loading a missing file fails, and of all the system's state only the pending count is reset.
    EXPECT_FALSE(s.Load("fx/nothere.lua"));
    EXPECT_EQ(s.GetPendingCount(), 0.0f);
}

TEST_F(LuaParticleSystemTest, BaseScriptGeneratorsAndTimeouts) {
    TLuaParticleSystem s;
    // A rate of 30 over 10 ms steps yields one particle per 33 ms.
    s.GetScript()->DoLuaString(
        "g = NewParticleGenerator(); h = NewParticleGenerator(); counts = ''\n"
        "for i = 1, 10 do counts = counts .. g(30, 10) end\n"
        "whole = h(30, 1000); rest = h(30, 1)\n"
        "same = ParticlesPerSecond == h\n"
        "t = NewTimeout(1); timeouts = ''\n"
        "for i = 1, 4 do timeouts = timeouts .. tostring(t(0.5)) .. ' ' end\n"
        "r, g2, b, a = GUI_ColorPick(1, 0.5, 0, 1)\n");
    lua_State* L = s.GetScript()->GetState();
    auto text = [&](const char* name) {
        lua_pushstring(L, name);
        lua_gettable(L, LUA_GLOBALSINDEX);
        std::string v = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return v;
    };
    // At 30 a second, each 10 ms step adds 0.3, and a particle comes out each time the sum passes
    // 1, with the remainder carried. The sums run 0.3, 0.6, 0.9, then 1.2 gives one and leaves
    // 0.2, so the fourth, seventh and tenth steps each give one.
    EXPECT_EQ(text("counts"), "0001001001");
    EXPECT_EQ(Number(s, "whole"), 30);
    EXPECT_EQ(Number(s, "rest"), 0) << "30 in a second leaves no remainder";
    EXPECT_EQ(Number(s, "same and 1 or 0"), 1) << "ParticlesPerSecond holds the last generator";
    EXPECT_EQ(text("timeouts"), "false false false true ");
    // The colour pick hands its four arguments back unchanged: 1 + 0.5 × 10 + 0 × 100 + 1 × 1000 =
    // 1006.
    EXPECT_EQ(Number(s, "r + g2 * 10 + b * 100 + a * 1000"), 1006);
    EXPECT_EQ(Number(s, "GUI_Slider(7)"), 7);
}

TEST_F(LuaParticleSystemTest, GravityAllocatesVelocityOnce) {
    TLuaParticleSystem s;
    ASSERT_TRUE(s.Load("SetUpGravity(100); SetUpGravity(100); SetNumParticles(1)"));
    // Velocity is allocated once however many times gravity is set: the renderer's 10 floats plus
    // 2.
    EXPECT_EQ(s.GetRecordFloats(), 12);
    EXPECT_EQ(s.GetAnimProgram().size(), 2u * 7u) << "two velocity statements";
    s.CreateParticles(1);
    s.Animate(500);
    // Float 11 is the y part of the velocity that starts at float 10.
    EXPECT_FLOAT_EQ(Record(s, 0)[11], 100.0f) << "2 x 100 x 0.5 s";
}

TEST_F(LuaParticleSystemTest, ComparisonsAreTruthValuesAndNegationTakesOneOperand) {
    TLuaParticleSystem s;
    // Comparing two parameters with < yields a plain Lua boolean, while fLess yields a compiled
    // value carrying ValueMT.
    EXPECT_EQ(Number(s, "type(pPosition[1] < pUp[1]) == 'boolean' and 1 or 0"), 1);
    EXPECT_EQ(Number(s, "getmetatable(fLess(pPosition[1], pUp[1])) == ValueMT and 1 or 0"), 1);
    // Unary minus takes the one operand: −Vec2(3, 4) gives −3 and −4, and pScale starts at 1, so
    // −(1 × 2) = −2.
    ASSERT_TRUE(s.Load("SetNumParticles(1); pPosition:Init(-Vec2(3, 4)); pScale:Init(-(pScale * 2))"));
    s.CreateParticles(1);
    EXPECT_EQ(Record(s, 0)[0], -3.0f);
    EXPECT_EQ(Record(s, 0)[1], -4.0f);
    EXPECT_EQ(Record(s, 0)[4], -2.0f);
}

TEST_F(LuaParticleSystemTest, BadValuesCompileToNothing) {
    TLuaParticleSystem s;
    struct {
        const char* value;
        const char* size;
    } cases[] = {{"nil", "0"},   {"true", "0"},   {"'abc'", "0"},
                 {"'2.5'", "1"}, {"{1}", "nil"},  {"{1, 2, 3, 4, 5}", "nil"},
                 {"print", "0"}, {"{1, 2}", "2"}, {"{1, pScale}", "1"}};
    for (const auto& c : cases) {
        // The double parentheses keep only CompileParam's first result, its size. A table of one
        // entry or of five entries gives nil.
        s.GetScript()->DoLuaString((std::string("size = tostring((CompileParam(") + c.value + ")))").c_str());
        lua_State* L = s.GetScript()->GetState();
        lua_pushstring(L, "size");
        lua_gettable(L, LUA_GLOBALSINDEX);
        EXPECT_STREQ(lua_tostring(L, -1), c.size) << c.value;
        lua_pop(L, 1);
        // Moves whatever the case compiled into the anim program, so the program collects every
        // case's steps in turn.
        s.GetScript()->DoLuaString("AccumulateAnimStream()");
    }
    // Only the number string, the vector and the fVec (with its two operands) made steps.
    EXPECT_EQ(ClassNames(s.GetAnimProgram()),
              (std::vector<std::string>{"TParticleFunction/0", "TParticleFunction/0", "TParticleFunction/0",
                                        "TParticleFunction/0", "FVec/2"}));
}

TEST_F(LuaParticleSystemTest, UnknownOperatorIsReportedAndLeavesNoSteps) {
    TLuaParticleSystem s;
    ASSERT_TRUE(s.Load("SetNumParticles(1); pScale:Anim(CreateValue('nosuch', {1, 2}))"));
    EXPECT_TRUE(LogHas("Type not found: nosuch"));
    // The assign is kept but lacks its value: it stops without writing.
    EXPECT_EQ(ClassNames(s.GetAnimProgram()),
              (std::vector<std::string>{"TParticleFunction/0", "TParticleFunction/0", "FAssign/3"}));
    s.CreateParticles(1);
    s.Animate(10);
    EXPECT_EQ(Record(s, 0)[4], 1.0f);

    // A name is only ever a value: quotes in it run nothing.
    ASSERT_TRUE(s.Load("Init(CreateValue(\"x'); injected = 1; --\", {}))"));
    EXPECT_TRUE(LogHas("Type not found: x'); injected = 1; --"));
    // NaN means the global was never set, so no text from the name ran.
    EXPECT_TRUE(std::isnan(Number(s, "injected")));
}

TEST_F(LuaParticleSystemTest, ScriptErrorsDuringCompileLeaveNoStepsBehind) {
    TLuaParticleSystem s;
    // The compiler's own helper fails after the operands were compiled.
    ASSERT_TRUE(
        s.Load("local compile = CompileParameters\n"
               "function CompileParameters(list)\n"
               "  local sizes = compile(list)\n"
               "  if list.boom then error('broken') end\n"
               "  return sizes\n"
               "end\n"
               "Anim(CreateValue('fVec', {1, 2, boom = true}))"));
    EXPECT_TRUE(LogHas("broken"));
    // The partly compiled steps are dropped with the error, and the next load compiles from an
    // empty program.
    EXPECT_TRUE(s.GetAnimProgram().empty());
    ASSERT_TRUE(s.Load("Anim(fExpire(1))"));
    EXPECT_EQ(ClassNames(s.GetAnimProgram()), (std::vector<std::string>{"TParticleFunction/0", "FExpire/1"}));
}

TEST_F(LuaParticleSystemTest, MembersAddedAfterTheStoreGrowIt) {
    TLuaParticleSystem s;
    ASSERT_TRUE(s.Load("SetNumParticles(3); pPosition:Init(fOpenCycle(0, 30, 30))"));
    s.CreateParticles(2);
    ASSERT_TRUE(s.Load("pExtra = Allocate(3); pExtra:Anim(Vec3(7, 8, 9))"));
    // Allocating after the store exists grows every record: 10 + 3 = 13 floats, a stride of 13 × 4
    // = 52 bytes.
    EXPECT_EQ(s.GetRecordFloats(), 13);
    EXPECT_EQ(s.GetCollection()->mStride, 13 * 4);
    ASSERT_EQ(s.GetParticleCount(), 2);
    EXPECT_EQ(Record(s, 0)[0], 1.0f) << "live particles keep their values";
    // The cycle gave the two particles 0 and 1, and both values survive the move into the wider
    // records.
    EXPECT_EQ(Record(s, 1)[0], 0.0f);
    s.Animate(10);
    EXPECT_EQ(Record(s, 0)[12], 9.0f);
    s.CreateParticles(1);
    EXPECT_EQ(s.GetParticleCount(), 3);
    // The third record of 13 floats starts at float 26.
    EXPECT_EQ(Record(s, 0), s.GetCollection()->mData + 26);

    // A record never passes 255 floats: the member is refused, not wrapped.
    ASSERT_TRUE(s.Load("big = Allocate(240); bigger = Allocate(3)"));
    // 13 + 240 = 253 fits, while 3 more would make 256, above the 255 limit, so bigger is left
    // nil.
    EXPECT_EQ(s.GetRecordFloats(), 253);
    EXPECT_EQ(Number(s, "big and 1 or 0"), 1);
    EXPECT_TRUE(std::isnan(Number(s, "bigger")));
    EXPECT_TRUE(LogHas("do not fit a record of 253"));
}

TEST_F(LuaParticleSystemTest, TheLiveCountFollowsTheSystemsAndTheGeneratorGoesWithTheLast) {
    // Counts are taken relative to the start, since systems made before this test count too.
    const int before = TLuaParticleSystem::GetLiveCount();
    {
        TLuaParticleSystem one;
        auto* two = new TLuaParticleSystem();
        EXPECT_EQ(TLuaParticleSystem::GetLiveCount(), before + 2);
        delete two;
        EXPECT_EQ(TLuaParticleSystem::GetLiveCount(), before + 1);
        EXPECT_NE(TLuaParticleSystem::GetSharedRandom(), nullptr);
    }
    EXPECT_EQ(TLuaParticleSystem::GetLiveCount(), before);
    // The shared generator is only known to be gone when no system lived before this test.
    if (before == 0) {
        EXPECT_EQ(TLuaParticleSystem::GetSharedRandom(), nullptr);
    }
}

TEST_F(LuaParticleSystemTest, SharedStateKeepsEachEffectsUpdate) {
    // lpsonescript puts the systems into one script state, as the equal GetScript pointers show.
    SetSetting(Setting("lpsonescript"), "1");
    auto* first = new TLuaParticleSystem();
    TLuaParticleSystem second;
    EXPECT_EQ(first->GetScript(), second.GetScript());
    ASSERT_TRUE(first->Load("SetNumParticles(4); function Update(t) CreateParticles(1) end"));
    ASSERT_TRUE(second.Load("SetNumParticles(4); function Update(t) CreateParticles(2) end"));
    first->Update(10);
    second.Update(10);
    EXPECT_EQ(first->GetParticleCount(), 1);
    EXPECT_EQ(second.GetParticleCount(), 2);
    // In the shared state each system's Update is kept under "Update" followed by its shared
    // index, so two effects' functions do not overwrite each other.
    const std::string one = "Update" + std::to_string(first->GetSharedIndex());
    const std::string two = "Update" + std::to_string(second.GetSharedIndex());
    EXPECT_NE(one, two);
    EXPECT_EQ(Number(second, "type(" + one + ") == 'function' and type(" + two + ") == 'function' and 1 or 0"), 1);
    delete first;
    // Deleting a system removes its renamed Update from the state.
    EXPECT_EQ(Number(second, one + " == nil and 1 or 0"), 1);
    second.Update(10);
    // Two more particles fill the store of 4.
    EXPECT_EQ(second.GetParticleCount(), 4);
    EXPECT_EQ(Number(second, "GetParticleCount()"), 4) << "functions now act on the system left";
}

TEST_F(LuaParticleSystemTest, HostedEffectsMakeTheParticlesOfStatesOfTheirOwn) {
    // Two copies of one effect and one of another, updated in turn from the
    // same seed: hosted or each in a state of its own, they draw alike.
    GlintFolder folder;
    // Builds two copies of one effect and one of another, then seeds the shared generator with 61.
    // It runs 400 frames of 5 ms and snapshots all three systems after every fiftieth frame: 8
    // snapshots of 3 pictures each.
    auto run = [](TLuaParticleSystem::TStateUse use) {
        std::vector<std::unique_ptr<TLuaParticleSystem>> systems;
        for (const char* name : {"fx/tool_sparkle01.lua", "fx/tool_sparkle01.lua", "fx/tool_sparkle02.lua"}) {
            systems.push_back(std::make_unique<TLuaParticleSystem>(nullptr, use));
            EXPECT_TRUE(systems.back()->Load(name));
        }
        TLuaParticleSystem::GetSharedRandom()->Seed(61);
        std::vector<std::vector<float>> pictures;
        for (int frame = 0; frame < 400; ++frame) {
            for (auto& s : systems) s->Update(5);
            if (frame % 50 == 49)
                for (auto& s : systems) pictures.push_back(Picture(*s));
        }
        // Hosted systems share one script state; a system with a state of its own does not.
        const bool oneState = systems[0]->GetScript() == systems[2]->GetScript();
        EXPECT_EQ(oneState, use == TLuaParticleSystem::kHostedState);
        return pictures;
    };
    const std::vector<std::vector<float>> own = run(TLuaParticleSystem::kOwnState);
    const std::vector<std::vector<float>> hosted = run(TLuaParticleSystem::kHostedState);
    ASSERT_EQ(hosted.size(), own.size());
    for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(hosted[i], own[i]) << "picture " << i;
    // Float 2 of a picture is its particle count. The last two pictures are the final snapshot's
    // second and third systems.
    EXPECT_GT(own.back()[2] + own[own.size() - 2][2], 0.0f) << "the effects made particles";
    // Checked after both runs have destroyed their systems.
    EXPECT_EQ(TLuaParticleSystem::GetHostedCount(), 0) << "the host closed with its last system";
}

TEST_F(LuaParticleSystemTest, HostedEffectsKeepTheirGlobalsApart) {
    auto first = std::make_unique<TLuaParticleSystem>(nullptr, TLuaParticleSystem::kHostedState);
    TLuaParticleSystem second(nullptr, TLuaParticleSystem::kHostedState);
    ASSERT_EQ(first->GetScript(), second.GetScript());
    ASSERT_TRUE(first->Load("RequireVelocity(); x = 1; SetNumParticles(4); function Update(t) CreateParticles(1) end"));
    ASSERT_TRUE(second.Load("RequireVelocity(); SetNumParticles(4)"));
    EXPECT_EQ(first->GetRecordFloats(), 12);
    // Each hosted effect allocates its own members, so the second also reaches 12 floats.
    EXPECT_EQ(second.GetRecordFloats(), 12) << "the second effect gets a velocity of its own";
    EXPECT_EQ(Number(*first, "x"), 1);
    EXPECT_EQ(Number(second, "x == nil and _G.x == nil and 1 or 0"), 1);
    EXPECT_EQ(Number(*first, "_G.x"), 1) << "_G names the effect's own globals";
    lua_State* L = second.GetScript()->GetState();
    lua_pushstring(L, "x");
    lua_gettable(L, LUA_GLOBALSINDEX);
    EXPECT_TRUE(lua_isnil(L, -1)) << "nothing lands in the host's globals";
    lua_pop(L, 1);

    first->Update(10);
    second.Update(10);
    EXPECT_EQ(first->GetParticleCount(), 1);
    // With no Update of its own, the second runs the base script's, which makes nothing.
    EXPECT_EQ(second.GetParticleCount(), 0) << "the base script's Update, not the other effect's";
    first.reset();
    second.Update(10);
    EXPECT_TRUE(second.Load("function Update(t) CreateParticles(2) end"));
    second.Update(10);
    EXPECT_EQ(second.GetParticleCount(), 2);
    // After the other effect is gone this one still runs: 2 particles plus RandomRange(3, 3),
    // which is 3, gives 5.
    EXPECT_EQ(Number(second, "GetParticleCount() + RandomRange(3, 3)"), 5);
}

TEST_F(LuaParticleSystemTest, HostedEffectsFailAsInAStateOfTheirOwn) {
    // Both state modes must behave alike for every check below.
    for (auto use : {TLuaParticleSystem::kOwnState, TLuaParticleSystem::kHostedState}) {
        SCOPED_TRACE(use);
        TLuaParticleSystem s(nullptr, use);
        ASSERT_TRUE(
            s.Load("function LuaErrorMessage(m) seen = m end; function Update(t) error('no glint at ' .. t) end"));
        s.Update(10);
        EXPECT_TRUE(LogHas("no glint at 0.01"));
        // The effect's own handler hears of text that does not compile.
        EXPECT_TRUE(s.Load("x = = 1"));
        EXPECT_EQ(Number(s, "string.find(seen, 'when parsing', 1, true) and 1 or 0"), 1);
        EXPECT_FALSE(s.Load("fx/nothere.lua"));

        // An effect file that fails half way is kept as far as it ran, and
        // leaves the state's stack as it was.
        GlintFolder folder;
        lua_State* L = s.GetScript()->GetState();
        const int top = lua_gettop(L);
        EXPECT_TRUE(s.Load("fx/broken.lua"));
        EXPECT_TRUE(LogHas("broken glint"));
        EXPECT_EQ(lua_gettop(L), top);
        EXPECT_EQ(Number(s, "broken"), 1);
        // broken.lua set a capacity of 2 before its error, and that store is kept.
        EXPECT_EQ(s.GetCollection()->mCapacity, 2);
    }
}

TEST_F(LuaParticleSystemTest, AHostedEffectCostsAFractionOfAStateOfItsOwn) {
    GlintFolder folder;
    const char* const glint = "fx/tool_sparkle01.lua";
    TLuaParticleSystem own;
    ASSERT_TRUE(own.Load(glint));
    // The own-state cost is measured after a full collection, as are all the counts below.
    const int ownKilobytes = CollectedKilobytes(own.GetScript()->GetState());

    constexpr int kCopies = 20;
    TLuaParticleSystem first(nullptr, TLuaParticleSystem::kHostedState);
    ASSERT_TRUE(first.Load(glint));
    lua_State* L = first.GetScript()->GetState();
    // Measured after the first hosted load, so the per-copy figure leaves out the host's base
    // cost.
    const int one = CollectedKilobytes(L);
    std::vector<std::unique_ptr<TLuaParticleSystem>> copies;
    for (int i = 0; i < kCopies; ++i) {
        copies.push_back(std::make_unique<TLuaParticleSystem>(nullptr, TLuaParticleSystem::kHostedState));
        ASSERT_TRUE(copies.back()->Load(glint));
    }
    const int loaded = CollectedKilobytes(L);
    const double perCopy = double(loaded - one) / kCopies;
    // Each copy must cost under a quarter of a whole state: with a state of 100 KB, a copy must
    // stay below 25 KB.
    EXPECT_LT(perCopy * 4, ownKilobytes) << perCopy << " KB a copy against " << ownKilobytes << " KB a state";

    // Updates make no garbage that outgrows what was loaded.
    int most = lua_getgccount(L);
    for (int frame = 0; frame < 1000; ++frame) {
        for (auto& s : copies) s->Update(5);
        most = std::max(most, lua_getgccount(L));
    }
    // Same bound as for a state of its own: what was loaded, plus a quarter, plus 1 KB.
    EXPECT_LE(most, loaded + loaded / 4 + 1);

    // A system gone leaves nothing behind in the host.
    copies.clear();
    // The state must come back to within 1 KB of its size with only the first effect loaded.
    EXPECT_LE(CollectedKilobytes(L), one + 1);
}

}  // namespace
