#pragma once
// What the platform's window, event poll and cursor code ask of the display
// back end and the renderer: device state and recovery, display modes, the
// mouse as the display sees it, cursor images. Get answers the handler set
// with Set (tests use their own), else the one the default provider gives
// (the engine's assembly layer installs a provider that answers the display
// back end's handler once that exists); without either the platform runs
// without a display (no recovery, mouse positions taken from the window
// messages, never full screen). Cursor images travel as assets: they are
// textures of the display back end, which the platform only passes on.
#include <memory>

#include "engine/foundation/TAsset.h"
#include "engine/foundation/TString.h"

class TDisplayHandler {
public:
    virtual ~TDisplayHandler() = default;

    // The handler in use, or null. Set does not take ownership.
    static TDisplayHandler* Get();
    static void Set(TDisplayHandler* handler);
    // The function asked when no handler was set; it may answer null.
    static void SetDefault(TDisplayHandler* (*provider)());

    // Lost-device state and recovery.
    virtual bool IsDeviceReady() = 0;
    virtual void Restore() = 0;
    // Forgets the count of working frames (the window became inactive).
    virtual void ResetWorkingCount() = 0;

    // Builds the display; false when it could not be made.
    virtual bool SetDisplay(int width, int height, bool fullScreen, bool hosted) = 0;
    virtual bool IsFullScreen() = 0;
    // Switches between window and full screen; false when refused.
    virtual bool SetFullScreen(bool fullScreen) = 0;
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    // The renderer's viewport size.
    virtual void GetViewportSize(int* width, int* height) = 0;
    // Aligns texels to pixels for the new display.
    virtual void CalibrateTexelOffset() = 0;
    // A display mode was set: the renderer's clip rectangle becomes the whole
    // display. Without a renderer: nothing.
    virtual void ResetClipRect(int /*width*/, int /*height*/) {}
    // First display only: the vector-font rasteriser with its self-test, and
    // the root window's rectangle cleared to transparent black.
    virtual void OnFirstDisplay() = 0;
    // Re-reads the desktop mode (colour depth and size).
    virtual void ReadDesktopMode() = 0;
    // Video memory ran out: the display falls back to its low-memory mode.
    virtual void OnOutOfVideoMemory() = 0;
    // Toggles the renderer's statistics overlay.
    virtual void ToggleStatistics() = 0;
    // Whether presenting waits for the vertical blank (the setting "vsync").
    virtual void SetVSync(bool /*on*/) {}

    // Re-reads the window bounds and maps a client point to display
    // coordinates in place; the display keeps it as the mouse position.
    virtual void MapMousePoint(int* x, int* y) = 0;
    // The last mouse position in display coordinates.
    virtual void GetMousePosition(int* x, int* y) = 0;
    // Restores what the software mouse image covered.
    virtual void EraseMouseImage() = 0;
    // True when it set the cursor itself (the window then leaves it alone).
    virtual bool RefreshCursor() = 0;
    // Cursor image of a slot (0 normal, 1 the second image) and its hot spot.
    virtual void SetMouseTexture(std::shared_ptr<TAsset> texture, int hotX, int hotY, int slot) = 0;
    // Hardware (system) cursor on, or the software image.
    virtual void SetHardwareCursor(bool hardware) = 0;
    // A texture through the texture cache; empty when it cannot be loaded.
    virtual std::shared_ptr<TAsset> LoadTexture(TString name) = 0;
};
