#pragma once
// Files and folders: the wide-character C runtime open, folder listing,
// folder creation, attributes, full paths, read-only file mappings and the
// UTF-8 code page conversions the file layer calls. Wide text is UTF-16 in
// char16_t; names reach the Linux calls as UTF-8, with "\" taken as "/".
#include <cstddef>
#include <cstdio>

#include "platform/win32/Win32Types.h"

namespace win {

constexpr UINT CP_UTF8 = 65001;
constexpr DWORD ERROR_NO_MORE_FILES = 18;

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// Code page conversions. Only CP_UTF8 is known; any other code page fails
// with ERROR_INVALID_PARAMETER. A source length of -1 converts up to and
// including the terminator. With an output size of 0 the needed size is
// returned; a short output fails with ERROR_INSUFFICIENT_BUFFER. Broken
// sequences become U+FFFD, as the system converter does.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcLength, char16_t* out, int outSize);
int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* src, int srcLength, char* out, int outSize,
                        const char* defaultChar, BOOL* usedDefault);

// The native (UTF-8, "/"-separated) form of a wide path.
void NativePath(const char16_t* path, char* out, size_t outSize);

// C runtime stream opened by a wide name. Modes are the C runtime's ("rb",
// "wt", ...); the text flag "t" is accepted and translation is left to the
// caller (streams here are always binary).
FILE* _wfopen(const char16_t* name, const char16_t* mode);
// Deletes a file; 0 on success, -1 on failure.
int _wremove(const char16_t* name);

DWORD GetFileAttributesW(const char16_t* path);
BOOL CreateDirectoryW(const char16_t* path, void* securityAttributes);
BOOL DeleteFileW(const char16_t* path);

// The absolute, normalised form of a path. Returns the length written
// without the terminator; when the buffer is too small, the size needed
// (terminator included) and nothing written; 0 on failure. filePart, when
// given, points at the last component inside the buffer.
DWORD GetFullPathNameW(const char16_t* path, DWORD size, char16_t* out, char16_t** filePart);

// Folder listing. The pattern is a folder followed by "/*" (or "\*"), the
// only form the file layer asks for: every entry of that folder, "." and
// ".." included as the system lists them. A failed start returns null.
struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    char16_t cFileName[MAX_PATH];
};
using HFIND = struct FindState*;
HFIND FindFirstFileW(const char16_t* pattern, WIN32_FIND_DATAW* data);
BOOL FindNextFileW(HFIND find, WIN32_FIND_DATAW* data);
BOOL FindClose(HFIND find);

// A read-only view of a whole file, shared for reading with others (the
// file handle, mapping and view of the system folded into one record).
struct MappedView {
    const unsigned char* data = nullptr;
    size_t size = 0;
};
// Maps the whole file; false (and last error set) when it does not exist or
// cannot be mapped. An empty file maps to a valid view of size 0.
bool MapReadOnlyFile(const char16_t* path, MappedView* view);
void UnmapReadOnlyFile(MappedView* view);

}  // namespace win
