/*
 * Provides the wide-character file calls on POSIX. Each path is converted from UTF-16 to UTF-8
 * with "\" turned to "/", then handed to stat, open, mkdir, opendir, readdir or mmap, and a
 * failing errno becomes the thread's last error. A folder listing keeps its open DIR and folder
 * name in a heap FindState that FindClose frees. A mapped view holds an mmap region until
 * UnmapReadOnlyFile releases it.
 */
#include "platform/win32/Win32Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/win32/Win32Utf.h"

namespace win {
namespace {

// Any errno not listed reports ERROR_INVALID_PARAMETER.
void SetErrorFromErrno(int err) {
    switch (err) {
        case ENOENT:
            SetLastError(ERROR_FILE_NOT_FOUND);
            break;
        case ENOTDIR:
            SetLastError(ERROR_PATH_NOT_FOUND);
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            SetLastError(ERROR_ACCESS_DENIED);
            break;
        case EEXIST:
            SetLastError(ERROR_ALREADY_EXISTS);
            break;
        case ENOMEM:
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            break;
    }
}

// Counts units up to the zero terminator; s must not be null.
size_t WideLength(const char16_t* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

// The native path of a wide name: UTF-8 with every "\" turned into "/".
std::string Native(const char16_t* path) {
    // A null path gives an empty string, which the callers treat as missing or invalid.
    if (!path) return {};
    std::string s = utf::Utf16ToUtf8(path);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, const char* src, int srcLength, char16_t* out, int outSize) {
    if (codePage != CP_UTF8 || !src || srcLength < -1 || outSize < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With -1 the terminator is part of the converted text, so the returned count includes it.
    size_t len = srcLength == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLength);
    std::u16string w = utf::Utf8ToUtf16(std::string(src, len));
    // Size query: nothing is written and out may be null.
    if (outSize == 0) return static_cast<int>(w.size());
    // A short buffer gets nothing written, not a partial conversion.
    if (!out || w.size() > static_cast<size_t>(outSize)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, w.data(), w.size() * sizeof(char16_t));
    return static_cast<int>(w.size());
}

int WideCharToMultiByte(UINT codePage, DWORD, const char16_t* src, int srcLength, char* out, int outSize, const char*,
                        BOOL* usedDefault) {
    if (usedDefault) *usedDefault = FALSE;
    if (codePage != CP_UTF8 || !src || srcLength < -1 || outSize < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Same length rule as above; the default character is ignored and usedDefault always reports
    // FALSE.
    size_t len = srcLength == -1 ? WideLength(src) + 1 : static_cast<size_t>(srcLength);
    std::string s = utf::Utf16ToUtf8(std::u16string(src, len));
    if (outSize == 0) return static_cast<int>(s.size());
    if (!out || s.size() > static_cast<size_t>(outSize)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, s.data(), s.size());
    return static_cast<int>(s.size());
}

void NativePath(const char16_t* path, char* out, size_t outSize) {
    if (!out || outSize == 0) return;
    std::string s = Native(path);
    // Keeps at most outSize - 1 bytes so the terminator always fits; outSize 1 gives an empty
    // string.
    size_t n = s.size() < outSize - 1 ? s.size() : outSize - 1;
    std::memcpy(out, s.data(), n);
    out[n] = 0;
}

FILE* _wfopen(const char16_t* name, const char16_t* mode) {
    if (!name || !mode || !*name) {
        errno = EINVAL;
        return nullptr;
    }
    std::string m;
    for (const char16_t* p = mode; *p; ++p) {
        if (*p == u't') continue;  // streams are binary; callers translate text
        // Mode characters outside ASCII are refused rather than narrowed.
        if (*p > 0x7F) {
            errno = EINVAL;
            return nullptr;
        }
        m.push_back(static_cast<char>(*p));
    }
    std::string path = Native(name);
    // A folder opens for reading under glibc; the system refuses it.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return nullptr;
    }
    return std::fopen(path.c_str(), m.c_str());
}

int _wremove(const char16_t* name) {
    std::string path = Native(name);
    if (path.empty()) return -1;
    struct stat st;
    // Folders and empty paths give -1 without calling unlink.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return -1;
    return ::unlink(path.c_str()) == 0 ? 0 : -1;
}

DWORD GetFileAttributesW(const char16_t* path) {
    std::string p = Native(path);
    struct stat st;
    if (p.empty() || ::stat(p.c_str(), &st) != 0) {
        // An empty path reports file not found; otherwise stat's errno is translated.
        SetErrorFromErrno(p.empty() ? ENOENT : errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attrs = 0;
    if (S_ISDIR(st.st_mode)) attrs |= FILE_ATTRIBUTE_DIRECTORY;
    // Read-only only when this process cannot write and no write bit is set at all: mode 0444 is
    // read-only, a 0644 file of another user is not.
    if (::access(p.c_str(), W_OK) != 0 && (st.st_mode & 0222) == 0) attrs |= FILE_ATTRIBUTE_READONLY;
    // No other attribute yields FILE_ATTRIBUTE_NORMAL.
    return attrs ? attrs : FILE_ATTRIBUTE_NORMAL;
}

BOOL CreateDirectoryW(const char16_t* path, void*) {
    std::string p = Native(path);
    if (p.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    // Every folder the program makes holds user data: the user's alone.
    if (::mkdir(p.c_str(), 0700) != 0) {
        SetErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFileW(const char16_t* path) {
    // Translates errno once _wremove has failed.
    if (_wremove(path) != 0) {
        SetErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFullPathNameW(const char16_t* path, DWORD size, char16_t* out, char16_t** filePart) {
    std::string p = Native(path);
    if (p.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::error_code ec;
    // A relative path gets the current folder in front; no component has to exist.
    std::filesystem::path full = std::filesystem::absolute(p, ec);
    if (ec) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    // lexically_normal drops "." and resolves ".." by text alone, e.g. "/a/./b/../c/" becomes
    // "/a/c/", which the loop below trims to "/a/c".
    std::string text = full.lexically_normal().string();
    // A trailing separator survives only for the root itself.
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    std::u16string w = utf::Utf8ToUtf16(text);
    // Too small or no buffer: the needed size with the terminator is returned, e.g. 5 for "/a/c".
    if (w.size() + 1 > size || !out) return static_cast<DWORD>(w.size() + 1);
    std::memcpy(out, w.data(), w.size() * sizeof(char16_t));
    out[w.size()] = 0;
    if (filePart) {
        size_t slash = w.find_last_of(u'/');
        *filePart = (slash == std::u16string::npos || slash + 1 == w.size()) ? nullptr : out + slash + 1;
    }
    return static_cast<DWORD>(w.size());
}

// The open directory stream and its folder, kept to stat entries whose type readdir does not give.
struct FindState {
    DIR* dir = nullptr;
    std::string folder;
};

namespace {

// Fills the find record from the next readable entry; false at the end.
bool NextEntry(FindState* state, WIN32_FIND_DATAW* data) {
    while (dirent* e = ::readdir(state->dir)) {
        std::u16string name = utf::Utf8ToUtf16(e->d_name);
        if (name.size() >= MAX_PATH) continue;  // cannot be named in a find record
        bool isDir;
        // Unknown types and symlinks are resolved with stat, so a link to a folder counts as a
        // folder and a broken link as a file.
        if (e->d_type == DT_DIR) {
            isDir = true;
        } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st;
            std::string full = state->folder + "/" + e->d_name;
            isDir = ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        } else {
            isDir = false;
        }
        data->dwFileAttributes = isDir ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
        // The name is shorter than MAX_PATH here, so its terminator always fits.
        std::memcpy(data->cFileName, name.data(), name.size() * sizeof(char16_t));
        data->cFileName[name.size()] = 0;
        return true;
    }
    return false;
}

}  // namespace

HFIND FindFirstFileW(const char16_t* pattern, WIN32_FIND_DATAW* data) {
    std::string p = Native(pattern);
    // Only "*" alone or a separator followed by "*" is accepted; "a*" or "a/b*.txt" are refused.
    if (!data || p.size() < 1 || p.back() != '*' || (p.size() > 1 && p[p.size() - 2] != '/')) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // "*" lists the current folder, "/*" the root, "a/*" the folder a.
    std::string folder(p.size() == 1 ? std::string(".") : p.size() == 2 ? std::string("/") : p.substr(0, p.size() - 2));
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        SetErrorFromErrno(errno);
        return nullptr;
    }
    // The first entry is read now so an empty listing fails at the start; the caller owns the
    // handle and must pass it to FindClose.
    auto* state = new FindState{dir, folder};
    if (!NextEntry(state, data)) {
        ::closedir(dir);
        delete state;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return state;
}

BOOL FindNextFileW(HFIND find, WIN32_FIND_DATAW* data) {
    if (!find || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Once the end is reached every later call fails the same way until FindClose.
    if (!NextEntry(find, data)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HFIND find) {
    if (!find) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    ::closedir(find->dir);
    delete find;
    return TRUE;
}

bool MapReadOnlyFile(const char16_t* path, MappedView* view) {
    if (!view) return false;
    *view = MappedView{};
    std::string p = Native(path);
    // O_CLOEXEC keeps the descriptor out of child processes.
    int fd = p.empty() ? -1 : ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetErrorFromErrno(p.empty() ? ENOENT : errno);
        return false;
    }
    struct stat st;
    // Only regular files map; folders and devices report access denied.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (st.st_size == 0) {
        // mmap refuses a length of 0, so an empty file gets a static byte with size 0, which
        // UnmapReadOnlyFile never unmaps.
        static const unsigned char kEmpty = 0;
        ::close(fd);
        view->data = &kEmpty;
        view->size = 0;
        return true;
    }
    void* base = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // errno is saved before close can overwrite it.
    int err = errno;
    ::close(fd);  // the mapping keeps the file open
    if (base == MAP_FAILED) {
        SetErrorFromErrno(err);
        return false;
    }
    view->data = static_cast<const unsigned char*>(base);
    view->size = static_cast<size_t>(st.st_size);
    return true;
}

void UnmapReadOnlyFile(MappedView* view) {
    if (!view) return;
    // Only sized views come from mmap; the reset below makes a second call do nothing.
    if (view->data && view->size) ::munmap(const_cast<unsigned char*>(view->data), view->size);
    *view = MappedView{};
}

}  // namespace win
