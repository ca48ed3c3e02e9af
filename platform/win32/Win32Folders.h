#pragma once
// Current folder, short paths, the system folder and the special folders.
// Paths are UTF-8 with '/' separators. Special folders follow XDG:
//   desktop (CSIDL_DESKTOP)           $XDG_DESKTOP_DIR, else ~/Desktop
//   per-user data (CSIDL_APPDATA)     $XDG_DATA_HOME, else ~/.local/share
//   all-users data (CSIDL_COMMON_APPDATA) $XDG_STATE_HOME, else ~/.local/state
#include <string>

#include "platform/win32/Win32Types.h"

namespace win {

constexpr int CSIDL_DESKTOP = 0x0000;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;

// Copies the current folder (no trailing '/') into buffer. Returns the
// length written; when the buffer is too small, the size needed (terminator
// included) and nothing written; 0 on failure.
DWORD GetCurrentDirectoryA(DWORD size, char* buffer);
BOOL SetCurrentDirectoryA(const char* path);

// There are no 8.3 names here: the short form of an existing path is the
// path itself. Returns as GetCurrentDirectoryA; 0 with ERROR_FILE_NOT_FOUND
// when the path does not exist.
DWORD GetShortPathNameA(const char* longPath, char* shortPath, DWORD size);

// The folder of the system's shared libraries.
DWORD GetSystemDirectoryA(char* buffer, UINT size);

// A special folder (buffer of MAX_PATH bytes), created with its parents when
// create is set. FALSE for an unknown csidl, when no home folder is known or
// the folder cannot be created.
BOOL SHGetSpecialFolderPathA(void* window, char* buffer, int csidl, BOOL create);

// The same as a string; empty on failure.
std::string SpecialFolder(int csidl);

// Creates a folder and its missing parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);

}  // namespace win
