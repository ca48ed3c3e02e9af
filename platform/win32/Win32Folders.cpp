/*
 * Maps Win32 folder calls onto POSIX: getcwd and chdir for the current folder, the existing path
 * itself as its short form, a fixed system folder, and special folders from XDG variables or HOME.
 * Results bound for a caller's buffer go through CopyOut, which sets the last error and returns
 * either the length written or the size needed.
 */
#include "platform/win32/Win32Folders.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace win {

namespace {

// The text is copied only when size holds it plus its terminator; e.g. "/tmp" needs 5, so size 4
// returns 5 and writes nothing, while size 5 writes 5 bytes and returns 4.
DWORD CopyOut(const std::string& text, char* buffer, DWORD size) {
    if (!buffer || size < text.size() + 1) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return DWORD(text.size() + 1);
    }
    memcpy(buffer, text.c_str(), text.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return DWORD(text.size());
}

// An unset or relative variable gives an empty string, which SpecialFolder replaces with a
// HOME-based default.
std::string EnvFolder(const char* name) {
    const char* v = getenv(name);
    // XDG: a relative value is invalid and ignored.
    return (v && v[0] == '/') ? std::string(v) : std::string();
}

std::string Home() { return EnvFolder("HOME"); }

}  // namespace

DWORD GetCurrentDirectoryA(DWORD size, char* buffer) {
    std::vector<char> buf(4096);
    // getcwd fails with ERANGE while the buffer is too small, so the buffer doubles (4096, 8192,
    // ...) until it fits; any other error ends the call.
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return 0;
        }
        buf.resize(buf.size() * 2);
    }
    return CopyOut(buf.data(), buffer, size);
}

BOOL SetCurrentDirectoryA(const char* path) {
    if (!path || chdir(path) != 0) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

DWORD GetShortPathNameA(const char* longPath, char* shortPath, DWORD size) {
    struct stat st;
    if (!longPath || stat(longPath, &st) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    return CopyOut(longPath, shortPath, size);
}

DWORD GetSystemDirectoryA(char* buffer, UINT size) { return CopyOut("/usr/lib", buffer, size); }

bool MakeFolders(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    size_t pos = 0;
    // Each pass makes the next prefix; the search starts at pos+1 so a leading '/' gives no empty
    // prefix. For "/a/b" the prefixes are "/a", then "/a/b".
    while (pos != std::string::npos) {
        size_t next = path.find('/', pos + 1);
        partial = path.substr(0, next);
        // Folders made for user data are the user's alone, as the XDG base
        // directory rules ask.
        if (!partial.empty()) mkdir(partial.c_str(), 0700);
        pos = next;
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string SpecialFolder(int csidl) {
    std::string folder;
    std::string home = Home();
    switch (csidl) {
        case CSIDL_DESKTOP:
            folder = EnvFolder("XDG_DESKTOP_DIR");
            if (folder.empty() && !home.empty()) folder = home + "/Desktop";
            break;
        case CSIDL_APPDATA:
            folder = EnvFolder("XDG_DATA_HOME");
            if (folder.empty() && !home.empty()) folder = home + "/.local/share";
            break;
        case CSIDL_COMMON_APPDATA:
            folder = EnvFolder("XDG_STATE_HOME");
            if (folder.empty() && !home.empty()) folder = home + "/.local/state";
            break;
        default:
            break;
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

BOOL SHGetSpecialFolderPathA(void*, char* buffer, int csidl, BOOL create) {
    if (!buffer) return FALSE;
    buffer[0] = 0;
    std::string folder = SpecialFolder(csidl);
    // A length of MAX_PATH or more is refused so the path and its terminator fit the buffer;
    // buffer[0] was cleared, so any failure leaves it empty.
    if (folder.empty() || folder.size() >= MAX_PATH) return FALSE;
    if (create && !MakeFolders(folder)) return FALSE;
    memcpy(buffer, folder.c_str(), folder.size() + 1);
    return TRUE;
}

}  // namespace win
