#pragma once
// Termination signals: SIGTERM (the desktop session or a service manager
// ending the program), SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal
// closing). The first one becomes a close request (WM_CLOSE) of the front
// window at the next PeekMessage, the request the window's close button
// makes, so the program leaves by the road it takes when the player closes
// the window. A second one, while the first is being handled, ends the
// process at once by the signal's default action. A signal that the parent
// process set to be ignored (nohup, a background job of a script) stays
// ignored.
namespace win {

// Installs the handlers for the three signals and tells SDL to install none
// of its own. Call it before SDL starts; calling it again changes nothing.
void InstallTerminationHandlers();

// The first termination signal received, or 0.
int TerminationSignal();

namespace detail {
// A first signal whose close request is still to be sent.
bool TerminationRequestPending();
// True once for each first signal: the message queue then sends the close
// request. Main thread.
bool TakeTerminationRequest();
}  // namespace detail

}  // namespace win
