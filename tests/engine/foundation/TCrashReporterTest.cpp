/*
 * Tests the crash reporter: naming exception codes, mapping POSIX signals and their si_code onto
 * those codes, formatting the report header and each stack line, and finding a source line for an
 * address. Two death tests install the reporter in a child process, make it fault, and then read
 * the log it appended to. The first also reads the marker file written by the report program it
 * launched. The noinline extern "C" helpers give the stack trace fixed names to look for, and
 * kCrashLine records the exact line of the faulting store.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/foundation/TCrashReporter.h"
#include "tests/harness/TestHarness.h"

// Not static and not inlined, so that the stack trace can name them.
volatile int* gCrashTarget = nullptr;
// Receives the quotient, so the division's result is used and the division is not dropped.
volatile int gCrashResult = 0;

// The line of the faulting store, taken on that line so that formatting cannot move it away.
extern const int kCrashLine;
// __LINE__ + 1 is the line of the function below, which holds the faulting store; the first test
// checks this number in the trace's first frame.
static const int kCrashLineHere = __LINE__ + 1;
// gCrashTarget is null, so this store raises SIGSEGV.
extern "C" __attribute__((noinline)) void CrashReporterTestWriteThroughNull() { *gCrashTarget = 42; }
const int kCrashLine = kCrashLineHere;

// The division must reach the processor's fault, not the undefined-behaviour check.
extern "C" __attribute__((noinline, no_sanitize("integer-divide-by-zero"))) void CrashReporterTestDivide(int a, int b) {
    // Read through a volatile, the divisor is not known at compile time, so the division happens
    // at run time on the processor.
    volatile int divisor = b;
    gCrashResult = a / divisor;
}

__attribute__((noinline)) void CrashReporterTestThrow() { throw std::runtime_error("uncaught"); }

// An exception cannot leave a noexcept function: the program terminates.
void CrashReporterTestThrowThroughNoexcept() noexcept { CrashReporterTestThrow(); }

// Known codes get their names; any other code comes out in lowercase hex without leading zeros, so
// 0x10 becomes "10".
TEST(CrashReporter, NamesExceptionCodes) {
    char scratch[16];
    EXPECT_STREQ(ExceptionCodeName(0xC0000005, scratch), "Access Violation");
    EXPECT_STREQ(ExceptionCodeName(0xC00000FD, scratch), "Stack Overflow");
    EXPECT_STREQ(ExceptionCodeName(0xDEADBEEF, scratch), "deadbeef");
    EXPECT_STREQ(ExceptionCodeName(0x10, scratch), "10");
}

TEST(CrashReporter, MapsSignalsToExceptionCodes) {
    struct Case {
        int signal, siCode;
        bool nearStack, uncaught;
        uint32_t code;
    };
    // Stack overflow differs from a plain access violation only by nearStack. SIGABRT maps to the
    // C++ exception code when uncaught is set, and to the noncontinuable code otherwise.
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, false, 0xC0000005}, {SIGSEGV, SEGV_MAPERR, true, false, 0xC00000FD},
        {SIGBUS, BUS_ADRALN, false, false, 0x80000002},   {SIGBUS, BUS_ADRERR, false, false, 0xC0000006},
        {SIGILL, ILL_ILLOPC, false, false, 0xC000001D},   {SIGILL, ILL_PRVOPC, false, false, 0xC0000096},
        {SIGFPE, FPE_INTDIV, false, false, 0xC0000094},   {SIGFPE, FPE_FLTINV, false, false, 0xC0000090},
        {SIGTRAP, TRAP_BRKPT, false, false, 0x80000003},  {SIGTRAP, TRAP_TRACE, false, false, 0x80000004},
        {SIGABRT, SI_USER, false, true, 0xE06D7363},      {SIGABRT, SI_USER, false, false, 0xC0000025},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SignalExceptionCode(c.signal, c.siCode, c.nearStack, c.uncaught), c.code)
            << c.signal << "/" << c.siCode;
}

TEST(CrashReporter, HeaderNamesTheExceptionCodeAndAddress) {
    char out[256];
    // The code is printed in eight lowercase hex digits and the address in at least eight
    // uppercase ones, so 0x40A1B2 gains two leading zeros while the 14-digit address is printed as
    // it is.
    FormatCrashHeader(0xC0000005, 0x40A1B2, out, sizeof out);
    EXPECT_STREQ(out, "\nUnhandled exception Access Violation (0xc0000005) at 0x0040A1B2\nThe stack trace: \n");
    FormatCrashHeader(0xDEADBEEF, 0x7F00123456789A, out, sizeof out);
    EXPECT_STREQ(out, "\nUnhandled exception deadbeef (0xdeadbeef) at 0x7F00123456789A\nThe stack trace: \n");
    // A short buffer is cut, never overrun.
    char tiny[8];
    // An 8-byte buffer keeps 7 characters and the terminator; the count returned is the characters
    // written, not those the full header needs.
    EXPECT_EQ(FormatCrashHeader(0xC0000005, 1, tiny, sizeof tiny), 7u);
    EXPECT_STREQ(tiny, "\nUnhand");
}

TEST(CrashReporter, FormatsStackLinePlaceholders) {
    TCrashFrame known;
    known.mModule = "/opt/verdalune/libthing.so";
    known.mSymbol = "Update";
    known.mSymbolDisplacement = 17;
    known.mFile = "garden.cpp";
    known.mLine = 120;
    known.mLineDisplacement = 3;
    TCrashFrame unknown;
    struct Case {
        const char* format;
        const TCrashFrame* frame;
        const char* expected;
    };
    const Case cases[] = {
        {"%f(%l) : %m at %s\n", &known, "garden.cpp(120) : libthing.so at Update()\n"},
        {"%f(%l) : %m at %s\n", &unknown, " (0) : ?.? at ?()\n"},
        {"%ld %sd", &known, "3 17"},
        {"%ld %sd", &unknown, "0 0"},
        {"100%% %x %", &known, "100% %x %"},
    };
    for (const Case& c : cases) {
        char out[256];
        size_t n = FormatCrashFrame(c.format, *c.frame, out, sizeof out);
        EXPECT_STREQ(out, c.expected) << c.format;
        // The count returned equals the length of the text written.
        EXPECT_EQ(n, std::string(c.expected).size());
    }
}

namespace {

// Line records at chosen addresses only.
bool FixtureLines(void*, uintptr_t address, const char** file, int* line) {
    // Answers only for 0x1000 and 0x2000, like a line table with two records.
    if (address != 0x1000 && address != 0x2000) return false;
    *file = address == 0x1000 ? "first.cpp" : "second.cpp";
    *line = address == 0x1000 ? 10 : 20;
    return true;
}

}  // namespace

TEST(CrashReporter, LinesAreSoughtUpTo99BytesBelowTheAddress) {
    struct Case {
        uintptr_t pc;
        const char* file;
        int line, displacement;
    };
    // FindFrameLine steps down from the pc until the callback knows an address, going at most 99
    // bytes. The displacement is how far it went, so 0x2010 finds 0x2000 at 16. Without a record
    // the frame keeps a null file and zeros.
    const Case cases[] = {
        {0x1000, "first.cpp", 10, 0},   {0x1003, "first.cpp", 10, 3},
        {0x1063, "first.cpp", 10, 99},  {0x1064, nullptr, 0, 0},  // 100 bytes above the record: unknown
        {0x2010, "second.cpp", 20, 16}, {0x10, nullptr, 0, 0},    // the walk stops at address 0
    };
    for (const Case& c : cases) {
        TCrashFrame frame;
        FindFrameLine(c.pc, FixtureLines, nullptr, frame);
        EXPECT_STREQ(frame.mFile, c.file) << std::hex << c.pc;
        EXPECT_EQ(frame.mLine, c.line) << std::hex << c.pc;
        EXPECT_EQ(frame.mLineDisplacement, c.displacement) << std::hex << c.pc;
    }
}

namespace {

void WaitForFile(const std::string& path) {
    // Polls every 50 ms for up to 200 tries, about ten seconds, because the marker is written by
    // the report program and may appear after the child has died.
    for (int i = 0; i < 200 && access(path.c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define CRASH_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CRASH_TEST_SANITIZED 1
#endif
#endif

namespace {

// A build with address checks has the sanitizer's handlers in place and leaves
// the reporter uninstalled at start; the reporter passes a fault on to the
// handler it found, so those are set aside first and the process ends by the
// signal as it does without them.
void InstallCrashReporterAlone() {
#ifdef CRASH_TEST_SANITIZED
    for (int s : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP}) signal(s, SIG_DFL);
#endif
    InstallCrashReporter();
}

}  // namespace

// The script placed at assets/error writes its first argument to the marker file. The child
// changes into the test folder, the one that holds assets, before it faults.
TEST(CrashReporterDeathTest, ACrashAppendsTheReportToTheLogAndStartsTheReportProgram) {
    const std::string dir = testharness::TestDir();
    const std::string log = dir + "/logfile.txt";
    const std::string marker = dir + "/started.txt";
    testharness::WriteFile(log, "earlier line\n");
    testharness::WriteFile(dir + "/assets/error", "#!/bin/sh\necho \"$1\" > \"" + marker + "\"\n");
    chmod((dir + "/assets/error").c_str(), 0755);

    EXPECT_EXIT(
        {
            InstallCrashReporterAlone();
            SetCrashReportLog(log.c_str());
            if (chdir(dir.c_str()) == 0) CrashReporterTestWriteThroughNull();
        },
        ::testing::KilledBySignal(SIGSEGV), "");

    std::string text = testharness::ReadFile(log);
    // rfind from position 0 checks that the log starts with the earlier line, followed at once by
    // the header: the report was appended, not written over it.
    EXPECT_EQ(text.rfind("earlier line\n\nUnhandled exception Access Violation (0xc0000005) at 0x", 0), 0u) << text;
    EXPECT_NE(text.find("The stack trace: \n"), std::string::npos);
    EXPECT_NE(text.find("CrashReporterTestWriteThroughNull()"), std::string::npos) << text;
#if defined(__GNUC__) && !defined(__clang__)
    // With the debug information of this build, the first frame names the
    // faulting line.
    std::string firstFrame = text.substr(text.find("The stack trace: \n") + 18);
    // The 18 characters skipped are "The stack trace: \n", so this keeps just the first frame's
    // line.
    firstFrame = firstFrame.substr(0, firstFrame.find('\n'));
    EXPECT_NE(firstFrame.find("TCrashReporterTest.cpp(" + std::to_string(kCrashLine) + ") : "), std::string::npos)
        << firstFrame;
#endif
    EXPECT_NE(text.find(" at "), std::string::npos);

    WaitForFile(marker);
    EXPECT_EQ(testharness::ReadFile(marker), "1.0.0.0\n");
}

TEST(CrashReporterDeathTest, OtherFaultsAreNamedAndTheProcessEndsWithoutTheProgram) {
    const std::string dir = testharness::TestDir();
    const std::string log = dir + "/logfile.txt";
    struct Case {
        void (*crash)();
        int signal;
        const char* name;
    };
    // No assets/error is written in this test, so each child reports that the program cannot be
    // started and still dies by the row's signal. The divide row runs only on x86, where integer
    // division by zero raises SIGFPE.
    const Case cases[] = {
        {CrashReporterTestThrowThroughNoexcept, SIGABRT, "Microsoft C++ Exception (0xe06d7363)"},
        {[] { std::abort(); }, SIGABRT, "Noncontinuable Exception (0xc0000025)"},
#if defined(__x86_64__) || defined(__i386__)
        {[] { CrashReporterTestDivide(1, 0); }, SIGFPE, "Integer Divide by Zero (0xc0000094)"},
#endif
    };
    for (const Case& c : cases) {
        // Removed before each row so that the log read afterwards holds only that row's report.
        unlink(log.c_str());
        EXPECT_EXIT(
            {
                InstallCrashReporterAlone();
                SetCrashReportLog(log.c_str());
                if (chdir(dir.c_str()) == 0) c.crash();
            },
            ::testing::KilledBySignal(c.signal), "Unable to start program");
        EXPECT_NE(testharness::ReadFile(log).find(std::string("Unhandled exception ") + c.name), std::string::npos)
            << c.name;
    }
}
