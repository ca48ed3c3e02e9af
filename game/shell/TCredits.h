#pragma once
// TCredits: the credits window, window type "CreditsWindow". It reads a
// plain-text credits file, lays it out as two columns with full-width
// headings and scrolls it upward in an endless loop: after an optional pause
// the text moves up by one copy of itself every "time" milliseconds and
// starts over without a visible jump (each layout holds its text twice).
//
// Credits file: one line per line of text. A line with "|" has a left and a
// right column part (split at the first bar); a line without is a heading
// centred across both columns. Text between "[" and "]" takes the header
// colour. Blanks and tabs at both ends of each part are ignored. Lines may
// end in LF, CRLF or CR, and the last line needs no line end.
//
// Creation keys: "time" (loop length, ms, positive), "intropause" (ms),
// "columngap", "columnwidth" (pixels), "font", "fontsize" (also the line
// height, positive), "fontcolor", "headercolor", "file".
// Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"
#include "engine/ui/TWindow.h"

class TTextLayout;

// One file line part as markup: trimmed, "[" and "]" turned into a font
// colour tag of the colour text (eight hexadecimal digits), and a line end.
TString CreditsLine(TString text, TString colourText);

class TCredits : public TWindow {
public:
    static constexpr int32_t kDefaultFontSize = 16;

    // The factory of "CreditsWindow"; also the class id.
    static void* Create();
    static TClassId ClassId();

    TCredits() = default;
    ~TCredits() override;
    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    void Init(TWindowStyle* style) override;
    void Draw() override;
    // Asks for the next frame; keeps the timer running.
    bool Update() override;

    // The scroll offset in pixels at engine time `now`, starting the clock
    // at the first call. 0 while the intro pause lasts and when the window
    // has no loop time.
    float GetScroll(uint32_t now);

    TTextLayout* GetLeftLayout() const { return mLeft; }
    TTextLayout* GetRightLayout() const { return mRight; }
    TTextLayout* GetHeadingLayout() const { return mHeading; }
    int32_t GetLoopHeight() const { return mLoopHeight; }
    int32_t GetFontSize() const { return mFontSize; }
    TString GetHeaderColorText() const { return mHeaderColor; }

private:
    // Reads the file into the three column texts, one line each per file line.
    void ReadFile(TString* left, TString* right, TString* heading) const;

    TTextLayout* mLeft = nullptr;
    TTextLayout* mRight = nullptr;
    TTextLayout* mHeading = nullptr;
    uint32_t mStartTime = 0;
    int32_t mLoopHeight = 0;
    TString mFont;
    int32_t mFontSize = 0;
    int32_t mColumnGap = 0;
    int32_t mTime = 0;
    int32_t mIntroPause = 0;
    int32_t mColumnWidth = 0;
    TVec4 mFontColor;
    TString mHeaderColor;
    TString mFile;
};
