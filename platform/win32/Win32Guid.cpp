/*
 * Makes random version-4 GUIDs with getrandom and lists network adapters from each interface's
 * address file under a folder that tests can repoint. GetAdaptersInfo gathers and sorts the
 * adapters before checking the buffer, so a call with no buffer learns the size needed.
 */
#include "platform/win32/Win32Guid.h"

#include <sys/random.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace win {

namespace {

std::string& NetClassFolder() {
    static std::string folder = "/sys/class/net";
    return folder;
}

bool ParseMac(const std::string& text, BYTE out[6]) {
    unsigned v[6];
    // %2x reads up to two hex digits per field and all six must parse; an all-zero address returns
    // false, so that adapter is skipped.
    if (sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6) return false;
    bool any = false;
    for (int i = 0; i < 6; ++i) {
        out[i] = BYTE(v[i]);
        any = any || v[i] != 0;
    }
    return any;
}

}  // namespace

HRESULT CoCreateGuid(GUID* guid) {
    if (!guid) return E_FAIL;
    uint8_t bytes[16];
    size_t got = 0;
    // getrandom can return fewer bytes than asked, so it is called until all 16 are filled; an
    // error or zero return fails the call.
    while (got < sizeof bytes) {
        ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n <= 0) return E_FAIL;
        got += size_t(n);
    }
    bytes[6] = uint8_t((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = uint8_t((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    memcpy(guid, bytes, sizeof bytes);
    return S_OK;
}

void SetNetClassFolderForTesting(const char* folder) { NetClassFolder() = folder ? folder : "/sys/class/net"; }

DWORD GetAdaptersInfo(IP_ADAPTER_INFO* info, DWORD* size) {
    if (!size) return ERROR_INVALID_PARAMETER;
    struct Found {
        std::string name;
        BYTE mac[6];
    };
    std::vector<Found> found;
    std::error_code ec;
    // With an error code the iterator ends instead of throwing, so a missing folder gives no
    // adapters and ERROR_NO_DATA.
    for (const auto& entry : std::filesystem::directory_iterator(NetClassFolder(), ec)) {
        std::string name = entry.path().filename().string();
        if (name == "lo") continue;
        std::ifstream in(entry.path() / "address");
        std::string text;
        if (!std::getline(in, text)) continue;
        Found f;
        f.name = name;
        if (ParseMac(text, f.mac)) found.push_back(f);
    }
    if (found.empty()) return ERROR_NO_DATA;
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.name < b.name; });
    // Each adapter takes one whole IP_ADAPTER_INFO; e.g. three adapters need 3 *
    // sizeof(IP_ADAPTER_INFO), written back to *size when info is null or short.
    DWORD need = DWORD(found.size() * sizeof(IP_ADAPTER_INFO));
    if (!info || *size < need) {
        *size = need;
        return ERROR_BUFFER_OVERFLOW;
    }
    memset(info, 0, need);
    for (size_t i = 0; i < found.size(); ++i) {
        IP_ADAPTER_INFO& a = info[i];
        // The array elements are chained in order, the last with a null Next; snprintf cuts a name
        // longer than the field.
        a.Next = i + 1 < found.size() ? &info[i + 1] : nullptr;
        snprintf(a.AdapterName, sizeof a.AdapterName, "%s", found[i].name.c_str());
        a.AddressLength = 6;
        memcpy(a.Address, found[i].mac, 6);
    }
    return ERROR_SUCCESS;
}

}  // namespace win
