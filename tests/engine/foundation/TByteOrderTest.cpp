// The little-endian readers and writer that every binary file reader uses.
#include <gtest/gtest.h>

#include "engine/foundation/TByteOrder.h"

namespace {

TEST(TByteOrder, ReadsLowByteFirstWithoutSignExtension) {
    // Plain char is signed here: bytes of 0x80 and above must not spread
    // their sign into the higher bytes.
    const char bytes[] = {'\x78', '\x56', '\x34', '\x12', '\xff', '\x80', '\xfe', '\xff'};
    EXPECT_EQ(ReadLE16(bytes), 0x5678u);
    EXPECT_EQ(ReadLE32(bytes), 0x12345678u);
    EXPECT_EQ(ReadLE16(bytes + 4), 0x80FFu);
    EXPECT_EQ(ReadLE32(bytes + 4), 0xFFFE80FFu);
    EXPECT_EQ(int16_t(ReadLE16(bytes + 6)), -2) << "signed fields read as int16_t of the unsigned value";
    // Any offset: no alignment is assumed.
    EXPECT_EQ(ReadLE32(bytes + 1), 0xFF123456u);
}

TEST(TByteOrder, WriteThenReadGivesTheValueBack) {
    for (uint32_t v : {0u, 1u, 0x80u, 0x12345678u, 0x80000000u, 0xFFFFFFFFu}) {
        unsigned char buffer[6] = {0xAA, 0, 0, 0, 0, 0xAA};
        WriteLE32(buffer + 1, v);
        EXPECT_EQ(buffer[1], v & 0xFF);
        EXPECT_EQ(ReadLE32(buffer + 1), v);
        EXPECT_EQ(buffer[0], 0xAA) << "writes exactly four bytes";
        EXPECT_EQ(buffer[5], 0xAA) << "writes exactly four bytes";
    }
}

}  // namespace
