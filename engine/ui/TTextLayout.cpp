/*
 * Lays out markup text into lines of styled runs and draws them through the vector drawer. The
 * Builder walks the text once: tags update the shared TMarkupState, UTF-8 characters are measured
 * in quarter pixels, and a run ends at a tag, at a switch between the markup font and the fallback
 * font, or at a line end. Overfull lines break at a soft hyphen, a blank, after a slash or between
 * characters. Layout then stores each run's glyph indices, so Draw only walks lines and runs,
 * setting colours, strokes and an origin per run before drawing glyphs, caret bars and underlines.
 * The setters lay out again only when their value changes; bounds, link lookup and hover read the
 * stored lines.
 */
#include "engine/ui/TTextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSaturated.h"
#include "engine/foundation/TSettings.h"
#include "engine/media/TNbMiniVecDraw.h"
#include "engine/media/TRenderer.h"
#include "engine/media/TTexture.h"
#include "engine/media/TVecFont.h"
#include "engine/ui/TFontCache.h"

namespace {

// Used for a run only when its markup font lacks a character that this font has.
constexpr const char kFallbackFont[] = "fonts/default.mvec";
// Bounds the copy so that a "<" with a far-off or absent ">" cannot copy the rest of the text into
// one tag.
constexpr size_t kMaxTagLength = 128;
// The caret's width in quarter pixels.
constexpr int32_t kCaretWidth = 8;

// The nearest integer, halves away from zero, kept inside the int range.
int32_t Round(double v) {
    // NaN is the only value unequal to itself; it maps to 0 instead of reaching an undefined
    // conversion.
    if (!(v == v)) return 0;
    v = std::round(v);
    // The clamp comes before the cast because converting an out-of-range double to int is
    // undefined; 3e9 gives INT32_MAX.
    if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// Same clamping as Round, but the cast drops the fraction toward zero: -2.7 gives -2, 2.7 gives 2.
int32_t Trunc(double v) {
    if (!(v == v)) return 0;
    if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// Whole pixels of a quarter-pixel pen position.
int32_t Pixels(float quarters) { return Round(quarters) / 4; }

// One character of the text: its code point and the byte after it. A broken
// sequence is one byte of code point U+FFFD; nothing is read at or past len.
uint32_t Decode(const char* s, int32_t len, int32_t at, int32_t* next) {
    // Read as unsigned so that lead and continuation bytes compare as 0x80 and above.
    const auto* u = reinterpret_cast<const unsigned char*>(s);
    const unsigned char c = u[at];
    *next = at + 1;
    if (c < 0x80) return c;
    int n = 0;
    uint32_t cp = 0, min = 0;
    // 0xC0 and 0xC1 could only start overlong forms, and 0x80..0xBF are continuation bytes, so
    // they fall to the final branch, as do 0xF5 and above.
    if (c >= 0xC2 && c < 0xE0) {
        n = 1, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c < 0xF0) {
        n = 2, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c < 0xF5) {
        n = 3, cp = c & 0x07, min = 0x10000;
    } else {
        return 0xFFFD;
    }
    // The sequence needs bytes at..at+n, all below len. With len 3, at 1 and a three-byte lead (n
    // 2), at+n is 3, so the result is U+FFFD and *next stays at 2.
    if (at + n >= len) return 0xFFFD;
    for (int i = 1; i <= n; ++i) {
        if ((u[at + i] & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (u[at + i] & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values past U+10FFFF and
    // surrogates. Only a valid sequence moves *next past its continuation bytes, so each bad byte
    // becomes one replacement character.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return 0xFFFD;
    *next = at + 1 + n;
    return cp;
}

// The tags, in the order in which a tag's text is matched against them.
enum TagKind {
    // Matching is by prefix, so "br" must stay ahead of "b" or "<br>" would read as bold; "<bold>"
    // still reads as "b".
    kTagBr,
    kTagEndP,
    kTagA,
    kTagEndA,
    kTagB,
    kTagEndB,
    kTagI,
    kTagEndI,
    kTagU,
    kTagEndU,
    kTagCursor,
    kTagCenter,
    kTagEndCenter,
    kTagLeft,
    kTagEndLeft,
    kTagRight,
    kTagEndRight,
    kTagFont,
    kTagEndFont,
    kTagOutline,
    kTagEndOutline,
    kTagTab,
    kTagUnknown
};
// Indexed by TagKind: the names must keep the enum's order and count, kTagUnknown excluded.
const char* const kTagNames[] = {"br",     "/p",   "a",      "/a",      "b",        "/b",   "i",     "/i",
                                 "u",      "/u",   "cursor", "center",  "/center",  "left", "/left", "right",
                                 "/right", "font", "/font",  "outline", "/outline", "tab"};

// The result of ReadTag; kind stays kTagUnknown when no name matches.
struct Tag {
    TagKind kind = kTagUnknown;
    std::string text;  // from the "<": blanks outside quotes dropped, names lower-cased
    int32_t next = 0;  // the byte after the tag
};

// Reads the tag that starts with the "<" at index. The copy stops after the
// first ">" or after kMaxTagLength stored characters; the text after a cut
// tag is laid out as ordinary text.
Tag ReadTag(const char* s, int32_t len, int32_t index) {
    Tag tag;
    bool quoted = false, keepCase = false;
    int32_t i = index;
    while (i < len && tag.text.size() < kMaxTagLength) {
        const char c = s[i++];
        // A blank ends the case-keeping that "=" started, so `<FONT face="A B">` is stored as
        // `<font face="A b">`; outside quotes the blank itself is dropped.
        if (c == ' ') {
            keepCase = false;
            if (!quoted) continue;
        } else if (c == '"' || c == '\'') {
            // Either quote character flips the state; an apostrophe inside a double-quoted value
            // flips it too.
            quoted = !quoted;
        } else if (c == '=') {
            keepCase = true;
        }
        tag.text += (keepCase || c < 'A' || c > 'Z') ? c : char(c - 'A' + 'a');
        // The ">" is stored before the loop stops, even inside quotes.
        if (c == '>') break;
    }
    // Where FillRun resumes: the byte after the ">" or after the last copied byte of a cut tag.
    tag.next = i;
    for (int k = 0; k < kTagUnknown; ++k) {
        // Compares from the byte after "<". The text always holds at least the "<", so position 1
        // is never past its end; a shorter text gives a shorter substring, which never equals the
        // name.
        if (tag.text.compare(1, std::strlen(kTagNames[k]), kTagNames[k]) == 0) {
            tag.kind = TagKind(k);
            break;
        }
    }
    return tag;
}

// The quoted value after the first occurrence of the attribute's name.
bool Attribute(const std::string& tag, const char* name, std::string* value) {
    // The name is found anywhere in the tag, in the tag's own name or inside another value too,
    // with no check for a following "=".
    const size_t at = tag.find(name);
    if (at == std::string::npos) return false;
    const size_t from = at + std::strlen(name);
    // A single quote is looked for only when no double quote follows the name; the value closes at
    // the same character. `<br pad="12">` gives "12".
    size_t open = tag.find('"', from);
    if (open == std::string::npos) open = tag.find('\'', from);
    if (open == std::string::npos) return false;
    const size_t close = tag.find(tag[open], open + 1);
    if (close == std::string::npos) return false;
    *value = tag.substr(open + 1, close - open - 1);
    return true;
}

// A decimal integer; anything unparsable reads as 0, and a value beyond the
// int range is cut to it.
int32_t ParseInt(const std::string& v) {
    size_t i = 0;
    bool negative = false;
    // At most one sign is read.
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
    int64_t n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        n = n * 10 + (v[i] - '0');
        // Clamped at each digit so the int64 never overflows: "-99999999999" reads as -2147483647.
        if (n > int64_t(std::numeric_limits<int32_t>::max())) n = std::numeric_limits<int32_t>::max();
    }
    // Reading stops at the first non-digit, so "12px" gives 12 and "" gives 0.
    return int32_t(negative ? -n : n);
}

// -1 marks a character that is not a hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" (the "#" optional); with withAlpha, exactly eight digits carry
// the alpha in the last two. Otherwise alpha 1.
TVec4 ParseColor(std::string v, bool withAlpha) {
    if (!v.empty() && v[0] == '#') v.erase(0, 1);
    bool allHex = true;
    for (char c : v) allHex = allHex && HexDigit(c) >= 0;
    uint32_t value = 0;
    // Eight digits are read as rrggbbaa: "ff000080" is opaque red with alpha 128/255. Any other
    // form goes to the six-digit path below.
    if (withAlpha && allHex && v.size() == 8) {
        for (char c : v) value = (value << 4) | uint32_t(HexDigit(c));
        return TVec4(float((value >> 24) & 0xFF) / 255.0f, float((value >> 16) & 0xFF) / 255.0f,
                     float((value >> 8) & 0xFF) / 255.0f, float(value & 0xFF) / 255.0f);
    }
    // Only leading hex digits count, six at most, and fewer are not padded: "fff" gives 0x000FFF,
    // red 0, green 0x0F, blue 0xFF. Without withAlpha an eight-digit value keeps its first six
    // digits.
    for (size_t i = 0; i < v.size() && i < 6 && HexDigit(v[i]) >= 0; ++i)
        value = (value << 4) | uint32_t(HexDigit(v[i]));
    return TVec4(float((value >> 16) & 0xFF) / 255.0f, float((value >> 8) & 0xFF) / 255.0f,
                 float(value & 0xFF) / 255.0f, 1.0f);
}

// Quarter pixels per font unit: 4 times the size times the body fraction, over ascent plus
// descent. A missing font or a non-positive body gives 0, so widths then add nothing.
float RunScale(const TVecFont* font, int32_t size) {
    if (!font) return 0.0f;
    const float body = font->GetAscent() + font->GetDescent();
    return body > 0.0f ? 4.0f * float(size) * TVecFont::GetBodyFraction() / body : 0.0f;
}

// A filled rectangle as an outline stream (coordinates in font units).
void RectPath(uint8_t out[28], int x0, int y0, int x1, int y1) {
    // The stream is two header bytes, then five points, each an opcode (4 for the first, 5 for the
    // rest) and two little-endian 16-bit coordinates, then the end byte 8: 2 + 25 + 1 = 28 bytes.
    size_t n = 0;
    out[n++] = 2;
    out[n++] = 1;
    const int corners[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    for (int i = 0; i < 5; ++i) {
        out[n++] = i == 0 ? 4 : 5;
        for (int v : corners[i]) {
            // Coordinates are clamped to ±255 before the factor of 128, so every value (at most
            // ±32640) fits an int16.
            const auto u = uint16_t(int16_t(std::max(-255, std::min(255, v)) * 128));
            out[n++] = uint8_t(u & 0xFF);
            out[n++] = uint8_t(u >> 8);
        }
    }
    out[n] = 8;
}

}  // namespace

// ------------------------------------------------------------ parser state

void TMarkupState::Reset(TString face, int32_t size, TVec4 color) {
    // Clears every font level so no face, size or colour from a former pass survives above level
    // 0.
    for (TFontSpec& f : fonts) f = TFontSpec();
    fonts[0].face = face;
    fonts[0].size = size;
    fonts[0].color = color;
    fontDepth = 0;
    bold = italic = underline = false;
    for (int32_t& a : alignStack) a = 0;
    // -1 at the bottom means "no markup alignment": FinishLine then uses the layout's flags.
    alignStack[0] = -1;
    alignDepth = 0;
    linkId = TString();
    linkColor = TVec4();
    outlineSize = 0.0f;
    outlineColor = TVec4();
}

// A run keeps this snapshot so that Break can restore the state it had when text after a break
// point is laid out again.
TMarkupStyle TMarkupState::GetStyle() const {
    TMarkupStyle s;
    s.fontDepth = fontDepth;
    s.font = fonts[fontDepth];
    s.bold = bold;
    s.italic = italic;
    s.underline = underline;
    s.linkId = linkId;
    s.linkColor = linkColor;
    s.outlineSize = outlineSize;
    s.outlineColor = outlineColor;
    return s;
}

// Only the font at the saved depth is written back; the levels above it and the alignment stack
// stay as they are.
void TMarkupState::SetStyle(const TMarkupStyle& s) {
    fontDepth = s.fontDepth;
    fonts[fontDepth] = s.font;
    bold = s.bold;
    italic = s.italic;
    underline = s.underline;
    linkId = s.linkId;
    linkColor = s.linkColor;
    outlineSize = s.outlineSize;
    outlineColor = s.outlineColor;
}

// ------------------------------------------------------------ layout pass

// One layout pass over the text: lines are filled with runs position by
// position, and an overfull line breaks at a soft hyphen, a blank, after a
// slash (a folder's path breaks between its names) or between two
// characters.
class TTextLayout::Builder {
public:
    // mLastGt is the last ">" in the text; FillRun treats a "<" as a tag only before it, so in
    // "a<b" the "<" is drawn.
    explicit Builder(TTextLayout& layout)
        : mLayout(layout), mState(layout.mState), mS(layout.mText.CStr()), mLen(layout.mText.Length()) {
        // A "<" is a tag only when a ">" follows somewhere.
        mLastGt = -1;
        for (int32_t i = mLen - 1; i >= 0; --i) {
            if (mS[i] == '>') {
                mLastGt = i;
                break;
            }
        }
    }

    void Run();

private:
    // None keeps filling the line, Line ends it, and Align ends it and makes later lines take the
    // alignment now on top.
    enum class End { None, Line, Align };

    // The state of the line being filled.
    struct Line {
        // Pen positions here are in quarter pixels.
        float penX = 0.0f;
        // Zero or negative: the overshoot of the last glyph's ink past its advance, taken back
        // before the next glyph.
        float pending = 0.0f;  // the ink's right edge minus the advance of the last glyph
        bool firstGlyph = true;
        // The italic state of the line's previous run, compared in NewRun.
        bool italic = false;
        float runItalic = 0.0f;  // italic compensation added at the start of the current run
        // Characters of this line that are not newlines; 1 means the current character is the
        // first.
        int32_t lineChars = 0;
        // The last place the line may break: the text up to breakEnd (not
        // included) stays, the next line starts at breakNext. A blank is
        // left out; a slash stays at the line's end.
        int32_t breakEnd = -1, breakNext = 0;
        float xAtBreak = 0.0f;
        // The last soft hyphen since the last blank or slash; -1 when none.
        int32_t softHyphen = -1, softHyphenNext = 0;
        size_t softHyphenRun = 0;  // index in the line of the run the hyphen ended
        float xAtHyphen = 0.0f;
        // The outline sizes of the line's first and last glyphs, which widen the room the line
        // needs.
        float firstOutline = 0.0f, lastOutline = 0.0f;
        // The pen shift given to the line's first glyph; FinishLine adds it to the line's offset.
        float firstAdd = 0.0f;
        // Extra height from a "pad" attribute of the <br> that ends the line.
        int32_t pad = 0;
    };

    TTextRun NewRun();
    End FillRun(TTextRun& run, TTextLine& line);
    End ApplyTag(const Tag& tag, TTextRun& run);
    End Break(TTextRun& run, TTextLine& line, int32_t next);
    void FinishRun(TTextRun& run, TTextLine& line);
    void FinishLine(TTextLine& line, bool alignEnded);
    void PushFont(const Tag& tag);
    void PushAlign(int32_t code);
    // Whether a stack at that depth takes one more entry; logs when not.
    bool HasRoom(int32_t depth, const char* what);

    TTextLayout& mLayout;
    TMarkupState& mState;
    const char* mS;
    int32_t mLen;
    int32_t mLastGt;
    // The byte being laid out; it only moves forward, except where Break sends it back to a break
    // point.
    int32_t mIndex = 0;
    TVecFont* mFallback = nullptr;
    // Chosen by FillRun when it ends a run; read by the next NewRun.
    bool mUseFallback = false;
    // Takes the new alignment only from the line after the one an alignment tag ends.
    int32_t mLineAlign = -1;  // the markup alignment of the lines being made
    // Keeps the stack-depth error to one log line per pass.
    bool mDeepLogged = false;
    Line mLine;
};

// The outer loop makes one line each time and the inner loop one run; an empty text yields no
// lines.
void TTextLayout::Builder::Run() {
    mLayout.mLines.clear();
    mLayout.mTotalHeight = 0;
    mState.Reset(mLayout.mFontName, mLayout.mFontSize, mLayout.mColor);
    mFallback = GetFont(kFallbackFont);
    while (mIndex < mLen) {
        auto line = std::make_shared<TTextLine>();
        mLine = Line();
        End end = End::None;
        while (end == End::None && mIndex < mLen) {
            TTextRun run = NewRun();
            end = FillRun(run, *line);
            FinishRun(run, *line);
        }
        // Only an alignment tag passes true, so FinishLine reads the alignment stack just then.
        FinishLine(*line, end == End::Align);
        mLayout.mLines.push_back(std::move(line));
    }
    const int32_t flags = mLayout.mFlags;
    // Centred text hangs half its total height above the middle; bottom-aligned text hangs all of
    // it above the bottom edge.
    if (flags & kCenterVertically) {
        mLayout.mTop = mLayout.mHeight / 2;
        mLayout.mVerticalOffset = -float(mLayout.mTotalHeight) / 2.0f;
    } else if (flags & kBottom) {
        mLayout.mTop = mLayout.mHeight;
        mLayout.mVerticalOffset = -float(mLayout.mTotalHeight);
    } else {
        mLayout.mTop = 0;
        mLayout.mVerticalOffset = 0.0f;
    }
}

// A run in the fallback font keeps its markup font in ownFont, so FillRun can return to the markup
// font once that font has a glyph again.
TTextRun TTextLayout::Builder::NewRun() {
    TTextRun run;
    run.style = mState.GetStyle();
    const TFontSpec& spec = mState.Top();
    TVecFont* markup = GetFont(spec.face);
    if (mUseFallback && mFallback) {
        run.font = mFallback;
        run.ownFont = markup;
    } else {
        run.font = markup;
    }
    run.scale = RunScale(run.font, spec.size);
    run.size = spec.size;
    // Quarter pixels from the run's top to its baseline; Draw divides the line's baseline by 4.
    run.baseline = run.font ? Trunc((run.font->GetPadding(true) + run.font->GetAscent()) * run.scale) : 0;
    run.color = spec.color;
    run.bold = mState.bold;
    run.italic = mState.italic;
    run.underline = mState.underline;
    run.start = mIndex;
    // Whole pixels, as is run.right; GetBounds and GetLinkAt compare against these.
    run.x = Pixels(mLine.penX);
    run.linkId = mState.linkId;
    run.linkColor = mState.linkColor;
    run.outlineSize = mState.outlineSize;
    run.outlineColor = mState.outlineColor;
    run.fontDepth = mState.fontDepth;
    mLine.runItalic = 0.0f;
    // At a switch into italics the pen moves by a third of the descent, at a switch out by a third
    // of the ascent, both scaled. The value is kept in runItalic so a cursor tag can take it back.
    if (run.italic != mLine.italic) {
        if (run.font) {
            mLine.runItalic = (mLine.italic ? run.font->GetAscent() : run.font->GetDescent()) * run.scale / 3.0f;
            mLine.penX += mLine.runItalic;
        }
        mLine.italic = run.italic;
    }
    return run;
}

TTextLayout::Builder::End TTextLayout::Builder::FillRun(TTextRun& run, TTextLine& line) {
    for (;;) {
        // At the end of text the run takes every remaining byte.
        if (mIndex >= mLen) {
            run.end = mLen - 1;
            return End::None;
        }
        if (mS[mIndex] == '<' && mLastGt > mIndex) {
            const Tag tag = ReadTag(mS, mLen, mIndex);
            // The run covers the bytes before the tag; a tag at the run's start leaves it empty
            // (end below start).
            run.end = mIndex - 1;
            mIndex = tag.next;
            return ApplyTag(tag, run);
        }
        int32_t at = mIndex;
        // A backslash makes the next character literal, so "\<b>" draws "<b>" and the "<" is never
        // read as a tag.
        if (mS[at] == '\\') {
            // A backslash at the very end escapes nothing.
            if (++at >= mLen) {
                run.end = mLen - 1;
                mIndex = mLen;
                return End::None;
            }
        }
        int32_t next = at;
        const uint32_t cp = Decode(mS, mLen, at, &next);

        // The character is not consumed when the font changes, so the next run starts with it. A
        // character that neither font has stays in the current run and takes no width.
        if (run.font) {
            if (run.ownFont) {
                if (run.ownFont->FindGlyph(cp) >= 0) {
                    run.end = mIndex - 1;
                    mUseFallback = false;
                    return End::None;
                }
            } else if (mFallback && run.font != mFallback && run.font->FindGlyph(cp) < 0 &&
                       mFallback->FindGlyph(cp) >= 0) {
                run.end = mIndex - 1;
                mUseFallback = true;
                return End::None;
            }
        }

        // Every consumed character counts, the newline too, so a run holding only a newline keeps
        // its size.
        ++run.chars;
        if (cp == '\n') {
            run.end = mIndex - 1;
            mIndex = next;
            return End::Line;
        }
        ++mLine.lineChars;
        // A blank is a break point: it is left out of the line and the next line starts after it.
        // A later blank also voids an earlier soft hyphen.
        if (cp == ' ') {
            mLine.breakEnd = mIndex;
            mLine.breakNext = next;
            mLine.xAtBreak = mLine.penX;
            mLine.softHyphen = -1;
        }

        float hyphenWidth = 0.0f;
        if (!run.font) {
            Log("ERROR: FONT missing in text when attempting to render string %s.", mLayout.mText.CStr());
        } else if (const int glyph = run.font->FindGlyph(cp); glyph >= 0) {
            const float a = run.font->GetAdvance(glyph), e = run.font->GetRight(glyph);
            mLine.penX += mLine.pending;
            // The pen moves by the wider of advance and ink. With advance 500, right edge 560 and
            // scale 0.1, penX grows by 56 and pending becomes -6, taken back before the next
            // glyph; the width test thus sees the last glyph's whole ink.
            mLine.penX += std::max(a, e) * run.scale;
            mLine.pending = e > a ? (a - e) * run.scale : 0.0f;
            if (mLine.firstGlyph) {
                mLine.firstGlyph = false;
                // Moves the first glyph so its ink starts one pixel (4 quarters) in, whatever its
                // left bearing.
                mLine.firstAdd = 4.0f - run.font->GetLeft(glyph) * run.scale;
                mLine.penX += mLine.firstAdd;
                mLine.firstOutline = run.outlineSize;
            }
            mLine.lastOutline = run.outlineSize;
            if (cp == 0xAD) hyphenWidth = std::max(a, e) * run.scale;
        }

        // The pen plus both outlines plus one pixel, in quarter pixels. With width 100 the limit
        // is 400: penX 390 and no outlines give 394 and fit, penX 397 gives 401 and breaks.
        const double room = double(mLine.penX) + double(mLine.firstOutline + 1.0f + mLine.lastOutline) * 4.0;
        // The width is widened to int64 so that times 4 cannot overflow.
        if (Round(room) > int64_t(mLayout.mWidth) * 4) return Break(run, line, next);
        // The slash stays at the line's end and the next line starts after it; a slash that opens
        // the line is no break point.
        if (cp == '/' && mLine.lineChars > 1) {
            mLine.breakEnd = next;
            mLine.breakNext = next;
            mLine.xAtBreak = mLine.penX;
            mLine.softHyphen = -1;
        }
        // The run ends before the hyphen and the hyphen is not counted. softHyphenRun is the index
        // this run gets when FinishRun appends it, and the pen goes back by the hyphen's width, so
        // it takes room only if the line breaks there.
        if (cp == 0xAD) {
            // Shown only where a line breaks: no width until then.
            run.end = mIndex - 1;
            --run.chars;
            mLine.softHyphen = mIndex;
            mLine.softHyphenNext = next;
            mLine.softHyphenRun = line.runs.size();
            mLine.xAtHyphen = mLine.penX;
            mLine.penX -= hyphenWidth;
            mIndex = next;
            return End::None;
        }
        mIndex = next;
    }
}

TTextLayout::Builder::End TTextLayout::Builder::ApplyTag(const Tag& tag, TTextRun& run) {
    std::string value;
    switch (tag.kind) {
        // Counting the tag as a character keeps an otherwise empty line's run from losing its
        // size, so a blank line from <br> keeps the font's height.
        case kTagBr:
            ++run.chars;
            // The padding comes from the markup and may be as large as an int:
            // heights and their sums saturate instead of wrapping.
            if (Attribute(tag.text, "pad", &value)) mLine.pad = AddSaturated(mLine.pad, ParseInt(value));
            return End::Line;
        case kTagEndP:
            ++run.chars;
            return End::Line;
        case kTagA:
            // Without an id the former link id stays; without a colour the link takes the current
            // font colour.
            if (Attribute(tag.text, "id", &value)) mState.linkId = TString(value.c_str(), int(value.size()));
            mState.linkColor = Attribute(tag.text, "color", &value) ? ParseColor(value, false) : mState.Top().color;
            break;
        case kTagEndA:
            mState.linkId = TString();
            mState.linkColor = mState.Top().color;
            break;
        // These flags are not stacked: a closing tag clears them however many opening tags came
        // before.
        case kTagB:
        case kTagEndB:
            mState.bold = tag.kind == kTagB;
            break;
        case kTagI:
        case kTagEndI:
            mState.italic = tag.kind == kTagI;
            break;
        case kTagU:
        case kTagEndU:
            mState.underline = tag.kind == kTagU;
            break;
        // Counted like <br> so the caret's run keeps its height; the pen loses the italic shift
        // NewRun gave this run.
        case kTagCursor:
            ++run.chars;
            run.cursor = true;
            mLine.penX -= mLine.runItalic;
            break;
        // The line ends even when PushAlign finds the stack full and pushes nothing.
        case kTagCenter:
            PushAlign(1);
            return End::Align;
        case kTagLeft:
            PushAlign(0);
            return End::Align;
        case kTagRight:
            PushAlign(2);
            return End::Align;
        case kTagEndCenter:
        case kTagEndLeft:
        case kTagEndRight:
            // Never pops below the base entry, so an unmatched closing tag only ends the line.
            if (mState.alignDepth > 0) --mState.alignDepth;
            return End::Align;
        case kTagFont:
            PushFont(tag);
            break;
        case kTagEndFont:
            if (mState.fontDepth > 0) --mState.fontDepth;
            break;
        case kTagOutline:
            if (Attribute(tag.text, "color", &value)) mState.outlineColor = ParseColor(value, false);
            // A tag without "size" gives 2; without "color" the former outline colour stays.
            mState.outlineSize = Attribute(tag.text, "size", &value) ? float(ParseInt(value)) : 2.0f;
            break;
        case kTagEndOutline:
            mState.outlineSize = 0.0f;
            mState.outlineColor = TVec4();
            break;
        case kTagTab:
            // "pos" is in pixels and is stored in quarter pixels. The pen is set, not advanced, so
            // a tab may move it back; the run being ended carries the tab, and Draw moves its pen
            // there after that run's glyphs.
            run.tab = Attribute(tag.text, "pos", &value) ? Trunc(double(ParseInt(value)) * 4.0) : 0;
            mLine.penX = float(run.tab);
            break;
        case kTagUnknown:
            break;
    }
    return End::None;
}

bool TTextLayout::Builder::HasRoom(int32_t depth, const char* what) {
    // Entries 0 to kStackSize - 1 exist, so a push to depth + 1 needs depth + 1 below kStackSize.
    if (depth + 1 < TMarkupState::kStackSize) return true;
    // Once per pass: a text may nest a thousand tags.
    if (!mDeepLogged) {
        mDeepLogged = true;
        Log("ERROR: TTextLayout: %s tags nested deeper than %d are ignored in %s", what, TMarkupState::kStackSize - 1,
            mLayout.mText.CStr());
    }
    return false;
}

void TTextLayout::Builder::PushFont(const Tag& tag) {
    if (!HasRoom(mState.fontDepth, "font")) return;
    // The new level starts as a copy of the current one, so a tag without attributes repeats the
    // current font.
    TFontSpec spec = mState.Top();
    std::string value;
    if (Attribute(tag.text, "size", &value)) spec.size = ParseInt(value);
    // Font colours, unlike link and outline colours, may carry alpha as eight digits.
    if (Attribute(tag.text, "color", &value)) spec.color = ParseColor(value, true);
    if (Attribute(tag.text, "face", &value)) spec.face = TString(value.c_str(), int(value.size()));
    mState.fonts[++mState.fontDepth] = spec;
}

void TTextLayout::Builder::PushAlign(int32_t code) {
    if (!HasRoom(mState.alignDepth, "alignment")) return;
    mState.alignStack[++mState.alignDepth] = code;
}

// Tries, in order, the last soft hyphen, then the last blank or slash, then a cut between
// characters.
TTextLayout::Builder::End TTextLayout::Builder::Break(TTextRun& run, TTextLine& line, int32_t next) {
    // The hyphen's run is restored, later runs are dropped, and its end grows to include the
    // hyphen so its glyph is drawn; the text after the hyphen is laid out again on the next line
    // with the restored style and font choice.
    if (mLine.softHyphen >= 0 && mLine.softHyphenRun < line.runs.size()) {
        // Break at the soft hyphen, which is drawn at the line's end.
        mLine.penX = mLine.xAtHyphen;
        run = line.runs[mLine.softHyphenRun];
        line.runs.resize(mLine.softHyphenRun);
        run.end = mLine.softHyphenNext - 1;
        ++run.chars;
        mState.SetStyle(run.style);
        mUseFallback = run.ownFont != nullptr;
        mIndex = mLine.softHyphenNext;
        return End::Line;
    }
    // A break point at pen 0, such as a blank that opens the line, cannot serve: breaking there
    // would leave the line empty.
    if (mLine.breakEnd >= 0 && mLine.xAtBreak != 0.0f) {
        // Break at the last blank or after the last slash; the text after it
        // is laid out again on the next line, in the style it had there.
        mLine.penX = mLine.xAtBreak;
        // Runs after the break point are dropped and laid out again. The restored run ends before
        // its cursor or tab tag, which will be read again, so those marks are cleared.
        while (mLine.breakEnd < run.start && !line.runs.empty()) {
            run = line.runs.back();
            line.runs.pop_back();
            run.cursor = false;
            run.tab = 0;
        }
        run.end = mLine.breakEnd - 1;
        // Only whether chars is above zero matters to FinishRun: a run that keeps bytes keeps its
        // height, and an emptied one gets none.
        run.chars = run.end >= run.start ? std::max(run.chars, 1) : 0;
        mState.SetStyle(run.style);
        mUseFallback = run.ownFont != nullptr;
        mIndex = mLine.breakNext;
        return End::Line;
    }
    // One word fills the line: the overflowing character goes to the next
    // line, unless it is the line's first (or legacy wrapping keeps it).
    if (mLine.lineChars <= 1 || IsLegacyLineWrap()) {
        run.end = next - 1;
        mIndex = next;
    } else {
        // The overflowing character is taken back: mIndex still points at it, so it opens the next
        // line.
        run.end = mIndex - 1;
        --run.chars;
    }
    return End::Line;
}

void TTextLayout::Builder::FinishRun(TTextRun& run, TTextLine& line) {
    // Whole pixels of the pen, so a run's right edge includes the italic and first-glyph shifts.
    run.right = Pixels(mLine.penX);
    // A run without characters gets no size or baseline, so it never sets the line's height.
    if (run.chars <= 0) {
        run.size = 0;
        run.baseline = 0;
    }
    line.runs.push_back(std::move(run));
}

// Height is the tallest run's size plus the <br> padding; baseline is the lowest run baseline, in
// quarter pixels.
void TTextLayout::Builder::FinishLine(TTextLine& line, bool alignEnded) {
    line.height = 0;
    line.baseline = 0;
    for (const TTextRun& run : line.runs) {
        line.height = std::max(line.height, run.size);
        line.baseline = std::max(line.baseline, run.baseline);
    }
    line.height = AddSaturated(line.height, mLine.pad);
    const int32_t w = Pixels(mLine.penX);
    // Markup alignment codes are tested with the same masks as the layout's flags.
    const int32_t align = mLineAlign != -1 ? mLineAlign : mLayout.mFlags;
    if (align & kCenter) {
        line.x = mLayout.mWidth / 2;
        line.offset = -float(w) / 2.0f;
    } else if (align & kRight) {
        // Right-aligned lines end one pixel and the last glyph's outline inside the width.
        line.x = mLayout.mWidth - Round(mLine.lastOutline) - 1;
        line.offset = -float(w);
    } else {
        line.x = Round(mLine.firstOutline);
        line.offset = 0.0f;
    }
    // The offset adds the first glyph's shift in pixels and half a pixel.
    line.offset += mLine.firstAdd / 4.0f + 0.5f;
    // Done after this line was placed, so the line an alignment tag ends keeps the former
    // alignment.
    if (alignEnded) mLineAlign = mState.alignStack[mState.alignDepth];
    // Saturates, as padding taken from markup may be as large as an int.
    mLayout.mTotalHeight = AddSaturated(mLayout.mTotalHeight, line.height);
}

// ------------------------------------------------------------ the layout

TTextLayout::TTextLayout() : mSpriteMode(GetSettingInt(Setting("textspriterender")) > 0) {}

TTextLayout::~TTextLayout() = default;

// Width, height, flags, size and colour are set without a layout; SetFont and SetText then lay out
// when their value changes, so the last layout sees every setting.
TTextLayout* TTextLayout::Create(TString text, int32_t width, int32_t height, int32_t flags, const char* fontName,
                                 int32_t fontSize, TVec4 color) {
    auto* layout = new TTextLayout();
    layout->mWidth = width;
    layout->mHeight = height;
    layout->mFlags = flags;
    layout->mFontSize = fontSize;
    layout->mColor = color;
    layout->SetFont(fontName);
    layout->SetText(text);
    return layout;
}

// Pairs with the new in Create.
void TTextLayout::Destroy(TTextLayout* layout) { delete layout; }

void TTextLayout::SetText(TString text) {
    // An unchanged text keeps the lines and skips a layout.
    if (text == mText) return;
    mText = text;
    Layout();
}

void TTextLayout::SetFont(const char* fontName) {
    // A null or empty name selects "__DEFAULT".
    const TString name = fontName && *fontName ? TString(fontName) : TString("__DEFAULT");
    if (name == mFontName) return;
    mFontName = name;
    Layout();
}

void TTextLayout::SetFontSize(int32_t size) {
    if (size == mFontSize) return;
    mFontSize = size;
    Layout();
}

// Angles near zero snap to exactly cosine 1 and sine 0, so Draw's sine test skips the rotation.
void TTextLayout::SetRotation(float degrees, int32_t originX, int32_t originY) {
    const double radians = double(degrees) * M_PI / 180.0;
    mCosine = float(std::cos(radians));
    mSine = float(std::sin(radians));
    if (std::fabs(mCosine - 1.0f) < 0.0001f && std::fabs(mSine) < 0.0001f) {
        mCosine = 1.0f;
        mSine = 0.0f;
    }
    mOriginX = originX;
    mOriginY = originY;
    Layout();
}

void TTextLayout::Layout() {
    Builder(*this).Run();
    // The glyphs each run draws, so that drawing decodes and looks up
    // nothing: characters after a backslash taken literally, those the
    // font lacks left out.
    const char* s = mText.CStr();
    const int32_t len = mText.Length();
    for (const std::shared_ptr<TTextLine>& line : mLines) {
        for (TTextRun& run : line->runs) {
            run.glyphs.clear();
            if (!run.font) continue;
            // The clamp keeps a run whose end reaches past the text inside it.
            const int32_t stop = std::min(run.end + 1, len);
            for (int32_t at = run.start; at < stop;) {
                // A backslash is skipped and the next character taken as is; a backslash that
                // closes the run adds nothing.
                if (s[at] == '\\' && ++at >= stop) break;
                int32_t next = at;
                // Decoding is bounded by the run's end, so a character cannot take bytes of the
                // next run.
                const uint32_t cp = Decode(s, stop, at, &next);
                at = next;
                const int glyph = run.font->FindGlyph(cp);
                if (glyph >= 0) run.glyphs.push_back(glyph);
            }
        }
    }
}

int32_t TTextLayout::GetMaxFirstLine(float scale, int32_t lineGap) const {
    float sum = 0.0f;
    for (int32_t i = int32_t(mLines.size()) - 1; i >= 0; --i) {
        sum += float(AddSaturated(mLines[size_t(i)]->height, lineGap)) * scale;
        if (sum > float(mHeight)) return i + 1;
    }
    return 0;
}

// Left and right come from the visible lines' first and last runs; top and bottom span the total
// height of every line. With no runs, left and right are 0.
void TTextLayout::GetBounds(TRect* bounds, float scale) const {
    int32_t left = std::numeric_limits<int32_t>::max(), right = 0;
    for (size_t i = size_t(std::max(0.0f, mFirstVisible)); i < mLines.size(); ++i) {
        const TTextLine& line = *mLines[i];
        if (line.runs.empty()) continue;
        const float origin = float(line.x) + line.offset * scale;
        left = std::min(left, Trunc(float(line.runs.front().x) * scale + origin));
        right = std::max(right, Trunc(float(line.runs.back().right) * scale + origin));
    }
    bounds->left = left == std::numeric_limits<int32_t>::max() ? 0 : left;
    bounds->right = right;
    bounds->top = AddSaturated(mTop, Trunc(mVerticalOffset * scale));
    bounds->bottom = Trunc(float(mTotalHeight) * scale + float(bounds->top));
}

// Each line's band reaches lineGap above its top. The first run that covers x gives its link id,
// empty for runs outside links; positions are unscaled.
TString TTextLayout::GetLinkAt(TPoint point, int32_t lineGap) const {
    float y = float(mTop) + mVerticalOffset;
    for (size_t i = size_t(std::max(0.0f, mFirstVisible)); i < mLines.size(); ++i) {
        const TTextLine& line = *mLines[i];
        if (y - float(lineGap) <= float(point.y) && float(point.y) < y + float(line.height)) {
            const float origin = float(line.x) + line.offset;
            for (const TTextRun& run : line.runs) {
                if (origin + float(run.x) <= float(point.x) && float(point.x) < origin + float(run.right))
                    return run.linkId;
            }
        }
        y += float(AddSaturated(line.height, lineGap));
    }
    return TString();
}

// Returns true only when the hovered link changes; a null point clears it.
bool TTextLayout::UpdateHover(const TPoint* point, int32_t lineGap) {
    const TString link = point ? GetLinkAt(*point, lineGap) : TString();
    if (link == mHoverLink) return false;
    mHoverLink = link;
    return true;
}

// The rect's height becomes the height limit.
void TTextLayout::DrawInRect(const TRect& rect, float scale, int32_t lineGap, float alpha,
                             std::shared_ptr<TTexture> target) {
    Draw(TVec2(float(rect.left), float(rect.top)), rect.bottom - rect.top, scale, lineGap, alpha, std::move(target));
}

void TTextLayout::Draw(TVec2 position, int32_t maxHeight, float scale, int32_t lineGap, float alpha,
                       std::shared_ptr<TTexture> target) {
    // A negative scale draws nothing.
    if (scale < 0.0f) return;
    TNbMiniVecDraw* draw = TNbMiniVecDraw::Get();
    if (!draw || mLines.empty()) return;

    float v = 1.0f;
    bool viewportScaled = false;
    // The renderer already places 2-D drawing relative to the current
    // viewport (the window being drawn), so the position stays local.
    if (!target) {
        // The viewport scale applies only when drawing to the screen, not to a texture.
        if (TPlatform* platform = TPlatform::Get()) viewportScaled = platform->GetViewportScale(&v);
    }
    const float effective = viewportScaled ? v * scale : scale;
    draw->mReplace = mReplace;
    draw->mAccumulate = mAccumulate;
    draw->mCos = mCosine;
    draw->mSin = mSine;

    // In sprite mode y0 is kept unscaled (the top divided by the scale) and scaled when used;
    // otherwise it is in scaled pixels.
    float y0 = mSpriteMode ? (scale != 0.0f ? float(mTop) / scale : 0.0f) + mVerticalOffset
                           : mVerticalOffset * scale + float(mTop);
    const size_t first = size_t(std::max(0.0f, mFirstVisible));
    // A fractional first line moves the text up by that fraction of a font size.
    position.y -= (mFirstVisible - std::floor(mFirstVisible)) * float(mFontSize) * scale;
    // Through uint32, a negative maxHeight becomes a huge limit: -1 gives 4294967295, so no line
    // is cut.
    const double limit = double(uint32_t(maxHeight));

    for (size_t i = first; i < mLines.size(); ++i) {
        const TTextLine& line = *mLines[i];
        const float bottom = mSpriteMode ? (float(mFontSize) + y0) * scale : y0 + float(line.height) * scale;
        // A line outside the limit is not drawn but still moves y0, so lines after it stay in
        // place.
        if (double(bottom) > limit || bottom < 0.0f) {
            y0 += float(AddSaturated(line.height, lineGap));
            continue;
        }
        float penX = 0.0f, penY = 0.0f;
        bool italic = false;
        for (const TTextRun& run : line.runs) {
            TVecFont* font = run.font;
            if (!font) continue;
            // Strokes: the outline outside, the bold stroke in the text colour.
            const TVec4 colour = mHoverLink.Length() > 0 && mHoverLink == run.linkId ? run.linkColor : run.color;
            float outer = 0.0f, inner = 0.0f;
            if (run.outlineSize > 0.0f) {
                outer = run.outlineSize;
                draw->SetColor(255, run.outlineColor, alpha);
            }
            // The bold stroke is size times scale times 0.0125 times the font's weight: size 40,
            // scale 1, weight 1 give 0.5. With an outline it is the inner stroke in the text
            // colour and widens the outer one; without one it is the outer stroke itself.
            if (run.bold || font->IsBold()) {
                const float bold = float(run.size) * scale * 0.0125f * font->GetBoldWeight();
                if (outer > 0.0f) {
                    inner = bold;
                    outer += bold;
                    draw->SetColor(254, colour, alpha);
                } else {
                    outer = bold;
                    draw->SetColor(255, colour, alpha);
                }
            }
            if (viewportScaled) {
                outer *= v;
                inner *= v;
            }
            // Slot 1 is the fill colour.
            draw->SetColor(1, colour, alpha);

            float X = float(line.x) + line.offset * scale;
            float Y = (float(line.baseline) / 4.0f + y0) * scale;
            // Each run's origin turns about the rotation origin; the sine is exactly 0 for no
            // rotation.
            if (mSine != 0.0f) {
                const float dx = X - float(mOriginX), dy = Y - float(mOriginY);
                X = float(mOriginX) + dx * mCosine - dy * mSine;
                Y = float(mOriginY) + dx * mSine + dy * mCosine;
            }
            // The position is rounded to whole device pixels before the scaled offsets are added.
            if (viewportScaled) {
                X = float(Trunc(v * position.x + 0.5f)) + X * v;
                Y = float(Trunc(v * position.y + 0.5f)) + Y * v;
            } else {
                X += position.x;
                Y += position.y;
            }
            // A run whose origin the drawer refuses is skipped.
            if (!draw->SetOrigin(X, Y, target)) continue;

            const float runScale = run.scale * effective;
            // The same italic shift as NewRun, along the rotated direction.
            if (run.italic != italic) {
                const float d = (italic ? font->GetAscent() : font->GetDescent()) * runScale / 3.0f;
                penX += d * mCosine;
                penY += d * mSine;
                italic = run.italic;
            }
            const float startX = penX, startY = penY;
            float widthSum = 0.0f;
            draw->mOuterStroke = outer;
            draw->mInnerStroke = inner;
            draw->mItalic = run.italic;
            for (const int32_t glyph : run.glyphs) {
                draw->mScaleX = runScale;
                // Glyphs can have their own vertical scale; the horizontal scale stays the run's.
                draw->mScaleY = runScale * font->GetGlyphScale(glyph);
                draw->DrawGlyph(*font, glyph, Round(penX), Trunc(penY));
                const float advance = font->GetAdvance(glyph);
                penX += advance * runScale * mCosine;
                penY += advance * runScale * mSine;
                widthSum += advance;
            }
            // A tab sets the pen absolutely after the run's glyphs, matching the layout.
            if (run.tab != 0) {
                penX = float(run.tab) * effective * mCosine;
                penY = float(run.tab) * effective * mSine;
            }
            // Caret and underline are drawn without strokes.
            draw->mOuterStroke = draw->mInnerStroke = 0.0f;
            uint8_t path[28];
            if (run.cursor) {
                draw->mItalic = false;
                draw->mScaleX = 1.0f;
                draw->mScaleY = runScale;
                // Two pixels wide (eight quarter pixels): a bar narrower than a
                // pixel is drawn as a faint grey line the player does not see.
                RectPath(path, 0, -Round(font->GetAscent()), kCaretWidth, Round(font->GetDescent()));
                draw->DrawPath(path, Round(penX), Trunc(penY));
            }
            // The path is one unit wide, so scaling x by runScale times the summed advances
            // stretches it under the run's glyphs from its start.
            if (run.underline && widthSum > 0.0f) {
                draw->mItalic = false;
                draw->mScaleX = runScale * widthSum;
                draw->mScaleY = 1.0f;
                RectPath(path, 0, 8, 1, 11);
                draw->DrawPath(path, Round(startX), Trunc(startY));
            }
        }
        y0 += float(AddSaturated(line.height, lineGap));
    }
    // One flush after all lines.
    draw->Flush();
}

// ------------------------------------------------------------ the overlay's text

namespace {

// Owns its layout and destroys it with itself.
class TOverlayLayout : public TOverlayText {
public:
    explicit TOverlayLayout(TTextLayout* layout) : mLayout(layout) {}
    ~TOverlayLayout() override { TTextLayout::Destroy(mLayout); }
    void SetText(TString text) override { mLayout->SetText(text); }
    // Draws at scale 1 with no gap and to the screen.
    void DrawInRect(const TRect& rect, float opacity) override { mLayout->DrawInRect(rect, 1.0f, 0, opacity, nullptr); }

private:
    TTextLayout* mLayout;
};

}  // namespace

// The font argument is not used; a null font name makes SetFont choose "__DEFAULT". colour must
// hold four values.
TOverlayText* CreateOverlayText(TString text, int width, int height, int flags, int font, int size,
                                const float colour[4]) {
    // The font argument is the overlay's zero: the default font.
    (void)font;
    return new TOverlayLayout(TTextLayout::Create(text, width, height, flags, nullptr, size,
                                                  TVec4(colour[0], colour[1], colour[2], colour[3])));
}
