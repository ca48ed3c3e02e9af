/*
 * Builds and scrolls the credits window. Init reads the creation keys, then ReadFile splits each
 * credits-file line into left, right and heading texts, and CreditsLine turns the brackets into
 * colour markup. Three text layouts are built, each from its text doubled. GetScroll turns engine
 * time into a pixel offset that wraps every mLoopHeight pixels. Draw hands that offset to each
 * layout as a first visible line, and Update keeps invalidating the window so that a new frame
 * follows. Init destroys the old layouts before making new ones, so it may run again.
 */
#include "game/shell/TCredits.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/foundation/TClock.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/script/TLuaBinding.h"
#include "engine/ui/TTextLayout.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowStyle.h"
#include "game/shell/QuelDraw2d.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The colour as eight lower-case hexadecimal digits, each channel scaled to
// 0..255 and truncated.
TString ColourText(const TVec4& c) {
    // For example, 0.5 gives 127 (127.5 truncated), and values outside 0 to 1 clamp to 0 or 255.
    auto channel = [](float v) { return std::clamp(static_cast<int>(v * 255.0f), 0, 255); };
    char text[16];
    // Sixteen bytes hold the eight digits and the terminator; the clamp keeps every field at two
    // digits.
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", channel(c.x), channel(c.y), channel(c.z), channel(c.w));
    return TString(text);
}

// The lines of the text; LF, CRLF and CR all end a line, and a last line
// without a line end counts.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        // A CR followed by LF is one line end, so CRLF yields no extra empty line; for example,
        // "a\r\nb" gives "a" and "b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // An empty text, or one ending in a line end, adds no trailing empty line.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

TString CreditsLine(TString text, TString colourText) {
    const std::string in = text.CStr();
    size_t begin = 0, end = in.size();
    while (begin < end && IsBlank(in[begin])) ++begin;
    while (end > begin && IsBlank(in[end - 1])) --end;
    std::string out;
    const std::string open = std::string("<font color='") + colourText.CStr() + "'>";
    for (size_t i = begin; i < end; ++i) {
        // Brackets are not paired: each "[" emits an opening tag and each "]" a closing one,
        // whatever their count.
        if (in[i] == '[') {
            out += open;
        } else if (in[i] == ']') {
            out += "</font>";
        } else {
            out += in[i];
        }
    }
    // Every part ends in exactly one line end, which keeps the three columns line-aligned.
    out += "\n";
    return TString(out.c_str());
}

void* TCredits::Create() { return static_cast<void*>(static_cast<TWindow*>(new TCredits)); }

TClassId TCredits::ClassId() { return reinterpret_cast<TClassId>(&TCredits::Create); }

const char* TCredits::GetClassName() const { return "TCredits"; }

bool TCredits::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

TCredits::~TCredits() {
    TTextLayout::Destroy(mLeft);
    TTextLayout::Destroy(mRight);
    TTextLayout::Destroy(mHeading);
}

void TCredits::ReadFile(TString* left, TString* right, TString* heading) const {
    TFile* file = FileOpen(mFile.CStr(), 1);
    if (!file) {
        Log("TCredits::Init: cannot open the credits file \"%s\"", mFile.CStr());
        return;
    }
    std::string text;
    char buffer[4096];
    // Reads in 4096-byte chunks until FileRead returns 0 or less, holding the whole file in
    // memory.
    for (int n; (n = FileRead(file, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    FileClose(file);

    std::string l, r, h;
    for (const std::string& line : SplitLines(text)) {
        // Only the first bar splits the line; later bars stay in the right part. Either branch
        // adds exactly one line to each of the three texts, so row n of every column comes from
        // file line n.
        const size_t bar = line.find('|');
        if (bar != std::string::npos) {
            l += CreditsLine(line.substr(0, bar).c_str(), mHeaderColor).CStr();
            r += CreditsLine(line.substr(bar + 1).c_str(), mHeaderColor).CStr();
            h += "\n";
        } else {
            l += "\n";
            r += "\n";
            h += CreditsLine(line.c_str(), mHeaderColor).CStr();
        }
    }
    *left += l.c_str();
    *right += r.c_str();
    *heading += h.c_str();
}

void TCredits::Init(TWindowStyle* style) {
    TWindow::Init(style);
    mTime = style->GetInt("time", 0);
    // A negative intro pause counts as none.
    mIntroPause = std::max(0, style->GetInt("intropause", 0));
    mColumnGap = style->GetInt("columngap", 0);
    mColumnWidth = style->GetInt("columnwidth", 0);
    mFont = style->GetString("font", "");
    mFontSize = LuaNumberToInteger<int32_t>(style->GetNumber("fontsize", kDefaultFontSize));
    mFontColor = style->GetColor("fontcolor", TVec4(1, 1, 1, 1));
    // The header colour is kept as hex text, the form that CreditsLine takes.
    mHeaderColor = ColourText(style->GetColor("headercolor", TVec4(1, 1, 1, 1)));
    mFile = style->GetString("file", "");
    // Both are divisors: a window without a positive loop time stands still,
    // one without a positive font size takes the default size.
    if (mTime <= 0) {
        Log("TCredits::Init: \"time\" must be positive, not %d; the credits do not scroll", mTime);
        mTime = 0;
    }
    if (mFontSize <= 0) {
        Log("TCredits::Init: \"fontsize\" must be positive, not %d; using %d", mFontSize, kDefaultFontSize);
        mFontSize = kDefaultFontSize;
    }

    // Every column starts with one empty line.
    TString left("\n"), right("\n"), heading("\n");
    // The file's lines follow the leading empty line; a file that cannot be opened leaves only the
    // padding.
    ReadFile(&left, &right, &heading);
    // One window height of empty lines follows the credits.
    const int32_t height = GetHeight();
    // For example, a 480-pixel window with a 16-pixel font adds 30 empty lines, so one window
    // height of blank space separates the end of the text from its second copy.
    for (int32_t i = 0; i < height / mFontSize; ++i) {
        left += "\n";
        right += "\n";
        heading += "\n";
    }

    TTextLayout::Destroy(mLeft);
    TTextLayout::Destroy(mRight);
    TTextLayout::Destroy(mHeading);
    const char* font = mFont.CStr();
    // Each text is laid out twice in a row: after scrolling by one copy's height the picture
    // matches the start, so the wrap to 0 is not seen.
    mLeft = TTextLayout::Create(left + left, mColumnWidth, height, TTextLayout::kCenter, font, mFontSize, mFontColor);
    mRight =
        TTextLayout::Create(right + right, mColumnWidth, height, TTextLayout::kCenter, font, mFontSize, mFontColor);
    // The heading layout spans both columns and the gap between them.
    mHeading = TTextLayout::Create(heading + heading, 2 * mColumnWidth + mColumnGap, height, TTextLayout::kCenter, font,
                                   mFontSize, mFontColor);
    TRect bounds;
    if (mLeft) mLeft->GetBounds(&bounds, 1.0f);
    // The layout holds two copies, so half of its bottom is one copy's height, the distance after
    // which GetScroll wraps; for example, a bottom of 2000 gives 1000. Without a left layout the
    // loop height is 0 and the scroll stays 0.
    mLoopHeight = mLeft ? bounds.bottom / 2 : 0;

    // A zero start time makes the next GetScroll call take its time as the start.
    mStartTime = 0;
    StartTimer(8, true, true, false);
}

bool TCredits::Update() {
    if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
    return true;
}

float TCredits::GetScroll(uint32_t now) {
    if (mStartTime == 0) mStartTime = now;
    // Unsigned subtraction keeps the elapsed time right across a wrap of the engine clock.
    const uint32_t elapsed = now - mStartTime;
    const uint32_t intro = uint32_t(mIntroPause);
    if (mTime <= 0 || elapsed < intro) return 0.0f;
    const uint32_t t = elapsed - intro;
    // 64-bit, so that long loops over tall texts cannot overflow.
    const int64_t phase = int64_t(t % uint32_t(mTime)) * int64_t(mLoopHeight);
    // For example, with a time of 20000, a loop height of 1000 and 5000 ms past the pause: 5000 *
    // 1000 / 20000 = 250 pixels. At 20000 ms the modulo brings it back to 0.
    return float(phase) / float(mTime);
}

void TCredits::Draw() {
    const float scroll = GetScroll(GetEngineTime());
    Quel::Draw2d twoD;
    const int32_t width = GetWidth(), height = GetHeight();
    const int32_t half = width / 2, halfGap = mColumnGap / 2;
    // The rectangles reach one line above and two below the window, so lines partly scrolled in or
    // out still fall inside them.
    const int32_t top = -mFontSize, bottom = height + 2 * mFontSize;
    const float firstLine = scroll / float(mFontSize);
    const struct {
        TTextLayout* layout;
        TRect rect;
    } columns[] = {
        {mLeft, TRect(mColumnGap, top, half - halfGap, bottom)},
        {mRight, TRect(half + halfGap, top, width - mColumnGap, bottom)},
        {mHeading, TRect(mColumnGap, top, width - mColumnGap, bottom)},
    };
    for (const auto& c : columns) {
        // A layout that could not be built is skipped.
        if (!c.layout) continue;
        c.layout->mFirstVisible = firstLine;
        c.layout->DrawInRect(c.rect, 1.0f, 0, 1.0f, nullptr);
    }
}
