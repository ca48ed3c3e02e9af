#pragma once
// What the window script functions ("GetLabel", "SetLabel", "SetCommand",
// the toggle-state functions, "EnableWindow") and the cross-promotion window
// ask of the toolkit's texts and buttons. Each widget class
// implements its interface next to its window base (as buttons implement
// TModalButton); the functions find it with dynamic_cast on the TWindow they
// looked up, and a window without it counts as a window of another class.
#include "engine/foundation/TString.h"

class TLuaFunction;

// A window with a text: the text window (its text) and the button (its label).
class TScriptLabel {
public:
    virtual ~TScriptLabel() = default;
    virtual TString GetLabel() = 0;
    virtual void SetLabel(TString text) = 0;
};

// A button as the script functions use it.
class TScriptButton {
public:
    virtual ~TScriptButton() = default;
    virtual bool GetToggleState() = 0;
    virtual void SetToggleState(bool on) = 0;
    // The button's command becomes the function (the button takes the handle).
    virtual void SetScriptCommand(TLuaFunction* command) = 0;
};
