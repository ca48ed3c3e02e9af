#pragma once
// CToolTipManager: tooltips made of ordinary windows of the owner's window
// tree. Each entry ties an anchor (a button, whose rollover state makes it
// hot, or an image, whose screen rectangle at adding time is the hot area)
// to a tooltip window and the text lines, pictures, medal windows, side and
// companion windows that go with it. Update, once per frame with the
// owner's clock: the pointer resting 500 ms on an anchor shows its entry;
// leaving hides it at the next frame. Of several entries under the pointer
// the last one added wins.
//
// Ownership: the manager owns its entries and every record they hold
// (rectangle, lines, pictures, medal rows) and frees them once, in Clear or
// its destructor. The windows belong to the owner's tree: the manager only
// hides, shows, moves and relabels them, so the owner clears the manager
// before those windows go. An entry whose anchor is not of its mode's kind
// (a TButton for modes 0 and 1, a TImage for mode 2), whose mode is another,
// or that has no tooltip window is kept but never becomes hot (logged when
// added); lines and pictures without a window are skipped, and a line's
// text is applied only to a TText. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/TRect.h"
#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"

class TFrameTimer;
class TWindow;

struct CToolTipLine {
    TWindow* m_widget = nullptr;  // a TText
    TString m_text;
    TVec2 m_position;
};

struct CToolTipPicture {
    TWindow* m_widget = nullptr;
    TVec2 m_position;
};

// Medal windows (bronze, silver, gold) and whether each is to be shown.
struct CToolTipMedalRow {
    TWindow* m_windows[3] = {nullptr, nullptr, nullptr};
    uint8_t m_shown[3] = {0, 0, 0};
};

using CToolTipLines = std::vector<std::unique_ptr<CToolTipLine>>;
using CToolTipPictures = std::vector<std::unique_ptr<CToolTipPicture>>;
using CToolTipMedalRows = std::vector<std::unique_ptr<CToolTipMedalRow>>;

struct CToolTipEntry {
    TRect m_hotRect;  // mode 2: the anchor's screen rectangle; else zero
    TString m_firstText;
    TString m_secondText;
    TWindow* m_anchor = nullptr;
    TWindow* m_tooltipWindow = nullptr;
    TWindow* m_sideWindow = nullptr;
    TWindow* m_companionWindow = nullptr;
    TVec2 m_position;
    TVec2 m_sidePosition;
    int32_t m_mode = 0;
    // False when the anchor's kind, the mode or the tooltip window rules the
    // entry out: it never becomes hot.
    bool m_usable = false;
    CToolTipLines m_lines;
    CToolTipPictures m_pictures;
    CToolTipMedalRows m_medalRows;  // only the last row is used
};

class CToolTipManager {
public:
    CToolTipManager() = default;
    ~CToolTipManager() { Clear(); }
    CToolTipManager(const CToolTipManager&) = delete;
    CToolTipManager& operator=(const CToolTipManager&) = delete;

    // Every field zero, no entry (the entries of an earlier use are freed).
    void Init();
    // Adds an entry; it takes over the records of the three lists. Mode 2
    // takes the anchor's screen rectangle now and places the tooltip window
    // (and the side window) relative to it.
    void AddEntry(CToolTipMedalRows medalRows, CToolTipLines lines, CToolTipPictures pictures, const char* firstText,
                  const char* secondText, TWindow* anchor, TWindow* tooltipWindow, int32_t mode, const TVec2& position,
                  const TVec2& sideOffset, TWindow* companionWindow, TWindow* sideWindow);
    // One frame: `now` is the owner's clock in milliseconds, `pointer` the
    // last pointer position in screen coordinates (mode 2's hot test).
    void Update(int32_t now, const TPoint& pointer);
    // The same with an owner's frame timer (its total) and the garden
    // screen's last pointer position.
    void Update(const TFrameTimer& timer);
    // Hides the tooltip shown or waiting: nothing is hot, and the delay
    // starts again at the next update over an entry (a dialog came over the
    // owner, whose updates stop meanwhile).
    void Dismiss();
    // The garden screen's last pointer position in screen coordinates (the
    // main loop stores it on every move and hover); (0, 0) without a garden.
    static TPoint GardenPointer();
    // Frees every entry and its records; nothing is hot or shown after it.
    void Clear();
    // The tooltip windows draw themselves with the window tree.
    void Draw() {}

    size_t GetEntryCount() const { return mEntries.size(); }
    const CToolTipEntry* GetEntry(size_t index) const {
        return index < mEntries.size() ? mEntries[index].get() : nullptr;
    }
    const CToolTipEntry* GetCurrent() const { return mCurrent; }
    bool IsHot() const { return mHot; }
    bool IsShown() const { return mShown; }

private:
    bool IsUnderPointer(const CToolTipEntry& entry, const TPoint& pointer) const;
    void ShowCurrent();
    void ApplyLineTexts();
    void HideCurrent();

    int32_t mShowTime = 0;
    bool mHot = false;
    bool mShown = false;
    std::vector<std::unique_ptr<CToolTipEntry>> mEntries;
    CToolTipEntry* mCurrent = nullptr;
};
