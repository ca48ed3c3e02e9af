// The bounds-checked byte reader and the writer it reads back.
#include <gtest/gtest.h>

#include "engine/foundation/TByteReader.h"

// ReadTerminatedText('*') reads the "ab" written with a following '*'. WriteU32(3) followed by
// "xyz" is the form ReadCountedText takes: a 32-bit length, then that many bytes.
TEST(TByteReader, ReadsBackWhatTheWriterWrote) {
    TByteWriter out;
    out.WriteU8(7);
    out.WriteI32(-2);
    out.WriteU16(0xBEEF);
    out.WriteFloat(1.5f);
    out.WriteText("ab");
    out.WriteU8('*');
    out.WriteU32(3);
    out.WriteText("xyz");
    // -2 as a 32-bit value is FE FF FF FF with the low byte first, placed right after the one-byte
    // 7.
    const uint8_t le[] = {0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(0, memcmp(out.Bytes().data() + 1, le, 4)) << "little-endian";

    TByteReader in(out.Bytes());
    EXPECT_EQ(7, in.ReadU8());
    EXPECT_EQ(-2, in.ReadI32());
    EXPECT_EQ(0xBEEF, in.ReadU16());
    EXPECT_EQ(1.5f, in.ReadFloat());
    EXPECT_EQ(TString("ab"), in.ReadTerminatedText('*', 100));
    EXPECT_EQ(TString("xyz"), in.ReadCountedText(10));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_FALSE(in.Failed());
}

// A read that does not fit returns 0, leaves the position at 0 and sets the failed state. From
// then on, reads return 0 or false even when they would fit, and ReadBytes writes 0 into its
// target.
TEST(TByteReader, NeverReadsPastTheEndAndStaysFailed) {
    const uint8_t bytes[] = {1, 2, 3};
    TByteReader in(bytes, sizeof bytes);
    EXPECT_EQ(0, in.ReadI32());
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(0u, in.Position());
    // Later reads that would fit still answer nothing.
    EXPECT_EQ(0, in.ReadU8());
    uint8_t buffer[2] = {9, 9};
    EXPECT_FALSE(in.ReadBytes(buffer, 2));
    EXPECT_EQ(0, buffer[0]);
}

// A terminated text fails when no terminator comes before the end or when the terminator lies past
// the limit; "ab*" with limit 3 passes. A counted text fails when its length runs past the data or
// exceeds the limit. A 0xFFFFFFFF length must fail even with a 0xFFFFFFFF limit.
TEST(TByteReader, TextLimits) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool counted;
        uint32_t limit;
        bool ok;
    } cases[] = {
        {{'a', 'b', 'c'}, false, 10, false},            // no terminator before the end
        {{'a', 'b', 'c', '*'}, false, 3, false},        // terminator past the limit
        {{'a', 'b', '*'}, false, 3, true},              // terminator at the limit
        {{5, 0, 0, 0, 'a', 'b'}, true, 10, false},      // length past the end
        {{3, 0, 0, 0, 'a', 'b', 'c'}, true, 2, false},  // length over the limit
        {{0xFF, 0xFF, 0xFF, 0xFF}, true, 0xFFFFFFFF, false},
    };
    for (const Case& c : cases) {
        TByteReader in(c.bytes);
        if (c.counted)
            in.ReadCountedText(c.limit);
        else
            in.ReadTerminatedText('*', c.limit);
        EXPECT_EQ(!c.ok, in.Failed()) << c.bytes.size() << " bytes, limit " << c.limit;
    }
}

// A null buffer is empty whatever size is given: AtEnd is true, Peek returns -1 and Skip fails.
TEST(TByteReader, NullBufferIsEmpty) {
    TByteReader in(nullptr, 12);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(-1, in.Peek());
    EXPECT_FALSE(in.Skip(1));
}
