#pragma once
// The game's main function and its parts: start-up, the game's window types
// and one pass of the event loop.
#include "engine/foundation/TString.h"
#include "engine/ui/TWindow.h"

class TPlatform;
class TWindowManager;
struct TEvent;

// The main function the engine entry calls: start-up, then the event loop
// until the game quits.
int GameMain(TPlatform* platform, const char* commandLine);

// Start-up up to the first window: renderer options, session metrics, window
// title, the application object with the display and volumes, the cursor,
// the window types and "scripts/mainloop.lua".
void StartGame(TPlatform* platform);

// The game's window types in registration order.
constexpr int kGameWindowTypeCount = 23;
extern const char* const kGameWindowTypes[kGameWindowTypeCount];
// Gives a game window type its factory; the libraries above the shell call
// this for their windows before the game starts. Null removes it.
void SetGameWindowFactory(TString type, TWindowFactory factory);
// The factory of a game window type, or null.
TWindowFactory GetGameWindowFactory(TString type);
// Registers, in the table's order, every type that has a factory (the
// shell's own always have); the types without one are logged and skipped.
// Returns the number registered.
int RegisterGameWindowTypes(TWindowManager* manager);

// One pass of the event loop for an event the platform gave: the game's own
// action, then the window manager. True when the loop ends (the application
// object is then gone and the event was not passed on).
bool HandleGameEvent(TEvent* event, bool* quitFlag);

// The garden screen's "MenuButton" is pressed when a garden is open, neither
// paused nor in its comic sequence. True when it was pressed.
bool PressGardenMenuButton();
