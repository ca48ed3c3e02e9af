// The platform side built by the engine entry: folders, the single-instance
// lock, version data and the managers it owns.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/foundation/TAssetManager.h"
#include "engine/foundation/TCommandLine.h"
#include "engine/foundation/TDisplayHandler.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSettings.h"
#include "platform/win32/Win32Folders.h"
#include "platform/win32/Win32Module.h"
#include "platform/win32/Win32Rand.h"
#include "platform/win32/Win32Sync.h"
#include "platform/win32/Win32Time.h"
#include "platform/win32/Win32Version.h"
#include "platform/win32/Win32Window.h"

namespace {

TString gWindowClassName;

// Copies text into a fixed folder field; false (field left empty) when it
// does not fit.
bool CopyField(char (&field)[kFolderSize], const std::string& text) {
    if (text.size() >= sizeof field) {
        field[0] = 0;
        return false;
    }
    memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

void EnsureTrailingSlash(std::string& path) {
    if (path.empty() || path.back() != '/') path += '/';
}

void RemoveTrailingSlash(char* path) {
    size_t n = strlen(path);
    if (n > 1 && path[n - 1] == '/') path[n - 1] = 0;
}

// Start-up makes and drops many screen-sized blocks (surface pixels,
// decoded images, the GL driver's textures and its compiler's memory):
// kept in the heap when freed, the next ones take pages already mapped
// instead of fresh ones, each of which faults on first touch. The software
// GL driver records each frame's primitives in 64 KB blocks (tens of
// megabytes for a screen of text, whose spans are lines) and frees them all
// once the frame is drawn; under the C library's own trim threshold (a few
// megabytes once it has adjusted it) the heap's top went back to the system
// whenever those blocks lay there, and every page of the next frame's
// blocks faulted in afresh: whole runs drew at a quarter of their speed,
// depending on how the heap happened to be laid out. Setting the thresholds
// ends the library's own adjustment of them. Allocators without these
// settings (a sanitizer's) keep their own.
constexpr size_t kStartupMmapThreshold = 32u << 20;
// Once start-up is over, blocks of half a megabyte and more (pictures'
// pixels, decoded images, the GL driver's textures) are mapped of their own
// and go back to the system when freed: kept in the heap, every picture
// that was ever decoded or given up to GL stayed resident.
constexpr size_t kPlayMmapThreshold = 512u << 10;
// The heap's top is never trimmed by free(), so that the GL driver's
// per-frame blocks keep their pages.
constexpr size_t kTrimThreshold = 256u << 20;
// What start-up and loading a screen freed in bulk (decoded images,
// pictures' CPU copies, the driver's compiler memory) is handed back now and
// then from the idle poll, when there is much of it: a few milliseconds at
// most every kTrimPeriod, and the pages the next frames use fault in again
// once. The first trim, kTrimPeriod after the first idle poll, ends start-up.
constexpr uint32_t kTrimPeriod = 10000;
constexpr size_t kTrimAtFreeBytes = 8u << 20;

void KeepFreedMemoryMapped() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, int(kStartupMmapThreshold));
    mallopt(M_TRIM_THRESHOLD, int(kTrimThreshold));
#endif
}

}  // namespace

TString GetWindowClassName() { return gWindowClassName; }

void TPlatformImpl::TrimFreedMemory(uint32_t now) {
    if (!mIdleSeen) {
        mIdleSeen = true;
        mLastTrim = now;
        return;
    }
    if (now - mLastTrim < kTrimPeriod) return;
    mLastTrim = now;
#if defined(__GLIBC__)
    if (!mStartupOver) {
        mStartupOver = true;
        mallopt(M_MMAP_THRESHOLD, int(kPlayMmapThreshold));
    }
    if (mallinfo2().fordblks >= kTrimAtFreeBytes) malloc_trim(0);
#endif
}

void GetShortPath(char* buffer, int size) {
    if (!buffer || size <= 0) return;
    std::string shortForm(size_t(size), '\0');
    win::DWORD n = win::GetShortPathNameA(buffer, shortForm.data(), win::DWORD(size));
    // No short form to be had (or it does not fit): keep the long one.
    if (n == 0 || n >= win::DWORD(size)) return;
    memcpy(buffer, shortForm.c_str(), n + 1);
}

TPlatformImpl::TPlatformImpl(void* instance, const char* commandLine, int showCommand, bool allowMultiple) {
    mShowCommand = showCommand;
    mInstance = instance;

    mUtf8Mode = IsEnabled(Setting("utf8mode"));
    KeepFreedMemoryMapped();
    win::timeBeginPeriod(1);
    SetCommandLineText(commandLine);
    mMouseMode = 0;
    mScreenWidth = win::GetSystemMetrics(win::SM_CXSCREEN);
    mScreenHeight = win::GetSystemMetrics(win::SM_CYSCREEN);

    mAssetManager = new TAssetManager;

    win::GetSystemDirectoryA(mSystemFolder, sizeof mSystemFolder);
    std::string modulePath = win::GetModulePath();
    CopyField(mModulePath, modulePath);
    std::string moduleFolder = win::GetModuleFolder();
    CopyField(mModuleFolder, moduleFolder);

    char startup[kFolderSize] = {0};
    if (win::GetCurrentDirectoryA(sizeof startup, startup) < sizeof startup) {
        GetShortPath(startup, sizeof startup);
        CopyField(mStartupFolder, startup);
    }
    win::SetCurrentDirectoryA(mModuleFolder);

    // Copies of the same executable share one lock; letter case does not
    // matter, as it did not for the original paths.
    char shortPath[kFolderSize];
    CopyField(shortPath, modulePath);
    GetShortPath(shortPath, sizeof shortPath);
    std::string instanceName;
    for (const char* p = shortPath; *p; ++p)
        if (*p != '/' && *p != '\\' && *p != ':') instanceName += char(tolower((unsigned char)*p));
    std::string mutexName = instanceName + "_MUTEX";
    gWindowClassName = TString((instanceName + "_WNDCLASS").c_str());

    win::SetLastError(win::ERROR_SUCCESS);
    mMutex = nullptr;
    if (!allowMultiple) {
        bool alreadyHeld = false;
        mMutex = win::SingleInstanceLock::Acquire(mutexName, &alreadyHeld);
        if (!mMutex && alreadyHeld) {
            // Another copy runs: ask it to come to the front, then leave
            // without touching any window, log or file of ours.
            win::RequestRaise(mutexName);
            exit(0);
        }
        if (mMutex) {
            win::SetRaiseWindowHook([] { Log("Another copy asked to raise the window; there is no window yet."); });
        }
    }

    std::string assets = moduleFolder + "assets/";
    CopyField(mAssetsFolder, assets);
    SetAssetRoot(mAssetsFolder);

    mStartTime = win::timeGetTime();
    mTimeOffset = 0;
    CopyField(mUserFolder, moduleFolder);
    CopyField(mCommonFolder, moduleFolder);
    CopyField(mDesktopFolder, moduleFolder);

    const win::VersionResource& version = win::GetVersionResource();
    mVersion = TString::Format("%u.%u.%u.%u", version.fileVersionMS >> 16, version.fileVersionMS & 0xFFFF,
                               version.fileVersionLS >> 16, version.fileVersionLS & 0xFFFF);
    const char* product = version.productName;
    while (*product == ' ' || *product == '\t') ++product;
    mGameName = GetSettingOr(Setting("gamename"), product);
    mInternalName = version.internalName;
    if (mGameName.Length() == 0) mGameName = GetSettingOr(Setting("gamename"), "Cindrel Application");

    // The version answers 6.1, so no display presentation thread is needed.
}

TPlatformImpl::~TPlatformImpl() {
    // The engine teardown deletes the asset manager first; a platform side
    // deleted on its own still frees it.
    delete mAssetManager;
    mAssetManager = nullptr;
    win::timeEndPeriod(1);
    delete mMutex;
    mMutex = nullptr;
    // The window forgets the platform even when it stays (a window that is its
    // own host): a message reaching it later must not find a freed platform.
    if (mWindow) win::SetWindowLongPtrA(mWindow, 0, 0);
    if (mWindow && mWindow != mExternalWindowParent) win::DestroyWindow(mWindow);
    mWindow = nullptr;
}

void TPlatformImpl::Sleep(uint32_t ms) { win::Sleep(ms); }

void TPlatformImpl::SetDataFolderPaths(const char* user, const char* common, const char* desktop) {
    CopyField(mUserFolder, user ? user : "");
    CopyField(mCommonFolder, common ? common : "");
    CopyField(mDesktopFolder, desktop ? desktop : "");
}

bool TPlatformImpl::GetDataFolder(int csidl, char* buffer, TString gameName, int size) {
    // The buffer is written with the folder's name, or kept as it was when
    // there is no name to be had (no home, an unusable name, too long).
    if (!buffer || size <= 0) return false;
    std::string folder = win::SpecialFolder(csidl);
    if (folder.empty() || folder.size() >= win::MAX_PATH) return false;
    if (csidl != win::CSIDL_DESKTOP) {
        std::string publisher = GetSetting(Setting("publisher")).CStr();
        std::string game = gameName.CStr();
        // Each level is one folder name: a separator inside would climb out
        // of the data folder.
        for (const std::string* level : {&publisher, &game}) {
            if (level->empty() || level->find('/') != std::string::npos || *level == "." || *level == "..") {
                Log("ERROR: TPlatformImpl::GetDataFolder - unusable folder name \"%s\"", level->c_str());
                return false;
            }
            folder += "/" + *level;
        }
    }
    std::string named = folder;
    EnsureTrailingSlash(named);
    if (named.size() >= size_t(size)) return false;
    memcpy(buffer, named.c_str(), named.size() + 1);
    // The data folders are made when missing (the desktop is only named).
    // One that cannot be made (a file stands in its place, no permission)
    // is still the folder named: what the game keeps there fails there, and
    // the player is told so, rather than finding it kept elsewhere.
    return csidl == win::CSIDL_DESKTOP || win::MakeFolders(folder);
}

void TPlatformImpl::SetupDirectories(TString gameName) {
    if (!mHosted || HasPqOption()) {
        // The player's folder: kept beside the program only when no folder
        // can be named at all. One named but not made stays the player's
        // folder; nothing is kept beside the program instead.
        GetDataFolder(win::CSIDL_APPDATA, mUserFolder, gameName, kFolderSize);
        if (!GetDataFolder(win::CSIDL_COMMON_APPDATA, mCommonFolder, gameName, kFolderSize))
            memcpy(mCommonFolder, mUserFolder, sizeof mCommonFolder);
        if (!GetDataFolder(win::CSIDL_DESKTOP, mDesktopFolder, gameName, kFolderSize))
            memcpy(mDesktopFolder, mUserFolder, sizeof mDesktopFolder);
    }
    RemoveTrailingSlash(mUserFolder);
    RemoveTrailingSlash(mCommonFolder);

    TString wd = ReadWorkingFolderSwitch(GetCommandLineText());
    if (wd.Length() != 0) {
        Log("Switching current directory to: %s", wd.CStr());
        if (!win::SetCurrentDirectoryA(wd.CStr())) Log("ERROR: cannot switch to folder %s", wd.CStr());
    }
}

TPlatformImpl* CreatePlatformImpl(void* instance, void*, const char* commandLine, int showCommand, bool allowMultiple) {
    win::srand(win::DWORD(win::timeGetTime() * 8627u) % 104729u);
    return new TPlatformImpl(instance, commandLine, showCommand, allowMultiple);
}

void TPlatformImpl::OnSettingChanged(TString key, TString value) {
    if (IsSettingName(key, Setting("viewportscale"))) {
        mViewportScale.x = value.ToFloat();
    } else if (IsSettingName(key, Setting("vsync"))) {
        // The display's wait for the vertical blank. A display made later
        // reads the setting when it is created.
        if (TDisplayHandler* display = TDisplayHandler::Get()) display->SetVSync(value.ToInt() != 0);
    }
}
