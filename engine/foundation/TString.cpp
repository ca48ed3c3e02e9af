/*
 * Holds text in a shared, reference-counted block, so copying or assigning a TString shares the
 * block instead of copying the characters. Every mutating method first calls Detach, which gives
 * this string its own copy while others still share the block (copy on write). A null block stands
 * for the empty text: Length gives 0 and CStr gives a static empty string. Ordering goes through
 * CollateStrings, which loads an optional collate handler once and otherwise uses strcmp. UTF-8
 * helpers at the end encode and decode single code points.
 */
#include "engine/foundation/TString.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/foundation/TCollate.h"

namespace {

// Returned by CStr when there is no block, so callers always get a terminated text.
const char kEmpty[1] = {0};
constexpr uint32_t kMinCapacity = 16;

inline char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// For example, 5 gives 16 and 40 stays 40.
uint32_t AtLeastMin(uint64_t n) { return n < kMinCapacity ? kMinCapacity : uint32_t(n); }

}  // namespace

// A new block holds the empty text and has one owner.
TString::Block* TString::NewBlock(uint32_t capacity) {
    Block* b = new Block;
    b->mChars = new char[capacity];
    b->mChars[0] = 0;
    b->mRefCount = 1;
    b->mCapacity = capacity;
    return b;
}

// Null is allowed; the characters and the block are freed only when their last owner lets go.
void TString::Release(Block* block) {
    if (block && --block->mRefCount == 0) {
        delete[] block->mChars;
        delete block;
    }
}

TString::TString() : mBlock(nullptr) {}

// Null gives an empty 16-byte block; any other text gets exactly n + 1 bytes, with no minimum (for
// example, "abc" gets a capacity of 4).
TString::TString(const char* text) {
    if (!text) {
        mBlock = NewBlock(kMinCapacity);
        return;
    }
    size_t n = strlen(text);
    mBlock = NewBlock(uint32_t(n + 1));
    memcpy(mBlock->mChars, text, n + 1);
}

TString::TString(const char* text, int count) {
    // A negative count or a null text gives an empty string; otherwise exactly count bytes are
    // copied, then a terminator is added.
    if (count < 0 || !text) count = 0;
    mBlock = NewBlock(AtLeastMin(uint64_t(count) + 1));
    if (count) memcpy(mBlock->mChars, text, size_t(count));
    mBlock->mChars[count] = 0;
}

TString::TString(const TString& other) : mBlock(other.mBlock) {
    if (mBlock) ++mBlock->mRefCount;
}

TString::~TString() { Release(mBlock); }

TString& TString::operator=(const TString& other) {
    // Returns early when both already share the block; otherwise the new share is counted before
    // the old one is released.
    if (other.mBlock == mBlock) return *this;
    Block* old = mBlock;
    mBlock = other.mBlock;
    if (mBlock) ++mBlock->mRefCount;
    Release(old);
    return *this;
}

TString& TString::operator=(const char* text) {
    // Build first: text may point into our own block.
    TString fresh(text);
    Block* old = mBlock;
    mBlock = fresh.mBlock;
    fresh.mBlock = nullptr;
    Release(old);
    return *this;
}

// Counted with strlen on each call, so the first zero byte ends the text.
int TString::Length() const { return mBlock ? int(strlen(mBlock->mChars)) : 0; }

const char* TString::CStr() const { return mBlock ? mBlock->mChars : kEmpty; }

char TString::operator[](unsigned index) const {
    if (!mBlock) return 0;
    // Only walks up to the index, not the whole text.
    if (strnlen(mBlock->mChars, size_t(index) + 1) <= index) return 0;
    return mBlock->mChars[index];
}

int TString::ToInt() const {
    if (!mBlock) return 0;
    return atoi(mBlock->mChars);
}

float TString::ToFloat() const {
    if (!mBlock) return 0.0f;
    // Decimal forms only, as the original runtime's atof read them: no
    // hexadecimal, no "inf" or "nan". Take the longest decimal prefix.
    const char* s = mBlock->mChars;
    while (isspace((unsigned char)*s)) ++s;
    const char* start = s;
    if (*s == '+' || *s == '-') ++s;
    bool digits = false;
    while (isdigit((unsigned char)*s)) {
        ++s;
        digits = true;
    }
    if (*s == '.') {
        ++s;
        while (isdigit((unsigned char)*s)) {
            ++s;
            digits = true;
        }
    }
    if (!digits) return 0.0f;
    if (*s == 'e' || *s == 'E') {
        const char* e = s + 1;
        if (*e == '+' || *e == '-') ++e;
        if (isdigit((unsigned char)*e)) {
            while (isdigit((unsigned char)*e)) ++e;
            s = e;
        }
    }
    // Copied so that strtod reads only the accepted prefix: "1.5e" gives 1.5, because an exponent
    // without digits is left out, and "." gives 0.
    std::string prefix(start, size_t(s - start));
    return float(strtod(prefix.c_str(), nullptr));
}

int TString::Compare(const TString& other) const {
    // Two strings sharing one block are equal without collating.
    if (mBlock == other.mBlock) return 0;
    return CollateStrings(CStr(), other.CStr());
}

// A null text compares as the empty text.
int TString::Compare(const char* other) const { return CollateStrings(CStr(), other ? other : ""); }

// A start outside [0, len) gives -1. Backwards, start counts from the end: with len 10 and start
// 2, the search runs from index 7 down to 0. kNoCase folds only ASCII letters.
int TString::FindChar(char c, int flags, int start) const {
    int len = Length();
    if (!mBlock || start < 0 || start >= len) return -1;
    const char* s = mBlock->mChars;
    bool noCase = flags & kNoCase;
    char want = noCase ? Upper(c) : c;
    if (flags & kBackwards) {
        for (int i = len - 1 - start; i >= 0; --i) {
            char ch = noCase ? Upper(s[i]) : s[i];
            if (ch == want) return i;
        }
        return -1;
    }
    for (int i = start; i < len; ++i) {
        char ch = noCase ? Upper(s[i]) : s[i];
        if (ch == want) return i;
    }
    return -1;
}

// Forward, this tries positions start to len - n. Backwards, it starts at len - n - start and goes
// down: with len 10, a 3-character needle and start 0, it starts at 7. An empty needle matches at
// the first position tried.
int TString::Find(TString needle, int flags, int start) const {
    int len = Length();
    if (len == 0 || start < 0 || start >= len) return -1;
    int n = needle.Length();
    const char* s = mBlock->mChars;
    const char* nd = needle.CStr();
    bool noCase = flags & kNoCase;
    auto matchAt = [&](int p) {
        for (int k = 0; k < n; ++k) {
            char a = s[p + k], b = nd[k];
            if (noCase) {
                a = Upper(a);
                b = Upper(b);
            }
            if (a != b) return false;
        }
        return true;
    };
    if (flags & kBackwards) {
        for (int p = len - n - start; p >= 0; --p)
            if (matchAt(p)) return p;
        return -1;
    }
    for (int p = start; p < len - n + 1; ++p)
        if (matchAt(p)) return p;
    return -1;
}

// A negative start counts as 0. A start at or past the end, or a count of 0, gives an empty
// string. A negative or too large count takes the rest, so "hello" with (1, -1) gives "ello".
TString TString::Substring(int start, int count) const {
    int len = Length();
    if (start < 0) start = 0;
    if (start >= len || count == 0) return TString("", 0);
    int rest = len - start;
    if (count < 0 || count > rest) count = rest;
    return TString(mBlock->mChars + start, count);
}

TString TString::operator+(const TString& other) const {
    int a = Length(), b = other.Length();
    TString r;
    // Always a new block, even when one side is empty.
    r.mBlock = NewBlock(AtLeastMin(uint64_t(a) + uint64_t(b) + 1));
    memcpy(r.mBlock->mChars, CStr(), size_t(a));
    memcpy(r.mBlock->mChars + a, other.CStr(), size_t(b));
    r.mBlock->mChars[a + b] = 0;
    return r;
}

TString TString::operator+(char c) const {
    int a = Length();
    TString r;
    r.mBlock = NewBlock(AtLeastMin(uint64_t(a) + 2));
    memcpy(r.mBlock->mChars, CStr(), size_t(a));
    r.mBlock->mChars[a] = c;
    r.mBlock->mChars[a + 1] = 0;
    return r;
}

TString TString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    TString r = FormatV(format, args);
    va_end(args);
    return r;
}

TString TString::FormatV(const char* format, va_list args) {
    if (!format) return TString("");
    // Output shorter than 4096 bytes is formatted on the stack. Otherwise vsnprintf has returned
    // the full length n, so n + 1 bytes are allocated and the text is formatted again from a fresh
    // va_copy, because a va_list cannot be read twice. A null format or a formatting error gives
    // "".
    char buffer[4096];
    va_list copy;
    va_copy(copy, args);
    int n = vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (n < 0) return TString("");
    if (n < int(sizeof buffer)) return TString(buffer);
    TString r;
    r.mBlock = NewBlock(uint32_t(n) + 1);
    va_copy(copy, args);
    vsnprintf(r.mBlock->mChars, size_t(n) + 1, format, copy);
    va_end(copy);
    return r;
}

TString TString::FromCodePoint(uint32_t codePoint) {
    char out[5] = {0};
    // EncodeUtf8 returns 0 for a code point it does not encode, which gives an empty string.
    int n = EncodeUtf8(codePoint, out);
    return TString(out, n);
}

void TString::Detach() {
    // Only when the block is shared: the text is copied into an exact-size block, and the old
    // block loses one share without being freed, because others still hold it.
    if (mBlock && mBlock->mRefCount > 1) {
        Block* shared = mBlock;
        size_t n = strlen(shared->mChars);
        mBlock = NewBlock(uint32_t(n + 1));
        memcpy(mBlock->mChars, shared->mChars, n + 1);
        --shared->mRefCount;
    }
}

// Always a new block, even when the current one is big enough; the capacity is at least 16 and at
// least len + 1, so "hello" with Reserve(3) gets 16.
void TString::Reserve(uint32_t size) {
    int len = Length();
    uint32_t cap = AtLeastMin(size);
    if (cap < uint32_t(len) + 1) cap = uint32_t(len) + 1;  // never cut the text
    Block* b = NewBlock(cap);
    memcpy(b->mChars, CStr(), size_t(len) + 1);
    Release(mBlock);
    mBlock = b;
}

TString& TString::operator+=(const TString& other) {
    // Hold our own share of the other text: it may be this very string.
    TString keep(other);
    // Detach comes first so that copies sharing the block do not see the append.
    Detach();
    int a = Length(), b = keep.Length();
    // Appending to a string with no block falls through, so that even an empty append leaves it a
    // block.
    if (b == 0 && mBlock) return *this;
    uint64_t need = uint64_t(a) + uint64_t(b) + 1;
    // Grows to exactly what is needed (at least 16), without the doubling that Write uses.
    if (!mBlock || mBlock->mCapacity < need) Reserve(uint32_t(need));
    memmove(mBlock->mChars + a, keep.CStr(), size_t(b));
    mBlock->mChars[a + b] = 0;
    return *this;
}

TString& TString::operator+=(char c) { return Append(&c, 1); }

TString& TString::Append(const char* bytes, int count) { return *this += TString(bytes, count); }

// A negative pos appends. When the block is too small, the capacity doubles from its current size:
// 16 with 40 needed goes to 32, then 64. With terminate false, a write inside the text keeps the
// rest, so "hello" with (1, "EY", 2, false) gives "hEYlo" and returns 3; with terminate true the
// result is "hEY".
int TString::Write(int pos, const char* bytes, int count, bool terminate) {
    Detach();
    int len = Length();
    if (pos < 0) pos = len;
    if (count < 0) count = 0;
    uint64_t need = uint64_t(pos) + uint64_t(count) + 1;
    if (!mBlock) {
        Reserve(uint32_t(need));
    } else if (mBlock->mCapacity < need) {
        uint64_t cap = mBlock->mCapacity ? mBlock->mCapacity : kMinCapacity;
        while (cap < need) cap *= 2;
        Reserve(uint32_t(cap));
    }
    if (pos > len) {
        // Writing past the end: fill the gap so no stale bytes are exposed.
        memset(mBlock->mChars + len, ' ', size_t(pos - len));
        if (!terminate) mBlock->mChars[pos + count] = 0;
    }
    if (count) memmove(mBlock->mChars + pos, bytes, size_t(count));
    if (terminate || pos + count > len) mBlock->mChars[pos + count] = 0;
    return pos + count;
}

TString& TString::ToLower() {
    Detach();
    if (!mBlock) return *this;
    for (char* p = mBlock->mChars; *p; ++p)
        if (*p >= 'A' && *p <= 'Z') *p = char(*p - 'A' + 'a');
    return *this;
}

TString& TString::Erase(int start, int count) {
    Detach();
    int len = Length();
    if (!mBlock || start < 0 || start >= len) return *this;
    // A negative count, or one that reaches the end, cuts the text at start. Otherwise the tail
    // and its terminator move down, so "abcdef" with (2, 2) gives "abef".
    if (count < 0 || start + count >= len) {
        mBlock->mChars[start] = 0;
        return *this;
    }
    memmove(mBlock->mChars + start, mBlock->mChars + start + count, size_t(len - start - count) + 1);
    return *this;
}

TString& TString::Replace(TString find, TString replacement, int flags, int start) {
    Detach();
    if (!mBlock) return *this;
    int findLen = find.Length();
    int repLen = replacement.Length();
    // An empty search text leaves the string unchanged.
    if (findLen == 0) return *this;  // nothing to look for
    int d = repLen - findLen;
    int pos = start;
    for (;;) {
        // kAll is removed here because Find takes it as nothing; the loop itself handles repeats.
        int at = Find(find, flags & ~kAll, pos);
        if (at < 0) break;
        int len = Length();
        // The block grows before the tail is shifted, so a longer replacement never writes past
        // the capacity.
        if (d > 0 && uint64_t(len) + uint64_t(d) + 1 > mBlock->mCapacity) Reserve(uint32_t(len + d + 1));
        char* s = mBlock->mChars;
        if (d != 0) memmove(s + at + repLen, s + at + findLen, size_t(len - at - findLen) + 1);
        memcpy(s + at, replacement.CStr(), size_t(repLen));
        if (!(flags & kAll)) break;
        // Forward, the search goes on after the inserted text, so a replacement that contains the
        // search text is not matched again. For example, "aXbX" with "X" replaced by "YY" under
        // kAll gives "aYYbYY".
        pos = at + repLen;
        if (flags & kBackwards) {
            // Backwards, the start counts from the end: continue before this hit.
            if (at == 0) break;
            pos = Length() - findLen - at + 1;
        }
    }
    return *this;
}

TString& TString::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    *this = FormatV(format, args);
    va_end(args);
    return *this;
}

// Both this and Capacity give 0 for a string with no block.
int TString::RefCount() const { return mBlock ? mBlock->mRefCount : 0; }

uint32_t TString::Capacity() const { return mBlock ? mBlock->mCapacity : 0; }

// Judges the lead byte only, without checking the bytes after it: a zero byte gives 0, and any
// byte below 0xC0, including a stray continuation byte, counts as 1.
int Utf8CharLength(const char* p) {
    unsigned char c = (unsigned char)*p;
    if (c == 0) return 0;
    if (c < 0xC0) return 1;
    if (c < 0xE0) return 2;
    if (c < 0xF0) return 3;
    return 4;
}

// Writes up to 4 bytes and no terminator. It returns 0, writing nothing, for the three excluded
// values and for anything from 0x110000 up; for example, U+00E9 gives the two bytes C3 A9.
int EncodeUtf8(uint32_t cp, char* out) {
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        if (cp == 0xFFFE || cp == 0xFEFF || cp == 0xFFFF) return 0;
        out[0] = char(0xE0 | (cp >> 12));
        out[1] = char(0x80 | ((cp >> 6) & 0x3F));
        out[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    if (cp < 0x110000) {
        out[0] = char(0xF0 | (cp >> 18));
        out[1] = char(0x80 | ((cp >> 12) & 0x3F));
        out[2] = char(0x80 | ((cp >> 6) & 0x3F));
        out[3] = char(0x80 | (cp & 0x3F));
        return 4;
    }
    return 0;
}

// Returns 0 at the end of the text, for a stray lead or continuation byte read as one byte, and
// for a sequence cut short by a byte below 0x80.
uint32_t Utf8ToCodePoint(const char* p) {
    static const uint32_t kOffsets[5] = {0, 0, 0x3080u, 0xE2080u, 0x3C82080u};
    int n = Utf8CharLength(p);
    if (n == 0) return 0;
    const unsigned char* u = (const unsigned char*)p;
    if (n == 1) return u[0] >= 0x80 ? 0 : u[0];
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && u[i] < 0x80) return 0;  // also stops at a zero byte
        v = (v << 6) + u[i];
    }
    return v - kOffsets[n];
}

int CollateStrings(const char* a, const char* b) {
    static bool tried = false;
    static TDllCollateHandler* handler = nullptr;
    // The handler is loaded only once; a null result is remembered too, and the strcmp result is
    // then reduced to -1, 0 or 1.
    if (!tried) {
        tried = true;
        handler = LoadCollateHandler();
    }
    if (handler) return handler->Compare(a, b);
    int r = strcmp(a, b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
