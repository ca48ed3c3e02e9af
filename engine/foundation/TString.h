#pragma once
// TString: the engine's string. A one-pointer handle to a shared,
// reference-counted block of UTF-8 text; copies share the block and a write
// to a shared block copies it first. A null handle is the empty string.
#include <cstdarg>
#include <cstdint>

class TString {
public:
    // Flag bits of FindChar, Find and Replace.
    enum : int {
        kNoCase = 1,     // compare ASCII letters case-insensitively
        kAll = 2,        // Replace: every occurrence, not only the first
        kBackwards = 4,  // search from the end; start counts from the end
    };

    TString();
    TString(const char* text);
    TString(const char* text, int count);
    TString(const TString& other);
    ~TString();

    TString& operator=(const TString& other);
    TString& operator=(const char* text);

    int Length() const;
    const char* CStr() const;
    char operator[](unsigned index) const;
    int ToInt() const;
    float ToFloat() const;

    int Compare(const TString& other) const;
    bool operator==(const TString& other) const { return Compare(other) == 0; }
    bool operator!=(const TString& other) const { return Compare(other) != 0; }
    bool operator<(const TString& other) const { return Compare(other) < 0; }
    // With a C string (null reads as empty): the answer a TString made from
    // it gives, without making one (a block and its characters on the heap,
    // for each comparison with a literal).
    int Compare(const char* other) const;
    bool operator==(const char* other) const { return Compare(other) == 0; }
    bool operator!=(const char* other) const { return Compare(other) != 0; }

    int FindChar(char c, int flags = 0, int start = 0) const;
    int Find(TString needle, int flags = 0, int start = 0) const;
    TString Substring(int start, int count = -1) const;

    TString operator+(const TString& other) const;
    TString operator+(char c) const;

    static TString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static TString FormatV(const char* format, va_list args);
    static TString FromCodePoint(uint32_t codePoint);

    TString& operator+=(const TString& other);
    TString& operator+=(char c);
    TString& Append(const char* bytes, int count);
    int Write(int pos, const char* bytes, int count, bool terminate);
    void Reserve(uint32_t size);
    TString& ToLower();
    TString& Erase(int start, int count = -1);
    TString& Replace(TString find, TString replacement, int flags = 0, int start = 0);
    TString& Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Number of handles sharing the block (0 for a null handle); for tests
    // and diagnostics.
    int RefCount() const;
    uint32_t Capacity() const;

private:
    struct Block {
        char* mChars;
        int32_t mRefCount;
        uint32_t mCapacity;
    };
    static Block* NewBlock(uint32_t capacity);
    static void Release(Block* block);
    void Detach();

    Block* mBlock;
};

inline TString operator+(const char* a, const TString& b) { return TString(a) + b; }

// Length of the UTF-8 sequence started by the lead byte at p (0 for a zero byte).
int Utf8CharLength(const char* p);
// Writes the UTF-8 form of a code point into out (at least 4 bytes); returns
// the number of bytes, or 0 for a code point that is refused.
int EncodeUtf8(uint32_t codePoint, char* out);
// Decodes the sequence at p into one code point; 0 for a broken sequence.
uint32_t Utf8ToCodePoint(const char* p);
// Three-way comparison of two texts: the collation library's order when it is
// installed beside the executable, else unsigned byte order.
int CollateStrings(const char* a, const char* b);
