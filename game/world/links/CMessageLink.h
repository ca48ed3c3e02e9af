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
    // A warning over the gardener: the HUD shows the string table's
    // "WarningMsg_" + key ("NoAction", "NoActionYet", "WateringCanEmpty",
    // ...). Every refused order calls it, whatever shows: the bubble
    // decides. Nothing up: it shows. Another warning up: the new one takes
    // its place (its text, and its time starts again), except that the
    // first answer of one moment (a click's first check that refuses it)
    // is not replaced by a later one of the same moment, nor is an order's
    // word (SetOrderWarning) of that moment. The same warning again: the
    // bubble keeps its text, and its time starts again.
    virtual void SetWarningKey(TString key) = 0;
    // A warning whose text names something: the same with the words
    // (already in the player's language) in its "%1%".
    virtual void SetWarningKeyNaming(TString key, TString words) = 0;
    // The word of an order the gardener reached (or walked towards) and
    // could not carry out: the same bubble, but it outranks the refusals of
    // clicks in the same moment, which never hide it. Links without the
    // rank show it as any warning.
    virtual void SetOrderWarning(TString key, TString words) {
        if (words.Length() > 0)
            SetWarningKeyNaming(key, words);
        else
            SetWarningKey(key);
    }
    // A warning is showing (a notice, such as a plant's death, waits while
    // it is).
    virtual bool IsWarningShown() = 0;
    // The installed link's warning; nothing while none is installed.
    static void Warn(const TString& key) {
        if (CMessageLink* link = Get()) link->SetWarningKey(key);
    }
    static void WarnNaming(const TString& key, const TString& words) {
        if (CMessageLink* link = Get()) link->SetWarningKeyNaming(key, words);
    }
    static void WarnOrder(const TString& key, const TString& words = TString()) {
        if (CMessageLink* link = Get()) link->SetOrderWarning(key, words);
    }
    // An unlock message (a new item, a certificate or a medal) is on screen.
    virtual bool IsMessageShown() { return false; }
    // A click kept off the garden because a window had just closed there
    // (screen point): the card of a certificate that went by itself as the
    // player reached for its "See the diploma" opens the diploma; the place
    // a dig-or-drop button left when a card moved it says that the question
    // still waits. Whether the click was taken so.
    virtual bool TakeClickOnClosedCard(int32_t /*screenX*/, int32_t /*screenY*/) { return false; }
};
