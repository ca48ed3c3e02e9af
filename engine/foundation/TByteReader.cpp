// TByteReader and TByteWriter: bounds-checked little-endian reads from a
// byte buffer and appends to one.
#include "engine/foundation/TByteReader.h"

#include <cstring>

#include "engine/foundation/TByteOrder.h"

bool TByteReader::Need(size_t count) {
    // The test is written as count > mSize - mPos, so a huge count cannot overflow. With mSize 10
    // and mPos 8, Need(4) fails because 4 > 2, and every later read fails too.
    if (mFailed || count > mSize - mPos) {
        mFailed = true;
        return false;
    }
    return true;
}

uint8_t TByteReader::ReadU8() {
    if (!Need(1)) return 0;
    return mData[mPos++];
}

uint16_t TByteReader::ReadU16() {
    if (!Need(2)) return 0;
    uint16_t v = ReadLE16(mData + mPos);
    mPos += 2;
    return v;
}

uint32_t TByteReader::ReadU32() {
    if (!Need(4)) return 0;
    uint32_t v = ReadLE32(mData + mPos);
    mPos += 4;
    return v;
}

int32_t TByteReader::ReadI32() { return static_cast<int32_t>(ReadU32()); }

// The 32 bits are copied into the float unchanged; a failed read gives bits 0, which is 0.0f.
float TByteReader::ReadFloat() {
    uint32_t bits = ReadU32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

bool TByteReader::ReadBytes(void* out, size_t count) {
    if (!Need(count)) {
        // A zero count never touches out, so a null out is allowed then.
        if (count) std::memset(out, 0, count);
        return false;
    }
    if (count) std::memcpy(out, mData + mPos, count);
    mPos += count;
    return true;
}

TString TByteReader::ReadCountedText(uint32_t maxLength) {
    size_t start = mPos;
    uint32_t length = ReadU32();
    if (mFailed) return TString();
    // A length above maxLength, or longer than the bytes left, sets failed and moves back to
    // before the length, so Position() shows where the text began.
    if (length > maxLength || !Need(length)) {
        mFailed = true;
        mPos = start;
        return TString();
    }
    TString text(reinterpret_cast<const char*>(mData + mPos), int(length));
    mPos += length;
    return text;
}

TString TByteReader::ReadTerminatedText(uint8_t terminator, size_t maxLength) {
    if (mFailed) return TString();
    // The search covers the bytes left or maxLength, whichever is fewer. With maxLength 3 and
    // bytes "abc" then the terminator, it fails and mPos is unchanged.
    size_t limit = mSize - mPos < maxLength ? mSize - mPos : maxLength;
    for (size_t i = 0; i < limit; ++i) {
        if (mData[mPos + i] == terminator) {
            TString text(reinterpret_cast<const char*>(mData + mPos), int(i));
            // Adding i + 1 also consumes the terminator.
            mPos += i + 1;
            return text;
        }
    }
    mFailed = true;
    return TString();
}

bool TByteReader::Skip(size_t count) {
    if (!Need(count)) return false;
    mPos += count;
    return true;
}

void TByteWriter::WriteU32(uint32_t value) {
    uint8_t b[4];
    WriteLE32(b, value);
    mBytes.insert(mBytes.end(), b, b + 4);
}

// The low byte goes first: 0x1234 appends 0x34 then 0x12, as ReadU16 expects.
void TByteWriter::WriteU16(uint16_t value) {
    mBytes.push_back(static_cast<uint8_t>(value));
    mBytes.push_back(static_cast<uint8_t>(value >> 8));
}

void TByteWriter::WriteFloat(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteU32(bits);
}

// A zero count appends nothing and never reads data.
void TByteWriter::WriteBytes(const void* data, size_t count) {
    const auto* p = static_cast<const uint8_t*>(data);
    if (count) mBytes.insert(mBytes.end(), p, p + count);
}
