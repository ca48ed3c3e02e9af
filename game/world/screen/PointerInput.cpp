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
