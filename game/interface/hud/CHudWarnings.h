#pragma once
// CHudWarnings: the HUD controller's warning bubble over the gardener
// ("NoAction", "NoActionYet", "WateringCanEmpty", ...): while a warning is
// shown, one step per update: the first sets the text and the deadline, the
// next ones keep the bubble over the gardener, the one after the deadline
// hides it.
//
// Owned by CGUIActionManager (one per garden), which gives it the values
// and the flag of the dig-or-drop choice; the bubble is the garden window's
// "WarningMsg". Main thread only.
#include <cstdint>

#include "engine/foundation/TString.h"
#include "game/interface/hud/CHudPart.h"

class CGardenerBase;
struct CGuiActionValues;

class CHudWarnings : private CHudPart {
public:
    CHudWarnings(const CGuiActionValues& values, const uint8_t& choiceShown)
        : mValues(values), mChoiceShown(choiceShown) {}

    // The key of the next warning; the words fill the "%1%" of its text.
    void SetWarningKey(const TString& key, const TString& words = TString()) {
        m_warningKey = key;
        m_warningWords = words;
    }
    // One step per update while m_warningShown is 1.
    void UpdateWarnings(CGardenerBase* gardener);
    void ApplyWarningText();
    // Shows the warning of the key at once, over any warning showing.
    void ShowWarningNow(const char* key);
    void SetWarningText(const TString& text);
    void ShowWarningAtGardener(CGardenerBase* gardener);
    void HideWarning();
    // The tutorial's refusal ("NoActionYet") unless a warning is up.
    void RaiseRefusal();

    TString m_warningKey;
    TString m_warningWords;
    uint8_t m_warningShown = 0;
    // The next warning step sets the text and the deadline first; the
    // controller's own, so a warning cut by a teardown leaves the next
    // garden's set-up in place.
    uint8_t m_warningNeedsSetup = 1;
    int32_t m_warningDeadline = 0;

private:
    const CGuiActionValues& mValues;
    const uint8_t& mChoiceShown;
};
