#include "engine/foundation/TPlatformUtils.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win32/Win32Guid.h"
#include "platform/win32/Win32Module.h"
#include "platform/win32/Win32Version.h"

namespace {
// A channel of 0..1 as a byte; values outside are clamped (NaN is 0).
uint32_t ChannelByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return uint32_t(v * 255.0f);
}
}  // namespace

TColor::TColor(const TVec4& rgba)
    : mValue(ChannelByte(rgba.w) << 24 | ChannelByte(rgba.x) << 16 | ChannelByte(rgba.y) << 8 | ChannelByte(rgba.z)) {}

// ---------------------------------------------------------------- TRandom

TRandom::TRandom() : mIndex(kStateSize + 1) {
    static const uint32_t kInit[4] = {0xD4C4CF4Bu, 0x3E2019A7u, 0xE6489797u, 0x5746FCB5u};
    SeedByArray(kInit, 4);
}

TRandom::TRandom(uint32_t seed) { Seed(seed); }

void TRandom::Seed(uint32_t seed) {
    mState[0] = seed;
    for (int i = 1; i < kStateSize; ++i)
        mState[i] = 1812433253u * (mState[i - 1] ^ (mState[i - 1] >> 30)) + uint32_t(i);
    mIndex = kStateSize;
}

void TRandom::SeedByArray(const uint32_t* words, int count) {
    Seed(19650218u);
    if (!words || count <= 0) return;
    int i = 1, j = 0;
    for (int k = kStateSize > count ? kStateSize : count; k; --k) {
        mState[i] = (mState[i] ^ ((mState[i - 1] ^ (mState[i - 1] >> 30)) * 1664525u)) + words[j] + uint32_t(j);
        ++i;
        ++j;
        if (i >= kStateSize) {
            mState[0] = mState[kStateSize - 1];
            i = 1;
        }
        if (j >= count) j = 0;
    }
    for (int k = kStateSize - 1; k; --k) {
        mState[i] = (mState[i] ^ ((mState[i - 1] ^ (mState[i - 1] >> 30)) * 1566083941u)) - uint32_t(i);
        ++i;
        if (i >= kStateSize) {
            mState[0] = mState[kStateSize - 1];
            i = 1;
        }
    }
    mState[0] = 0x80000000u;
}

uint32_t TRandom::Next() {
    constexpr int kM = 397;
    constexpr uint32_t kUpper = 0x80000000u, kLower = 0x7FFFFFFFu;
    static const uint32_t kMag[2] = {0u, 0x9908B0DFu};
    // Each word is renewed as it is drawn, not all 624 at the first draw of a round: word k's
    // new value takes word k + 1, not renewed yet, and word k + 397 (counted round the end),
    // not renewed yet for k < 227 and renewed already from there on, just as in renewing all of
    // them in order. So the numbers are the same, and a generator seeded for a number or two
    // (the garden's seeded draws) renews two words instead of all of them.
    if (mIndex >= kStateSize) mIndex = 0;
    const int k = mIndex++;
    const int next = k + 1 < kStateSize ? k + 1 : 0;
    const int far = k + kM < kStateSize ? k + kM : k + kM - kStateSize;
    uint32_t y = (mState[k] & kUpper) | (mState[next] & kLower);
    mState[k] = mState[far] ^ (y >> 1) ^ kMag[y & 1];
    y = mState[k];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

double TRandom::NextReal() {
    uint32_t a = Next() >> 5, b = Next() >> 6;
    return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

int TRandom::Range(int lo, int hi) {
    // In 64 bits: hi - lo + 1 overflows int for the widest ranges.
    return int(int64_t(lo) + int64_t(NextReal() * double(int64_t(hi) - lo + 1)));
}

// ---------------------------------------------------------------- GUIDs

void CreateGuid(uint32_t out[4]) {
    win::GUID g;
    if (win::CoCreateGuid(&g) != win::S_OK) memset(&g, 0, sizeof g);
    memcpy(out, &g, 16);
}

TString CreateGuidString() {
    uint32_t w[4];
    CreateGuid(w);
    return TString::Format("%08x%08x%08x%08x", w[0], w[1], w[2], w[3]);
}

namespace {

std::string& MachineIdPath() {
    static std::string path = "/etc/machine-id";
    return path;
}

// The first eight bytes of the system's machine identifier (32 random
// hexadecimal digits), or false when it cannot be read.
bool MachineIdBytes(uint8_t out[8]) {
    FILE* f = fopen(MachineIdPath().c_str(), "r");
    if (!f) return false;
    char text[64] = {0};
    bool ok = fgets(text, sizeof text, f) != nullptr;
    fclose(f);
    if (!ok) return false;
    for (int i = 0; i < 8; ++i) {
        unsigned v;
        if (sscanf(text + 2 * i, "%2x", &v) != 1) return false;
        out[i] = uint8_t(v);
    }
    return true;
}

}  // namespace

void SetMachineIdPathForTesting(const char* path) { MachineIdPath() = path ? path : "/etc/machine-id"; }

TString ComputerIdFromBytes(const uint8_t in[8]) {
    uint8_t b[8];
    memcpy(b, in, 8);
    b[6] = b[3];
    b[7] = b[4];
    TString id;
    for (int i = 0; i < 8; ++i) {
        int j = (i + 1) % 8;
        uint8_t x = uint8_t(b[i] ^ b[j]);
        id += char(0x40 + (x & 31));
        id += char(0x42 + i + (x >> 5));
    }
    return id;
}

TString GetComputerId() {
    uint8_t bytes[8] = {0};
    win::DWORD size = 10368;
    std::string buffer(size, '\0');
    auto* info = reinterpret_cast<win::IP_ADAPTER_INFO*>(buffer.data());
    win::DWORD rc = win::GetAdaptersInfo(info, &size);
    if (rc == win::ERROR_BUFFER_OVERFLOW) {
        buffer.assign(size, '\0');
        info = reinterpret_cast<win::IP_ADAPTER_INFO*>(buffer.data());
        rc = win::GetAdaptersInfo(info, &size);
    }
    if (rc == win::ERROR_SUCCESS) {
        memcpy(bytes, info->Address, 8);
    } else if (!MachineIdBytes(bytes)) {
        // Neither source exists: the identifier cannot be stable, so at
        // least make it unique.
        uint32_t g[4];
        CreateGuid(g);
        memcpy(bytes, g, 8);
    }
    return ComputerIdFromBytes(bytes);
}

// ---------------------------------------------------------------- versions

bool IsVersionAtLeast61(uint32_t major, uint32_t minor) { return major > 6 || (major == 6 && minor >= 1); }

bool IsWindowsVistaOrLater() {
    static const bool answer = (win::GetVersion() & 0xFF) >= 6;
    return answer;
}

bool IsWindowsXPOrLater() {
    static const bool answer = [] {
        win::DWORD v = win::GetVersion();
        win::DWORD major = v & 0xFF, minor = (v >> 8) & 0xFF;
        return major > 5 || (major == 5 && minor >= 1);
    }();
    return answer;
}

bool IsNewWindowsVersion() {
    win::OSVERSIONINFOA info;
    memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    if (!win::GetVersionExA(&info)) return false;
    return IsVersionAtLeast61(info.dwMajorVersion, info.dwMinorVersion);
}
