#include "tests/harness/TestHarness.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace testharness {
namespace {

std::string gBaseDir;
std::string gTestDir;

void SetEnv(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

// Points HOME and every XDG folder into a new, empty folder for one test.
void MakeFreshHome(const std::string& name) {
    static int counter = 0;
    std::string safe;
    for (char c : name) safe += (isalnum(static_cast<unsigned char>(c)) ? c : '_');
    fs::path dir = fs::path(gBaseDir) / (std::to_string(++counter) + "_" + safe.substr(0, 80));
    fs::create_directories(dir);
    gTestDir = dir.string();
    fs::path home = dir / "home";
    fs::create_directories(home / "Desktop");
    fs::create_directories(dir / "runtime");
    fs::permissions(dir / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    SetEnv("HOME", home.string());
    SetEnv("XDG_DATA_HOME", (home / ".local/share").string());
    SetEnv("XDG_STATE_HOME", (home / ".local/state").string());
    SetEnv("XDG_CONFIG_HOME", (home / ".config").string());
    SetEnv("XDG_CACHE_HOME", (home / ".cache").string());
    SetEnv("XDG_DESKTOP_DIR", (home / "Desktop").string());
    SetEnv("XDG_RUNTIME_DIR", (dir / "runtime").string());
}

class FreshHomeListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& info) override {
        MakeFreshHome(std::string(info.test_suite_name()) + "." + info.name());
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::error_code ec;
        if (!getenv("VERDALUNE_KEEP_TEST_DIRS")) fs::remove_all(gTestDir, ec);
    }
};

}  // namespace

const std::string& TestDir() { return gTestDir; }
std::string DataDir() { return TEST_DATA_DIR_VALUE; }
std::string BinDir() { return TEST_BIN_DIR_VALUE; }

bool WriteFile(const std::string& path, const std::string& contents) {
    std::error_code ec;
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return static_cast<bool>(out);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
    mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    mOldSoft = limit.rlim_cur;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = mOldSoft;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, mOldHandler);
}

}  // namespace testharness

int main(int argc, char** argv) {
    // Headless drivers unless the caller chose others.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    // A death test runs this program again and the copy dies before it can
    // clean up: its folder goes inside the first run's, which removes both.
    std::string tmpl;
    if (const char* parent = getenv("VERDALUNE_TEST_BASE")) {
        tmpl = (fs::path(parent) / "child-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) tmpl.clear();
    }
    if (tmpl.empty()) {
        tmpl = (fs::temp_directory_path() / "verdalune-test-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            perror("mkdtemp");
            return 2;
        }
    }
    testharness::gBaseDir = tmpl;
    setenv("VERDALUNE_TEST_BASE", tmpl.c_str(), 1);
    // Mesa settles its shader cache folder once per process; a test's own
    // folder is gone after that test, so the cache lives beside them all.
    setenv("MESA_SHADER_CACHE_DIR", (fs::path(tmpl) / "mesa-shader-cache").string().c_str(), 0);
    testharness::MakeFreshHome("startup");
    // No test reaches the desktop's session bus (and so its keyring): the
    // secret store answers nothing, unless a test started this program on a
    // private bus of its own (VERDALUNE_TEST_SESSION_BUS).
    const char* privateBus = getenv("VERDALUNE_TEST_SESSION_BUS");
    const std::string noBus = "unix:path=" + (fs::path(tmpl) / "no-session-bus").string();
    setenv("DBUS_SESSION_BUS_ADDRESS", privateBus ? privateBus : noBus.c_str(), 1);

    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testharness::FreshHomeListener);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    if (!getenv("VERDALUNE_KEEP_TEST_DIRS")) fs::remove_all(testharness::gBaseDir, ec);
    return rc;
}
