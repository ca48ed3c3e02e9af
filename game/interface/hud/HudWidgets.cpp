// The HUD's widget look-up in the garden window.
#include "game/interface/hud/HudWidgets.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TText.h"
#include "engine/ui/TTextLayout.h"
#include "engine/ui/TWindow.h"
#include "game/shell/TGardenLink.h"
#include "game/world/screen/CGameWindowState.h"

namespace hudwidgets {

TWindow* GardenWindow() {
    TGardenLink* garden = TGardenLink::Get();
    return garden ? garden->GetWindow() : nullptr;
}

TWindow* FindInGarden(const TString& name) {
    TWindow* garden = GardenWindow();
    return garden ? garden->FindChild(name, -1) : nullptr;
}

TButton* GardenButton(const TString& name) {
    TWindow* window = FindInGarden(name);
    // The kind is tested before the cast, so a widget with this name but of another kind yields
    // null rather than a wrong pointer.
    return window && window->IsKindOf(TButton::ClassId()) ? static_cast<TButton*>(window) : nullptr;
}

TWindow* Find(const TString& group, const TString& name) {
    TWindow* groupWindow = FindInGarden(group);
    return groupWindow ? groupWindow->FindChild(name, -1) : nullptr;
}

TImage* FindImage(const TString& group, const TString& name) {
    TWindow* window = Find(group, name);
    return window && window->IsKindOf(TImage::ClassId()) ? static_cast<TImage*>(window) : nullptr;
}

TButton* FindButton(const TString& group, const TString& name) {
    TWindow* window = Find(group, name);
    return window && window->IsKindOf(TButton::ClassId()) ? static_cast<TButton*>(window) : nullptr;
}

void Hide(TWindow* window) {
    // Setting the flags to 0 clears every flag the window has, including kWindowShown, not only
    // the shown one.
    if (window) window->SetFlags(0);
}

TRect ShownArea(const TWindow& window) {
    TRect area = window.GetScreenRect();
    for (const TWindow* child : window.GetChildren()) {
        if (!child->HasFlag(kWindowShown)) continue;
        // The recursion follows only shown children, so a hidden child is skipped together with
        // all of its widgets, even shown ones. Union grows the area to cover each shown child.
        area.Union(area, ShownArea(*child));
    }
    return area;
}

TString BalancedLines(const TString& text, const TText& box) {
    const TTextLayout* own = box.GetLayout();
    const std::string s = text.CStr();
    // With no layout, or with a line break already in the text, the text is returned unchanged.
    if (!own || s.find('\n') != std::string::npos) return text;
    // The text laid out in the box: its line count and its widest line.
    auto measure = [own](const std::string& piece, int32_t* widest) {
        // Each measurement builds a new layout with the box's size, flags and font, and destroys
        // it once it is counted. Every space tried therefore costs one whole layout.
        TTextLayout* layout =
            TTextLayout::Create(TString(piece.c_str()), own->GetWidth(), own->GetHeight(), own->GetFlags(),
                                own->GetFontName().CStr(), own->GetFontSize(), TVec4(0, 0, 0, 1));
        *widest = 0;
        for (const auto& line : layout->GetLines())
            if (!line->runs.empty()) *widest = std::max(*widest, line->runs.back().right - line->runs.front().x);
        const int32_t lines = layout->GetLineCount();
        TTextLayout::Destroy(layout);
        return lines;
    };
    int32_t widest = 0;
    if (measure(s, &widest) <= 1) return text;
    std::string best;
    int32_t bestWidth = std::numeric_limits<int32_t>::max();
    // Each space in turn becomes the only line break. A candidate is kept when it gives exactly
    // two lines and a narrower widest line than the best so far. For "aa bb cc", the break after
    // "aa" leaves "bb cc" as the widest line. On equal widths the earlier space stays.
    for (size_t at = s.find(' '); at != std::string::npos; at = s.find(' ', at + 1)) {
        const std::string candidate = s.substr(0, at) + "\n" + s.substr(at + 1);
        if (measure(candidate, &widest) == 2 && widest < bestWidth) {
            bestWidth = widest;
            best = candidate;
        }
    }
    // When no single break gives two lines, for example because every choice still needs three,
    // best stays empty and the text comes back unchanged.
    return best.empty() ? text : TString(best.c_str());
}

TVec2 PointerOnScreen() {
    // The last pointer position of any event: over the HUD's buttons the
    // garden window itself sees no move.
    const CGameWindowState* garden = CGameWindowState::Instance();
    // Without the game window state the origin is returned.
    return garden ? TVec2(float(garden->pointer.event[0]), float(garden->pointer.event[1])) : TVec2();
}

}  // namespace hudwidgets
