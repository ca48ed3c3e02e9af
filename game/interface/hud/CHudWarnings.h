#pragma once
// CHudWarnings: the HUD controller's warning bubble over the gardener
// ("NoAction", "NoActionYet", "WateringCanEmpty", ...): while a warning is
// shown, one step per update: the first sets the text and the deadline, the
// next ones keep the bubble over the gardener, the one after the deadline
// hides it.
//
// Every refused order reaches it through Warn (a click's) or WarnOrder (an
// order's reached on the way), which alone decide what the bubble says: a
// refusal is never hidden by a warning already up. Another
// warning takes the bubble over (its text, and its time starts again); the
// same warning again keeps its text (no flicker) and its time starts again,
// so a click refused again shows its answer its full time. The checks
// of one moment (one click, one button) answer once: the first warning
// raised between two updates stays, as it names the true reason and the
// later checks of that click fall back on general ones ("NoAction"). While
// the gardener's question (dig or drop, dig up or leave) is open, its
// explanation gives way to a refusal and comes back once that is read.
//
// The bubble floats over the gardener's head and follows him. A card over
// the garden (the message card with its icon, the tutorial's panel) never
// hides its words: while one is up where the bubble would be, the bubble
// stands beside the card, as near to its place as the screen allows, and
// goes back over the gardener once the card is gone. It is drawn over the
// gardener's question too, and makes way for its shown buttons the same way.
//
// Owned by CGUIActionManager (one per garden), which gives it the values,
// the flag of the dig-or-drop choice and the area of the message card;
// the bubble is the garden window's "WarningMsg". Main thread only.
#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "engine/foundation/TRect.h"
#include "engine/foundation/TString.h"
#include "game/interface/hud/CHudPart.h"

class CGardenerBase;
struct CGuiActionValues;

class CHudWarnings : private CHudPart {
public:
    // messageCard: the screen area of the message card on screen now, when
    // there is one (the messages' CardArea).
    CHudWarnings(const CGuiActionValues& values, const uint8_t& choiceShown, std::function<bool(TRect&)> messageCard)
        : mValues(values), mChoiceShown(choiceShown), mMessageCard(std::move(messageCard)) {}

    // The warning keys the bubble has texts for ("WarningMsg_" + key in the
    // string table), in the order they are matched.
    static std::span<const char* const> Keys();
    // The key of the next warning; the words fill the "%1%" of its text.
    void SetWarningKey(const TString& key, const TString& words = TString()) {
        m_warningKey = key;
        m_warningWords = words;
    }
    // The warning of a refused order (or of an order that became
    // impossible), by the rule above.
    void Warn(const TString& key, const TString& words = TString()) { Raise(key, words, kClickAnswer); }
    // The word of an order reached and not carried out, by the same rule.
    void WarnOrder(const TString& key, const TString& words = TString()) { Raise(key, words, kOrderAnswer); }
    // One step per update while m_warningShown is 1.
    void UpdateWarnings(CGardenerBase* gardener);
    void ApplyWarningText();
    // The explanation of the gardener's question, each time it is asked:
    // at once, or after the refusal being read.
    void ExplainChoice(const char* key);
    void SetWarningText(const TString& text);
    void ShowWarningAtGardener(CGardenerBase* gardener);
    void HideWarning();
    // The tutorial's refusal ("NoActionYet").
    void RaiseRefusal() { Warn("NoActionYet"); }

    TString m_warningKey;
    TString m_warningWords;
    uint8_t m_warningShown = 0;
    // The next warning step sets the text and the deadline first; the
    // controller's own, so a warning cut by a teardown leaves the next
    // garden's set-up in place.
    uint8_t m_warningNeedsSetup = 1;
    int32_t m_warningDeadline = 0;
    // What answered the moment since the last update (0: nothing yet, then
    // kClickAnswer or kOrderAnswer): the rest of that moment's warnings
    // of the same or a lower rank give way to it.
    uint8_t m_warningAnswered = 0;
    // The explanation a refusal took the bubble from while its question is
    // open (empty: none); it comes back when the refusal's time is up.
    TString m_explanationKey;

private:
    static constexpr uint8_t kClickAnswer = 1;
    static constexpr uint8_t kOrderAnswer = 2;
    void Raise(const TString& key, const TString& words, uint8_t rank);

    const CGuiActionValues& mValues;
    const uint8_t& mChoiceShown;
    std::function<bool(TRect&)> mMessageCard;
};
