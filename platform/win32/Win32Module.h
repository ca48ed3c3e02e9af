#pragma once
// Modules: the executable's own path, and libraries loaded at run time over
// dlopen. A name ending in ".dll" is looked up as the same name ending in
// ".so" in the same folder; exports keep their names.
#include <string>

#include "platform/win32/Win32Types.h"

namespace win {

// Full path of the running executable (module null) into buffer; returns the
// number of characters written (without the terminator), or 0 on failure.
// A buffer that is too small receives a truncated, terminated path and the
// result is size with ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size);

// The same as std::string (empty on failure).
std::string GetModulePath();
// Folder of the executable, with a trailing '/'.
std::string GetModuleFolder();

// Maps a Windows library name to the file dlopen loads: "x.dll" -> "x.so".
std::string LibraryFileName(const std::string& name);

// Loads a library by path; null and last error ERROR_MOD_NOT_FOUND on failure.
HMODULE LoadLibraryA(const char* fileName);
FARPROC GetProcAddress(HMODULE module, const char* procName);
BOOL FreeLibrary(HMODULE module);

}  // namespace win
