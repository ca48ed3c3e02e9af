#pragma once
// Small platform services of the engine foundation: the packed colour, the
// MT19937 random generator, GUIDs and the computer identifier and the
// Windows version tests. The collation library is in TCollate.h.
#include <cstdint>

#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"

// 0xAARRGGBB.
class TColor {
public:
    TColor() : mValue(0) {}
    TColor(uint32_t value) : mValue(value) {}
    TColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
        : mValue(uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b) {}
    // Each component clamped to 0..1, times 255, truncated toward zero.
    explicit TColor(const TVec4& rgba);

    uint32_t Value() const { return mValue; }
    operator uint32_t() const { return mValue; }

    uint8_t GetAlpha() const { return uint8_t(mValue >> 24); }
    uint8_t GetRed() const { return uint8_t(mValue >> 16); }
    uint8_t GetGreen() const { return uint8_t(mValue >> 8); }
    uint8_t GetBlue() const { return uint8_t(mValue); }
    void SetAlpha(uint8_t v) { SetByte(24, v); }
    void SetRed(uint8_t v) { SetByte(16, v); }
    void SetGreen(uint8_t v) { SetByte(8, v); }
    void SetBlue(uint8_t v) { SetByte(0, v); }

private:
    void SetByte(int shift, uint8_t v) { mValue = (mValue & ~(0xFFu << shift)) | uint32_t(v) << shift; }
    uint32_t mValue;
};

// The MT19937 Mersenne Twister.
class TRandom {
public:
    static constexpr int kStateSize = 624;

    TRandom();
    // Seeded at once (init_genrand), without the default array seeding that Seed would overwrite:
    // a generator made for a handful of draws costs a third as much.
    explicit TRandom(uint32_t seed);
    void Seed(uint32_t seed);
    void SeedByArray(const uint32_t* words, int count);
    uint32_t Next();
    // A double in [0, 1) with 53 random bits, from two draws.
    double NextReal();
    // An integer from lo to hi (lo <= hi).
    int Range(int lo, int hi);

private:
    uint32_t mState[kStateSize];
    int mIndex;
};

// A new GUID as four u32 words in the GUID's memory order.
void CreateGuid(uint32_t out[4]);
// A new GUID as 32 lower-case hexadecimal digits.
TString CreateGuidString();
// 16 characters that identify this computer, the same on every run: derived
// from the first network adapter's hardware address, or from the system's
// machine identifier when there is no adapter.
TString GetComputerId();
// The identifier from eight bytes (the adapter address field).
TString ComputerIdFromBytes(const uint8_t bytes[8]);
// Where the machine identifier is read when no adapter is found; tests point
// it at a fixture.
void SetMachineIdPathForTesting(const char* path);

bool IsWindowsVistaOrLater();
bool IsWindowsXPOrLater();
bool IsNewWindowsVersion();
// The version rule of IsNewWindowsVersion: 6.1 or later.
bool IsVersionAtLeast61(uint32_t major, uint32_t minor);
