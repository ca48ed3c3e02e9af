#pragma once
// The platform object. TPlatform is the one engine-wide facade through which
// the subsystems reach the window, the clocks and the managers (TPlatform::Get);
// TPlatformImpl is its Linux/Win32 side, made by the engine entry, holding the
// window and its state, the folders, version data, the single-instance lock,
// the asset manager and the string table.
#include <cstdint>
#include <memory>

#include "engine/foundation/TEvent.h"
#include "engine/foundation/TPlatformUtils.h"
#include "engine/foundation/TString.h"
#include "engine/foundation/TTask.h"
#include "engine/foundation/TVec.h"
#include "platform/win32/Win32Types.h"
#include "platform/win32/Win32Window.h"

class TAsset;
class TAssetManager;
class TStringTable;
class TPlatformImpl;
namespace win {
class SingleInstanceLock;
struct HWND__;
using HWND = HWND__*;
}  // namespace win

class TPlatform {
public:
    // Takes ownership of the implementation; from here on TPlatform::Get
    // returns this object.
    explicit TPlatform(TPlatformImpl* impl);
    virtual ~TPlatform();
    TPlatform(const TPlatform&) = delete;
    TPlatform& operator=(const TPlatform&) = delete;

    // The one instance; null before construction and after teardown.
    static TPlatform* Get();

    // The platform side, for the foundation's own files (and tests): the
    // layers above reach the platform through the members of this class.
    TPlatformImpl* GetImpl() const { return mImpl; }

    // Milliseconds since the platform was made (32-bit, wrapping).
    uint32_t GetTime() const;
    void Sleep(uint32_t ms);
    // Next number of the platform's random generator.
    uint32_t Random();
    void CreateGuid(uint32_t out[4]);
    int GetMouseMode() const;

    TAssetManager* GetAssetManager() const;

    // The engine initialisation and teardown (TPlatformInit.cpp), run by the
    // constructor and the destructor; the layers above the foundation take
    // their part through the installed TEngineHooks.
    void InitEngine();
    void TeardownEngine();
    // Tasks run after a lost display device was restored.
    void AddRestoreTask(TTask* task);
    TTaskList* GetRestoreTaskList();
    // The string table (made by the engine initialisation).
    TStringTable* GetStringTable() const;
    // Tells the display back end that video memory ran out.
    void OnOutOfVideoMemory();
    // Creates the sound manager when there is none and starts it; the
    // result of its start (false without sound hooks).
    bool StartSoundManager();

    // Window and event pump (TPlatformWindow.cpp, TPlatformEvents.cpp).
    void CreateMainWindow();
    // One engine event per call; idle work runs when nothing is queued.
    void GetEvent(TEvent* event);
    void SetWindowTitle(TString title);
    void PostQuitMessage(int exitCode);
    // Platform task list, run on every idle event.
    void AddTask(TTask* task);
    bool RemoveTask(TTask* task);
    TTaskList* GetTaskList();
    // Display state, cursor, clipboard and browser (TPlatformHost.cpp).
    void GetDisplayMode(int* width, int* height, bool* fullScreen);
    // Sets the display up in that size and mode: the root window first (made
    // on first use), then the display, then the renderer's clip rectangle.
    void SetDisplayMode(int width, int height, bool fullScreen);
    bool IsFullScreen();
    bool SetFullScreen(bool fullScreen);
    bool IsForeground();
    // The cursor image of a slot (0 normal, 1 the second image): a texture of
    // the display back end, or empty for the built-in arrow.
    void SetCursor(std::shared_ptr<TAsset> image, int hotX, int hotY, int slot);
    void ShowCursor(bool shown);
    bool IsCursorShown() const;
    // Applies the stored cursor images again (after the display or a host
    // had the cursor).
    void ReapplyCursors();
    bool SetClipboardText(TString text);
    TString GetClipboardText();
    void OpenURL(TString address);

    // The main window, and its activation as the window procedure last saw
    // it (TPlatformImpl tells more): the window active, the application in
    // front, the window hidden.
    win::HWND GetWindow() const;
    bool IsWindowActive() const;
    bool IsAppActive() const;
    bool IsHidden() const;
    // Host link: run inside a host window ("-wnd=", "--axtest"), and that
    // window (or null).
    bool IsHosted() const;
    win::HWND GetExternalParent() const;
    // The viewport scale of both axes; GetViewportScale gives its horizontal
    // factor and answers whether drawing is scaled (hosted).
    TVec2 GetViewportScaleVector() const;
    void SetViewportScale(TVec2 scale);
    bool GetViewportScale(float* scale) const;
    // The display was rebuilt: the next poll raises the display-reset event.
    void SetDisplayRebuilt(bool rebuilt);
    // The per-user data folder in UTF-8 (empty before it is set up).
    const char* GetUserFolder() const;

private:
    // Clears the process-wide instance pointer (a step of the teardown).
    static void ClearInstance();

    TPlatformImpl* mImpl;
    TTaskList mRestoreTasks;
};

// Sizes of the fixed folder fields.
constexpr int kFolderSize = 260;

class TPlatformImpl {
public:
    // Builds the platform side: timer resolution, asset manager, folders,
    // the single-instance lock (a second copy asks the first to raise its
    // window and ends the process with code 0 here), the asset folder and the
    // version data. The command line must stay valid for the whole run.
    TPlatformImpl(void* instance, const char* commandLine, int showCommand, bool allowMultiple);
    virtual ~TPlatformImpl();
    TPlatformImpl(const TPlatformImpl&) = delete;
    TPlatformImpl& operator=(const TPlatformImpl&) = delete;

    // Fills the user, common and desktop folders for the game, then applies
    // "-wd=" to the current folder.
    void SetupDirectories(TString gameName);
    // The desktop (csidl 0) or the game's per-user (0x1A) or all-users (0x23)
    // data folder, created level by level, with a trailing '/'. False when it
    // cannot be named (the buffer is then kept) or made (the buffer then
    // names it all the same), or does not fit the buffer.
    bool GetDataFolder(int csidl, char* buffer, TString gameName, int size);
    // Reacts to a changed global setting ("viewportscale", "vsync").
    void OnSettingChanged(TString key, TString value);

    TString GetGameName() const { return mGameName; }
    TString GetVersion() const { return mVersion; }
    TString GetInternalName() const { return mInternalName; }
    void Sleep(uint32_t ms);

    // Window and event pump (TPlatformWindow.cpp, TPlatformEvents.cpp).
    void CreateMainWindow();
    static win::LRESULT WndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    void GetEvent(TEvent* event);
    void SetWindowActive(win::HWND window, bool active, bool forced);
    void OnAppActivate(win::HWND window, bool active);
    // Builds the display for a size, starts the 250 ms window timer and
    // re-applies the cursors.
    void SetupDisplay(int width, int height, bool fullScreen);
    // Cursor, clipboard, browser and host link (TPlatformHost.cpp).
    void SetCursor(std::shared_ptr<TAsset> image, int hotX, int hotY, int slot);
    void ReapplyCursors();
    void ShowCursor(bool shown);
    bool SetClipboardText(TString text);
    TString GetClipboardText();
    void OpenURL(TString address);
    void GetDisplayMode(int* width, int* height, bool* fullScreen);
    bool IsFullScreen();
    bool SetFullScreen(bool fullScreen);
    bool IsForeground();
    bool GetViewportScale(float* scale);

    // Window.
    win::HWND GetWindow() const { return mWindow; }
    bool IsUtf8Mode() const { return mUtf8Mode; }

    // Activation: the window (minimised or not, focus) and the application
    // (in front or behind) as the window procedure last saw them.
    bool IsWindowActive() const { return mWindowActive; }
    bool IsAppActive() const { return mAppActive; }
    // The window is hidden (minimised, or full screen and behind).
    bool IsHidden() const { return mHidden; }
    // A click activated the window (the next click within 400 ms is dropped).
    bool IsMouseActivated() const { return mMouseActivated; }
    // The hover and leave notices asked of the window are pending.
    bool IsTrackingHover() const { return mHoverTracking; }
    bool IsTrackingLeave() const { return mLeaveTracking; }

    // Display.
    TVec2 GetViewportScaleVector() const { return mViewportScale; }
    void SetViewportScale(TVec2 scale) { mViewportScale = scale; }
    // The display was rebuilt: the next poll raises the display-reset event.
    bool IsDisplayRebuilt() const { return mDisplayRebuilt; }
    void SetDisplayRebuilt(bool rebuilt) { mDisplayRebuilt = rebuilt; }
    bool IsCursorShown() const { return mCursorShown; }

    // Host link: run inside a host window ("-wnd=", "--axtest").
    bool IsHosted() const { return mHosted; }
    bool IsAxTest() const { return mAxTest; }
    win::HWND GetExternalParent() const { return mExternalWindowParent; }
    void SetHosted(bool hosted) { mHosted = hosted; }
    void SetAxTest(bool axTest) { mAxTest = axTest; }
    void SetExternalParent(win::HWND parent) { mExternalWindowParent = parent; }

    // Folders in UTF-8: the asset, module and start-up folders end in '/';
    // the user and common data folders do not once they are set up.
    const char* GetAssetsFolder() const { return mAssetsFolder; }
    const char* GetModuleFolder() const { return mModuleFolder; }
    const char* GetStartupFolder() const { return mStartupFolder; }
    const char* GetUserFolder() const { return mUserFolder; }
    const char* GetCommonFolder() const { return mCommonFolder; }
    const char* GetDesktopFolder() const { return mDesktopFolder; }
    // Replaces the three data folders (each cut to the field size).
    void SetDataFolderPaths(const char* user, const char* common, const char* desktop);

    // Engine time: the wait for a portal host is left out of it.
    void AddTimeOffset(uint32_t ms) { mTimeOffset += ms; }

private:
    friend class TPlatform;

    // Members of the window procedure and the event poll.
    void BringWindowToTop();
    // From the idle poll: ends start-up's memory settings once, then hands
    // freed heap memory back now and then.
    void TrimFreedMemory(uint32_t now);

    // Window.
    void* mInstance = nullptr;
    int mShowCommand = 0;
    win::HWND mWindow = nullptr;
    bool mUtf8Mode = false;
    int mScreenWidth = 0;
    int mScreenHeight = 0;
    bool mCloseRequested = false;
    bool mPaintRequested = false;
    int mMouseMode = 0;
    bool mMouseLeft = false;
    // Activation.
    bool mWindowActive = true;
    bool mWindowActiveChanged = false;
    bool mAppActive = true;
    bool mAppActiveChanged = false;
    bool mHidden = false;
    bool mMouseActivated = false;
    uint32_t mMouseActivateTime = 0;
    bool mHoverTracking = false;
    bool mLeaveTracking = false;
    // Display and cursor.
    TVec2 mViewportScale{1.0f, 1.0f};
    bool mDisplayRebuilt = false;
    // The display was set up at least once.
    bool mDisplaySetUp = false;
    bool mCursorShown = true;
    int mCursorHotSpot[2][2] = {{0, 0}, {0, 0}};
    // Cursor slots 0 (normal) and 1 (second image), and the built-in image.
    std::shared_ptr<TAsset> mCursorImage[2];
    std::shared_ptr<TAsset> mSystemCursor;
    // Host link.
    bool mHosted = false;
    bool mAxTest = false;
    win::HWND mExternalWindowParent = nullptr;
    // Folders in UTF-8, each ending in '/' except the user and common data
    // folders (their trailing '/' is removed once they are set up).
    char mAssetsFolder[kFolderSize] = {0};
    char mModuleFolder[kFolderSize] = {0};
    char mModulePath[kFolderSize] = {0};
    char mUserFolder[kFolderSize] = {0};
    char mCommonFolder[kFolderSize] = {0};
    char mDesktopFolder[kFolderSize] = {0};
    char mSystemFolder[kFolderSize] = {0};
    char mStartupFolder[kFolderSize] = {0};
    // Names, version and the single-instance lock.
    TString mGameName;
    TString mVersion;
    TString mInternalName;
    win::SingleInstanceLock* mMutex = nullptr;
    // Time, random numbers and the objects the platform owns.
    uint32_t mStartTime = 0;
    uint32_t mTimeOffset = 0;
    TRandom mRandom;
    TAssetManager* mAssetManager = nullptr;
    TStringTable* mStringTable = nullptr;
    // The platform task list, run in the idle pass.
    TTaskList mTasks;
    // Memory: when the idle poll came first and last handed memory back.
    bool mIdleSeen = false;
    bool mStartupOver = false;
    uint32_t mLastTrim = 0;
};

// The command line every switch test searches (after the test hook had its
// chance to replace it); empty before the engine entry set it.
const char* GetCommandLineText();
void SetCommandLineText(const char* text);
// True when the command line holds "-pq=" (run under a portal host).
bool HasPqOption();
// The window-class name the main window is registered under.
TString GetWindowClassName();
// The asset root: the "assets/" folder beside the executable (with '/').
TString GetAssetRoot();
void SetAssetRoot(TString folder);
// Builds the platform side; seeds the C library generator first.
TPlatformImpl* CreatePlatformImpl(void* instance, void* prevInstance, const char* commandLine, int showCommand,
                                  bool allowMultiple);
// Replaces a UTF-8 path in place by its short form (here: the same path).
void GetShortPath(char* buffer, int size);
