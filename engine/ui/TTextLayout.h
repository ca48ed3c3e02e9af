#pragma once
// TTextLayout: the toolkit's text engine. It turns UTF-8 text with a small
// tag language into lines of styled runs and draws them with the vector
// fonts of the font cache through the rasteriser (TNbMiniVecDraw).
//
// The tag language: <br pad='n'>, </p>, <a id='x' color='#rrggbb'>, </a>,
// <b> <i> <u> and their closing tags, <cursor>, <center> <left> <right> and
// their closing tags, <font size='n' color='#rrggbb[aa]' face='name'>,
// </font>, <outline color='#rrggbb' size='n'>, </outline> and <tab pos='n'>.
// Tag names are case-insensitive, blanks inside tags are ignored, unknown
// tags end the current run and do nothing else. Outside tags a backslash
// makes the next character literal (EscapeMarkup in TMarkupEscape.h escapes
// outside text that way).
//
// A layout is laid out once per change of text, font, size or rotation and
// drawn from its stored lines. Horizontal layout positions are quarter pixels
// (floats); integers stored in runs and lines are whole pixels unless said
// otherwise. Main thread only; fonts belong to the font cache.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/TRect.h"
#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"

class TOverlayText;
class TTexture;
class TVecFont;

// One level of the font stack.
struct TFontSpec {
    TString face;
    int32_t size = 16;
    TVec4 color;
};

// The parts of the parser state that a run starts with: what a line break
// inside a run goes back to.
struct TMarkupStyle {
    int32_t fontDepth = 0;
    TFontSpec font;  // the font stack's entry at fontDepth
    bool bold = false, italic = false, underline = false;
    TString linkId;
    TVec4 linkColor;
    float outlineSize = 0.0f;
    TVec4 outlineColor;
};

// The parser state, reset at the start of every layout pass.
struct TMarkupState {
    static constexpr int kStackSize = 32;

    void Reset(TString face, int32_t size, TVec4 color);
    TMarkupStyle GetStyle() const;
    void SetStyle(const TMarkupStyle& style);
    const TFontSpec& Top() const { return fonts[fontDepth]; }

    TFontSpec fonts[kStackSize];
    int32_t fontDepth = 0;
    bool bold = false, italic = false, underline = false;
    int32_t alignStack[kStackSize] = {-1};
    int32_t alignDepth = 0;
    TString linkId;
    TVec4 linkColor;
    float outlineSize = 0.0f;
    TVec4 outlineColor;
};

// A stretch of text without tags, in one style.
struct TTextRun {
    TVecFont* font = nullptr;     // the fallback font in a fallback run
    float scale = 0.0f;           // font units to quarter pixels
    int32_t size = 0;             // pixels; 0 for a run without characters
    int32_t baseline = 0;         // quarter pixels below the line's top
    TVecFont* ownFont = nullptr;  // the markup's font of a fallback run
    TVec4 color;
    bool bold = false, italic = false, underline = false, cursor = false;
    int32_t start = 0;         // byte index of the first character
    int32_t end = -2;          // byte index of the last byte; below start: empty
    int32_t x = 0, right = 0;  // pen at the start and the end, pixels
    TString linkId;
    TVec4 linkColor;
    float outlineSize = 0.0f;
    TVec4 outlineColor;
    int32_t tab = 0;  // quarter pixels; 0 for none
    int32_t fontDepth = 0;
    int32_t chars = 0;   // characters counted (tags br, /p and cursor count)
    TMarkupStyle style;  // the parser's style when the run began
    // The glyphs of the run's characters in `font` that it has, in order:
    // what drawing shows, looked up once per layout.
    std::vector<int32_t> glyphs;
};

struct TTextLine {
    int32_t height = 0;    // pixels
    int32_t baseline = 0;  // quarter pixels
    int32_t x = 0;         // alignment anchor, pixels
    float offset = 0.0f;   // pixels added to the anchor
    std::vector<TTextRun> runs;
};

class TTextLayout {
public:
    // Alignment flags.
    static constexpr int32_t kCenter = 1;
    static constexpr int32_t kRight = 2;
    static constexpr int32_t kCenterVertically = 4;
    static constexpr int32_t kBottom = 8;

    // Reads the setting "textspriterender".
    TTextLayout();
    ~TTextLayout();
    TTextLayout(const TTextLayout&) = delete;
    TTextLayout& operator=(const TTextLayout&) = delete;

    // A new layout of the text in a box of width x height; a null or empty
    // font name is "__DEFAULT".
    static TTextLayout* Create(TString text, int32_t width, int32_t height, int32_t flags, const char* fontName,
                               int32_t fontSize, TVec4 color);
    static void Destroy(TTextLayout* layout);

    // Each lays out again when the value changed.
    void SetText(TString text);
    void SetFont(const char* fontName);
    void SetFontSize(int32_t size);
    // Degrees about an origin in pixels relative to the box; always lays out.
    void SetRotation(float degrees, int32_t originX, int32_t originY);

    TString GetText() const { return mText; }
    int32_t GetLineCount() const { return int32_t(mLines.size()); }
    const std::vector<std::shared_ptr<TTextLine>>& GetLines() const { return mLines; }
    // The first line index from which every line to the last fits the box,
    // each taking (height + lineGap) x scale.
    int32_t GetMaxFirstLine(float scale, int32_t lineGap) const;
    void GetBounds(TRect* bounds, float scale) const;

    // Draws at a position (pixels) down to maxHeight; a negative scale draws
    // nothing; an empty target draws to the screen (relative to the
    // renderer's viewport, scaled by the platform's viewport scale).
    void Draw(TVec2 position, int32_t maxHeight, float scale, int32_t lineGap, float alpha,
              std::shared_ptr<TTexture> target);
    void DrawInRect(const TRect& rect, float scale, int32_t lineGap, float alpha, std::shared_ptr<TTexture> target);

    // The link id under a point of the box ("" for none).
    TString GetLinkAt(TPoint point, int32_t lineGap) const;
    // The link under the point (none for a null point) becomes the hover
    // link; true when it changed.
    bool UpdateHover(const TPoint* point, int32_t lineGap);
    TString GetHoverLink() const { return mHoverLink; }

    // The first line shown; its fraction scrolls smoothly.
    float mFirstVisible = 0.0f;
    // Handed to the rasteriser as its replace and accumulate modes.
    bool mReplace = false, mAccumulate = false;

    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    int32_t GetTotalHeight() const { return mTotalHeight; }
    int32_t GetTop() const { return mTop; }
    float GetVerticalOffset() const { return mVerticalOffset; }
    float GetCosine() const { return mCosine; }
    float GetSine() const { return mSine; }
    TString GetFontName() const { return mFontName; }
    int32_t GetFontSize() const { return mFontSize; }
    int32_t GetFlags() const { return mFlags; }
    bool IsSpriteMode() const { return mSpriteMode; }

private:
    class Builder;
    void Layout();

    TString mText;
    TMarkupState mState;
    int32_t mTop = 0;
    int32_t mTotalHeight = 0;
    int32_t mWidth = 0, mHeight = 0;
    float mCosine = 1.0f, mSine = 0.0f;
    int32_t mOriginX = 0, mOriginY = 0;
    std::vector<std::shared_ptr<TTextLine>> mLines;
    TString mFontName;
    int32_t mFontSize = 16;
    TVec4 mColor;
    float mVerticalOffset = 0.0f;
    TString mHoverLink;
    int32_t mFlags = 0;
    bool mSpriteMode = false;
};

// The renderer's statistics overlay draws its text through a layout made
// here (install with TRenderer::SetOverlayTextFactory).
TOverlayText* CreateOverlayText(TString text, int width, int height, int flags, int font, int size,
                                const float colour[4]);
