// Widget look-up for the overview screens.
#include "game/interface/overview/OverviewWidgets.h"

#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TStringTable.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TText.h"
#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowManager.h"

namespace overviewwidgets {

TWindow* TopModal() {
    TWindowManager* manager = TWindowManager::Get();
    return manager ? manager->GetTopModal() : nullptr;
}

// A result equal to root counts as not found, so root never matches its own name.
TWindow* Find(TWindow* root, const TString& name) {
    if (!root) return nullptr;
    TWindow* found = root->FindChild(name, -1);
    return found == root ? nullptr : found;
}

// A missing group makes the inner Find null, and the outer Find then returns null.
TWindow* FindIn(TWindow* root, const TString& group, const TString& name) { return Find(Find(root, group), name); }

// The kind test comes before the static_cast. Null or another kind gives null.
TImage* AsImage(TWindow* window) {
    return window && window->IsKindOf(TImage::ClassId()) ? static_cast<TImage*>(window) : nullptr;
}

TButton* AsButton(TWindow* window) {
    return window && window->IsKindOf(TButton::ClassId()) ? static_cast<TButton*>(window) : nullptr;
}

TText* AsText(TWindow* window) {
    return window && window->IsKindOf(TText::ClassId()) ? static_cast<TText*>(window) : nullptr;
}

// Setting flags to 0 clears every flag, not only the shown one. Show likewise sets the flags to
// exactly kWindowShown.
void Hide(TWindow* window) {
    if (window) window->SetFlags(0);
}

void Show(TWindow* window) {
    if (window) window->SetFlags(kWindowShown);
}

void MoveTo(TWindow* window, int32_t x, int32_t y) {
    if (window) window->MoveTo(x, y);
}

void SetNumber(TText* text, int32_t value) {
    if (text) text->SetText(TString::Format("%d", value));
}

// Walks the parent chain starting at the window itself, so a window counts as inside itself.
bool IsInside(const TWindow* window, const TWindow* page) {
    if (!window) return false;
    if (!page) return true;
    for (const TWindow* w = window; w; w = w->GetParent())
        if (w == page) return true;
    return false;
}

// Falls back to "#####" when there is no platform or no string table.
TString Label(const char* label) {
    TPlatform* platform = TPlatform::Get();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    return strings ? strings->GetString(label) : TString("#####");
}

}  // namespace overviewwidgets
