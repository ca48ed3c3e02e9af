/*
 * Implements an invisible hover area. The first mouse move over it adds it to the manager's hover
 * list and shows its target, which it looks up by name in its modal window. A move outside its
 * bounds, a mouse-leave or its own destruction while it is hovered hides the target again and
 * takes it off the list.
 */
#include "game/shell/TRolloverWindow.h"

#include "engine/ui/TModalWindow.h"
#include "engine/ui/TText.h"
#include "engine/ui/TWindowManager.h"
#include "engine/ui/TWindowStyle.h"

// Casts to TWindow* first, so the void* points at the TWindow part that the window factory
// expects.
void* TRolloverWindow::Create() { return static_cast<void*>(static_cast<TWindow*>(new TRolloverWindow)); }

TClassId TRolloverWindow::ClassId() { return reinterpret_cast<TClassId>(&TRolloverWindow::Create); }

const char* TRolloverWindow::GetClassName() const { return "TRolloverWindow"; }

bool TRolloverWindow::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }

TRolloverWindow::~TRolloverWindow() {
    // Only a hovered area has a shown target and a hover-list entry to undo.
    if (!mHovered) return;
    if (TWindowManager* manager = TWindowManager::Get()) manager->RemoveHoverWindow(this);
    Activate(false);
    mHovered = false;
}

void TRolloverWindow::PostCreate(TWindowStyle* style) {
    TWindow::PostCreate(style);
    // An empty "activate" key makes FindTarget return null, so the area does nothing.
    mTarget = style->GetString("activate", "");
    mText = style->GetString("text", "");
}

TWindow* TRolloverWindow::FindTarget() {
    if (mTarget.Length() == 0) return nullptr;
    TModalWindow* modal = GetModalParent();
    // The parent found here is remembered, so the area can still reach its layer later when its
    // parent chain has been cut.
    if (modal) {
        mLastModal = modal;
    } else if (mLastModal) {
        // Cut off from the tree (the window holding the area is closing):
        // the layer it lived in, while that layer is still open.
        TWindowManager* manager = TWindowManager::Get();
        bool open = false;
        if (manager) {
            for (TWindow* layer : manager->GetModalStack()) open = open || layer == mLastModal;
        }
        // The remembered layer is used only while it is still on the modal stack; a layer that has
        // been popped is never touched.
        if (open) modal = mLastModal;
    }
    return modal ? modal->FindChild(mTarget, -1) : nullptr;
}

void TRolloverWindow::Activate(bool on) {
    if (TWindow* target = FindTarget()) {
        SetWindowShown(target, on);
        // The text is set only when showing, and only into a TText target; hiding leaves the text
        // as it is.
        if (on && mText.Length() > 0 && target->IsKindOf(TText::ClassId())) static_cast<TText*>(target)->SetText(mText);
    }
    if (TWindowManager* manager = TWindowManager::Get()) manager->Invalidate();
}

bool TRolloverWindow::OnMouseMove(TPoint point) {
    TWindowManager* manager = TWindowManager::Get();
    if (!mHovered) {
        mHovered = true;
        if (manager) manager->AddHoverWindow(this);
        Activate(true);
    } else if (point.x < 0 || point.y < 0 || point.x >= GetWidth() || point.y >= GetHeight()) {
        if (manager) manager->RemoveHoverWindow(this);
        mHovered = false;
        Activate(false);
    }
    // Returns false so the move also reaches the windows below.
    return false;
}

bool TRolloverWindow::OnMouseLeave() {
    if (mHovered) {
        if (TWindowManager* manager = TWindowManager::Get()) manager->RemoveHoverWindow(this);
        Activate(false);
        mHovered = false;
    }
    return false;
}
