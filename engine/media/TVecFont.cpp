/*
 * Reads a font image in place. The constructor checks the header, the record table and each
 * glyph's outline stream, then works out per-glyph hashes, shrink factors, the ascent and the
 * descent. The getters read the 18-byte records on demand through Field. Records begin at byte 12:
 * the code at 0, int16 metrics at 4 to 12 and the stream offset at 14. FindGlyph's binary search
 * expects the records to be sorted by ascending code.
 */
#include "engine/media/TVecFont.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/foundation/TByteOrder.h"
#include "engine/foundation/TLog.h"

namespace {

// Turns file coordinates into font units: a stored 256 becomes 2.0.
constexpr float kUnit = 1.0f / 128.0f;

// Record field offsets.
constexpr size_t kLeft = 4, kRight = 6, kTop = 8, kBottom = 10, kAdvance = 12, kOffset = 14;

}  // namespace

long TVecFont::StreamLength(const uint8_t* data, size_t size) {
    // Total size of each command, by command byte (0 = not a command).
    static constexpr uint8_t kSizes[9] = {0, 1, 2, 2, 5, 5, 9, 4, 1};
    size_t at = 0;
    // Walks the stream one command at a time using the size table. For example, bytes 4,a,b,c,d,8
    // advance by 5 and then 1, and the result is 6.
    while (at < size) {
        const uint8_t command = data[at];
        if (command == 0 || command > 8) return long(at);
        if (size - at < kSizes[command]) return -1;
        at += kSizes[command];
        if (command == 8) return long(at);
    }
    // Running out of bytes exactly at size, with no end command, also counts as a broken stream.
    return -1;
}

uint64_t TVecFont::StreamHash(const uint8_t* data, long length) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (long i = 0; i < length; ++i) hash = (hash ^ data[i]) * 0x100000001B3ull;
    return hash;
}

TVecFont::TVecFont(uint8_t* image, size_t size) : mImage(image) {
    // A wrong magic leaves the font empty and logs nothing; the destructor still frees the image.
    if (!image || size < 4 || std::memcmp(image, "MVC4", 4) != 0) return;
    if (size < kHeaderSize) {
        Log("ERROR: TVecFont: the font image is too short (%zu bytes)", size);
        return;
    }
    const int count = ReadLE16(image + 4);
    // The count is at most 65535, so this product cannot overflow size_t.
    if (kHeaderSize + kRecordSize * size_t(count) > size) {
        Log("ERROR: TVecFont: %d glyph records do not fit a font image of %zu bytes", count, size);
        return;
    }
    mGlyphCount = count;
    mCodes = new uint32_t[count];
    mScales = new float[count];
    mValid = new bool[count];
    mHashes = new uint64_t[count];
    int broken = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t* record = image + kHeaderSize + kRecordSize * size_t(i);
        mCodes[i] = ReadLE32(record);
        mScales[i] = 1.0f;
        const uint32_t offset = ReadLE32(record + kOffset);
        // An offset at or past size never reaches StreamLength; with length -1 the glyph gets the
        // hash of an empty stream.
        const long length = offset < size ? StreamLength(image + offset, size - offset) : -1;
        mValid[i] = length >= 0;
        mHashes[i] = StreamHash(mValid[i] ? image + offset : nullptr, length);
        // Only the first broken glyph is named here; the total is logged after the loop when there
        // is more than one.
        if (!mValid[i] && broken++ == 0)
            Log("ERROR: TVecFont: the outline of glyph %u lies outside the font image; it draws nothing", mCodes[i]);
    }
    if (broken > 1) Log("ERROR: TVecFont: %d glyphs have outlines outside the font image", broken);

    const int w = FindGlyph('W');
    if (w >= 0) {
        // A negative top means extent above the baseline, so negating it gives the ascent.
        mAscent = -Field(w, kTop) * kUnit;
    } else {
        // Without a 'W', the tallest character of the ASCII range sets the
        // ascent.
        for (int i = 0; i < count && mCodes[i] < 128; ++i) mAscent = std::max(mAscent, -Field(i, kTop) * kUnit);
    }
    for (int i = 0; i < count; ++i) {
        // Unlike the ascent fallback, this scan visits every record and skips only non-ASCII codes
        // and the underscore.
        if (mCodes[i] < 128 && mCodes[i] != '_') mDescent = std::max(mDescent, Field(i, kBottom) * kUnit);
    }

    // GetPadding reads mAscent and mDescent, so both must be final by now. Example: ascent 0.7 and
    // descent 0.1 give line height 1.0, so above is 0.85 and below is 0.15. A glyph with top -1.02
    // then has a = 1.2 and scale 1/1.2.
    const float above = GetPadding(true) + mAscent;
    const float below = GetPadding(false) + mDescent;
    for (int i = 0; i < count; ++i) {
        // Extent above and below the baseline relative to the line box's
        // room; a glyph that overshoots is shrunk to fit. An empty room (a
        // font of flat glyphs) shrinks nothing.
        const float a = above > 0.0f ? -Field(i, kTop) * kUnit / above : 0.0f;
        const float d = below > 0.0f ? Field(i, kBottom) * kUnit / below : 0.0f;
        if (a > 1.0f || d > 1.0f) mScales[i] = 1.0f / std::max(a, d);
    }
}

TVecFont::~TVecFont() {
    std::free(mImage);
    delete[] mCodes;
    delete[] mScales;
    delete[] mValid;
    delete[] mHashes;
}

// There is no bounds check here; callers pass an index they have already checked.
int16_t TVecFont::Field(int glyph, size_t offset) const {
    return int16_t(ReadLE16(mImage + kHeaderSize + kRecordSize * size_t(glyph) + offset));
}

int TVecFont::FindGlyph(uint32_t code) const {
    int low = 0, high = mGlyphCount - 1;
    while (low <= high) {
        const int probe = (low + high) / 2;
        if (mCodes[probe] == code) return probe;
        if (mCodes[probe] < code)
            low = probe + 1;
        else
            high = probe - 1;
    }
    return -1;
}

const uint8_t* TVecFont::GetGlyphData(int glyph) const {
    if (glyph < 0 || glyph >= mGlyphCount || !mValid[glyph]) return nullptr;
    // mValid guarantees that the offset read again here lies inside the image.
    return mImage + ReadLE32(mImage + kHeaderSize + kRecordSize * size_t(glyph) + kOffset);
}

float TVecFont::GetAdvance(int glyph) const {
    return glyph >= 0 && glyph < mGlyphCount ? Field(glyph, kAdvance) * kUnit : 0.0f;
}

float TVecFont::GetLeft(int glyph) const {
    return glyph >= 0 && glyph < mGlyphCount ? Field(glyph, kLeft) * kUnit : 0.0f;
}

float TVecFont::GetRight(int glyph) const {
    return glyph >= 0 && glyph < mGlyphCount ? Field(glyph, kRight) * kUnit : 0.0f;
}

float TVecFont::GetTop(int glyph) const {
    return glyph >= 0 && glyph < mGlyphCount ? Field(glyph, kTop) * kUnit : 0.0f;
}

float TVecFont::GetBottom(int glyph) const {
    return glyph >= 0 && glyph < mGlyphCount ? Field(glyph, kBottom) * kUnit : 0.0f;
}

uint64_t TVecFont::GetGlyphHash(int glyph) const {
    // An index out of range gets the same hash as a glyph whose stream is unusable.
    return glyph >= 0 && glyph < mGlyphCount ? mHashes[glyph] : StreamHash(nullptr, 0);
}

float TVecFont::GetGlyphScale(int glyph) const { return glyph >= 0 && glyph < mGlyphCount ? mScales[glyph] : 1.0f; }

float TVecFont::GetPadding(bool top) const {
    // The body fraction is 0.8, so the line height is the body divided by 0.8. Top padding is 15%
    // of that height and bottom padding is 5%.
    const float lineHeight = (mAscent + mDescent) / GetBodyFraction();
    return top ? kTopPadding * lineHeight : kBottomPadding * lineHeight;
}
