// The HUD's widget look-up in the garden window.
#include "game/interface/hud/HudWidgets.h"

#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TWindow.h"
#include "game/shell/TGardenLink.h"

namespace hudwidgets {

TWindow* GardenWindow() {
    TGardenLink* garden = TGardenLink::Get();
    return garden ? garden->GetWindow() : nullptr;
}

TWindow* FindInGarden(const TString& name) {
    TWindow* garden = GardenWindow();
    return garden ? garden->FindChild(name, -1) : nullptr;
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
    if (window) window->SetFlags(0);
}

}  // namespace hudwidgets
