#pragma once
// The engine's assembly layer: connects the foundation's platform (event
// pump, window procedure, engine initialisation and teardown) to the layers
// above it through the small interfaces the foundation declares: the display
// back end (TDisplayHandler), the window manager (TWindowManagerHooks), the
// game-state store (TGameStateHooks), the sound manager (TSoundHooks) and the
// start-up and teardown steps (TEngineHooks).

// Installs every link; the engine entry calls it first. Calling it again does
// nothing. Tests that run the whole engine call it too.
void InstallEngineLinks();

// The display back end's handler once the back end exists, else null
// (TDisplayLink.cpp); the default that TDisplayHandler::Get falls back to.
class TDisplayHandler;
TDisplayHandler* GetPlatformDataLink();
