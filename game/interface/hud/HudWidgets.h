#pragma once
// The HUD's widget look-up in the garden window: a group found by name
// anywhere in the garden window's tree (depth first, the window itself
// first), then the widget by name anywhere inside the group, then the kind
// test. Every look-up starts afresh at the garden window; without a garden
// window, a group or a widget, or with a widget of another kind, the answer
// is null. Main thread only.
#include "engine/foundation/TRect.h"
#include "engine/foundation/TString.h"
#include "engine/foundation/TVec.h"

class TButton;
class TImage;
class TText;
class TWindow;

namespace hudwidgets {

// The garden window (the shell's garden link), or null.
TWindow* GardenWindow();
// The widget of any kind.
TWindow* Find(const TString& group, const TString& name);
TImage* FindImage(const TString& group, const TString& name);
TButton* FindButton(const TString& group, const TString& name);
// A window anywhere in the garden window; a button so found.
TWindow* FindInGarden(const TString& name);
TButton* GardenButton(const TString& name);
// Hides the window (flags 0); null is skipped.
void Hide(TWindow* window);
// The screen rectangle a window and its shown widgets cover (a widget may
// reach past its window's rectangle).
TRect ShownArea(const TWindow& window);
// The text as a title box shows it best: unchanged when it fits one line
// of the box (or already holds a line break), otherwise broken at the
// space that gives two lines of the most even width, so no word is left
// alone on a second line. A text that no single break fits stays as it is.
TString BalancedLines(const TString& text, const TText& box);
// The pointer in screen pixels as the last input event left it (a move over
// a HUD button included); the origin without a garden.
TVec2 PointerOnScreen();

}  // namespace hudwidgets
