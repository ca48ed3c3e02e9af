#pragma once
// CHudModes: what a HUD part asks of the controller that owns it: the tool
// bar's drag mode switched as its button does, and the garden's cursor put
// back to the plain pointer. CGUIActionManager implements it; the hand and
// the overview hold it by reference.
class CHudModes {
public:
    // The drag button's switch ("CPP_StateDrag"), within the tutorial's gates.
    virtual void CPP_StateDrag() = 0;
    // The plain pointer, applied at once.
    virtual void ResetCursor() = 0;

protected:
    ~CHudModes() = default;
};
