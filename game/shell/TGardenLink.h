#pragma once
// TGardenLink: what the shell's main loop needs of the garden screen, which
// lives in a library above the shell. The garden implements it and installs
// it with Set; until then (and whenever no garden is open) the main loop sees
// no garden. Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"

class TWindow;

class TGardenLink {
public:
    virtual ~TGardenLink() = default;

    // The installed link, or null.
    static TGardenLink* Get();
    // Installs the link (null removes it); the caller keeps ownership.
    static void Set(TGardenLink* link);

    // The garden screen, or null while no garden is open.
    virtual TWindow* GetWindow() = 0;
    // Paused by the player or the scripts ("CPP_SetPause").
    virtual bool IsPaused() = 0;
    // The comic sequence ("CPP_ComicOn") or the tutorial runs.
    virtual bool IsComicRunning() = 0;
    virtual bool IsTutorialRunning() = 0;
    virtual void SetAutosave(bool on) = 0;
    // Writes the garden to the current player's save file; false when it
    // could not (TakeNotice then tells why).
    virtual bool SaveGame() = 0;
    // The garden's word for the player that is still to be shown (why the
    // last save failed), taken: empty when there is none.
    virtual TString TakeNotice() = 0;
    // Frees every object and list of the garden and its singletons.
    virtual void ClearAll() = 0;
    // The pointer's last position in the garden screen's coordinates.
    virtual void SetLastMousePosition(int32_t x, int32_t y) = 0;
    // The pointer left the window (its last position stays where it was).
    virtual void NotePointerLeft() {}
};
