// PointerInput: the windows that have just closed or come up over the garden.
#include "game/world/screen/PointerInput.h"

#include <algorithm>

#include "engine/foundation/TPlatform.h"
#include "engine/ui/TWindow.h"

namespace {

uint32_t PlatformTime() {
    const TPlatform* platform = TPlatform::Get();
    return platform ? platform->GetTime() : 0;
}

bool Inside(const TRect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Signed: a time before the close (a press made while the window was still
// up) counts as within.
bool InGrace(uint32_t time, const PointerInput::ClosedWindow& w) { return int32_t(time - w.time) < int32_t(w.grace); }

// The pointer has not moved since the window went from under it.
bool RestingOn(const int32_t (&event)[2], const PointerInput::ClosedWindow& w) {
    return event[0] == w.pointer[0] && event[1] == w.pointer[1];
}

}  // namespace

void PointerInput::NoteClosedWindow(const TRect& screenRect, uint32_t graceMs) {
    const uint32_t now = PlatformTime();
    // The same place closing again keeps one record, the newest; a record
    // that no longer holds anything goes.
    std::erase_if(closedWindows, [&](const ClosedWindow& w) {
        return w.rect == screenRect || (!InGrace(now, w) && !RestingOn(event, w));
    });
    if (closedWindows.size() >= kClosedWindowsKept) closedWindows.erase(closedWindows.begin());
    closedWindows.push_back(ClosedWindow{screenRect, now, graceMs, {event[0], event[1]}});
}

void PointerInput::NotePress() {
    pressTime = PlatformTime();
    pressPending = true;
    // The cards that came up just before this press let it through; the
    // older ones have settled and take their presses from now on.
    std::erase_if(openedWindows,
                  [&](const OpenedWindow& w) { return int32_t(pressTime - w.time) >= int32_t(kOpenedWindowSettleMs); });
    pressedThrough.clear();
    for (const OpenedWindow& w : openedWindows) pressedThrough.push_back(w.window);
}

void PointerInput::NoteOpenedWindow(const TWindow* window) {
    if (!window) return;
    std::erase_if(openedWindows, [&](const OpenedWindow& w) { return w.window == window; });
    openedWindows.push_back(OpenedWindow{window, PlatformTime()});
}

bool PointerInput::IsPressedThrough(const TWindow* window) const {
    for (const TWindow* w = window; w; w = w->GetParent())
        if (std::ranges::find(pressedThrough, w) != pressedThrough.end()) return true;
    return false;
}

bool PointerInput::TakeClickForClosedWindow(int32_t screenX, int32_t screenY) {
    const bool taken = IsClickForClosedWindow(screenX, screenY);
    pressPending = false;
    return taken;
}

bool PointerInput::IsClickForClosedWindow(int32_t screenX, int32_t screenY) const {
    // The click is as old as its press (now without one).
    const uint32_t at = pressPending ? pressTime : PlatformTime();
    return std::ranges::any_of(
        closedWindows, [&](const ClosedWindow& w) { return Inside(w.rect, screenX, screenY) && InGrace(at, w); });
}

bool PointerInput::IsOnClosedWindow() const {
    const uint32_t now = PlatformTime();
    return std::ranges::any_of(closedWindows, [&](const ClosedWindow& w) {
        return Inside(w.rect, event[0], event[1]) && (RestingOn(event, w) || InGrace(now, w));
    });
}
