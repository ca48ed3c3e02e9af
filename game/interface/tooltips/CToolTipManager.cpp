// The tooltip manager: adding entries, the per-frame hot test and delay,
// showing and hiding an entry's windows.
#include "game/interface/tooltips/CToolTipManager.h"

#include "engine/foundation/TLog.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TModalWindow.h"
#include "engine/ui/TText.h"
#include "engine/ui/TWindow.h"
#include "game/world/screen/CGameWindowState.h"

namespace {

// Counted in the units of the clock given to Update, from the frame an entry becomes hot until it
// is shown.
constexpr int32_t kShowDelay = 500;
// These values are written as the window's whole flags through SetFlags.
constexpr uint32_t kHide = 0;
constexpr uint32_t kShow = 0x100;
// Where the medal windows go, from the entry's position.
constexpr int32_t kMedalOffsetX[3] = {69, 117, 170};
constexpr int32_t kMedalOffsetY = 58;
constexpr int32_t kCompanionOffsetX = 155;

// Both helpers ignore null windows, which lets an entry leave its side, companion, line or picture
// windows empty.
void Hide(TWindow* window) {
    if (window) window->SetFlags(kHide);
}

void ShowAt(TWindow* window, float x, float y) {
    if (!window) return;
    window->SetFlags(kShow);
    window->MoveTo(int32_t(x), int32_t(y));
}

// Only the last medal row is ever hidden, matching ShowCurrent, which shows only that row.
void HideMedals(const CToolTipEntry& entry) {
    if (entry.m_medalRows.empty()) return;
    for (TWindow* window : entry.m_medalRows.back()->m_windows) Hide(window);
}

}  // namespace

void CToolTipManager::Init() { Clear(); }

void CToolTipManager::AddEntry(CToolTipMedalRows medalRows, CToolTipLines lines, CToolTipPictures pictures,
                               const char* firstText, const char* secondText, TWindow* anchor, TWindow* tooltipWindow,
                               int32_t mode, const TVec2& position, const TVec2& sideOffset, TWindow* companionWindow,
                               TWindow* sideWindow) {
    auto owned = std::make_unique<CToolTipEntry>();
    CToolTipEntry& entry = *owned;
    entry.m_lines = std::move(lines);
    entry.m_pictures = std::move(pictures);
    entry.m_medalRows = std::move(medalRows);
    entry.m_firstText = firstText;
    entry.m_secondText = secondText;
    entry.m_anchor = anchor;
    entry.m_mode = mode;

    // For example, mode 1 anchored on an image makes both tests false, so the entry is logged and
    // never becomes hot. Mode 3 fails both tests whatever the anchor is.
    const bool buttonAnchor = (mode == 0 || mode == 1) && anchor && anchor->IsKindOf(TButton::ClassId());
    const bool imageAnchor = mode == 2 && anchor && anchor->IsKindOf(TImage::ClassId());
    entry.m_usable = (buttonAnchor || imageAnchor) && tooltipWindow;
    if (!entry.m_usable) {
        Log("CToolTipManager: entry %zu (mode %d, anchor \"%s\") has %s; it never shows.", mEntries.size(), mode,
            anchor ? anchor->GetName().CStr() : "", !tooltipWindow ? "no tooltip window" : "no anchor of its kind");
    }
    // The hot rectangle is taken once, here. If the image moves later, the hot area stays where it
    // was. For button modes m_hotRect keeps its default value.
    if (imageAnchor) entry.m_hotRect = anchor->GetScreenRect();

    HideMedals(entry);
    entry.m_tooltipWindow = tooltipWindow;
    Hide(tooltipWindow);
    // Mode 2 stores an absolute position: an image at left 100, top 200 with a position of (160,
    // 425) gives (260, 625). Other modes store the offset, and ShowCurrent adds the anchor's
    // rectangle to it.
    if (mode == 2)
        entry.m_position = TVec2(float(entry.m_hotRect.left) + position.x, float(entry.m_hotRect.top) + position.y);
    else
        entry.m_position = position;
    entry.m_sideWindow = sideWindow;
    if (sideWindow) {
        Hide(sideWindow);
        entry.m_sidePosition =
            TVec2(float(entry.m_hotRect.left) + sideOffset.x, float(entry.m_hotRect.top) + sideOffset.y);
    }
    entry.m_companionWindow = companionWindow;
    Hide(companionWindow);
    // Entries are appended, so Update's forward scan leaves the last matching entry as the current
    // one.
    mEntries.push_back(std::move(owned));
}

// The mode 2 test is half-open, so a pointer at x == right or y == bottom is outside. Button modes
// ignore the pointer and use the button's rollover state. The cast relies on AddEntry having set
// m_usable only for a TButton anchor in these modes.
bool CToolTipManager::IsUnderPointer(const CToolTipEntry& entry, const TPoint& pointer) const {
    if (!entry.m_usable) return false;
    if (entry.m_mode == 2) {
        const TRect& r = entry.m_hotRect;
        return r.left <= pointer.x && pointer.x < r.right && r.top <= pointer.y && pointer.y < r.bottom;
    }
    return static_cast<TButton*>(entry.m_anchor)->GetState() == TButton::kRollover;
}

void CToolTipManager::Update(int32_t now, const TPoint& pointer) {
    // While nothing is hot, every entry is scanned and mCurrent keeps the last match. The delay
    // starts at the first frame in which a match is found.
    if (!mHot) {
        for (const auto& entry : mEntries)
            if (IsUnderPointer(*entry, pointer)) mCurrent = entry.get();
        if (mCurrent) {
            mHot = true;
            mShowTime = now + kShowDelay;
        }
    } else if (mCurrent && !IsUnderPointer(*mCurrent, pointer)) {
        HideCurrent();
    }
    // Example: an entry found at now = 1000 gets mShowTime 1500. It shows at the first Update with
    // now >= 1500, provided the pointer has stayed on it.
    if (mHot && !mShown && now >= mShowTime && mCurrent) {
        mShown = true;
        ShowCurrent();
    }
}

// Both flags are cleared even when nothing is current, which cancels a delay that is still
// running.
void CToolTipManager::Dismiss() {
    if (mCurrent) HideCurrent();
    mHot = false;
    mShown = false;
}

// The timer's total is truncated to int32_t before it is compared with mShowTime.
void CToolTipManager::Update(const TFrameTimer& timer) { Update(int32_t(timer.mTotal), GardenPointer()); }

TPoint CToolTipManager::GardenPointer() {
    const CGameWindowState* garden = CGameWindowState::Instance();
    // The first two pointer event fields are taken as x and y.
    return garden ? TPoint{garden->pointer.event[0], garden->pointer.event[1]} : TPoint{0, 0};
}

// Requires mCurrent to be non-null; both callers check this. It hides every window the entry uses,
// including its lines and pictures, and leaves nothing current, so Update starts a fresh scan.
void CToolTipManager::HideCurrent() {
    mHot = false;
    mShown = false;
    CToolTipEntry& entry = *mCurrent;
    HideMedals(entry);
    Hide(entry.m_tooltipWindow);
    Hide(entry.m_sideWindow);
    Hide(entry.m_companionWindow);
    for (const auto& line : entry.m_lines) Hide(line->m_widget);
    for (const auto& picture : entry.m_pictures) Hide(picture->m_widget);
    mCurrent = nullptr;
}

void CToolTipManager::ShowCurrent() {
    CToolTipEntry& entry = *mCurrent;
    const TVec2& p = entry.m_position;
    // In mode 2 the position is already absolute. Otherwise the anchor's rectangle is added: an
    // anchor at (40, 300) with an offset of (160, 425) puts the window at (200, 725).
    if (entry.m_mode == 2) {
        ShowAt(entry.m_tooltipWindow, p.x, p.y);
    } else {
        const TRect& anchor = entry.m_anchor->GetRect();
        ShowAt(entry.m_tooltipWindow, float(anchor.left) + p.x, float(anchor.top) + p.y);
    }
    // Medal positions are relative to the stored position p; only medals whose shown flag is
    // exactly 1 appear.
    if (!entry.m_medalRows.empty()) {
        const CToolTipMedalRow& row = *entry.m_medalRows.back();
        for (int i = 0; i < 3; ++i)
            if (row.m_shown[i] == 1)
                ShowAt(row.m_windows[i], p.x + float(kMedalOffsetX[i]), p.y + float(kMedalOffsetY));
    }
    if (entry.m_sideWindow) ShowAt(entry.m_sideWindow, entry.m_sidePosition.x, entry.m_sidePosition.y);
    // The tooltip window is non-null here, because only usable entries become current. The
    // companion sits 155 to the right of the tooltip window's top-left corner, read after ShowAt
    // has moved it.
    if (entry.m_companionWindow) {
        const TRect& frame = entry.m_tooltipWindow->GetRect();
        ShowAt(entry.m_companionWindow, float(frame.left + kCompanionOffsetX), float(frame.top));
    }
    // Line positions are used as they stand in every mode. Pictures are relative to the entry's
    // position in mode 2 only.
    for (const auto& line : entry.m_lines) ShowAt(line->m_widget, line->m_position.x, line->m_position.y);
    for (const auto& picture : entry.m_pictures) {
        if (entry.m_mode == 2)
            ShowAt(picture->m_widget, p.x + picture->m_position.x, p.y + picture->m_position.y);
        else
            ShowAt(picture->m_widget, picture->m_position.x, picture->m_position.y);
    }
    // Texts are set after the windows are shown, and only on TText widgets; other kinds keep their
    // text.
    ApplyLineTexts();
}

void CToolTipManager::ApplyLineTexts() {
    if (!mCurrent) return;
    for (const auto& line : mCurrent->m_lines) {
        if (line->m_widget && line->m_widget->IsKindOf(TText::ClassId()))
            static_cast<TText*>(line->m_widget)->SetText(line->m_text);
    }
}

// Freeing the entries leaves any pointer taken earlier from GetEntry or GetCurrent dangling.
void CToolTipManager::Clear() {
    mEntries.clear();
    mCurrent = nullptr;
    mHot = false;
    mShown = false;
    mShowTime = 0;
}
