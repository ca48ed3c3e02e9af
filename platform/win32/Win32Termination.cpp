#include "platform/win32/Win32Termination.h"

#include <SDL.h>

#include <unistd.h>
#include <csignal>
#include <cstring>

namespace win {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t gSignal = 0;   // the first signal, for the whole run
volatile sig_atomic_t gPending = 0;  // its close request is still to be sent
bool gInstalled = false;

void WriteError(const char* text) {
    ssize_t ignored = write(STDERR_FILENO, text, strlen(text));
    (void)ignored;
}

// Only async-signal-safe calls in here.
void OnTerminationSignal(int signal) {
    if (gSignal != 0) {
        // The program is already ending and is asked again: end it now.
        WriteError("Second termination signal: ending at once.\n");
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        sigaction(signal, &dfl, nullptr);
        raise(signal);  // delivered with the default action once this handler returns
        return;
    }
    gSignal = signal;
    gPending = 1;
}

}  // namespace

void InstallTerminationHandlers() {
    if (gInstalled) return;
    gInstalled = true;
    // SDL would turn SIGINT and SIGTERM into its quit event itself; these
    // handlers do that job for all three signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    for (int signal : kSignals) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        for (int other : kSignals) sigaddset(&action.sa_mask, other);  // one handler at a time
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

int TerminationSignal() { return gSignal; }

namespace detail {
bool TerminationRequestPending() { return gPending != 0; }

bool TakeTerminationRequest() {
    if (!gPending) return false;
    gPending = 0;
    return true;
}
}  // namespace detail

}  // namespace win
