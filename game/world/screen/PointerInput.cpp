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

bool PointerInput::IsClickForClosedWindow(int32_t screenX, int32_t screenY) const {
    if (!closedWindowKnown || PlatformTime() - closedWindowTime >= kClosedWindowGraceMs) return false;
    const TRect& r = closedWindowRect;
    return screenX >= r.left && screenX < r.right && screenY >= r.top && screenY < r.bottom;
}
