#pragma once
// TWindowSpider: a visitor that TWindow::VisitChildren runs over the direct
// children of a window. A spider that must reach a whole subtree visits the
// children of the window it is given from inside its own Visit. Spiders live
// on the stack of the operation that runs them.
#include <cstdint>

class TWindow;
class TWindowManager;

class TWindowSpider {
public:
    virtual ~TWindowSpider() = default;
    // False stops the loop of the VisitChildren that called it.
    virtual bool Visit(TWindow* window) = 0;
};

// Tells every window inside a popped modal window that it was popped,
// children before their parents.
class TModalPoppedSpider : public TWindowSpider {
public:
    bool Visit(TWindow* window) override;
};

// Sets every visited window's flags again, ANDed with the mask; parents
// before children when recursive.
class TWindowClearFlags : public TWindowSpider {
public:
    TWindowClearFlags(uint32_t mask, bool recursive) : mMask(mask), mRecursive(recursive) {}
    bool Visit(TWindow* window) override;

    uint32_t mMask;
    bool mRecursive;
};

// The largest right and bottom edge among the visited windows, starting
// from the values given.
class GetLargest : public TWindowSpider {
public:
    GetLargest(int32_t right, int32_t bottom) : mRight(right), mBottom(bottom) {}
    bool Visit(TWindow* window) override;

    int32_t mRight;
    int32_t mBottom;
};

// Unlinks each visited child from the parent and queues it for deletion.
class ChildrenDelete : public TWindowSpider {
public:
    ChildrenDelete(TWindow* parent, TWindowManager* manager) : mParent(parent), mManager(manager) {}
    bool Visit(TWindow* window) override;

    TWindow* mParent;
    TWindowManager* mManager;
};
