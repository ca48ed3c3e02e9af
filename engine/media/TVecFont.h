#pragma once
// A vector font: a ".mvec" image (magic "MVC4") of glyph records and outline
// command streams, loaded whole and used in place. Coordinates in the file
// are 1/128 of a font unit; the getters answer font units.
//
// The loader checks the image against its own size: a glyph count that does
// not fit the image refuses the whole font (it stays empty), and a glyph
// whose outline offset or stream leaves the image draws nothing. A stream is
// read up to its end command or the first byte that is no command, so a
// reader never runs past the image.
#include <cstddef>
#include <cstdint>

class TVecFont {
public:
    // Builds the font from an image made with malloc; the font owns it from
    // then on (also when it is refused). Null gives an empty font.
    TVecFont(uint8_t* image, size_t size);
    ~TVecFont();
    TVecFont(const TVecFont&) = delete;
    TVecFont& operator=(const TVecFont&) = delete;

    // Index of the glyph with that code, -1 when absent.
    int FindGlyph(uint32_t code) const;
    // The glyph's outline stream; null outside 0..count-1 and for a glyph
    // without a usable stream.
    const uint8_t* GetGlyphData(int glyph) const;
    float GetAdvance(int glyph) const;
    float GetLeft(int glyph) const;
    float GetRight(int glyph) const;
    float GetTop(int glyph) const;
    float GetBottom(int glyph) const;
    // Factor that shrinks a glyph overshooting the line box; 1 outside.
    float GetGlyphScale(int glyph) const;
    // StreamHash of the glyph's outline stream, computed once on loading
    // (the image is never written); that of an empty stream for a glyph
    // without a usable one.
    uint64_t GetGlyphHash(int glyph) const;

    float GetAscent() const { return mAscent; }
    float GetDescent() const { return mDescent; }
    // Fraction of the line height taken by ascent + descent.
    static float GetBodyFraction() { return 1.0f - kTopPadding - kBottomPadding; }
    // Room above (top) or below the glyph body, in font units.
    float GetPadding(bool top) const;

    bool IsBold() const { return mBold; }
    float GetBoldWeight() const { return mBoldWeight; }
    void SetBold(bool bold) { mBold = bold; }
    void SetBoldWeight(float weight) { mBoldWeight = weight; }

    int GetGlyphCount() const { return mGlyphCount; }
    uint32_t GetCode(int glyph) const { return glyph >= 0 && glyph < mGlyphCount ? mCodes[glyph] : 0; }

    static constexpr float kTopPadding = 0.15f;
    static constexpr float kBottomPadding = 0.05f;
    static constexpr size_t kHeaderSize = 12;
    static constexpr size_t kRecordSize = 18;

    // Length of the outline stream at data, with at most size bytes
    // available: up to and including its end command, or up to (not
    // including) the first byte that is no command. -1 when a command's
    // operands run past size.
    static long StreamLength(const uint8_t* data, size_t size);
    // 64-bit FNV-1a of the first `length` bytes of a stream (none when
    // length is not positive): what tells two streams at one address apart.
    static uint64_t StreamHash(const uint8_t* data, long length);

private:
    int16_t Field(int glyph, size_t offset) const;

    uint8_t* mImage = nullptr;
    int mGlyphCount = 0;
    uint32_t* mCodes = nullptr;
    float* mScales = nullptr;
    uint64_t* mHashes = nullptr;
    // Per glyph: the stream is inside the image and ends there.
    bool* mValid = nullptr;
    float mAscent = 0.0f;
    float mDescent = 0.0f;
    bool mBold = false;
    float mBoldWeight = 1.0f;
};
