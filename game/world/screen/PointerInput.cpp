// PointerInput: the window that has just closed over the garden.
#include "game/world/screen/PointerInput.h"

#include "engine/foundation/TPlatform.h"

namespace {

uint32_t PlatformTime() {
    const TPlatform* platform = TPlatform::Get();
    return platform ? platform->GetTime() : 0;
}

}  // namespace

void PointerInput::NoteClosedWindow(const TRect& screenRect) {
    closedWindowRect = screenRect;
    closedWindowTime = PlatformTime();
    closedWindowKnown = true;
    closedWindowPointer[0] = event[0];
    closedWindowPointer[1] = event[1];
}

void PointerInput::NotePress() {
    pressTime = PlatformTime();
    pressPending = true;
}

bool PointerInput::TakeClickForClosedWindow(int32_t screenX, int32_t screenY) {
    const bool taken = IsClickForClosedWindow(screenX, screenY);
    pressPending = false;
    return taken;
}

bool PointerInput::IsClickForClosedWindow(int32_t screenX, int32_t screenY) const {
    if (!closedWindowKnown) return false;
    const TRect& r = closedWindowRect;
    if (screenX < r.left || screenX >= r.right || screenY < r.top || screenY >= r.bottom) return false;
    // Signed: a press made while the window was still up counts as before.
    const int32_t sinceClose = int32_t((pressPending ? pressTime : PlatformTime()) - closedWindowTime);
    return sinceClose < int32_t(kClosedWindowGraceMs);
}

bool PointerInput::IsOnClosedWindow() const {
    if (!closedWindowKnown) return false;
    const TRect& r = closedWindowRect;
    if (event[0] < r.left || event[0] >= r.right || event[1] < r.top || event[1] >= r.bottom) return false;
    if (event[0] == closedWindowPointer[0] && event[1] == closedWindowPointer[1]) return true;
    return int32_t(PlatformTime() - closedWindowTime) < int32_t(kClosedWindowGraceMs);
}
