// Cursor slots, clipboard, browser, display state and the host link.
#include "engine/foundation/TPlatformHost.h"

#include <cstring>
#include <string>

#include "engine/foundation/TByteOrder.h"
#include "engine/foundation/TDisplayHandler.h"
#include "engine/foundation/TEngineLinks.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSystemCursor.h"
#include "platform/win32/Win32Clipboard.h"
#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/Win32Utf.h"

namespace {

// Window that receives host messages: the direct parent of the game window, captured by
// SetHostParent; null until then, so SendToHost does nothing before it is set.
win::HWND gHostWindow = nullptr;
// The last full-screen state asked of the host through SetHostFullScreen; it is kept here and not
// read back from the host.
bool gHostFullScreen = false;

// The program named after "-host=": the word up to the next blank, however
// long it is.
std::string HostProgram(const char* commandLine) {
    // Only the first "-host=" counts; a null command line gives an empty name, as does a missing
    // option.
    const char* found = commandLine ? strstr(commandLine, "-host=") : nullptr;
    if (!found) return {};
    // Skips the six characters of "-host=" itself.
    const char* start = found + 6;
    while (*start == ' ' || *start == '\t') ++start;  // the scan skips leading blanks
    const char* end = start;
    while (*end && *end != ' ' && *end != '\t' && *end != '\n' && *end != '\r') ++end;
    return std::string(start, end);
}

}  // namespace

void SetHostParent(win::HWND gameWindow) { gHostWindow = win::GetParent(gameWindow); }

win::HWND GetHostWindow() { return gHostWindow; }

void SetHostFullScreen(bool fullScreen) {
    gHostFullScreen = fullScreen;
    // Tells the host through WM_USER, with wParam 1 for full screen and 0 for windowed.
    win::SendMessageA(gHostWindow, win::WM_USER, fullScreen ? 1 : 0, 0);
}

bool GetHostFullScreen() { return gHostFullScreen; }

win::LRESULT SendToHost(win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    // Without a host window, every message is answered with 0, so a 0 result cannot tell "no host"
    // from a host that replied 0.
    if (!gHostWindow) return 0;
    return win::SendMessageA(gHostWindow, message, wParam, lParam);
}

// Cursor ---------------------------------------------------------------------

void TPlatformImpl::SetCursor(std::shared_ptr<TAsset> image, int hotX, int hotY, int slot) {
    // Only slots 0 and 1 exist; any other slot is logged and leaves every stored cursor untouched.
    if (slot < 0 || slot > 1) {
        Log("ERROR: TPlatformImpl::SetCursor - no cursor slot %d", slot);
        return;
    }
    // The image and hot spot are stored before any early return, so ReapplyCursors can hand them
    // to the display later, even if slot 0 was hidden now.
    mCursorImage[slot] = image;
    mCursorHotSpot[slot][0] = hotX;
    mCursorHotSpot[slot][1] = hotY;
    std::shared_ptr<TAsset> applied = image;
    TDisplayHandler* display = TDisplayHandler::Get();
    if (slot == 0) {
        // With the cursor hidden, slot 0 is only stored and the display is not changed.
        if (!mCursorShown) return;
        if (!applied) {
            // A null slot-0 image falls back to the system cursor texture, loaded on first need
            // and cached in mSystemCursor; slot 1 passes a null image straight to the display.
            if (!mSystemCursor && display) mSystemCursor = display->LoadTexture(kSystemCursorName);
            applied = mSystemCursor;
        }
    }
    if (display) display->SetMouseTexture(applied, hotX, hotY, slot);
    // Windows draws no arrow of its own over the game's cursor.
    if (mWindow) win::SetClassLongA(mWindow, win::GCL_HCURSOR, 0);
}

void TPlatformImpl::ReapplyCursors() {
    for (int slot = 0; slot < 2; ++slot) {
        // Empty slots are skipped, so a slot 0 set to null is not restored to the system cursor
        // here.
        if (mCursorImage[slot]) {
            SetCursor(mCursorImage[slot], mCursorHotSpot[slot][0], mCursorHotSpot[slot][1], slot);
        }
    }
}

void TPlatformImpl::ShowCursor(bool shown) {
    // An unchanged state returns early, so the display's hardware cursor is switched only on real
    // changes.
    if (shown == mCursorShown) return;
    mCursorShown = shown;
    if (TDisplayHandler* display = TDisplayHandler::Get()) display->SetHardwareCursor(shown);
}

// Clipboard ------------------------------------------------------------------

bool TPlatformImpl::SetClipboardText(TString text) {
    if (!win::OpenClipboard(mWindow)) return false;
    win::EmptyClipboard();
    size_t length = strlen(text.CStr());
    // One byte more than the text, for the terminating zero copied with it.
    win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE, length + 1);
    bool ok = false;
    if (void* bytes = win::GlobalLock(block)) {
        memcpy(bytes, text.CStr(), length + 1);
        win::GlobalUnlock(block);
        ok = win::SetClipboardData(win::CF_TEXT, block) != nullptr;
    }
    if (!ok) {
        Log("ERROR: TPlatformImpl::SetClipboardText - the clipboard refused the text");
        // On success the clipboard owns the block; only a refused or unlocked block is freed here.
        win::GlobalFree(block);
    }
    win::CloseClipboard();
    return ok;
}

TString TPlatformImpl::GetClipboardText() {
    // CF_TEXT must be offered even for the Unicode path; without it the result is empty.
    if (!win::IsClipboardFormatAvailable(win::CF_TEXT)) return TString();
    if (!win::OpenClipboard(mWindow)) return TString();
    TString result;
    if (mUtf8Mode && win::IsClipboardFormatAvailable(win::CF_UNICODETEXT)) {
        win::HANDLE block = win::GetClipboardData(win::CF_UNICODETEXT);
        if (const auto* units = static_cast<const unsigned char*>(win::GlobalLock(block))) {
            std::u16string wide;
            size_t size = win::GlobalSize(block);
            // Reads whole little-endian 16-bit units up to the first zero or the block's end; in a
            // 7-byte block, i takes 0, 2 and 4, and the odd last byte is ignored.
            for (size_t i = 0; i + 1 < size; i += 2) {
                auto unit = static_cast<char16_t>(ReadLE16(units + i));
                if (!unit) break;
                wide += unit;
            }
            win::GlobalUnlock(block);
            result = TString(win::utf::Utf16ToUtf8(wide).c_str());
        }
    } else {
        win::HANDLE block = win::GetClipboardData(win::CF_TEXT);
        if (const char* bytes = static_cast<const char*>(win::GlobalLock(block))) {
            // strnlen bounded by the block's size keeps an unterminated block from being read past
            // its end.
            result = TString(std::string(bytes, strnlen(bytes, win::GlobalSize(block))).c_str());
            win::GlobalUnlock(block);
        }
    }
    win::CloseClipboard();
    return result;
}

// Browser --------------------------------------------------------------------

void TPlatformImpl::OpenURL(TString address) {
    const char* url = address.CStr();
    if (!win::IsWebAddress(url)) {
        Log("ERROR: TPlatformImpl::OpenURL - not an http or https address: %s", url);
        return;
    }
    if (HasPqOption() && GetHostFullScreen() && mExternalWindowParent) {
        win::HWND top = mExternalWindowParent;
        while (win::HWND parent = win::GetParent(top)) top = parent;
        win::ShowWindow(top, win::SW_MINIMIZE);
    }
    intptr_t result;
    if (mHosted) {
        std::string program = HostProgram(GetCommandLineText());
        // A hosted game opens the address in the program named by "-host=", passing the address as
        // that program's argument, or in iexplore.exe when the option is absent.
        if (program.empty()) program = "iexplore.exe";
        result = win::ShellExecuteA(nullptr, "open", program.c_str(), url, nullptr, 1);
    } else {
        result = win::ShellExecuteA(nullptr, "open", url, nullptr, nullptr, 1);
    }
    // ShellExecute reports success with a value above 32; anything lower is an error code.
    if (result <= 32) Log("ERROR: TPlatformImpl::OpenURL - could not open %s (%d)", url, static_cast<int>(result));
}

// Display state --------------------------------------------------------------

void TPlatformImpl::GetDisplayMode(int* width, int* height, bool* fullScreen) {
    TDisplayHandler* display = TDisplayHandler::Get();
    int w = 0, h = 0;
    bool full = false;
    if (display) {
        w = display->GetWidth();
        h = display->GetHeight();
        full = display->IsFullScreen();
    } else if (mWindow) {
        win::RECT client{};
        win::GetClientRect(mWindow, &client);
        // Client rectangles start at 0,0, so right and bottom are the width and height.
        w = client.right;
        h = client.bottom;
    }
    // With the pq option, the full-screen flag is the host's, whatever the display reports.
    if (HasPqOption()) full = GetHostFullScreen();
    if (width) *width = w;
    if (height) *height = h;
    if (fullScreen) *fullScreen = full;
}

bool TPlatformImpl::IsFullScreen() {
    if (HasPqOption()) return GetHostFullScreen();
    TDisplayHandler* display = TDisplayHandler::Get();
    return display && display->IsFullScreen();
}

bool TPlatformImpl::SetFullScreen(bool fullScreen) {
    TDisplayHandler* display = TDisplayHandler::Get();
    if (HasPqOption()) {
        SetHostFullScreen(fullScreen);
        // With the pq option, the host fills the screen while the game's own display stays
        // windowed; true is returned without checking the host's answer.
        if (display) display->SetFullScreen(false);
        return true;
    }
    return display && display->SetFullScreen(fullScreen);
}

bool TPlatformImpl::IsForeground() {
    win::HWND foreground = win::GetForegroundWindow();
    if (!HasPqOption()) return foreground == mWindow;
    // With the pq option, the game counts as foreground when it or any of its ancestors is the
    // foreground window.
    for (win::HWND w = mWindow; w; w = win::GetParent(w)) {
        if (w == foreground) return true;
    }
    return false;
}

bool TPlatformImpl::GetViewportScale(float* scale) {
    // Only the x component is written; the return value is mHosted, not whether a scale was
    // available.
    if (scale) *scale = mViewportScale.x;
    return mHosted;
}

// Facade ---------------------------------------------------------------------

void TPlatform::GetDisplayMode(int* width, int* height, bool* fullScreen) {
    mImpl->GetDisplayMode(width, height, fullScreen);
}
void TPlatform::SetDisplayMode(int width, int height, bool fullScreen) {
    // The root window is sized first, then the display is set up, and only then is the clip
    // rectangle reset to the new width and height.
    if (TWindowManagerHooks* windows = TWindowManagerHooks::Get()) windows->MakeRootWindow(width, height);
    mImpl->SetupDisplay(width, height, fullScreen);
    if (TDisplayHandler* display = TDisplayHandler::Get()) display->ResetClipRect(width, height);
}
bool TPlatform::IsFullScreen() { return mImpl->IsFullScreen(); }
bool TPlatform::SetFullScreen(bool fullScreen) { return mImpl->SetFullScreen(fullScreen); }
bool TPlatform::IsForeground() { return mImpl->IsForeground(); }
void TPlatform::SetCursor(std::shared_ptr<TAsset> image, int hotX, int hotY, int slot) {
    mImpl->SetCursor(std::move(image), hotX, hotY, slot);
}
void TPlatform::ShowCursor(bool shown) { mImpl->ShowCursor(shown); }
bool TPlatform::IsCursorShown() const { return mImpl->IsCursorShown(); }
void TPlatform::ReapplyCursors() { mImpl->ReapplyCursors(); }
bool TPlatform::SetClipboardText(TString text) { return mImpl->SetClipboardText(text); }
TString TPlatform::GetClipboardText() { return mImpl->GetClipboardText(); }
void TPlatform::OpenURL(TString address) { mImpl->OpenURL(address); }
win::HWND TPlatform::GetWindow() const { return mImpl->GetWindow(); }
bool TPlatform::IsWindowActive() const { return mImpl->IsWindowActive(); }
bool TPlatform::IsAppActive() const { return mImpl->IsAppActive(); }
bool TPlatform::IsHidden() const { return mImpl->IsHidden(); }
bool TPlatform::IsHosted() const { return mImpl->IsHosted(); }
win::HWND TPlatform::GetExternalParent() const { return mImpl->GetExternalParent(); }
TVec2 TPlatform::GetViewportScaleVector() const { return mImpl->GetViewportScaleVector(); }
void TPlatform::SetViewportScale(TVec2 scale) { mImpl->SetViewportScale(scale); }
bool TPlatform::GetViewportScale(float* scale) const { return mImpl->GetViewportScale(scale); }
void TPlatform::SetDisplayRebuilt(bool rebuilt) { mImpl->SetDisplayRebuilt(rebuilt); }
const char* TPlatform::GetUserFolder() const { return mImpl->GetUserFolder(); }

void TPlatform::SetWindowTitle(TString title) {
    if (!mImpl->mWindow) return;
    // In UTF-8 mode the title is converted to UTF-16 for the wide call; otherwise its bytes go to
    // the ANSI call as they are.
    if (mImpl->mUtf8Mode) {
        std::u16string wide = win::utf::Utf8ToUtf16(title.CStr());
        win::SetWindowTextW(mImpl->mWindow, wide.c_str());
    } else {
        win::SetWindowTextA(mImpl->mWindow, title.CStr());
    }
}
