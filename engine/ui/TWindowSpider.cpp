/*
 * Gives each spider its per-window step; every Visit returns true, so VisitChildren never stops
 * early, and the popped notice and, when recursive, the flag mask reach grandchildren from inside
 * Visit.
 */
#include "engine/ui/TWindowSpider.h"

#include <algorithm>

#include "engine/ui/TWindow.h"
#include "engine/ui/TWindowManager.h"

bool TModalPoppedSpider::Visit(TWindow* window) {
    // A fresh spider handles the children first, so each window hears OnModalPopped after all its
    // descendants.
    TModalPoppedSpider children;
    window->VisitChildren(&children);
    window->OnModalPopped();
    return true;
}

bool TWindowClearFlags::Visit(TWindow* window) {
    window->SetFlags(window->GetFlags() & mMask);
    if (mRecursive) window->VisitChildren(this);
    return true;
}

bool GetLargest::Visit(TWindow* window) {
    mRight = std::max(mRight, window->GetRect().right);
    mBottom = std::max(mBottom, window->GetRect().bottom);
    return true;
}

bool ChildrenDelete::Visit(TWindow* window) {
    mParent->RemoveChild(window);
    if (mManager != nullptr)
        mManager->DestroyWindow(window);
    else
        delete window;
    return true;
}
