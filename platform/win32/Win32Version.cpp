/*
 * Answers the version queries with fixed values (6.1, build 7601) and builds the version resource
 * once, from the build's version macros.
 */
#include "platform/win32/Win32Version.h"

#include <cstdio>

#include "platform/win32/VersionInfo.h"

namespace win {

namespace {
constexpr DWORD kMajor = 6;
constexpr DWORD kMinor = 1;
constexpr DWORD kBuild = 7601;
}  // namespace

// Major goes in the low byte, minor in the next byte and the build in the high word: 6 | 1 << 8 |
// 7601 << 16.
DWORD GetVersion() { return kMajor | (kMinor << 8) | (kBuild << 16); }

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->dwMajorVersion = kMajor;
    info->dwMinorVersion = kMinor;
    info->dwBuildNumber = kBuild;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    // An empty service pack string.
    info->szCSDVersion[0] = 0;
    return TRUE;
}

const VersionResource& GetVersionResource() {
    static const VersionResource resource = {
        VERDALUNE_PRODUCT_NAME,
        VERDALUNE_INTERNAL_NAME,
        DWORD(VERDALUNE_VERSION_MAJOR) << 16 | DWORD(VERDALUNE_VERSION_MINOR),
        DWORD(VERDALUNE_VERSION_PATCH) << 16,
    };
    return resource;
}

}  // namespace win
