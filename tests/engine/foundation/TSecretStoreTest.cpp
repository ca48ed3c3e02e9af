// The desktop's secret store: without a secret service nothing is kept past
// the run; with one (a private session bus and a keyring daemon of the
// test's own, when Debian's packages for them are installed) a secret is
// stored, found by its three texts only, replaced and removed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TSecretStore.h"
#include "tests/harness/TestHarness.h"

extern char** environ;

namespace {

const TSecretKey kAnn{"verdalune", "Ann", "ann"};

// Starts a program with its standard input from a file; 0 when it could not
// be started.
pid_t Start(const std::vector<std::string>& args, const std::string& input) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

bool OnPath(const char* program) {
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

}  // namespace

TEST(SecretStore, WithoutAServiceNothingOutlivesTheRun) {
    // The test programs reach no session bus.
    auto store = TSecretStore::NewDesktopStore();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_FALSE(store->Store(kAnn, "pw"));
    TString found;
    EXPECT_FALSE(store->Lookup(kAnn, &found));
    store->Remove(kAnn);
    // The desktop's store is the one in use unless a test installs another.
    EXPECT_FALSE(TSecretStore::Get().IsPersistent());
}

// Runs in a program of its own started by the next test, on its private bus:
// the bus connection ends the process that holds it when the bus goes.
TEST(SecretStore, KeyringSideOfThePrivateSession) {
    if (!getenv("VERDALUNE_TEST_SESSION_BUS")) GTEST_SKIP() << "started by APrivateKeyringKeepsTheSecret only";
    InitLog(testharness::TestDir().c_str());
    std::unique_ptr<TSecretStore> store;
    for (int i = 0; i < 100; ++i) {
        store = TSecretStore::NewDesktopStore();
        if (store->IsPersistent()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(store->IsPersistent()) << testharness::ReadFile(testharness::TestDir() + "/logfile.txt");
    EXPECT_TRUE(store->Store(kAnn, "pa\"ss'word"));
    EXPECT_TRUE(store->Store({"verdalune", "Ben", "ann"}, "other"));
    // A new store (the next run) finds it by the three texts only.
    auto next = TSecretStore::NewDesktopStore();
    TString found;
    EXPECT_TRUE(next->Lookup(kAnn, &found));
    EXPECT_STREQ(found.CStr(), "pa\"ss'word");
    EXPECT_FALSE(next->Lookup({"verdalune", "Ann", "ann2"}, &found));
    EXPECT_TRUE(next->Store(kAnn, "new"));
    EXPECT_TRUE(next->Lookup(kAnn, &found));
    EXPECT_STREQ(found.CStr(), "new");
    next->Remove(kAnn);
    EXPECT_FALSE(next->Lookup(kAnn, &found));
    EXPECT_TRUE(next->Lookup({"verdalune", "Ben", "ann"}, &found));
    EXPECT_STREQ(found.CStr(), "other");
    InitLog(nullptr);
    // Done: the bus goes with the daemon, and this program must not be there.
    _exit(HasFailure() ? 1 : 0);
}

TEST(SecretStore, APrivateKeyringKeepsTheSecret) {
    if (getenv("VERDALUNE_TEST_SESSION_BUS")) GTEST_SKIP();
    if (!OnPath("dbus-daemon") || !OnPath("gnome-keyring-daemon"))
        GTEST_SKIP() << "dbus-daemon and gnome-keyring-daemon are not installed";
    const std::string dir = testharness::TestDir();
    // The bus, the keyring's files and its sockets are the test's own; the
    // environment goes to the daemons and the keyring side.
    const std::string bus = dir + "/bus";
    mkdir((dir + "/run").c_str(), 0700);
    std::vector<std::pair<const char*, std::string>> env = {
        {"XDG_DATA_HOME", dir + "/data"},
        {"XDG_RUNTIME_DIR", dir + "/run"},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + bus},
        {"VERDALUNE_TEST_SESSION_BUS", "unix:path=" + bus},
    };
    std::vector<std::pair<const char*, std::string>> old;
    for (auto& [name, value] : env) {
        old.push_back({name, getenv(name) ? getenv(name) : ""});
        setenv(name, value.c_str(), 1);
    }
    ASSERT_TRUE(testharness::WriteFile(dir + "/password", "keyring password"));
    const pid_t daemon =
        Start({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + bus}, "/dev/null");
    struct stat st {};
    for (int i = 0; daemon != 0 && i < 500 && stat(bus.c_str(), &st) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A login keyring made and opened with the password on standard input.
    const pid_t keyring =
        Start({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, dir + "/password");
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    const pid_t side =
        n > 0 ? Start({self, "--gtest_filter=SecretStore.KeyringSideOfThePrivateSession"}, "/dev/null") : 0;
    int status = -1;
    if (side != 0) waitpid(side, &status, 0);
    Stop(keyring);
    Stop(daemon);
    for (auto& [name, value] : old) {
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }
    ASSERT_NE(daemon, 0);
    ASSERT_NE(keyring, 0);
    ASSERT_NE(side, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the keyring side failed: status " << status;
}
