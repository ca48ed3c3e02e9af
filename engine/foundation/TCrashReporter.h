#pragma once
// The crash reporter. A fatal signal anywhere in the process (segmentation
// fault, bus error, illegal instruction, arithmetic fault, trap, abort) is
// caught on an alternate signal stack; the handler appends a report (the
// exception name, its code, the faulting address and a stack trace) to the
// log file, starts the crash-report program "assets/error" when it exists,
// and lets the process end with the original signal.
//
// The handler is installed by a static initialiser before main runs; the
// previous handlers are put back at process exit. Everything the handler
// does is async-signal-safe: the log path is resolved beforehand
// (SetCrashReportLog) and the text is built in fixed buffers.
#include <cstddef>
#include <cstdint>

// Exception codes reported for the signals.
enum : uint32_t {
    kExceptionGuardPage = 0x80000001,
    kExceptionMisalignment = 0x80000002,
    kExceptionBreakpoint = 0x80000003,
    kExceptionSingleStep = 0x80000004,
    kExceptionAccessViolation = 0xC0000005,
    kExceptionInPageError = 0xC0000006,
    kExceptionIllegalInstruction = 0xC000001D,
    kExceptionNoncontinuable = 0xC0000025,
    kExceptionArrayBounds = 0xC000008C,
    kExceptionFloatDivideByZero = 0xC000008E,
    kExceptionFloatInexact = 0xC000008F,
    kExceptionFloatInvalid = 0xC0000090,
    kExceptionFloatOverflow = 0xC0000091,
    kExceptionFloatUnderflow = 0xC0000093,
    kExceptionIntDivideByZero = 0xC0000094,
    kExceptionIntOverflow = 0xC0000095,
    kExceptionPrivileged = 0xC0000096,
    kExceptionStackOverflow = 0xC00000FD,
    kExceptionCxx = 0xE06D7363,
};

// The name of an exception code, or the code in lower-case hexadecimal
// (written into scratch, at least 9 bytes) when it has none.
const char* ExceptionCodeName(uint32_t code, char* scratch);

// The exception code of a signal and its si_code. A segmentation fault just
// below the stack is a stack overflow; an abort after an uncaught C++
// exception is a C++ exception.
uint32_t SignalExceptionCode(int signal, int siCode, bool nearStackLimit, bool uncaughtException);

// What is known of one stack frame; null texts are unknown.
struct TCrashFrame {
    const char* mModule = nullptr;  // path of the module holding the address
    const char* mSymbol = nullptr;  // symbol name
    uintptr_t mSymbolDisplacement = 0;
    const char* mFile = nullptr;  // source file
    int mLine = 0;
    int mLineDisplacement = 0;
};

// Formats one stack line: %m module file name ("?.?"), %f source file (" "),
// %l line (0), %ld line displacement (0), %s symbol + "()" ("?()"), %sd symbol
// displacement (0), %% a percent sign; any other character is copied.
// Returns the length written (the output is always terminated, and cut to
// fit the room).
size_t FormatCrashFrame(const char* format, const TCrashFrame& frame, char* out, size_t room);

// Formats the report header: an empty line, "Unhandled exception <name>
// (0x<code>) at 0x<address>", "The stack trace: ".
size_t FormatCrashHeader(uint32_t code, uintptr_t address, char* out, size_t room);

// Looks the source line of an address up: true with the file and line when
// the address has a line record.
using TLineLookup = bool (*)(void* context, uintptr_t address, const char** file, int* line);

// Fills the frame's file, line and line displacement for a program counter.
// When the address itself has no line record, the addresses up to 99 bytes
// below it are tried, and the number of bytes stepped back is the line
// displacement; with none found the file stays unknown.
void FindFrameLine(uintptr_t pc, TLineLookup lookup, void* context, TCrashFrame& frame);

// Writes one line per frame of the program counters (after skipping the
// first skip frames) to a file descriptor, in the given line format.
void WriteStackTrace(int fd, void* const* frames, int count, int skip, const char* format);

// The native path the report is appended to ("user:logfile.txt"); an empty
// or null path writes no report. Set once the data folders are known.
void SetCrashReportLog(const char* nativePath);

// Installs the handlers (done by a static initialiser, except in a build with
// address checks, which leaves faults to the sanitizer; calling it again does
// nothing). Returns true once installed.
bool InstallCrashReporter();
