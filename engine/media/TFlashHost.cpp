/*
 * Plays a Flash movie in the Shockwave Flash control. Play loads the control host library once per
 * process and creates an "AtlAxWin" child window over the main window's client area. When the
 * movie must not take input, it also creates a blocker window. It then gets the control's
 * IDispatch and, if the control's major version is high enough, LoadMovie sets and starts the
 * movie. All talk with the control goes through Invoke, which PutProperty, GetProperty and
 * CallMethod wrap. Per-movie windows and the interface live in PlayerState; the library entry
 * points and the right-click filter's saved procedure are process-wide. Stop undoes whatever Play
 * got done and also runs from the destructor.
 */
#include "engine/media/TFlashHost.h"

#include <cstring>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TPathUtils.h"
#include "engine/foundation/TSettings.h"
#include "engine/foundation/TStringTable.h"
#include "engine/media/TMediaPlatform.h"
#include "engine/media/TPlatformData.h"
#include "engine/media/TRenderer.h"
#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32Utf.h"

namespace {

// Registered by LoadControlHost with DefWindowProcA as its procedure and the arrow cursor; Play
// creates a window of this class only when the movie must not take input.
const char kBlockerClass[] = "NimbrelBlockerWindowClass";
// The class id of the Shockwave Flash control, as the host window's text.
const char kFlashClassId[] = "{d27cdb6e-ae6d-11cf-96b8-444553540000}";
// Both the blocker and the control window are visible children of the main window, placed at the
// client area's origin.
constexpr win::DWORD kChildVisible = win::WS_CHILD | win::WS_VISIBLE;

// Process-wide: the control host library is tried once, and the blocker
// class and the right-click filter's saved procedure live as long as it.
bool gHostTried = false;
// Both stay null when ATL.DLL or its exports are missing, and Play then fails for every movie
// until ForgetControlHostForTesting runs.
atl::AtlAxWinInitFunction gAxWinInit = nullptr;
atl::AtlAxGetControlFunction gAxGetControl = nullptr;
// The control's inner window's procedure before RightClickFilter replaced it. Stop only nulls it,
// because the window has been destroyed by then.
win::WNDPROC gSavedControlProc = nullptr;

// Checked before and after the control is created, so a display that breaks during Play stops the
// movie and makes Play fail.
bool DisplayBroken() { return IsEnabled(Setting("dxbroken")); }

// The two set flags choose which state is written. For example, (false, false, true, false) only
// clears the playing flag and leaves the input flag as it was.
void SetMovieFlags(bool playing, bool input, bool setPlaying, bool setInput) {
    if (setPlaying) media::SetMoviePlaying(playing);
    if (setInput) media::SetMovieInput(input);
}

// The control's inner window: right clicks never reach the control, so its
// context menu cannot open.
win::LRESULT RightClickFilter(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    // Returning 0 drops both the press and the release; every other message goes on to the saved
    // procedure.
    if (message == win::WM_RBUTTONDOWN || message == win::WM_RBUTTONUP) return 0;
    return win::CallWindowProcA(gSavedControlProc, hwnd, message, wParam, lParam);
}

// The body runs at most once per process, even when the library is missing, because gHostTried is
// set first. COM is initialised before the control host, and the blocker class is registered
// whether or not the library loaded.
void LoadControlHost() {
    if (gHostTried) return;
    gHostTried = true;
    atl::CoInitialize(nullptr);
    win::HMODULE module = atl::LoadLibraryA("ATL.DLL");
    if (module) {
        gAxWinInit = reinterpret_cast<atl::AtlAxWinInitFunction>(atl::GetProcAddress(module, "AtlAxWinInit"));
        gAxGetControl = reinterpret_cast<atl::AtlAxGetControlFunction>(atl::GetProcAddress(module, "AtlAxGetControl"));
        // AtlAxWinInit registers the "AtlAxWin" window class that Play creates the control window
        // with.
        if (gAxWinInit) gAxWinInit();
    } else {
        Log("TFlashHost: no control host library, movies are not played");
    }
    win::WNDCLASSA wc{};
    wc.style = 3;  // vertical and horizontal redraw
    wc.lpfnWndProc = win::DefWindowProcA;
    wc.cbWndExtra = 4;
    wc.hInstance = nullptr;
    wc.hCursor = win::LoadCursorA(nullptr, win::IDC_ARROW);
    wc.lpszClassName = kBlockerClass;
    win::RegisterClassA(&wc);
}

// An empty path is false without asking the file system; the UTF-8 path is converted to UTF-16 for
// the wide attribute call.
bool NativeFileExists(const TString& path) {
    return path.Length() > 0 &&
           win::GetFileAttributesW(win::utf::Utf8ToUtf16(path.CStr()).c_str()) != win::INVALID_FILE_ATTRIBUTES;
}

}  // namespace

// Only the library flag and the entry points are reset; COM, the registered blocker class and
// gSavedControlProc are left as they are.
void TFlashHost::ForgetControlHostForTesting() {
    gHostTried = false;
    gAxWinInit = nullptr;
    gAxGetControl = nullptr;
}

// mState exists from construction, so Stop and Invoke can always read it. The engine cursor's
// visibility is recorded so that RestoreCursor has a value even if Play never gets far.
TFlashHost::TFlashHost(const char* movieName) : mMovieName(movieName ? movieName : ""), mState(new PlayerState) {
    if (media::HasPlatform()) mState->cursorShown = media::CursorShown();
}

TFlashHost::~TFlashHost() { Stop(); }

void TFlashHost::RestoreCursor() { media::ShowCursor(mState->cursorShown); }

bool TFlashHost::Play(bool loop, bool translate, bool allowInput) {
    // Mouse capture is released so a movie that takes input can receive the mouse.
    if (allowInput) win::ReleaseCapture();
    if (DisplayBroken()) return false;
    win::HWND main = media::GameWindow();
    if (!media::HasPlatform() || !main) return false;
    // Recorded again just before hiding, so RestoreCursor returns the cursor to how it was at this
    // call.
    mState->cursorShown = media::CursorShown();
    media::ShowCursor(false);
    // With the engine cursor hidden, the main window's class cursor becomes the system arrow so a
    // pointer shows over an interactive movie.
    if (allowInput)
        win::SetClassLongA(main, win::GCL_HCURSOR,
                           reinterpret_cast<win::LONG_PTR>(win::LoadCursorA(nullptr, win::IDC_ARROW)));
    LoadControlHost();
    if (!gAxWinInit || !gAxGetControl || DisplayBroken()) {
        RestoreCursor();
        return false;
    }

    win::RECT client{};
    win::GetClientRect(main, &client);
    mState->width = client.right - client.left;
    mState->height = client.bottom - client.top;

    // The minimum major version is 6 for translated movies and 4 otherwise, and the
    // "flashmajorversion" setting can only raise it. With translate, a setting of "8" gives 8,
    // while "3" keeps 6.
    int minimum = translate ? 6 : 4;
    const TString wanted = GetSetting(Setting("flashmajorversion"));
    if (wanted.Length() > 0 && wanted.ToInt() > minimum) minimum = wanted.ToInt();

    if (!allowInput)
        mState->blockerWindow = win::CreateWindowExA(0, kBlockerClass, "", kChildVisible, client.left, client.top,
                                                     mState->width, mState->height, main, nullptr, nullptr, nullptr);
    mState->controlWindow = win::CreateWindowExA(0, "AtlAxWin", kFlashClassId, kChildVisible, client.left, client.top,
                                                 mState->width, mState->height, main, nullptr, nullptr, nullptr);
    bool ok = false;
    if (mState->controlWindow) {
        atl::IUnknown* unknown = nullptr;
        // A failed call and a null pointer both count as failure. unknown is released in either
        // case, because the IDispatch from QueryInterface holds its own reference.
        if (!atl::Failed(gAxGetControl(mState->controlWindow, &unknown)) && unknown) {
            void* dispatch = nullptr;
            if (!atl::Failed(unknown->QueryInterface(atl::Interface::Dispatch, &dispatch)) && dispatch) {
                mState->control = static_cast<atl::IDispatch*>(dispatch);
                const int version = GetFlashMajorVersion();
                if (version < minimum)
                    Log("TFlashHost::Play: Flash %d is older than the %d this movie needs", version, minimum);
                else
                    ok = LoadMovie(loop, translate);
            }
            unknown->Release();
        }
    }
    // On any failure both windows are destroyed and nulled, so a later Stop finds nothing of them
    // to destroy.
    if (!ok) {
        if (mState->controlWindow) win::DestroyWindow(mState->controlWindow);
        if (mState->blockerWindow) win::DestroyWindow(mState->blockerWindow);
        mState->controlWindow = nullptr;
        mState->blockerWindow = nullptr;
    }

    // Tells Stop whether it must clear the movie-input flag that Play sets here.
    mState->inputAllowed = false;
    if (ok) {
        SetMovieFlags(true, false, true, false);
        if (allowInput) {
            mState->inputAllowed = true;
            SetMovieFlags(false, true, false, true);
            // The filter goes on the control window's first child window, and only when such a
            // child exists.
            if (win::HWND inner = win::GetWindow(mState->controlWindow, win::GW_CHILD))
                gSavedControlProc = reinterpret_cast<win::WNDPROC>(win::SetWindowLongPtrA(
                    inner, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(&RightClickFilter)));
        }
        // The display switches to its GDI surface while the control's window covers the client
        // area.
        if (TPlatformData* display = TPlatformData::Get()) display->FlipToGDISurface();
    } else {
        RestoreCursor();
    }
    // A display that broke while the movie was being set up undoes everything through Stop, even
    // after a successful load.
    if (DisplayBroken()) {
        Stop();
        return false;
    }
    return ok;
}

// The movie is looked up first as "assets/" plus the name and then as the name itself, both made
// full paths. Without translate, the movie is set with its loop flag and nothing else is done.
// With translate, the movie is stopped, its text variables are filled from the string table, and
// Play is called on it.
bool TFlashHost::LoadMovie(bool loop, bool translate) {
    TString path = GetFullPath((TString("assets/") + mMovieName).CStr());
    if (!NativeFileExists(path)) path = GetFullPath(mMovieName.CStr());
    if (!NativeFileExists(path)) return false;

    atl::VARIANT movie;
    movie.vt = atl::VT_BSTR;
    movie.bstrVal = win::utf::Utf8ToUtf16(path.CStr());
    atl::VARIANT looping;
    looping.vt = atl::VT_BOOL;
    looping.intVal = loop ? 1 : 0;
    if (!PutProperty("Movie", movie) || !PutProperty("Loop", looping)) return false;
    if (!translate) return true;

    if (!CallMethod("Stop", nullptr, nullptr, nullptr)) return false;
    TStringTable* strings = media::StringTable();
    TString names;
    const TString key("textvarnames");
    if (CallMethod("GetVariable", &key, nullptr, &names) && names.Length() > 0) {
        // Every name ended by ";"; text after the last ";" is not a name.
        std::string list = names.CStr();
        size_t start = 0;
        // For example, "title;body;x" sets "title" and "body" and ignores "x". Each name gets the
        // string table's text, or an empty text when no table exists.
        for (size_t end = list.find(';'); end != std::string::npos; end = list.find(';', start)) {
            const TString name(list.substr(start, end - start).c_str());
            const TString text = strings ? strings->GetString(name) : TString();
            CallMethod("SetVariable", &name, &text, nullptr);
            start = end + 1;
        }
    }
    if (strings) {
        std::vector<TString> labels;
        strings->CollectFlashStrings(labels);
        for (const TString& label : labels) {
            // Only labels starting with "FLASH_" are used, under the name after the prefix:
            // "FLASH_Title" sets the movie variable "Title".
            if (std::strncmp(label.CStr(), "FLASH_", 6) != 0) continue;
            const TString variable(label.CStr() + 6);
            const TString text = strings->GetString(label);
            CallMethod("SetVariable", &variable, &text, nullptr);
        }
    }
    return CallMethod("Play", nullptr, nullptr, nullptr);
}

// False when the property cannot be read. In full screen, unhosted and active, a client area
// smaller than the size recorded at Play is moved back to that size, for example 640x480 when it
// shrank to 640x400.
bool TFlashHost::IsPlaying() {
    atl::VARIANT playing;
    if (!GetProperty("Playing", &playing)) return false;
    win::HWND main = media::GameWindow();
    if (mState->width > 0 && mState->height > 0 && main && media::FullScreen() && !media::Hosted() &&
        media::AppActive()) {
        win::RECT client{};
        win::GetClientRect(main, &client);
        const int w = client.right - client.left, h = client.bottom - client.top;
        if (w < mState->width || h < mState->height) {
            Log("TFlashHost::IsPlaying: Resizing platform hwnd to %dx%d from %dx%d", mState->width, mState->height, w,
                h);
            win::MoveWindow(main, client.left, client.top, mState->width, mState->height, 1);
        }
    }
    return playing.intVal != 0;
}

// Safe in any state: the control is released before its window is destroyed. The playing flag is
// cleared only when a control window existed, and focus returns to the main window only when a
// blocker existed.
void TFlashHost::Stop() {
    if (!mState) return;
    if (mState->control) {
        mState->control->Release();
        mState->control = nullptr;
    }
    if (mState->controlWindow) {
        win::DestroyWindow(mState->controlWindow);
        mState->controlWindow = nullptr;
        SetMovieFlags(false, false, true, false);
    }
    if (mState->blockerWindow) {
        win::DestroyWindow(mState->blockerWindow);
        mState->blockerWindow = nullptr;
        if (win::HWND main = media::GameWindow()) win::SetFocus(main);
    }
    gSavedControlProc = nullptr;

    // The movie covered the windows: draw the root window's background
    // once, so nothing of the movie stays until the next draw pass.
    TPlatformData* display = TPlatformData::Get();
    // The mouse state is reset both before and after the fill.
    if (display) display->ResetMouseState();
    TRect rect{};
    float colour[4] = {0, 0, 0, 0};
    TRenderer* renderer = TRenderer::Peek();
    // The fill happens only when a renderer exists, RootFill supplies a rectangle and colour, and
    // BeginDraw succeeds.
    if (renderer && media::RootFill(&rect, colour) && renderer->BeginDraw(false)) {
        renderer->FillRect(rect, colour, nullptr);
        renderer->EndDraw(true);
    }
    if (display) display->ResetMouseState();

    if (mState->inputAllowed) SetMovieFlags(false, false, false, true);
    RestoreCursor();
}

// The major version sits in bits 16 to 23 of the result: 0x000A0000 gives 10. It is asked without
// the window check, and 0 comes back when the call fails.
int TFlashHost::GetFlashMajorVersion() {
    atl::VARIANT version;
    if (!Invoke("FlashVersion", atl::DISPATCH_METHOD, {}, &version, false)) return 0;
    return (version.intVal >> 16) & 0xFF;
}

// The DISPID is looked up by name on every call. Arguments are reversed for automation order. A
// property put names its single argument DISPID_PROPERTYPUT, as automation requires. A null result
// is given a scratch variant. With checkWindow, a control window whose rectangle cannot be read
// fails the call first.
bool TFlashHost::Invoke(const char* member, win::WORD flags, std::vector<atl::VARIANT> args, atl::VARIANT* result,
                        bool checkWindow) {
    if (!mState || !mState->control) return false;
    if (checkWindow) {
        win::RECT r{};
        if (!mState->controlWindow || !win::GetWindowRect(mState->controlWindow, &r)) return false;
    }
    atl::DISPID id = 0;
    if (atl::Failed(mState->control->GetIDsOfNames(win::utf::Utf8ToUtf16(member), atl::LOCALE_USER_DEFAULT, &id)))
        return false;
    atl::DISPPARAMS params;
    params.args.assign(args.rbegin(), args.rend());  // automation takes the last argument first
    if (flags == atl::DISPATCH_PROPERTYPUT) params.namedArgs.push_back(atl::DISPID_PROPERTYPUT);
    atl::VARIANT ignored;
    return !atl::Failed(
        mState->control->Invoke(id, atl::LOCALE_USER_DEFAULT, flags, &params, result ? result : &ignored));
}

bool TFlashHost::PutProperty(const char* name, atl::VARIANT value) {
    return Invoke(name, atl::DISPATCH_PROPERTYPUT, {value}, nullptr);
}

bool TFlashHost::GetProperty(const char* name, atl::VARIANT* value) {
    return Invoke(name, atl::DISPATCH_PROPERTYGET, {}, value);
}

// Takes up to two string arguments, and null ones are skipped. The call succeeds even when the
// result is not a string, and the result is then an empty TString.
bool TFlashHost::CallMethod(const char* name, const TString* a1, const TString* a2, TString* result) {
    std::vector<atl::VARIANT> args;
    for (const TString* a : {a1, a2}) {
        if (!a) continue;
        atl::VARIANT v;
        v.vt = atl::VT_BSTR;
        v.bstrVal = win::utf::Utf8ToUtf16(a->CStr());
        args.push_back(v);
    }
    atl::VARIANT out;
    if (!Invoke(name, atl::DISPATCH_METHOD, args, &out)) return false;
    if (result) *result = out.vt == atl::VT_BSTR ? TString(win::utf::Utf16ToUtf8(out.bstrVal).c_str()) : TString();
    return true;
}
