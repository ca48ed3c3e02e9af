/*
 * Tests TDllGameState, which loads a handler module by name from the asset folder and forwards the
 * store's calls to it. Each test copies a built module variant from TEST_MODULE_DIR into a fresh
 * asset root. It then checks the module's calls through the event log read back from the path put
 * in TEST_MODULE_LOG. The fixture builds a platform per test, and in TearDown destroys the store
 * before deleting that platform and clearing the root and the variable.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/foundation/TPlatform.h"
#include "engine/services/TDllGameState.h"
#include "engine/services/TGameState.h"
#include "tests/harness/TestHarness.h"

namespace fs = std::filesystem;

namespace {

class DllGameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        mPlatform = new TPlatform(CreatePlatformImpl(nullptr, nullptr, "", 1, true));
        mAssets = testharness::TestDir() + "/assets/";
        fs::create_directories(mAssets);
        SetAssetRoot(mAssets.c_str());
        mLog = testharness::TestDir() + "/module.log";
        setenv("TEST_MODULE_LOG", mLog.c_str(), 1);
    }
    void TearDown() override {
        // The first test has already destroyed the store, so this second DestroyInstance must be
        // harmless.
        TGameState::DestroyInstance();
        delete mPlatform;
        SetAssetRoot(TString());
        unsetenv("TEST_MODULE_LOG");
    }
    // Copies a built test module into the asset folder under a name.
    void Install(const char* variant, const std::string& name) {
        // overwrite_existing lets a test reinstall a variant under a name already in use.
        fs::copy_file(std::string(TEST_MODULE_DIR) + "/test_module_" + variant + ".so", mAssets + name,
                      fs::copy_options::overwrite_existing);
    }
    std::string Events() { return testharness::ReadFile(mLog); }

    std::string mAssets, mLog;
    TPlatform* mPlatform = nullptr;
};

}  // namespace

TEST_F(DllGameStateTest, ModuleForwardsAndIsDestroyedByItsOwnExport) {
    Install("whole", "portal.nbmod");
    TDllGameState* module = new TDllGameState;
    ASSERT_TRUE(module->Load("portal.nbmod"));
    TGameState::AddHandler(module);
    TGameState* state = TGameState::GetInstance();
    state->SetState("plugin.consume", "1");
    state->SetState("restart", "1");
    EXPECT_TRUE(state->QueryRestartMode());
    // The restart answer and plugin.answer come from the module. The log below shows one create,
    // both writes in order, and the destroy that DestroyInstance caused.
    EXPECT_STREQ(state->GetState("plugin.answer").CStr(), "from plugin");
    EXPECT_STREQ(state->GetState("plugin.consume").CStr(), "1");  // stored all the same
    TGameState::DestroyInstance();
    EXPECT_EQ(Events(), "create  \nset plugin.consume 1\nset restart 1\ndestroy  \n");
}

TEST_F(DllGameStateTest, FailedLoadsAnswerWithDefaults) {
    Install("no_destroy", "nodestroy.nbmod");
    Install("create_fails", "fails.nbmod");
    TDllGameState noDestroy;
    EXPECT_FALSE(noDestroy.Load("nodestroy.nbmod"));
    TDllGameState fails;
    EXPECT_FALSE(fails.Load("fails.nbmod"));
    TDllGameState missing;
    EXPECT_FALSE(missing.Load("missing.nbmod"));
    // "CreateHandler" is never called without "DestroyHandler"; a failing one
    // is called once and never destroyed.
    EXPECT_EQ(Events(), "create  \n");
    // A handler whose load failed passes everything through: writes are not consumed, reads return
    // the current value and every query is false.
    for (TDllGameState* h : {&noDestroy, &fails, &missing}) {
        EXPECT_FALSE(h->SetState("k", "v"));
        EXPECT_STREQ(h->GetState("k", "current"), "current");
        EXPECT_FALSE(h->QueryRestartMode());
        EXPECT_FALSE(h->QueryJumpToMenu());
        EXPECT_FALSE(h->QueryMuteGame());
        EXPECT_FALSE(h->QuerySuspendGame());
    }
}

TEST_F(DllGameStateTest, OnlyFilesDirectlyInTheAssetFolderLoad) {
    Install("whole", "good.nbmod");
    fs::create_directories(mAssets + "sub");
    fs::copy_file(mAssets + "good.nbmod", mAssets + "sub/deep.nbmod");
    std::string outside = testharness::TestDir() + "/outside.nbmod";
    fs::copy_file(mAssets + "good.nbmod", outside);
    fs::create_symlink(outside, mAssets + "link.nbmod");
    // Refused: a name in a subfolder, a parent step, prefixed names, a bare colon pair, a symlink,
    // a directory, an empty name and an absolute path. For each, ResolveModulePath gives an empty
    // path and Load fails.
    const char* refused[] = {
        "sub/deep.nbmod", "../outside.nbmod", "user:good.nbmod", "common:good.nbmod", "::", "link.nbmod", "sub", "",
        "/etc/passwd"};
    for (const char* name : refused) {
        EXPECT_EQ(ResolveModulePath(mAssets.c_str(), name).Length(), 0) << name;
        TDllGameState h;
        EXPECT_FALSE(h.Load(name)) << name;
    }
    EXPECT_NE(ResolveModulePath(mAssets.c_str(), "good.nbmod").Length(), 0);
}

TEST_F(DllGameStateTest, StartUpScanOrderAndNames) {
    Install("whole", "b.nbmod");
    Install("whole", "A.NBMOD");         // the ending in any case
    Install("whole", "x.nbmod.bak");     // ".nbmod" inside the name is no module
    Install("whole", "prevella.nbmod");  // never loaded
    Install("create_fails", "c.nbmod");  // fails and is deleted
    Install("whole", "notamodule.so");
    fs::create_directories(mAssets + "sub");
    fs::copy_file(mAssets + "b.nbmod", mAssets + "sub/d.nbmod");  // not at the top
    // The three create events are A.NBMOD, b.nbmod and the failing c.nbmod; only the first two
    // stay loaded. The backup name, the .so file, the one in a subfolder and prevella.nbmod are
    // never created.
    EXPECT_EQ(LoadPluginModules(), 2);
    TGameState::GetInstance()->SetState("plugin.consume", "x");
    // The first module (in name order) consumes it; the second never sees it.
    EXPECT_EQ(Events(), "create  \ncreate  \ncreate  \nset plugin.consume x\n");
}
