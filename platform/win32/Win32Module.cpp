/*
 * Finds the running executable's path through /proc/self/exe and maps library loading onto dlopen
 * and dlsym, setting the last error on each outcome. LibraryFileName rewrites backslashes and a
 * .dll ending before LoadLibraryA opens the file.
 */
#include "platform/win32/Win32Module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace win {

std::string GetModulePath() {
    // readlink neither terminates nor reports truncation, so a result that fills the whole buffer
    // may be cut short; the buffer then doubles (4096, 8192, ...) until the length fits below its
    // size.
    std::vector<char> buf(4096);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return std::string();
        if (size_t(n) < buf.size()) return std::string(buf.data(), size_t(n));
        buf.resize(buf.size() * 2);
    }
}

std::string GetModuleFolder() {
    std::string path = GetModulePath();
    size_t slash = path.rfind('/');
    // The slash is kept: "/opt/app/game" gives "/opt/app/", and a path without any slash gives an
    // empty string.
    if (slash == std::string::npos) return std::string();
    return path.substr(0, slash + 1);
}

DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size) {
    // Only the running executable is known here, so any non-null module is refused.
    if (module != nullptr || buffer == nullptr || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string path = GetModulePath();
    if (path.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        buffer[0] = 0;
        return 0;
    }
    // Example: a 10-character path with size 5 copies 4 characters and a terminator, then returns
    // 5.
    if (path.size() >= size) {
        memcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    memcpy(buffer, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return DWORD(path.size());
}

std::string LibraryFileName(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c == '\\') c = '/';
    // The ending is compared without regard to case, so net\Core.DLL becomes net/Core.so.
    if (out.size() >= 4) {
        std::string ext = out.substr(out.size() - 4);
        for (char& c : ext) c = char(tolower((unsigned char)c));
        if (ext == ".dll") out = out.substr(0, out.size() - 4) + ".so";
    }
    return out;
}

HMODULE LoadLibraryA(const char* fileName) {
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string file = LibraryFileName(fileName);
    // A bare name would make dlopen search the system paths; callers pass
    // full paths, and a bare name is taken relative to the current folder.
    if (file.find('/') == std::string::npos) file = "./" + file;
    void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return h;
}

FARPROC GetProcAddress(HMODULE module, const char* procName) {
    if (!module || !procName) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Clears any earlier dlerror state before the lookup.
    dlerror();
    void* sym = dlsym(module, procName);
    if (!sym) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    // memcpy moves the object pointer into the function pointer type without a cast between the
    // two.
    FARPROC f;
    static_assert(sizeof f == sizeof sym);
    memcpy(&f, &sym, sizeof f);
    return f;
}

BOOL FreeLibrary(HMODULE module) {
    if (!module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return dlclose(module) == 0 ? TRUE : FALSE;
}

}  // namespace win
