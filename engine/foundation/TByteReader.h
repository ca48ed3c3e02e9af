#pragma once
// TByteReader and TByteWriter: the one bounds-checked way to take a binary
// file apart and to put one together. The reader walks a byte buffer it does
// not own; every read checks that its bytes are there, and a read that would
// pass the end reads nothing, answers 0 (or empty) and sets the failed flag,
// which stays set. Readers of files (save games, hiscores, packs) take the
// whole file into memory, read it through one TByteReader and test Failed()
// before they use anything. The writer appends to its own buffer. Integers
// are little-endian, floats IEEE 754 single precision. Any thread, one
// object per thread.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/TString.h"

class TByteReader {
public:
    TByteReader(const void* data, size_t size) : mData(static_cast<const uint8_t*>(data)), mSize(data ? size : 0) {}
    explicit TByteReader(const std::vector<uint8_t>& bytes) : TByteReader(bytes.data(), bytes.size()) {}

    uint8_t ReadU8();
    int32_t ReadI32();
    uint32_t ReadU32();
    uint16_t ReadU16();
    float ReadFloat();
    // Copies count bytes; on failure the buffer is zeroed.
    bool ReadBytes(void* out, size_t count);
    // A 32-bit length, then that many bytes, at most maxLength.
    TString ReadCountedText(uint32_t maxLength);
    // The bytes up to a terminator byte, which is consumed and not part of
    // the text; fails (and consumes nothing) when no terminator comes within
    // maxLength bytes or before the end.
    TString ReadTerminatedText(uint8_t terminator, size_t maxLength);
    // The next byte without consuming it; -1 at the end.
    int Peek() const { return mPos < mSize ? mData[mPos] : -1; }
    // Moves past count bytes; fails at the end.
    bool Skip(size_t count);

    bool Failed() const { return mFailed; }
    size_t Position() const { return mPos; }
    size_t Remaining() const { return mSize - mPos; }
    bool AtEnd() const { return mPos == mSize; }

private:
    // True when count more bytes are there; otherwise sets the failed flag.
    bool Need(size_t count);

    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
    bool mFailed = false;
};

class TByteWriter {
public:
    void WriteU8(uint8_t value) { mBytes.push_back(value); }
    void WriteI32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }
    void WriteU32(uint32_t value);
    void WriteU16(uint16_t value);
    void WriteFloat(float value);
    void WriteBytes(const void* data, size_t count);
    // The text's bytes, no terminator, no length.
    void WriteText(const TString& text) { WriteBytes(text.CStr(), size_t(text.Length())); }

    const std::vector<uint8_t>& Bytes() const { return mBytes; }
    size_t Size() const { return mBytes.size(); }

private:
    std::vector<uint8_t> mBytes;
};
