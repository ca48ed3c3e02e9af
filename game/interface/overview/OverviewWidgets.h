#pragma once
// Widget look-up for the overview screens: by name anywhere in a window's
// tree, or first a group and then the name inside it, with the kind test.
// A window that is missing or of another kind answers null, and every
// helper that changes a widget skips null. Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"

class TButton;
class TImage;
class TText;
class TWindow;

namespace overviewwidgets {

// The top modal window of the window manager (the open overview), or null.
TWindow* TopModal();
// `name` anywhere under `root` (root itself excluded); null root: null.
TWindow* Find(TWindow* root, const TString& name);
// The group anywhere under `root`, then `name` anywhere inside the group.
TWindow* FindIn(TWindow* root, const TString& group, const TString& name);
TImage* AsImage(TWindow* window);
TButton* AsButton(TWindow* window);
TText* AsText(TWindow* window);
// Flags 0 (hidden) / 0x100 (shown); null is skipped.
void Hide(TWindow* window);
void Show(TWindow* window);
void MoveTo(TWindow* window, int32_t x, int32_t y);
// "%d" of the value into a text; null is skipped.
void SetNumber(TText* text, int32_t value);
// Whether the window is `page` or lies inside it; every window inside
// anything when `page` is null. A null window is inside nothing.
bool IsInside(const TWindow* window, const TWindow* page);
// The string table's text of a label ("#####" without a string table).
TString Label(const char* label);

}  // namespace overviewwidgets
