#pragma once
// TRolloverWindow: an invisible hover area, window type "RolloverWindow".
// While the pointer is over it, it shows another window of the same modal
// window (key "activate") and can put a text into it when that window is a
// text window (key "text"); when the pointer leaves, it hides that window
// again. Scripts use it for rollover help beside pictures and buttons.
// Main thread only.
#include "engine/foundation/TString.h"
#include "engine/ui/TWindow.h"

class TModalWindow;

class TRolloverWindow : public TWindow {
public:
    // The factory of "RolloverWindow"; also the class id.
    static void* Create();
    static TClassId ClassId();

    TRolloverWindow() = default;
    // A hovered area leaves the hover list and hides its target first.
    ~TRolloverWindow() override;
    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;
    void PostCreate(TWindowStyle* style) override;
    // The first move shows the target; a move outside the area hides it.
    // Moves always go on to the windows below.
    bool OnMouseMove(TPoint point) override;
    bool OnMouseLeave() override;

    // Shows (and fills) or hides the target, then asks for a redraw.
    void Activate(bool on);
    bool IsHovered() const { return mHovered; }

private:
    // The target window, or null.
    TWindow* FindTarget();

    TString mTarget;
    TString mText;
    bool mHovered = false;
    // The modal window the target was last looked up in. Used only while
    // that layer is still on the modal stack, for the area's destruction,
    // when its own parent chain is already cut.
    TModalWindow* mLastModal = nullptr;
};
