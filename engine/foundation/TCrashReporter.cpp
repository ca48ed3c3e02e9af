/*
 * Turns a fatal signal into a report appended to a log file, then starts the report program.
 * InstallCrashReporter runs from a static initialiser. It puts CrashHandler on six signals, using
 * an alternate stack, and keeps their previous actions. CrashHandler classifies the signal and
 * writes the FormatCrashHeader text. WriteStackTrace then fills one TCrashFrame per captured
 * address from dladdr and, when built with libbacktrace, from debug information, and
 * FormatCrashFrame prints each one. All text goes through the fixed-buffer writer Out, so
 * formatting needs no heap. SetCrashReportLog must run first, or no report is written.
 */
#include "engine/foundation/TCrashReporter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>

#if CINDREL_HAVE_LIBBACKTRACE
#include <backtrace.h>
#endif

extern char** environ;

namespace {

// The order matches gPrevious: slot i keeps the action kSignals[i] had before installation.
const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT};
const int kSignalCount = int(sizeof kSignals / sizeof kSignals[0]);
// At most this many return addresses are captured; deeper frames are left out of the trace.
const int kMaxFrames = 64;
// A fault this close to the stack pointer is the stack running out.
const uintptr_t kStackOverflowReach = 64 * 1024;

// A relative path, so access and posix_spawn resolve it against the working folder current at
// crash time.
const char kReportProgram[] = "assets/error";
// Expands to "file(line) : module at symbol()" through FormatCrashFrame.
const char kStackLineFormat[] = "%f(%l) : %m at %s\n";

struct sigaction gPrevious[kSignalCount];
bool gInstalled = false;
char gLogPath[4096] = {0};
// Set by TerminateHandler before the abort, so the SIGABRT that follows is reported as a C++
// exception instead of a noncontinuable one.
volatile sig_atomic_t gUncaughtException = 0;
// Set on first entry into CrashHandler and never cleared, so any later signal reaching the handler
// takes the default action.
volatile sig_atomic_t gReporting = 0;
std::terminate_handler gPreviousTerminate = nullptr;
// Handler stack: after a stack overflow the normal stack has no room left, so without this the
// handler itself could not run.
alignas(16) char gAltStack[128 * 1024];

#if CINDREL_HAVE_LIBBACKTRACE
// Symbols and source lines from the program's debug information. The state
// is made at installation; the information is read on first use, through
// mmap rather than the heap, so it is usable inside the handler.
backtrace_state* gSymbols = nullptr;

// Errors from libbacktrace are dropped; the lookup then simply finds nothing, and the dladdr
// results stand.
void IgnoreSymbolError(void*, const char*, int) {}

struct LineResult {
    const char* file;
    int line;
};

// Called by backtrace_pcinfo for each source location of the address. Returning 1 stops the walk
// at the first location with a file and a positive line; returning 0 keeps looking.
int TakeFirstLine(void* data, uintptr_t, const char* file, int line, const char*) {
    auto* result = static_cast<LineResult*>(data);
    if (file == nullptr || line <= 0) return 0;
    result->file = file;
    result->line = line;
    return 1;
}

// The TLineLookup given to FindFrameLine. It answers false when there is no symbol state or no
// location had a file; the context is unused.
bool LookupLine(void*, uintptr_t address, const char** file, int* line) {
    LineResult result{nullptr, 0};
    if (gSymbols == nullptr) return false;
    backtrace_pcinfo(gSymbols, address, TakeFirstLine, IgnoreSymbolError, &result);
    if (result.file == nullptr) return false;
    *file = result.file;
    *line = result.line;
    return true;
}

// Replaces the dladdr name with the debug-information name when there is one, and measures from
// that symbol's start: pc 0x1234 in a symbol at 0x1200 gives 0x34.
void TakeSymbol(void* data, uintptr_t pc, const char* name, uintptr_t value, uintptr_t) {
    auto* frame = static_cast<TCrashFrame*>(data);
    if (name == nullptr) return;
    frame->mSymbol = name;
    frame->mSymbolDisplacement = pc - value;
}
#endif

struct CodeName {
    uint32_t code;
    const char* name;
};

// Searched linearly by ExceptionCodeName; a code not listed is printed in hexadecimal instead.
const CodeName kCodeNames[] = {
    {0x80000001, "Guard Page"},
    {0x80000002, "Datatype Misalignment"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single Step"},
    {0xC0000005, "Access Violation"},
    {0xC0000006, "In Page Error"},
    {0xC0000008, "Invalid Handle"},
    {0xC0000017, "No Memory"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Float Divide by Zero"},
    {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"},
    {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},
    {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"},
    {0xC00000FD, "Stack Overflow"},
    {0xE06D7363, "Microsoft C++ Exception"},
};

// A small writer into a fixed buffer, always terminated, cut at the room.
struct Out {
    char* p;
    // Buffer size including the terminator; with room 0 nothing is ever written.
    size_t room;
    // Characters kept so far, never more than room - 1. Characters cut off are not counted.
    size_t length = 0;

    // Keeps a character only while a byte remains for the terminator, then rewrites the terminator
    // after the last kept character.
    void Char(char c) {
        if (length + 1 < room) p[length++] = c;
        if (room > 0) p[length < room ? length : room - 1] = 0;
    }
    void Text(const char* s) {
        while (s && *s) Char(*s++);
    }
    // Digits are produced lowest first into a local array and written back in reverse; minDigits
    // pads with leading zeros. For example, 0x1A with minDigits 8 in upper case gives 0000001A. 24
    // slots exceed the 20 decimal digits of the largest 64-bit value.
    void Unsigned(uint64_t v, int base, bool upper, int minDigits) {
        char digits[24];
        int n = 0;
        const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        do {
            digits[n++] = set[v % uint64_t(base)];
            v /= uint64_t(base);
        } while (v != 0 && n < 24);
        while (n < minDigits && n < 24) digits[n++] = '0';
        while (n > 0) Char(digits[--n]);
    }
    void Signed(int64_t v) {
        if (v < 0) {
            Char('-');
            // Negating INT64_MIN would overflow, so the magnitude is built in unsigned arithmetic
            // as -(v + 1) + 1: for -5 that is 4 + 1 = 5.
            Unsigned(uint64_t(-(v + 1)) + 1, 10, false, 1);
        } else {
            Unsigned(uint64_t(v), 10, false, 1);
        }
    }
};

// Loops because write may take only part of the text. On an error or a zero-byte write the rest is
// dropped, not retried.
void WriteAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, text, length);
        if (n <= 0) return;
        text += n;
        length -= size_t(n);
    }
}

// Reads pc and sp from the signal context on x86-64, x86 and AArch64. Both stay 0 on other targets
// or with no context; the caller then reports the fault address and skips the stack-overflow test.
void ContextRegisters(void* context, uintptr_t& pc, uintptr_t& sp) {
    pc = sp = 0;
    if (context == nullptr) return;
    const ucontext_t* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    pc = uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
    sp = uintptr_t(uc->uc_mcontext.gregs[REG_RSP]);
#elif defined(__i386__)
    pc = uintptr_t(uc->uc_mcontext.gregs[REG_EIP]);
    sp = uintptr_t(uc->uc_mcontext.gregs[REG_ESP]);
#elif defined(__aarch64__)
    pc = uintptr_t(uc->uc_mcontext.pc);
    sp = uintptr_t(uc->uc_mcontext.sp);
#else
    (void)uc;
#endif
}

// Appends the report to the log: header and stack trace from the faulting
// frame on.
void WriteCrashReport(uint32_t code, uintptr_t pc) {
    // No report without a log path, for example before SetCrashReportLog ran or after it was given
    // an over-long path.
    if (gLogPath[0] == 0) return;
    // Created if absent with owner-only permissions and opened for appending, so earlier reports
    // are kept.
    int fd = open(gLogPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    char header[256];
    WriteAll(fd, header, FormatCrashHeader(code, pc, header, sizeof header));

    void* frames[kMaxFrames];
    int count = backtrace(frames, kMaxFrames);
    // Frames before the faulting one belong to this handler.
    int skip = 0;
    // Looks for the faulting pc among the captured addresses. When none matches, skip stays 0 and
    // the handler's own frames are printed too.
    for (int i = 0; i < count; ++i) {
        if (uintptr_t(frames[i]) == pc) {
            skip = i;
            break;
        }
    }
    WriteStackTrace(fd, frames, count, skip, kStackLineFormat);
    close(fd);
}

// Starts the crash-report program beside the assets; false when it is not
// there or cannot be started.
bool StartReportProgram() {
    // Only an executable file at that path is started. The child is not waited for, and success
    // means only that it was spawned.
    if (access(kReportProgram, X_OK) != 0) return false;
    char arg0[] = "v";
    char arg1[] = "1.0.0.0";
    char* argv[] = {arg0, arg1, nullptr};
    pid_t pid;
    return posix_spawn(&pid, kReportProgram, nullptr, nullptr, argv, environ) == 0;
}

void CrashHandler(int signal, siginfo_t* info, void* context) {
    // Finds the signal's slot in kSignals. A signal not in the table leaves slot at kSignalCount,
    // which later forces the default action.
    int slot = 0;
    while (slot < kSignalCount && kSignals[slot] != signal) ++slot;

    if (!gReporting) {
        gReporting = 1;
        uintptr_t pc, sp;
        ContextRegisters(context, pc, sp);
        uintptr_t fault = info ? uintptr_t(info->si_addr) : 0;
        // A segmentation fault within 64 KiB of sp, on either side, counts as a stack overflow.
        // For example, sp 0x7fff0000 and fault 0x7ffeff00 differ by 0x100, so it counts.
        bool nearStack = signal == SIGSEGV && sp != 0 && (fault > sp ? fault - sp : sp - fault) < kStackOverflowReach;
        uint32_t code = SignalExceptionCode(signal, info ? info->si_code : 0, nearStack, gUncaughtException != 0);
        // When the context gives no pc, the fault address is reported instead.
        WriteCrashReport(code, pc != 0 ? pc : fault);
        bool started = StartReportProgram();
        if (!started) {
            static const char kMessage[] = "Unable to start program\n";
            // Goes straight to file descriptor 2 with write, which may be called inside a signal
            // handler.
            WriteAll(2, kMessage, sizeof kMessage - 1);
        }
        // With the report program running, the previous handler gets the
        // signal; otherwise the process ends with it.
        if (started && slot < kSignalCount) {
            // Puts back the action saved at installation for this signal; the raise below then
            // reaches it.
            sigaction(signal, &gPrevious[slot], nullptr);
        } else {
            struct sigaction dfl {};
            dfl.sa_handler = SIG_DFL;
            sigemptyset(&dfl.sa_mask);
            sigaction(signal, &dfl, nullptr);
        }
    } else {
        // A fault inside the report itself: end with the default action.
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        sigaction(signal, &dfl, nullptr);
    }
    // The signal is blocked while this handler runs; raising it leaves it
    // pending until the handler returns. A fault re-executed also re-raises.
    raise(signal);
}

// Marks the coming abort as caused by an uncaught C++ exception, then runs any previous terminate
// handler. The abort covers the case where that handler returns.
void TerminateHandler() {
    gUncaughtException = 1;
    if (gPreviousTerminate) gPreviousTerminate();
    std::abort();
}

// Registered with atexit: gives every signal its pre-installation action back, so a fault late in
// process exit is not reported here.
void RestoreHandlers() {
    if (!gInstalled) return;
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
    gInstalled = false;
}

// Installed before main runs. A build with address checks leaves the fatal signals to the
// sanitizer, whose own report (with the faulting access and the fuzzer's input) is the one wanted.
#if defined(__SANITIZE_ADDRESS__)
#define CINDREL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CINDREL_SANITIZED 1
#endif
#endif
#ifndef CINDREL_SANITIZED
// Calls the installer during static initialisation; the value exists only to force that call.
[[maybe_unused]] const bool gInstalledAtStart = InstallCrashReporter();
#endif

}  // namespace

// Returns the static name when the table has one. Otherwise up to 8 hexadecimal digits go into
// scratch: 0x1234 becomes "1234".
const char* ExceptionCodeName(uint32_t code, char* scratch) {
    for (const CodeName& entry : kCodeNames) {
        if (entry.code == code) return entry.name;
    }
    Out out{scratch, 9};
    scratch[0] = 0;
    out.Unsigned(code, 16, false, 1);
    return scratch;
}

// Maps a signal and its si_code onto the codes of the table. A signal outside the switch returns
// its own number as the code.
uint32_t SignalExceptionCode(int signal, int siCode, bool nearStackLimit, bool uncaughtException) {
    switch (signal) {
        case SIGSEGV:
            return nearStackLimit ? kExceptionStackOverflow : kExceptionAccessViolation;
        case SIGBUS:
            return siCode == BUS_ADRALN ? kExceptionMisalignment : kExceptionInPageError;
        case SIGILL:
            return siCode == ILL_PRVOPC || siCode == ILL_PRVREG ? kExceptionPrivileged : kExceptionIllegalInstruction;
        case SIGFPE:
            switch (siCode) {
                case FPE_INTDIV:
                    return kExceptionIntDivideByZero;
                case FPE_INTOVF:
                    return kExceptionIntOverflow;
                case FPE_FLTDIV:
                    return kExceptionFloatDivideByZero;
                case FPE_FLTOVF:
                    return kExceptionFloatOverflow;
                case FPE_FLTUND:
                    return kExceptionFloatUnderflow;
                case FPE_FLTRES:
                    return kExceptionFloatInexact;
                case FPE_FLTSUB:
                    return kExceptionArrayBounds;
                default:
                    // Invalid floating-point operations and any si_code not listed above end up
                    // here.
                    return kExceptionFloatInvalid;
            }
        case SIGTRAP:
            return siCode == TRAP_TRACE ? kExceptionSingleStep : kExceptionBreakpoint;
        case SIGABRT:
            return uncaughtException ? kExceptionCxx : kExceptionNoncontinuable;
        default:
            return uint32_t(signal);
    }
}

// Only the address is padded to 8 upper-case digits; the code is printed in lower case as is. So
// code 0xC0000005 at 0x401000 gives "(0xc0000005) at 0x00401000".
size_t FormatCrashHeader(uint32_t code, uintptr_t address, char* out, size_t room) {
    Out o{out, room};
    if (room > 0) out[0] = 0;
    char scratch[16];
    o.Text("\nUnhandled exception ");
    o.Text(ExceptionCodeName(code, scratch));
    o.Text(" (0x");
    o.Unsigned(code, 16, false, 1);
    o.Text(") at 0x");
    o.Unsigned(address, 16, true, 8);
    o.Text("\nThe stack trace: \n");
    return o.length;
}

// Walks the format once. After %l or %s, a following 'd' is consumed as well, so %ld and %sd are
// read as two-letter directives.
size_t FormatCrashFrame(const char* format, const TCrashFrame& frame, char* out, size_t room) {
    Out o{out, room};
    if (room > 0) out[0] = 0;
    for (const char* f = format; *f; ++f) {
        if (*f != '%') {
            o.Char(*f);
            continue;
        }
        char next = f[1];
        // A lone percent sign at the end is copied as it stands.
        if (next == 0) {
            o.Char('%');
            break;
        }
        ++f;
        switch (next) {
            case 'm': {
                const char* name = frame.mModule;
                if (name) {
                    // Only the part after the last slash is printed: /usr/lib/libc.so.6 shows as
                    // libc.so.6.
                    const char* slash = std::strrchr(name, '/');
                    if (slash) name = slash + 1;
                }
                o.Text(name && *name ? name : "?.?");
                break;
            }
            case 'f':
                o.Text(frame.mFile && *frame.mFile ? frame.mFile : " ");
                break;
            case 'l':
                if (f[1] == 'd') {
                    ++f;
                    // Line numbers are printed only when a file was found; a frame without a file
                    // prints 0.
                    o.Signed(frame.mFile ? frame.mLineDisplacement : 0);
                } else {
                    o.Signed(frame.mFile ? frame.mLine : 0);
                }
                break;
            case 's':
                if (f[1] == 'd') {
                    ++f;
                    o.Unsigned(frame.mSymbol ? frame.mSymbolDisplacement : 0, 10, false, 1);
                } else {
                    o.Text(frame.mSymbol && *frame.mSymbol ? frame.mSymbol : "?");
                    o.Text("()");
                }
                break;
            case '%':
                o.Char('%');
                break;
            // Unknown directives are copied through with their percent sign, so %x stays %x.
            default:
                o.Char('%');
                o.Char(next);
                break;
        }
    }
    return o.length;
}

void FindFrameLine(uintptr_t pc, TLineLookup lookup, void* context, TCrashFrame& frame) {
    // The test back <= pc keeps pc - back from wrapping below zero. For pc 0x40, only 0x40 down to
    // 0x0 are tried. The first address with a line wins, and its distance becomes the
    // displacement.
    for (int back = 0; back < 100 && uintptr_t(back) <= pc; ++back) {
        const char* file = nullptr;
        int line = 0;
        if (lookup(context, pc - uintptr_t(back), &file, &line)) {
            frame.mFile = file;
            frame.mLine = line;
            frame.mLineDisplacement = back;
            return;
        }
    }
}

void WriteStackTrace(int fd, void* const* frames, int count, int skip, const char* format) {
    // A negative skip counts as 0; a skip at or beyond count writes nothing.
    for (int i = skip < 0 ? 0 : skip; i < count; ++i) {
        TCrashFrame frame;
        uintptr_t pc = uintptr_t(frames[i]);
        Dl_info info;
        // dladdr gives the module path and the nearest symbol. Without a symbol address the
        // displacement stays 0.
        if (dladdr(frames[i], &info) != 0) {
            frame.mModule = info.dli_fname;
            frame.mSymbol = info.dli_sname;
            if (info.dli_saddr) frame.mSymbolDisplacement = pc - uintptr_t(info.dli_saddr);
        }
#if CINDREL_HAVE_LIBBACKTRACE
        if (gSymbols != nullptr) {
            backtrace_syminfo(gSymbols, pc, TakeSymbol, IgnoreSymbolError, &frame);
            FindFrameLine(pc, LookupLine, nullptr, frame);
        }
#endif
        // FormatCrashFrame cuts a frame line longer than 1023 bytes; it is not split.
        char line[1024];
        size_t n = FormatCrashFrame(format, frame, line, sizeof line);
        WriteAll(fd, line, n);
    }
}

// Copies the path into the static buffer the handler reads. A null path clears it, as does a path
// of 4096 bytes or more.
void SetCrashReportLog(const char* nativePath) {
    size_t n = nativePath ? std::strlen(nativePath) : 0;
    if (n >= sizeof gLogPath) n = 0;  // a path that does not fit writes no report
    std::memcpy(gLogPath, nativePath ? nativePath : "", n);
    gLogPath[n] = 0;
}

bool InstallCrashReporter() {
    // A second call returns at once, so the saved previous actions are not overwritten with this
    // file's own handler.
    if (gInstalled) return true;
    // Load the unwinder now: its first use may allocate.
    void* warm[2];
    // A throwaway two-frame backtrace makes the unwinder load here, outside any signal handler.
    backtrace(warm, 2);
#if CINDREL_HAVE_LIBBACKTRACE
    // A null file name lets libbacktrace locate the executable itself; 0 asks for non-threaded
    // state.
    gSymbols = backtrace_create_state(nullptr, 0, IgnoreSymbolError, nullptr);
#endif

    stack_t stack{};
    stack.ss_sp = gAltStack;
    stack.ss_size = sizeof gAltStack;
    // The alternate stack is registered for the calling thread only.
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = CrashHandler;
    // SA_SIGINFO supplies siginfo and the context; SA_ONSTACK runs the handler on gAltStack. The
    // empty mask leaves only the caught signal blocked.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
    // The previous terminate handler is kept so TerminateHandler can chain to it.
    gPreviousTerminate = std::set_terminate(TerminateHandler);
    gInstalled = true;
    std::atexit(RestoreHandlers);
    return true;
}
