#pragma once
// Windows version answers and the version resource. The version answers are
// constant (6.1), so nothing runs the older systems' presentation thread. The
// version resource is compiled in from the build's project version.
#include "platform/win32/Win32Types.h"

namespace win {

// Low byte: major version, next byte: minor version.
DWORD GetVersion();

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

// Fails (FALSE, ERROR_INVALID_PARAMETER) when dwOSVersionInfoSize is wrong.
BOOL GetVersionExA(OSVERSIONINFOA* info);

// The fields of the version resource the engine reads.
struct VersionResource {
    const char* productName;
    const char* internalName;
    DWORD fileVersionMS;  // major << 16 | minor
    DWORD fileVersionLS;  // patch << 16 | build
};
const VersionResource& GetVersionResource();

}  // namespace win
