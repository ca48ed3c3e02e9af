#pragma once
// CMessageLink: what the garden world and the inhabitants ask of the HUD's
// messages and warnings (the unlock messages' queue, the message timer, the
// warning bubble over the gardener), which live in game/interface. The
// interface implements it and InstallInterface installs it; tests install
// recording fakes. While none is installed nothing is shown: no warning
// shows, the message timer reads 0 and every setter is skipped. The HUD
// link's Reset ends the controller behind it. Set does not take ownership.
// Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"
#include "game/world/links/TLinkSlot.h"

class CMessageLink : public TLinkSlot<CMessageLink> {
public:
    // Queues the unlock messages of a new garden.
    virtual void RegisterUnlockMessages() = 0;
    // Shows the next queued message (closing the tutorial window first
    // while the tutorial runs).
    virtual void ShowNextMessage(bool keepMessageWindow) = 0;
    // The message timer: game clock + ms; read by the tutorial's timeouts.
    virtual void SetMessageDeadline(int32_t ms) = 0;
    virtual int32_t GetMessageDeadline() = 0;
    // A warning key ("NoAction", "NoActionYet", "WateringCanEmpty", ...):
    // the HUD shows the string table's "WarningMsg_" + key.
    virtual void SetWarningKey(TString key) = 0;
    // A warning whose text names something: the same text with the words
    // (already in the player's language) in its "%1%".
    virtual void SetWarningKeyNaming(TString key, TString words) = 0;
    // A warning is showing; most gates warn only while it is false.
    virtual bool IsWarningShown() = 0;
    virtual void SetWarningShown(bool shown) = 0;
    // An unlock message (a new item, a certificate or a medal) is on screen.
    virtual bool IsMessageShown() { return false; }
};
