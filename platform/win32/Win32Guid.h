#pragma once
// GUIDs from the kernel's random source, and the network adapter list read
// from /sys/class/net.
#include "platform/win32/Win32Types.h"

namespace win {

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = int32_t(0x80004005u);

// A new random (version 4) GUID.
HRESULT CoCreateGuid(GUID* guid);

constexpr DWORD MAX_ADAPTER_NAME_LENGTH = 256;
constexpr DWORD MAX_ADAPTER_ADDRESS_LENGTH = 8;
constexpr DWORD ERROR_BUFFER_OVERFLOW = 111;

struct IP_ADAPTER_INFO {
    IP_ADAPTER_INFO* Next;
    char AdapterName[MAX_ADAPTER_NAME_LENGTH + 4];
    UINT AddressLength;
    BYTE Address[MAX_ADAPTER_ADDRESS_LENGTH];
};

// Fills a chain of adapters with a hardware address (loopback and all-zero
// addresses are left out), sorted by interface name so the first adapter is
// the same on every run. Returns ERROR_SUCCESS, ERROR_BUFFER_OVERFLOW (size
// receives the size needed), ERROR_INVALID_PARAMETER or ERROR_NO_DATA.
DWORD GetAdaptersInfo(IP_ADAPTER_INFO* info, DWORD* size);

// The folder the adapter list is read from; tests point it at a fixture.
void SetNetClassFolderForTesting(const char* folder);

}  // namespace win
