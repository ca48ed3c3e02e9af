/*
 * Unit tests for TString, a string whose copies share one reference-counted block until one of
 * them is written, and for the free UTF-8 and collation helpers beside it. The cases fix the edge
 * behaviour callers rely on: a default handle that reads as empty, searches steered by flags and a
 * start offset, clamped substring and erase ranges, capacity growth, decimal-only number parsing
 * and plain byte-order comparison. Each TEST builds its own values, so nothing is shared between
 * tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/foundation/TString.h"

// A default-constructed TString holds no block, yet every read treats it as empty text: length 0,
// CStr "", index 0 gives the terminator and searches give -1.
TEST(TString, NullHandleBehavesAsEmpty) {
    TString null;
    EXPECT_EQ(null.Length(), 0);
    EXPECT_STREQ(null.CStr(), "");
    EXPECT_EQ(null.Find("a"), -1);
    EXPECT_EQ(null.FindChar('a'), -1);
    EXPECT_EQ(null.Compare(TString("")), 0);
    EXPECT_LT(null.Compare(TString("a")), 0);
    EXPECT_EQ(null[0], 0);
    EXPECT_EQ(null.ToInt(), 0);
    // A null C pointer gives an empty block, not a null handle.
    TString fromNull(static_cast<const char*>(nullptr));
    EXPECT_EQ(fromNull.Length(), 0);
    // Even this empty block gets a capacity of 16, the same minimum that concatenation and the
    // first Write produce below.
    EXPECT_EQ(fromNull.Capacity(), 16u);
}

TEST(TString, CopiesShareUntilWritten) {
    TString a("HeLLo");
    TString b = a;
    EXPECT_EQ(a.RefCount(), 2);
    b.ToLower();
    EXPECT_STREQ(a.CStr(), "HeLLo");
    EXPECT_STREQ(b.CStr(), "hello");
    // The write gave b its own copy, so a holds its block alone again.
    EXPECT_EQ(a.RefCount(), 1);
    TString c = a;
    // Appending detaches in the same way as ToLower does.
    c += "!";
    EXPECT_STREQ(a.CStr(), "HeLLo");
    EXPECT_STREQ(c.CStr(), "HeLLo!");
}

TEST(TString, AssignFromOwnText) {
    TString s("abcdef");
    // The source points into s's own block, so assignment must read "cdef" before that block is
    // released or rewritten.
    s = s.CStr() + 2;
    EXPECT_STREQ(s.CStr(), "cdef");
    const TString& self = s;  // through a reference, as self-assignment happens in practice
    s = self;
    EXPECT_STREQ(s.CStr(), "cdef");
}

TEST(TString, FindCharAndFind) {
    struct Case {
        const char* text;
        char c;
        int flags;
        int start;
        int want;
    };
    // Each row is text, character, flags, start and expected index. Flags 1 matches regardless of
    // case ('B' finds 1 in "abc"). Flags 4 searches backwards, with start counted from the end: in
    // "a/b/c", start 0 finds the last '/' at 3, and start 2 skips it and finds 1.
    const Case chars[] = {
        {"a/b/c", '/', 4, 0, 3}, {"a/b/c", '/', 4, 2, 1}, {"a/b/c", '/', 0, 2, 3},
        {"abc", 'B', 1, 0, 1},   {"abc", 'B', 0, 0, -1},  {"abc", 'a', 0, 3, -1},
    };
    for (const Case& k : chars)
        EXPECT_EQ(TString(k.text).FindChar(k.c, k.flags, k.start), k.want) << k.text << " " << k.c;

    // Find takes flags before start, with the same meanings as in FindChar. An empty pattern
    // matches at 0 in non-empty text, but empty text gives -1 even for an empty pattern.
    EXPECT_EQ(TString("abc").Find("B", 1), 1);
    EXPECT_EQ(TString("abc").Find(""), 0);
    EXPECT_EQ(TString("abcabc").Find("bc", 0, 2), 4);
    EXPECT_EQ(TString("abcabc").Find("bc", 4, 0), 4);
    // Searching backwards from 2 before the end rules out the match at 4, so the earlier one at 1
    // is returned.
    EXPECT_EQ(TString("abcabc").Find("bc", 4, 2), 1);
    EXPECT_EQ(TString("abc").Find("abcd"), -1);
    EXPECT_EQ(TString("").Find(""), -1);
}

TEST(TString, SubstringEraseReplace) {
    // A count of -1 means up to the end, and a count past the end is clamped.
    EXPECT_STREQ(TString("abc").Substring(1, -1).CStr(), "bc");
    EXPECT_STREQ(TString("abc").Substring(1, 10).CStr(), "bc");
    TString empty = TString("abc").Substring(3, 1);
    EXPECT_STREQ(empty.CStr(), "");
    // Starting exactly at the length yields an owned empty block rather than a default handle.
    EXPECT_EQ(empty.RefCount(), 1);  // a real, empty block

    EXPECT_STREQ(TString("abc").Erase(1, -1).CStr(), "a");
    EXPECT_STREQ(TString("abc").Erase(0, 1).CStr(), "bc");
    // A start beyond the length leaves the text untouched.
    EXPECT_STREQ(TString("abc").Erase(5, 1).CStr(), "abc");

    // Without flags only the first match is replaced ("abab" gives "xab"). Flags 2 replaces every
    // match, and 3 also ignores case. Inserted text is never searched again, so "aa" grows to
    // "aaaa" rather than looping. An empty pattern changes nothing.
    EXPECT_STREQ(TString("a\\b\\c").Replace("\\", "/", 2).CStr(), "a/b/c");
    EXPECT_STREQ(TString("aa").Replace("a", "aa", 2).CStr(), "aaaa");
    EXPECT_STREQ(TString("abab").Replace("ab", "x").CStr(), "xab");
    EXPECT_STREQ(TString("xAyA").Replace("a", "", 3).CStr(), "xy");
    EXPECT_STREQ(TString("abc").Replace("", "x", 2).CStr(), "abc");
    // The replaced string does not touch other holders of the block.
    TString shared("a-b");
    TString other = shared;
    other.Replace("-", "+");
    EXPECT_STREQ(shared.CStr(), "a-b");
}

TEST(TString, ConcatenationAndCapacity) {
    TString a("ab");
    // A constructed string's capacity is its length plus the terminator: 2 + 1 = 3.
    EXPECT_EQ(a.Capacity(), 3u);
    TString sum = a + TString("cd");
    EXPECT_STREQ(sum.CStr(), "abcd");
    EXPECT_EQ(sum.Capacity(), 16u);
    EXPECT_STREQ((a + 'x').CStr(), "abx");
    // Appending a string to itself must copy the old "ab" before the block grows.
    a += a;
    EXPECT_STREQ(a.CStr(), "abab");
    TString n;
    n += 'z';
    // Only the given count of bytes is appended, so "yx" with 1 adds just 'y'.
    n.Append("yx", 1);
    EXPECT_STREQ(n.CStr(), "zy");
}

TEST(TString, WriteGrowsByDoubling) {
    TString buf;
    // Position -1 appends at the end, and the return value is the new end, 5 here.
    int pos = buf.Write(-1, "hello", 5, true);
    EXPECT_EQ(pos, 5);
    EXPECT_EQ(buf.Capacity(), 16u);
    std::string want = "hello";
    for (int i = 0; i < 10; ++i) {
        pos = buf.Write(pos, " world", 6, true);
        want += " world";
    }
    EXPECT_EQ(buf.CStr(), want);
    // The text is 5 + 10 × 6 = 65 bytes, and 66 with the terminator. Capacity therefore doubles
    // from 16 through 32 and 64 to 128.
    EXPECT_EQ(buf.Capacity(), 128u);
    // Without termination older text behind the bytes remains.
    buf.Write(0, "J", 1, false);
    EXPECT_EQ(buf.CStr()[0], 'J');
    // The length still counts the longer older text.
    EXPECT_EQ(buf.Length(), int(want.size()));
}

TEST(TString, FormatLongResults) {
    // The sizes fall either side of 4096 bytes, and each result must keep its full length.
    for (int n : {10, 4095, 4096, 5000}) {
        std::string big(size_t(n), 'x');
        TString s = TString::Format("%s", big.c_str());
        EXPECT_EQ(s.Length(), n);
    }
    TString p;
    p.Printf("%d-%s", 42, "z");
    EXPECT_STREQ(p.CStr(), "42-z");
}

TEST(TString, NumbersAreDecimalOnly) {
    struct Case {
        const char* text;
        int i;
        float f;
    };
    // ToInt stops at the first non-digit after optional spaces and sign, so "1.5e2" gives 1 and
    // "0x10" gives 0. ToFloat accepts a fraction and exponent, but not "inf" or "nan", which give
    // 0.
    const Case cases[] = {
        {"42", 42, 42.0f}, {"  -7x", -7, -7.0f}, {"1.5e2", 1, 150.0f}, {"0x10", 0, 0.0f},
        {"inf", 0, 0.0f},  {"nan", 0, 0.0f},     {"", 0, 0.0f},        {".5", 0, 0.5f},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(TString(k.text).ToInt(), k.i) << k.text;
        EXPECT_FLOAT_EQ(TString(k.text).ToFloat(), k.f) << k.text;
    }
}

TEST(TString, Utf8) {
    char out[4];
    // EncodeUtf8 returns the byte count it wrote, and 0 for 0xFEFF or anything past 0x10FFFF.
    EXPECT_EQ(EncodeUtf8(0xFEFF, out), 0);
    EXPECT_EQ(EncodeUtf8(0x110000, out), 0);
    ASSERT_EQ(EncodeUtf8(0x20AC, out), 3);
    EXPECT_EQ(std::string(out, 3), "\xE2\x82\xAC");
    EXPECT_EQ(Utf8ToCodePoint("\xE2\x82\xAC"), 0x20ACu);
    EXPECT_EQ(Utf8ToCodePoint("\xF0\x9F\x98\x80"), 0x1F600u);
    EXPECT_EQ(Utf8ToCodePoint("\xC3\xA9"), 0xE9u);
    EXPECT_EQ(Utf8ToCodePoint("\xE2\x82"), 0u);  // cut short by the terminator
    // A continuation byte with no lead byte also decodes to 0.
    EXPECT_EQ(Utf8ToCodePoint("\x80"), 0u);
    EXPECT_EQ(Utf8ToCodePoint("A"), 65u);
    // The length comes from the lead byte alone, since no following bytes are present.
    EXPECT_EQ(Utf8CharLength("\xF4"), 4);
    EXPECT_STREQ(TString::FromCodePoint(0xE9).CStr(), "\xC3\xA9");
    // FromCodePoint rejects 0xFFFF as EncodeUtf8 does, leaving an empty string.
    EXPECT_EQ(TString::FromCodePoint(0xFFFF).Length(), 0);
}

TEST(TString, ByteOrderWithoutCollationLibrary) {
    // Comparison is by unsigned byte: 'B' (0x42) sorts before 'a' (0x61), and a lead byte of 0xC3
    // sorts after both.
    EXPECT_LT(TString("B"), TString("a"));
    EXPECT_LT(TString("a"), TString("\xC3\xA9"));
    EXPECT_EQ(TString("abc"), TString("abc"));
    // CollateStrings returns 1 when its first argument sorts later.
    EXPECT_EQ(CollateStrings("b", "a"), 1);
}

// Comparing with a C string answers as comparing with a TString made from
// it would (a null pointer reads as empty, as TString(nullptr) does).
TEST(TString, ComparesWithCStringsAsWithStrings) {
    const struct {
        TString s;
        const char* c;
    } cases[] = {{TString("npc"), "npc"}, {TString("npc"), "tree"},  {TString("tree"), "npc"},
                 {TString(), ""},         {TString(), "a"},          {TString(""), nullptr},
                 {TString("a"), nullptr}, {TString("\xC3\xA9"), "e"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.s.CStr()) + " / " + (c.c ? c.c : "(null)"));
        // Each C-string overload must agree with the result of going through a temporary TString.
        EXPECT_EQ(c.s.Compare(c.c), c.s.Compare(TString(c.c)));
        EXPECT_EQ(c.s == c.c, c.s == TString(c.c));
        EXPECT_EQ(c.s != c.c, c.s != TString(c.c));
    }
}
