/*
 * Forwards each media query and request to one of two objects: the platform singleton, which is
 * fetched again on every call, or the window manager hooks. When the object is absent, the
 * function answers with a neutral value (false, null, 0 or a scale of (1, 1)) or does nothing.
 * CreateGuid is the one exception, because without a platform it asks the system for the GUID
 * directly.
 */
#include "engine/media/TMediaPlatform.h"

#include <cstring>

#include "engine/foundation/TEngineLinks.h"
#include "engine/foundation/TPlatform.h"
#include "platform/win32/Win32Guid.h"

namespace media {

namespace {

// The platform is fetched on each use, so one torn down between calls reads as absent. Functions
// that call this several times, such as WindowReady, fetch it again each time.
TPlatform* Platform() { return TPlatform::Get(); }

}  // namespace

bool HasPlatform() { return Platform() != nullptr; }

bool PortalOption() { return HasPqOption(); }

uint32_t Random() { return Platform() ? Platform()->Random() : 0; }

void CreateGuid(uint32_t words[4]) {
    if (Platform()) {
        Platform()->CreateGuid(words);
        return;
    }
    // Without a platform, the system GUID's 16 bytes are copied into the four words in their
    // memory order.
    win::GUID g{};
    win::CoCreateGuid(&g);
    std::memcpy(words, &g, sizeof(uint32_t) * 4);
}

TTaskList* Tasks() { return Platform() ? Platform()->GetTaskList() : nullptr; }

void AddRestoreTask(TTask* task) {
    if (Platform()) Platform()->AddRestoreTask(task);
}

void RunRestoreTasks() {
    if (Platform()) Platform()->GetRestoreTaskList()->Run(0);
}

void PostQuit(int exitCode) {
    if (Platform()) Platform()->PostQuitMessage(exitCode);
}

TStringTable* StringTable() { return Platform() ? Platform()->GetStringTable() : nullptr; }

bool AppActive() { return Platform() && Platform()->IsAppActive(); }

// A hidden window counts as not ready even while it is active.
bool WindowReady() { return Platform() && Platform()->IsWindowActive() && !Platform()->IsHidden(); }

bool Foreground() { return Platform() && Platform()->IsForeground(); }

bool FullScreen() { return Platform() && Platform()->IsFullScreen(); }

win::HWND GameWindow() { return Platform() ? Platform()->GetWindow() : nullptr; }

bool Hosted() { return Platform() && Platform()->IsHosted(); }

win::HWND HostWindow() { return Platform() ? Platform()->GetExternalParent() : nullptr; }

TVec2 ViewportScale() { return Platform() ? Platform()->GetViewportScaleVector() : TVec2(1.0f, 1.0f); }

float ViewportScaleX() {
    // A scale that is zero, negative or NaN fails this test and gives 1, so callers can divide by
    // the result.
    const float scale = ViewportScale().x;
    return scale > 0.0f ? scale : 1.0f;
}

void SetViewportScale(const TVec2& scale) {
    if (Platform()) Platform()->SetViewportScale(scale);
}

void MarkDisplayRebuilt() {
    if (Platform()) Platform()->SetDisplayRebuilt(true);
}

bool CursorShown() { return Platform() && Platform()->IsCursorShown(); }

void ShowCursor(bool shown) {
    if (Platform()) Platform()->ShowCursor(shown);
}

void SetDefaultCursor() {
    if (Platform()) Platform()->SetCursor(nullptr, 0, 0, 0);
}

void ReapplyCursors() {
    if (Platform()) Platform()->ReapplyCursors();
}

void InvalidateWindows() {
    // The hooks are fetched on each call. Without a window manager, nothing is invalidated.
    if (TWindowManagerHooks* manager = TWindowManagerHooks::Get()) manager->Invalidate();
}

bool InDrawPass() {
    TWindowManagerHooks* manager = TWindowManagerHooks::Get();
    return manager && manager->IsInDrawPass();
}

bool MoviePlaying() {
    TWindowManagerHooks* manager = TWindowManagerHooks::Get();
    return manager && manager->IsMoviePlaying();
}

void SetMoviePlaying(bool playing) {
    if (TWindowManagerHooks* manager = TWindowManagerHooks::Get()) manager->SetMoviePlaying(playing);
}

void SetMovieInput(bool input) {
    if (TWindowManagerHooks* manager = TWindowManagerHooks::Get()) manager->SetMovieInput(input);
}

bool RootFill(TRect* rect, float colour[4]) {
    TWindowManagerHooks* manager = TWindowManagerHooks::Get();
    // Without a window manager the result is false, and rect and colour are left as the caller
    // passed them.
    return manager && manager->GetRootFill(rect, colour);
}

}  // namespace media
